#pragma once
// Helpers of the tests that draw text by OpenGL in the sample game's fonts:
// the fonts made by the sample game's generator (contentgen_lib),
// and the test for a lit pixel on the black clear.

#include <cstdint>
#include <string>

namespace textgl {

// A pixel counts as lit when any channel is clearly above the black clear.
inline bool Lit(uint32_t argb)
{
    return ((argb >> 16) & 0xFF) > 40 || ((argb >> 8) & 0xFF) > 40 || (argb & 0xFF) > 40;
}

// Runs the sample game's font generator into root: the fonts land in
// root + "/data", which is returned, beside a copy of the sample's
// "game_config"; empty when the generator is missing or fails.
std::string GenerateSampleFonts(const std::string& root);

}
