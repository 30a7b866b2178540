#pragma once
// Our effect files: techniques of ordered passes, each pass a list of device
// states and either GLSL 330 vertex and fragment code or the device's
// built-in texture stages. The format is described in docs/effects.md.
//
// ParseEffectFile reads the text into an EffectDesc: every state assignment
// already turned into device enums and values, every pass's GLSL put
// together ready to compile (version line, the device's helper functions,
// the shared code and the pass's own, with #line directives so that compiler
// messages name the effect file's lines), and which of the engine's
// parameters the effect declares. It needs no device.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The engine's effect parameters, in the order the wrapper looks them up.
enum EffectParameterId : int {
    kEffectTexture0,
    kEffectTexture1,
    kEffectTexture2,
    kEffectTexture3,
    kEffectTextureOffset0,
    kEffectTextureOffset1,
    kEffectTextureOffset2,
    kEffectTextureOffset3,
    kEffectColor,
    kEffectWorld,
    kEffectWorldViewProj,
    kEffectParameterCount
};

// "g_Texture0" ... "g_WorldViewProj"; null outside the range.
const char* EffectParameterName(int id);
// The id of a name, or -1.
int FindEffectParameter(std::string_view name);
// The GLSL type the parameter must be declared with ("sampler2D", "mat4", "vec4").
const char* EffectParameterGlslType(int id);
inline bool IsEffectTextureParameter(int id) { return id >= kEffectTexture0 && id <= kEffectTexture3; }

struct EffectStateAssignment {
    enum class Kind {
        Render,   // state = platform::gpu::RenderState
        Stage,    // index = stage, state = platform::gpu::StageState
        Sampler,  // index = sampler, state = platform::gpu::SamplerState
        Texture,  // index = stage, value = texture parameter number 0..3
    };
    Kind kind = Kind::Render;
    uint32_t index = 0;
    uint32_t state = 0;
    uint32_t value = 0;
    int line = 0;
};

struct EffectPassDesc {
    std::string name;
    int line = 0;
    std::vector<EffectStateAssignment> states;
    // Empty for a pass drawn with the built-in texture stages.
    std::string vertexSource;
    std::string fragmentSource;
    bool HasCode() const { return !vertexSource.empty(); }
};

struct EffectTechniqueDesc {
    std::string name;
    int line = 0;
    std::vector<EffectPassDesc> passes;
};

struct EffectDesc {
    std::vector<EffectTechniqueDesc> techniques;  // the first one is used
    bool declares[kEffectParameterCount] = {};    // parameters the effect declares
};

// False with one error text ("effect(<line>): <what>") when the text is not
// a valid effect; `out` is then empty.
bool ParseEffectFile(std::string_view text, EffectDesc& out, std::string& errors);

// Names of the uniforms a piece of GLSL declares, with their types
// ("uniform mat4 g_World;" gives {"g_World", "mat4"}); comments are skipped.
struct GlslUniform {
    std::string name;
    std::string type;
    int line = 0;  // line within the code, from 1
};
std::vector<GlslUniform> FindGlslUniforms(std::string_view code);
