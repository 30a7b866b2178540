#pragma once
// The jumper board of the circuit puzzle "connectors", as the puzzle and the
// engine room's close-up both draw it: the player meets the same board in
// both places.
#include <string>

#include "tools/contentgen/Drawing.h"
#include "tools/contentgen/PuzzleContent.h"

namespace contentgen {

// The board of the puzzle's scene (read from its resource file), its
// traces, sockets and dark bulbs; solved: the solution's jumpers in their
// sockets and every bulb the power reaches lit. Empty (and a message) when
// the scene cannot be read.
Image ConnectorsBoard(TextPainter& text, const Context& ctx, bool solved);

} // namespace contentgen
