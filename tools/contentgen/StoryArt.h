#pragma once
// The story's pieces in the rooms after the workshop (see GenStory.cpp), and
// Pip the parrot on his perch, who follows the heroine from room to room.

#include <string>

#include "tools/contentgen/Generator.h"

namespace contentgen {

// Writes what the story adds to the room "locationN" into its folder.
bool WriteStoryArt(const Context& ctx, const std::string& room);

// Writes Pip into <dir>: "<room>_perch", and the idle pictures
// "<room>_parrot_blink" and "<room>_parrot_preen" his character set picks.
bool WritePip(const std::string& dir, const std::string& room);

} // namespace contentgen
