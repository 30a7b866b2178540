/*
 * Supplies the fallback name and box hit test, and packs float colours into 32 bits.
 */
#include "engine/scene/cVisual.h"

const std::string& cVisual::GetCurrentName()
{
    static const std::string none;
    return none;
}

bool cVisual::HitTest(const float ray[6])
{
    return SegmentIntersectsBox(m_boundingBox, ray);
}

uint32_t cVisual::PackColour(const float c[4])
{
    auto byte = [](float v) -> uint32_t {
        // Negated so that NaN also gives 0; 0.5 gives 127.
        if (!(v > 0.0f))
            return 0;
        return v >= 1.0f ? 255u : uint32_t(v * 255.0f);
    };
    return byte(c[0]) << 24 | byte(c[1]) << 16 | byte(c[2]) << 8 | byte(c[3]);
}
