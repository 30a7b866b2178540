/*
 * Turns the bits of a vertex format into byte offsets by walking the elements in their fixed
 * order, with a running offset that each element present takes and then advances. The size query
 * runs the same walk, so the two cannot disagree.
 */
#include "platform/gpu/VertexFormat.h"

#include "platform/gpu/GpuTypes.h"

namespace platform::gpu {

VertexLayout GetVertexLayout(uint32_t fvf)
{
    VertexLayout l;
    uint32_t offset = 0;
    switch (fvf & FvfPositionMask) {
    case 0: break;
    case FvfXyz: l.positionFloats = 3; break;
    case FvfXyzRhw: l.positionFloats = 4; break;
    case FvfXyzW: l.positionFloats = 4; break;
    case FvfXyzB1: l.positionFloats = 3; l.blendWeights = 1; break;
    case FvfXyzB2: l.positionFloats = 3; l.blendWeights = 2; break;
    case FvfXyzB3: l.positionFloats = 3; l.blendWeights = 3; break;
    case FvfXyzB4: l.positionFloats = 3; l.blendWeights = 4; break;
    case FvfXyzB5: l.positionFloats = 3; l.blendWeights = 5; break;
    default: return VertexLayout{};  // xyzw mixed with weight bits
    }
    // Weights are floats right after the position. An xyz position, diffuse and one two-float
    // texture set give diffuse at 12, texture at 16 and size 24.
    offset = (l.positionFloats + l.blendWeights) * 4;
    if (fvf & FvfNormal) {
        l.normal = static_cast<int32_t>(offset);
        offset += 12;
    }
    if (fvf & FvfPSize) {
        l.pointSize = static_cast<int32_t>(offset);
        offset += 4;
    }
    if (fvf & FvfDiffuse) {
        l.diffuse = static_cast<int32_t>(offset);
        offset += 4;
    }
    if (fvf & FvfSpecular) {
        l.specular = static_cast<int32_t>(offset);
        offset += 4;
    }
    l.texCount = (fvf & FvfTexCountMask) >> FvfTexCountShift;
    // The layout has room for 8 sets, whose size codes fill bits 16 to 31.
    if (l.texCount > 8)
        return VertexLayout{};
    for (uint32_t t = 0; t < l.texCount; ++t) {
        // Indexed by a two-bit code, in which 0 means 2 floats and 3 means 1.
        static const uint32_t kFloats[4] = {2, 3, 4, 1};
        l.texFloats[t] = kFloats[(fvf >> (t * 2 + 16)) & 3];
        l.texOffset[t] = static_cast<int32_t>(offset);
        offset += l.texFloats[t] * 4;
    }
    l.size = offset;
    l.valid = true;
    return l;
}

uint32_t GetFvfVertexSize(uint32_t fvf)
{
    VertexLayout l = GetVertexLayout(fvf);
    return l.valid ? l.size : 0;
}

}
