#pragma once
// The OpenGL backend's built-in texture stages as generated GLSL: the
// active states are reduced to a key, and each distinct key gets its own
// vertex and fragment program (built once, then reused).

#include <cstdint>
#include <string>

#include "platform/gpu/GpuDevice.h"
#include "platform/gpu/VertexFormat.h"

namespace platform::gpu {

struct FixedStageKey {
    uint32_t colorOp = 0, colorArg1 = 0, colorArg2 = 0;
    uint32_t alphaOp = 0, alphaArg1 = 0, alphaArg2 = 0;
    uint32_t texCoordIndex = 0, transformFlags = 0;
    bool textured = false;
};

struct FixedKey {
    bool hasDiffuse = false, hasSpecular = false;
    uint32_t texCount = 0;
    uint32_t texFloats[8] = {};
    bool lighting = false;
    bool vertexMaterial = false;  // lighting takes the diffuse alpha from the vertex
    bool specularEnable = false;
    uint32_t alphaFunc = 0;       // 0: no alpha test
    uint32_t clipMask = 0;
    uint32_t stageCount = 0;      // stages before the first disabled colour op
    FixedStageKey stages[kMaxTextureStages];

    std::string Encode() const;
};

// `textured[s]`: a texture is bound on stage s.
FixedKey MakeFixedKey(const DeviceState& state, const VertexLayout& layout, const bool textured[kMaxTextureStages]);

// Names of the attribute slots every program shares (location = index).
constexpr const char* kAttributeNames[] = {"a_Position",  "a_Normal",    "a_Color",     "a_Specular",
                                           "a_TexCoord0", "a_TexCoord1", "a_TexCoord2", "a_TexCoord3",
                                           "a_TexCoord4", "a_TexCoord5", "a_TexCoord6", "a_TexCoord7"};
constexpr uint32_t kAttrPosition = 0, kAttrNormal = 1, kAttrColor = 2, kAttrSpecular = 3, kAttrTexCoord0 = 4;
constexpr uint32_t kAttributeCount = 12;

std::string GenerateFixedVertexShader(const FixedKey& key);
std::string GenerateFixedFragmentShader(const FixedKey& key);

}
