#pragma once
// Writes motion files: the four 16-byte key arrays (positions, rotations,
// scale offsets, colours as red, green, blue, alpha) and the key times, each
// a u32 count and its elements, little-endian. The sample game's motions and
// the motion tests are written through it.

#include <initializer_list>
#include <string>

#include "engine/scene/cMotionResource.h"

namespace contentgen {

std::string WriteMotion(const MotionData& motion);

// A key of four values (the fourth 0 unless given).
MotionKey MotionKeyOf(float a, float b, float c, float d = 0);
// A rotation key: a turn of degrees about the z axis (counter-clockwise on screen).
MotionKey TurnKey(float degrees);
// Colour keys of white at the given alphas, one a second from time 0.
MotionData WhiteFade(std::initializer_list<float> alphas);

}
