#pragma once
// Layout of a vertex of a flexible vertex format: where each element sits.
// Elements follow one another in the fixed order position (with blend
// weights), normal, point size, diffuse, specular, texture sets 0..7.

#include <cstdint>

namespace platform::gpu {

struct VertexLayout {
    bool valid = false;       // false for formats with no size (bad bits)
    uint32_t size = 0;        // bytes per vertex
    uint32_t positionFloats = 0;  // 3 (xyz), 4 (xyzrhw, xyzw) or 3 + blend weights
    uint32_t blendWeights = 0;
    int32_t normal = -1;      // byte offsets, -1 when absent
    int32_t pointSize = -1;
    int32_t diffuse = -1;
    int32_t specular = -1;
    uint32_t texCount = 0;
    int32_t texOffset[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    uint32_t texFloats[8] = {};  // 1..4 floats per set
};

VertexLayout GetVertexLayout(uint32_t fvf);
// Bytes per vertex of the format; 0 when the format is not valid.
uint32_t GetFvfVertexSize(uint32_t fvf);

}
