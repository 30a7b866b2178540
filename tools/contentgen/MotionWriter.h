#pragma once
// Writes motion files: the four 16-byte key arrays (positions, rotations,
// scale offsets, colours as red, green, blue, alpha) and the key times, each
// a u32 count and its elements, little-endian. The sample game's motions and
// the motion tests are written through it.

#include <string>

#include "engine/scene/cMotionResource.h"

namespace contentgen {

std::string WriteMotion(const MotionData& motion);

}
