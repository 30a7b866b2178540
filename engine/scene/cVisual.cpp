#include "engine/scene/cVisual.h"

bool cVisual::HitTest(const float ray[6])
{
    return SegmentIntersectsBox(m_boundingBox, ray);
}
