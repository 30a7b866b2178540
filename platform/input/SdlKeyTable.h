#pragma once
// Translation between SDL's scan codes and mouse buttons and the engine's key
// codes (KeyCodes.h). Takes plain ints, so callers need no SDL header.

#include <cstdint>

namespace platform {

// The key code of an SDL scan code; 0 when the key has no code.
std::uint8_t KeyFromSdlScancode(int sdlScancode);
// The SDL scan code of a key code (the first one the table lists); 0 (unknown) when none.
int SdlScancodeFromKey(std::uint8_t key);

// The button byte (0 left, 1 right, 2 middle, 3 extra) of an SDL mouse button
// number; -1 for buttons the mouse state has no byte for.
int MouseButtonFromSdl(int sdlButton);
// The SDL mouse button number of a button byte index; 0 when out of range.
int SdlButtonFromMouseButton(int button);

}
