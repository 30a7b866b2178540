/*
 * Turns render state into GLSL text. MakeFixedKey reduces the device state, the vertex layout and
 * the bound textures to a FixedKey, Encode flattens that key to a string, and the two generators
 * read nothing but the key. A state that is to change the emitted text must therefore become part
 * of the key and of Encode. The vertex and fragment texts agree on their varyings through the same
 * per-stage textured flag. Matrices, colours and the alpha reference stay uniforms, so a new value
 * there needs no new program.
 */
#include "platform/gpu/GlFixedFunction.h"

#include <string>

namespace platform::gpu {

namespace {

bool UsesArg1(uint32_t op) { return op != TexOp::SelectArg2 && op != TexOp::Disable; }
bool UsesArg2(uint32_t op) { return op != TexOp::SelectArg1 && op != TexOp::Disable; }

bool ArgIsTexture(uint32_t arg) { return (arg & TexArg::SelectMask) == TexArg::Texture; }

// BlendTextureAlpha reads tex.a as its blend factor, so such a stage samples even when neither
// argument names the texture. An argument the op ignores does not count: SelectArg1 with the
// texture in argument 2 needs no sampler.
bool StageSamples(const FixedStageKey& s)
{
    auto uses = [](uint32_t op, uint32_t a1, uint32_t a2) {
        return (UsesArg1(op) && ArgIsTexture(a1)) || (UsesArg2(op) && ArgIsTexture(a2)) ||
               op == TexOp::BlendTextureAlpha;
    };
    return uses(s.colorOp, s.colorArg1, s.colorArg2) || uses(s.alphaOp, s.alphaArg1, s.alphaArg2);
}

std::string N(uint32_t v) { return std::to_string(v); }

const char* kVecTypes[] = {"float", "float", "vec2", "vec3", "vec4"};

// The entries of kBase are locals that GenerateFixedFragmentShader declares, placed by argument
// code, so their order is fixed. Complement is applied before the alpha is spread: with both flags
// a texture argument becomes one minus its alpha in all four components.
std::string ArgExpr(uint32_t arg)
{
    static const char* kBase[] = {"diffuse", "current", "tex", "tfactor", "specular"};
    std::string e = kBase[arg & TexArg::SelectMask];
    if (arg & TexArg::Complement)
        e = "(vec4(1.0) - " + e + ")";
    if (arg & TexArg::AlphaReplicate)
        e = "vec4(" + e + ".a)";
    return e;
}

// The combiner expression of one op on the "rgb" or "a" part of x and y.
std::string OpExpr(uint32_t op, const std::string& part)
{
    const std::string x = "x." + part, y = "y." + part;
    // The literal has to match the width of the part, since the colour result is assigned to a
    // vec3 and the alpha result to a float.
    const std::string half = part == "a" ? "0.5" : "vec3(0.5)";
    switch (op) {
    case TexOp::SelectArg1: return x;
    case TexOp::SelectArg2: return y;
    case TexOp::Modulate: return x + " * " + y;
    case TexOp::Modulate2x: return x + " * " + y + " * 2.0";
    case TexOp::Modulate4x: return x + " * " + y + " * 4.0";
    case TexOp::Add: return x + " + " + y;
    // Results may leave 0..1 here, because the stage code clamps them afterwards. With x 0.75 and
    // y 0.5, AddSigned gives 0.75 and AddSigned2x gives 1.5, which ends as 1.0.
    case TexOp::AddSigned: return x + " + " + y + " - " + half;
    case TexOp::AddSigned2x: return "(" + x + " + " + y + " - " + half + ") * 2.0";
    case TexOp::Subtract: return x + " - " + y;
    case TexOp::AddSmooth: return x + " + " + y + " - " + x + " * " + y;
    // mix(y, x, f) yields x at f = 1, so a full alpha selects argument 1 and a zero alpha argument
    // 2.
    case TexOp::BlendDiffuseAlpha: return "mix(" + y + ", " + x + ", diffuse.a)";
    case TexOp::BlendTextureAlpha: return "mix(" + y + ", " + x + ", tex.a)";
    case TexOp::BlendFactorAlpha: return "mix(" + y + ", " + x + ", tfactor.a)";
    case TexOp::BlendCurrentAlpha: return "mix(" + y + ", " + x + ", current.a)";
    case TexOp::DotProduct3: {
        // Both inputs are first expanded from 0..1 to -1..1. Two colours of (0.5, 0.5, 1.0) each
        // become (0, 0, 1), and their dot product is 1.0.
        std::string d = "clamp(dot((x.rgb - vec3(0.5)) * 2.0, (y.rgb - vec3(0.5)) * 2.0), 0.0, 1.0)";
        return part == "a" ? d : "vec3(" + d + ")";
    }
    default: return x;
    }
}

// Null means there is no comparison to emit, as for the 0 of a key without an alpha test. Never
// also lands there, so the caller has to deal with it first.
const char* CmpGlsl(uint32_t func)
{
    switch (func) {
    case Cmp::Less: return "<";
    case Cmp::Equal: return "==";
    case Cmp::LessEqual: return "<=";
    case Cmp::Greater: return ">";
    case Cmp::NotEqual: return "!=";
    case Cmp::GreaterEqual: return ">=";
    default: return nullptr;
    }
}

}  // namespace

// States that draw alike should reach the same key, so settings that have no effect are left at
// their defaults where this is easy to tell. The layout may have at most 8 coordinate sets, the
// size of texFloats.
FixedKey MakeFixedKey(const DeviceState& state, const VertexLayout& layout, const bool textured[kMaxTextureStages])
{
    FixedKey k;
    k.hasDiffuse = layout.diffuse >= 0;
    k.hasSpecular = layout.specular >= 0;
    k.texCount = layout.texCount;
    for (uint32_t t = 0; t < layout.texCount; ++t)
        k.texFloats[t] = layout.texFloats[t];
    k.lighting = state.Get(RenderState::Lighting) != 0;
    k.vertexMaterial = k.lighting && state.Get(RenderState::ColorVertex) != 0 && k.hasDiffuse;
    // The vertex shader writes zero specular when lighting is on, so adding it would only produce
    // a second key for the same picture.
    k.specularEnable = !k.lighting && k.hasSpecular && state.Get(RenderState::SpecularEnable) != 0;
    // Always rejects nothing, so it is stored as 0 and shares its key with a test that is switched
    // off.
    if (state.Get(RenderState::AlphaTestEnable) && state.Get(RenderState::AlphaFunc) != Cmp::Always)
        k.alphaFunc = state.Get(RenderState::AlphaFunc);
    k.clipMask = state.Get(RenderState::ClipPlaneEnable) & 0x3F;
    for (uint32_t s = 0; s < kMaxTextureStages; ++s) {
        const uint32_t colorOp = state.Get(s, StageState::ColorOp);
        // The first disabled colour op ends the chain, whatever later stages hold. With ops on
        // stages 0 and 1 and Disable on 2, stageCount is 2.
        if (colorOp == TexOp::Disable)
            break;
        FixedStageKey& st = k.stages[s];
        st.colorOp = colorOp;
        // An ignored argument becomes 0, so states that differ only there share a program. The
        // generator still emits it, as diffuse, but the op does not read it.
        st.colorArg1 = UsesArg1(colorOp) ? state.Get(s, StageState::ColorArg1) : 0;
        st.colorArg2 = UsesArg2(colorOp) ? state.Get(s, StageState::ColorArg2) : 0;
        st.alphaOp = state.Get(s, StageState::AlphaOp);
        st.alphaArg1 = UsesArg1(st.alphaOp) ? state.Get(s, StageState::AlphaArg1) : 0;
        st.alphaArg2 = UsesArg2(st.alphaOp) ? state.Get(s, StageState::AlphaArg2) : 0;
        // A stage that wants a texture but has none bound stays untextured and reads opaque white.
        // Its coordinate settings stay 0, so they cannot split the key.
        if (StageSamples(st) && textured[s]) {
            st.textured = true;
            st.texCoordIndex = state.Get(s, StageState::TexCoordIndex);
            st.transformFlags = state.Get(s, StageState::TextureTransformFlags);
        }
        k.stageCount = s + 1;
    }
    return k;
}

std::string FixedKey::Encode() const
{
    std::string e;
    e.reserve(64);
    // The middle operand is a string so that the sum joins characters instead of adding integers.
    // texCount goes before the per-set digits and so tells how many follow.
    e += char('a' + hasDiffuse) + std::string(1, char('a' + hasSpecular)) + char('0' + texCount);
    for (uint32_t t = 0; t < texCount; ++t)
        e += char('0' + texFloats[t]);
    e += char('a' + lighting);
    e += char('a' + vertexMaterial);
    e += char('a' + specularEnable);
    e += char('0' + alphaFunc);
    // The mask is 0 to 63, so each value gets a character of its own.
    e += char('A' + clipMask);
    for (uint32_t s = 0; s < stageCount; ++s) {
        const FixedStageKey& st = stages[s];
        e += '|';
        for (uint32_t v : {st.colorOp, st.colorArg1, st.colorArg2, st.alphaOp, st.alphaArg1, st.alphaArg2,
                           st.texCoordIndex, st.transformFlags}) {
            // The comma keeps neighbouring numbers apart: without it, 1 then 12 would read the
            // same as 11 then 2.
            e += N(v);
            e += ',';
        }
        e += st.textured ? 't' : 'u';
    }
    return e;
}

std::string GenerateFixedVertexShader(const FixedKey& k)
{
    std::string s = "#version 330 core\n";
    s += "in vec3 a_Position;\n";
    if (k.hasDiffuse)
        s += "in vec4 a_Color;\n";
    if (k.hasSpecular)
        s += "in vec4 a_Specular;\n";
    for (uint32_t t = 0; t < k.texCount; ++t)
        s += std::string("in ") + kVecTypes[k.texFloats[t]] + " a_TexCoord" + N(t) + ";\n";
    s += "uniform mat4 u_WorldViewProj;\n";
    bool anyTransform = false;
    for (uint32_t i = 0; i < k.stageCount; ++i)
        anyTransform |= k.stages[i].textured && (k.stages[i].transformFlags & 0xFF) != 0;
    if (anyTransform)
        s += "uniform mat4 u_TexMatrix[8];\n";
    // The planes are tested in world space, hence the separate u_World. Distances are written only
    // for planes set in clipMask, so only those may be enabled while drawing.
    if (k.clipMask)
        s += "uniform mat4 u_World;\nuniform vec4 u_ClipPlane[6];\nout float gl_ClipDistance[6];\n";
    if (k.lighting)
        s += "uniform vec4 u_LitColor;\nuniform vec4 u_MaterialDiffuse;\n";
    s += "out vec4 v_Diffuse;\nout vec4 v_Specular;\n";
    for (uint32_t i = 0; i < k.stageCount; ++i)
        if (k.stages[i].textured)
            s += "out vec3 v_Tex" + N(i) + ";\n";
    // Missing coordinate components: the first becomes 1, the others 0.
    s += "vec4 Expand(float c) { return vec4(c, 1.0, 0.0, 0.0); }\n"
         "vec4 Expand(vec2 c) { return vec4(c, 1.0, 0.0); }\n"
         "vec4 Expand(vec3 c) { return vec4(c, 1.0); }\n"
         "vec4 Expand(vec4 c) { return c; }\n";
    s += "void main()\n{\n";
    s += "    vec4 p = vec4(a_Position, 1.0);\n";
    s += "    gl_Position = u_WorldViewProj * p;\n";
    if (k.clipMask) {
        s += "    vec4 w = u_World * p;\n";
        for (uint32_t i = 0; i < kMaxClipPlanes; ++i)
            if (k.clipMask & (1u << i))
                s += "    gl_ClipDistance[" + N(i) + "] = dot(w, u_ClipPlane[" + N(i) + "]);\n";
    }
    if (k.lighting) {
        s += std::string("    v_Diffuse = vec4(u_LitColor.rgb, ") +
             (k.vertexMaterial ? "a_Color.a" : "u_MaterialDiffuse.a") + ");\n";
        s += "    v_Specular = vec4(0.0);\n";
    } else {
        s += std::string("    v_Diffuse = ") + (k.hasDiffuse ? "a_Color" : "vec4(1.0)") + ";\n";
        s += std::string("    v_Specular = ") + (k.hasSpecular ? "a_Specular" : "vec4(0.0)") + ";\n";
    }
    for (uint32_t i = 0; i < k.stageCount; ++i) {
        const FixedStageKey& st = k.stages[i];
        if (!st.textured)
            continue;
        // A set the vertices lack is replaced by what Expand gives for the coordinate (0, 0).
        const std::string src = st.texCoordIndex < k.texCount ? "Expand(a_TexCoord" + N(st.texCoordIndex) + ")"
                                                              : std::string("vec4(0.0, 0.0, 1.0, 0.0)");
        // The low byte is the number of transformed components, and 0 means no matrix. A projected
        // count of 3 passes t[2] as the divisor, a count of 4 passes t[3]; otherwise the divisor
        // is 1.0.
        const uint32_t count = st.transformFlags & 0xFF;
        const bool projected = (st.transformFlags & TexTransform::Projected) != 0 && count >= 2;
        s += "    {\n        vec4 t = " + src + ";\n";
        if (count != 0)
            s += "        t = u_TexMatrix[" + N(i) + "] * t;\n";
        const std::string q = projected ? "t[" + N(count - 1) + "]" : std::string("1.0");
        s += "        v_Tex" + N(i) + " = vec3(t.xy, " + q + ");\n    }\n";
    }
    s += "}\n";
    return s;
}

std::string GenerateFixedFragmentShader(const FixedKey& k)
{
    std::string s = "#version 330 core\n";
    s += "in vec4 v_Diffuse;\nin vec4 v_Specular;\n";
    for (uint32_t i = 0; i < k.stageCount; ++i)
        if (k.stages[i].textured)
            s += "in vec3 v_Tex" + N(i) + ";\nuniform sampler2D u_Sampler" + N(i) + ";\n";
    s += "uniform vec4 u_TFactor;\nuniform float u_AlphaRef;\nout vec4 o_Color;\n";
    s += "void main()\n{\n";
    s += "    vec4 diffuse = v_Diffuse;\n    vec4 specular = v_Specular;\n    vec4 tfactor = u_TFactor;\n";
    s += "    vec4 current = diffuse;\n";
    for (uint32_t i = 0; i < k.stageCount; ++i) {
        const FixedStageKey& st = k.stages[i];
        s += "    {\n";
        // The division is done per pixel, after interpolation, which projected coordinates need to
        // stay correct across a triangle.
        if (st.textured)
            s += "        vec4 tex = texture(u_Sampler" + N(i) + ", v_Tex" + N(i) + ".xy / v_Tex" + N(i) + ".z);\n";
        else
            s += "        vec4 tex = vec4(1.0);\n";
        s += "        vec4 x = " + ArgExpr(st.colorArg1) + ";\n";
        s += "        vec4 y = " + ArgExpr(st.colorArg2) + ";\n";
        s += "        vec3 c = " + OpExpr(st.colorOp, "rgb") + ";\n";
        // The dot product fills alpha as well, so the stage's alpha op is not consulted.
        if (st.colorOp == TexOp::DotProduct3) {
            s += "        float a = c.r;\n";
        } else if (st.alphaOp == TexOp::Disable) {
            s += "        float a = current.a;\n";
        } else {
            // x and y can be reused because c is already computed. current is replaced only at the
            // end of the block, so both the colour and the alpha op see the previous stage's
            // result.
            s += "        x = " + ArgExpr(st.alphaArg1) + ";\n";
            s += "        y = " + ArgExpr(st.alphaArg2) + ";\n";
            s += "        float a = " + OpExpr(st.alphaOp, "a") + ";\n";
        }
        s += "        current = clamp(vec4(c, a), 0.0, 1.0);\n    }\n";
    }
    if (k.specularEnable)
        s += "    current.rgb = clamp(current.rgb + specular.rgb, 0.0, 1.0);\n";
    if (k.alphaFunc == Cmp::Never) {
        s += "    discard;\n";
    } else if (const char* op = CmpGlsl(k.alphaFunc)) {
        // The test runs on whole byte steps, with u_AlphaRef on the same 0..255 scale: an alpha of
        // 0.5 gives floor(128.0), which is 128.
        s += "    float alphaByte = floor(current.a * 255.0 + 0.5);\n";
        s += std::string("    if (!(alphaByte ") + op + " u_AlphaRef))\n        discard;\n";
    }
    s += "    o_Color = current;\n}\n";
    return s;
}

}
