#pragma once
// The opaque colours the OpenGL device's tests draw and read back.

#include <cstdint>

namespace gputest {

constexpr uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu;
constexpr uint32_t kWhite = 0xFFFFFFFFu, kBlack = 0xFF000000u;

}
