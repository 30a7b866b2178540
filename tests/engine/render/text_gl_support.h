#pragma once
// Helpers of the tests that draw text by OpenGL in the sample game's fonts:
// the test for a lit pixel on the black clear.

#include <cstdint>

namespace textgl {

// A pixel counts as lit when any channel is clearly above the black clear.
inline bool Lit(uint32_t argb)
{
    return ((argb >> 16) & 0xFF) > 40 || ((argb >> 8) & 0xFF) > 40 || (argb & 0xFF) > 40;
}

}
