/*
 * Translates key and mouse button numbers between SDL and the engine in both directions. One list
 * of pairs is the source for the keys: the first lookup expands it into two arrays, one indexed by
 * scan code and one by key code, and later lookups are plain array reads. Mouse buttons are few
 * and go through two switches that must stay mirror images of each other. Values without a
 * counterpart give 0, except that MouseButtonFromSdl gives -1.
 */
#include "platform/input/SdlKeyTable.h"

#include <SDL.h>

#include <array>

#include "platform/input/KeyCodes.h"

namespace platform {
namespace {

// One row of the list below. A scan code should appear in one row only, since a later row would
// overwrite its key code, while a key code may appear in several.
struct KeyPair {
    SDL_Scancode sdl;
    std::uint8_t key;
};

// Where two SDL codes name one key, the first listed is the one
// SdlScancodeFromKey gives back.
constexpr KeyPair kPairs[] = {
    {SDL_SCANCODE_ESCAPE, key::Escape},
    {SDL_SCANCODE_1, key::Digit1},
    {SDL_SCANCODE_2, key::Digit2},
    {SDL_SCANCODE_3, key::Digit3},
    {SDL_SCANCODE_4, key::Digit4},
    {SDL_SCANCODE_5, key::Digit5},
    {SDL_SCANCODE_6, key::Digit6},
    {SDL_SCANCODE_7, key::Digit7},
    {SDL_SCANCODE_8, key::Digit8},
    {SDL_SCANCODE_9, key::Digit9},
    {SDL_SCANCODE_0, key::Digit0},
    {SDL_SCANCODE_MINUS, key::Minus},
    {SDL_SCANCODE_EQUALS, key::Equals},
    {SDL_SCANCODE_BACKSPACE, key::Backspace},
    {SDL_SCANCODE_TAB, key::Tab},
    {SDL_SCANCODE_Q, key::Q},
    {SDL_SCANCODE_W, key::W},
    {SDL_SCANCODE_E, key::E},
    {SDL_SCANCODE_R, key::R},
    {SDL_SCANCODE_T, key::T},
    {SDL_SCANCODE_Y, key::Y},
    {SDL_SCANCODE_U, key::U},
    {SDL_SCANCODE_I, key::I},
    {SDL_SCANCODE_O, key::O},
    {SDL_SCANCODE_P, key::P},
    {SDL_SCANCODE_LEFTBRACKET, key::LeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, key::RightBracket},
    {SDL_SCANCODE_RETURN, key::Enter},
    {SDL_SCANCODE_RETURN2, key::Enter},
    {SDL_SCANCODE_LCTRL, key::LeftCtrl},
    {SDL_SCANCODE_A, key::A},
    {SDL_SCANCODE_S, key::S},
    {SDL_SCANCODE_D, key::D},
    {SDL_SCANCODE_F, key::F},
    {SDL_SCANCODE_G, key::G},
    {SDL_SCANCODE_H, key::H},
    {SDL_SCANCODE_J, key::J},
    {SDL_SCANCODE_K, key::K},
    {SDL_SCANCODE_L, key::L},
    {SDL_SCANCODE_SEMICOLON, key::Semicolon},
    {SDL_SCANCODE_APOSTROPHE, key::Apostrophe},
    {SDL_SCANCODE_GRAVE, key::Grave},
    {SDL_SCANCODE_LSHIFT, key::LeftShift},
    {SDL_SCANCODE_BACKSLASH, key::Backslash},
    {SDL_SCANCODE_NONUSHASH, key::Backslash}, // same position on ISO boards
    {SDL_SCANCODE_Z, key::Z},
    {SDL_SCANCODE_X, key::X},
    {SDL_SCANCODE_C, key::C},
    {SDL_SCANCODE_V, key::V},
    {SDL_SCANCODE_B, key::B},
    {SDL_SCANCODE_N, key::N},
    {SDL_SCANCODE_M, key::M},
    {SDL_SCANCODE_COMMA, key::Comma},
    {SDL_SCANCODE_PERIOD, key::Period},
    {SDL_SCANCODE_SLASH, key::Slash},
    {SDL_SCANCODE_RSHIFT, key::RightShift},
    {SDL_SCANCODE_KP_MULTIPLY, key::KeypadMultiply},
    {SDL_SCANCODE_LALT, key::LeftAlt},
    {SDL_SCANCODE_SPACE, key::Space},
    {SDL_SCANCODE_CAPSLOCK, key::CapsLock},
    {SDL_SCANCODE_F1, key::F1},
    {SDL_SCANCODE_F2, key::F2},
    {SDL_SCANCODE_F3, key::F3},
    {SDL_SCANCODE_F4, key::F4},
    {SDL_SCANCODE_F5, key::F5},
    {SDL_SCANCODE_F6, key::F6},
    {SDL_SCANCODE_F7, key::F7},
    {SDL_SCANCODE_F8, key::F8},
    {SDL_SCANCODE_F9, key::F9},
    {SDL_SCANCODE_F10, key::F10},
    {SDL_SCANCODE_NUMLOCKCLEAR, key::NumLock},
    {SDL_SCANCODE_SCROLLLOCK, key::ScrollLock},
    {SDL_SCANCODE_KP_7, key::Keypad7},
    {SDL_SCANCODE_KP_8, key::Keypad8},
    {SDL_SCANCODE_KP_9, key::Keypad9},
    {SDL_SCANCODE_KP_MINUS, key::KeypadMinus},
    {SDL_SCANCODE_KP_4, key::Keypad4},
    {SDL_SCANCODE_KP_5, key::Keypad5},
    {SDL_SCANCODE_KP_6, key::Keypad6},
    {SDL_SCANCODE_KP_PLUS, key::KeypadPlus},
    {SDL_SCANCODE_KP_1, key::Keypad1},
    {SDL_SCANCODE_KP_2, key::Keypad2},
    {SDL_SCANCODE_KP_3, key::Keypad3},
    {SDL_SCANCODE_KP_0, key::Keypad0},
    {SDL_SCANCODE_KP_PERIOD, key::KeypadPeriod},
    {SDL_SCANCODE_KP_DECIMAL, key::KeypadPeriod},
    {SDL_SCANCODE_NONUSBACKSLASH, key::NonUsBackslash},
    {SDL_SCANCODE_F11, key::F11},
    {SDL_SCANCODE_F12, key::F12},
    {SDL_SCANCODE_F13, key::F13},
    {SDL_SCANCODE_F14, key::F14},
    {SDL_SCANCODE_F15, key::F15},
    {SDL_SCANCODE_INTERNATIONAL2, key::Kana},
    {SDL_SCANCODE_LANG3, key::Kana},
    {SDL_SCANCODE_INTERNATIONAL1, key::Ro},
    {SDL_SCANCODE_INTERNATIONAL4, key::Convert},
    {SDL_SCANCODE_INTERNATIONAL5, key::NoConvert},
    {SDL_SCANCODE_INTERNATIONAL3, key::Yen},
    {SDL_SCANCODE_KP_EQUALS, key::KeypadEquals},
    {SDL_SCANCODE_KP_EQUALSAS400, key::KeypadEquals},
    {SDL_SCANCODE_AUDIOPREV, key::PrevTrack},
    {SDL_SCANCODE_AUDIONEXT, key::NextTrack},
    {SDL_SCANCODE_KP_ENTER, key::KeypadEnter},
    {SDL_SCANCODE_RCTRL, key::RightCtrl},
    {SDL_SCANCODE_MUTE, key::Mute},
    {SDL_SCANCODE_AUDIOMUTE, key::Mute},
    {SDL_SCANCODE_CALCULATOR, key::Calculator},
    {SDL_SCANCODE_AUDIOPLAY, key::PlayPause},
    {SDL_SCANCODE_AUDIOSTOP, key::MediaStop},
    {SDL_SCANCODE_STOP, key::MediaStop},
    {SDL_SCANCODE_VOLUMEDOWN, key::VolumeDown},
    {SDL_SCANCODE_VOLUMEUP, key::VolumeUp},
    {SDL_SCANCODE_AC_HOME, key::WebHome},
    {SDL_SCANCODE_KP_COMMA, key::KeypadComma},
    {SDL_SCANCODE_KP_DIVIDE, key::KeypadDivide},
    {SDL_SCANCODE_PRINTSCREEN, key::PrintScreen},
    {SDL_SCANCODE_SYSREQ, key::PrintScreen},
    {SDL_SCANCODE_RALT, key::RightAlt},
    {SDL_SCANCODE_PAUSE, key::Pause},
    {SDL_SCANCODE_HOME, key::Home},
    {SDL_SCANCODE_UP, key::Up},
    {SDL_SCANCODE_PAGEUP, key::PageUp},
    {SDL_SCANCODE_LEFT, key::Left},
    {SDL_SCANCODE_RIGHT, key::Right},
    {SDL_SCANCODE_END, key::End},
    {SDL_SCANCODE_DOWN, key::Down},
    {SDL_SCANCODE_PAGEDOWN, key::PageDown},
    {SDL_SCANCODE_INSERT, key::Insert},
    {SDL_SCANCODE_DELETE, key::Delete},
    {SDL_SCANCODE_LGUI, key::LeftWin},
    {SDL_SCANCODE_RGUI, key::RightWin},
    {SDL_SCANCODE_APPLICATION, key::Apps},
    {SDL_SCANCODE_MENU, key::Apps},
    {SDL_SCANCODE_POWER, key::Power},
    {SDL_SCANCODE_SLEEP, key::Sleep},
    {SDL_SCANCODE_AC_SEARCH, key::WebSearch},
    {SDL_SCANCODE_AC_BOOKMARKS, key::WebFavorites},
    {SDL_SCANCODE_AC_REFRESH, key::WebRefresh},
    {SDL_SCANCODE_AC_STOP, key::WebStop},
    {SDL_SCANCODE_AC_FORWARD, key::WebForward},
    {SDL_SCANCODE_AC_BACK, key::WebBack},
    {SDL_SCANCODE_COMPUTER, key::MyComputer},
    {SDL_SCANCODE_MAIL, key::Mail},
    {SDL_SCANCODE_MEDIASELECT, key::MediaSelect},
};

// Both lookup directions, filled from kPairs by the constructor and then only read through a const
// reference. Zero marks an empty slot in either array, which works because SDL_SCANCODE_UNKNOWN is
// 0 and no row uses it.
struct Tables {
    std::array<std::uint8_t, SDL_NUM_SCANCODES> toKey{};
    // 256 slots cover every value of a std::uint8_t, so a key code can index this array without a
    // range check.
    std::array<int, 256> toSdl{};
    Tables()
    {
        for (const KeyPair& p : kPairs) {
            // Every scan code gets its key code, so both SDL_SCANCODE_RETURN and
            // SDL_SCANCODE_RETURN2 lead to key::Enter.
            toKey[p.sdl] = p.key;
            // Only the first row for a key code is stored. For key::Enter the slot is still 0 at
            // SDL_SCANCODE_RETURN and takes it; at SDL_SCANCODE_RETURN2 it is filled and stays.
            // Reordering such rows changes which scan code scripted key events carry.
            if (toSdl[p.key] == 0)
                toSdl[p.key] = p.sdl;
        }
    }
};

const Tables& GetTables()
{
    // Built on the first call. C++ makes the initialization of a local static happen once even
    // when several threads arrive together, and since the tables never change afterwards, reading
    // them needs no lock.
    static const Tables tables;
    return tables;
}

}

std::uint8_t KeyFromSdlScancode(int sdlScancode)
{
    // The range check must come before the cast below: -1 would turn into a huge index. Scan code
    // 0 is SDL's unknown key and gets the same answer as a code outside the table.
    if (sdlScancode <= 0 || sdlScancode >= SDL_NUM_SCANCODES)
        return 0;
    return GetTables().toKey[static_cast<std::size_t>(sdlScancode)];
}

// Not a full inverse of KeyFromSdlScancode: SDL_SCANCODE_KP_DECIMAL becomes key::KeypadPeriod,
// which comes back as SDL_SCANCODE_KP_PERIOD.
int SdlScancodeFromKey(std::uint8_t key)
{
    return GetTables().toSdl[key];
}

int MouseButtonFromSdl(int sdlButton)
{
    // SDL numbers left, middle, right; the mouse state orders left, right, middle.
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return key::MouseLeft;
    case SDL_BUTTON_RIGHT: return key::MouseRight;
    case SDL_BUTTON_MIDDLE: return key::MouseMiddle;
    // Only the first extra button has a counterpart; SDL_BUTTON_X2 falls to the default.
    case SDL_BUTTON_X1: return key::MouseExtra;
    // Zero cannot mean "none" here because it is the left button's index. The mouse translation
    // checks for a negative result and drops the event.
    default: return -1;
    }
}

// SDL counts its buttons from 1, so 0 is free to mean "none" in this direction. As an example,
// index 1 (right) gives SDL's 3, and index 2 (middle) gives SDL's 2.
int SdlButtonFromMouseButton(int button)
{
    switch (button) {
    case key::MouseLeft: return SDL_BUTTON_LEFT;
    case key::MouseRight: return SDL_BUTTON_RIGHT;
    case key::MouseMiddle: return SDL_BUTTON_MIDDLE;
    case key::MouseExtra: return SDL_BUTTON_X1;
    // A scripted event with such an index carries button 0, which MouseButtonFromSdl turns into
    // -1, so it never reaches the mouse device.
    default: return 0;
    }
}

}
