// Effect files: what good files turn into, and the error text of bad ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/shader/EffectFile.h"
#include "platform/gpu/GpuTypes.h"

namespace gpu = platform::gpu;
using Kind = EffectStateAssignment::Kind;

namespace {

// Feeds effect text to the parser and compares the resulting description, or the exact error
// string, with what is written beside it. Successful parses are read from techniques down to
// passes, states, assembled shader sources and the table of declared parameters. The failure cases
// check that the description comes back empty as well as the message. Two smaller groups call the
// GLSL uniform scanner and the parameter name tables directly, since the declared table depends on
// both. The tests share constant text and two helpers but no mutable state, so they can run in any
// order.
const char* const kTinted = R"(// A picture tinted by the instance colour.
common <<<
uniform mat4 g_WorldViewProj;
uniform vec4 g_Color = vec4(1.0, 1.0, 1.0, 1.0);
>>>

vertex vs <<<
in vec3 a_Position;
in vec2 a_TexCoord0;
out vec2 v_uv;
uniform mat4 g_TextureOffset0;
void main()
{
    gl_Position = g_WorldViewProj * vec4(a_Position, 1.0);
    v_uv = (g_TextureOffset0 * vec4(a_TexCoord0, 1.0, 0.0)).xy;
}
>>>

fragment fs <<<
in vec2 v_uv;
uniform sampler2D g_Texture0;
out vec4 o_Color;
void main() { o_Color = texture(g_Texture0, v_uv) * g_Color.yzwx; }
>>>

technique Tinted
{
    pass P0
    {
        AlphaBlendEnable = true;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
        ZWriteEnable = false;
        VertexShader = vs;
        FragmentShader = fs;
    }
}
)";

// One expected assignment, with the fields in the order the tables below fill them. For a render
// state index stays 0; for stages and samplers it is the number in brackets, so Stage[1].ColorOp =
// Modulate becomes {Stage, 1, ColorOp, Modulate}.
struct State {
    Kind kind;
    uint32_t index, state, value;
};

// Compares a pass's assignments with the wanted ones position by position, so the order they have
// in the file is part of the expectation. A table with the right rows in another order fails.
void ExpectStates(const EffectPassDesc& pass, const std::vector<State>& want)
{
    // A fatal check, because the loop indexes pass.states up to want.size() and a shorter list
    // would be read past its end. It leaves this helper but not the test that called it.
    ASSERT_EQ(pass.states.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        // Adds the row number to a failure, which would otherwise name just a line of this loop.
        SCOPED_TRACE(i);
        EXPECT_EQ(pass.states[i].kind, want[i].kind);
        EXPECT_EQ(pass.states[i].index, want[i].index);
        EXPECT_EQ(pass.states[i].state, want[i].state);
        EXPECT_EQ(pass.states[i].value, want[i].value);
    }
}

// The parser stores state numbers as plain uint32_t, so the scoped enum needs a cast before it can
// stand in a State row.
uint32_t RS(gpu::RenderState s) { return uint32_t(s); }

// Follows one complete file through the parser: names, line, states, both shader sources and the
// declared parameters. The parse is a fatal check because all later lines index into its result.
TEST(EffectFile, TintedPictureEffect)
{
    EffectDesc d;
    std::string errors;
    ASSERT_TRUE(ParseEffectFile(kTinted, d, errors)) << errors;
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(d.techniques.size(), 1u);
    EXPECT_EQ(d.techniques[0].name, "Tinted");
    ASSERT_EQ(d.techniques[0].passes.size(), 1u);
    const EffectPassDesc& p = d.techniques[0].passes[0];
    EXPECT_EQ(p.name, "P0");
    EXPECT_EQ(p.line, 28);
    // Words become numbers here: true is stored as 1 and false as 0, while blend names turn into
    // their Blend constants.
    ExpectStates(p, {{Kind::Render, 0, RS(gpu::RenderState::AlphaBlendEnable), 1},
                     {Kind::Render, 0, RS(gpu::RenderState::SrcBlend), gpu::Blend::SrcAlpha},
                     {Kind::Render, 0, RS(gpu::RenderState::DestBlend), gpu::Blend::InvSrcAlpha},
                     {Kind::Render, 0, RS(gpu::RenderState::ZWriteEnable), 0}});
    ASSERT_TRUE(p.HasCode());
    // rfind with position 0 can match just at the start, so this reads as "begins with". GLSL
    // wants #version ahead of the rest of the code, which is why the shared block and the helpers
    // have to follow it.
    EXPECT_EQ(p.vertexSource.rfind("#version 330 core\n", 0), 0u);
    EXPECT_EQ(p.fragmentSource.rfind("#version 330 core\n", 0), 0u);
    // Shared code first, then the stage's own, each at its line in the file.
    const size_t common = p.vertexSource.find("#line 3\nuniform mat4 g_WorldViewProj;");
    const size_t own = p.vertexSource.find("#line 8\nin vec3 a_Position;");
    ASSERT_NE(common, std::string::npos);
    ASSERT_NE(own, std::string::npos);
    EXPECT_LT(common, own);
    EXPECT_NE(p.fragmentSource.find("#line 20\nin vec2 v_uv;"), std::string::npos);
    EXPECT_EQ(p.fragmentSource.find("a_Position"), std::string::npos);
    // The device's helpers are there to be called.
    EXPECT_NE(p.vertexSource.find("rqx_WriteClipDistances"), std::string::npos);
    // Each stage is checked for a helper of its own: clip distances for the vertex source, the
    // alpha test for the fragment source.
    EXPECT_NE(p.fragmentSource.find("rqx_AlphaTestFails"), std::string::npos);

    // The rows follow the order of the parameter numbers. g_Color and g_WorldViewProj come from
    // the common block, g_TextureOffset0 from the vertex code and g_Texture0 from the fragment
    // code, so declarations are gathered from all three kinds of block.
    const bool declared[kEffectParameterCount] = {
        true, false, false, false,  // g_Texture0..3
        true, false, false, false,  // g_TextureOffset0..3
        true, false, true};         // g_Color, g_World, g_WorldViewProj
    for (int i = 0; i < kEffectParameterCount; ++i)
        EXPECT_EQ(d.declares[i], declared[i]) << EffectParameterName(i);
}

// A pass that names no shaders is valid, and its Texture, Stage and Sampler lines are kept as
// assignments.
TEST(EffectFile, PassWithoutCodeUsesTheBuiltInStages)
{
    // The indices are mixed on purpose of the check: stage 1 takes g_Texture2, and a line for
    // stage 0 stands after two for stage 1, so sorting by stage or confusing unit and texture
    // number would show.
    const char* text = R"(
technique {
    pass {
        Texture[1] = g_Texture2;
        Stage[1].ColorOp = Modulate;
        Stage[1].ColorArg1 = Texture | Complement;
        Stage[0].TextureTransformFlags = Count2;
        Sampler[1].MinFilter = Linear;
        Sampler[1].AddressU = Clamp;
    }
}
)";
    EffectDesc d;
    std::string errors;
    ASSERT_TRUE(ParseEffectFile(text, d, errors)) << errors;
    const EffectPassDesc& p = d.techniques[0].passes[0];
    EXPECT_FALSE(p.HasCode());
    EXPECT_EQ(p.name, "");
    // In a Texture row, index is the unit and value the number of the g_Texture parameter:
    // Texture[1] = g_Texture2 gives index 1, value 2, with state left at 0. Flags joined with |
    // end up as one combined value.
    ExpectStates(p, {{Kind::Texture, 1, 0, 2},
                     {Kind::Stage, 1, uint32_t(gpu::StageState::ColorOp), gpu::TexOp::Modulate},
                     {Kind::Stage, 1, uint32_t(gpu::StageState::ColorArg1), gpu::TexArg::Texture | gpu::TexArg::Complement},
                     {Kind::Stage, 0, uint32_t(gpu::StageState::TextureTransformFlags), gpu::TexTransform::Count2},
                     {Kind::Sampler, 1, uint32_t(gpu::SamplerState::MinFilter), gpu::Filter::Linear},
                     {Kind::Sampler, 1, uint32_t(gpu::SamplerState::AddressU), gpu::Address::Clamp}});
    // Naming g_Texture2 in a pass declares it even though no GLSL mentions it. The unit number
    // must not count as a declaration, so g_Texture1 stays undeclared.
    EXPECT_TRUE(d.declares[kEffectTexture2]);
    EXPECT_FALSE(d.declares[kEffectTexture0]);
    EXPECT_FALSE(d.declares[kEffectTexture1]);
}

// State names and their values are matched without regard to case, and a number can stand where a
// word could. The text also uses Windows line ends, which have to pass as plain white space.
TEST(EffectFile, NamesAnyCaseNumbersAndJoinedFlags)
{
    const char* text =
        "technique t { pass p {\r\n"
        "  alphablendenable = TRUE; alphatestenable = 1;\r\n"
        "  AlphaRef = 0x80; ALPHAFUNC = greaterequal;\r\n"
        "  ColorWriteEnable = Red | Alpha; TextureFactor = 0xFF336699;\r\n"
        "  CullMode = none; ZFunc = 8;\r\n"
        "} }\r\n";
    EffectDesc d;
    std::string errors;
    ASSERT_TRUE(ParseEffectFile(text, d, errors)) << errors;
    // Worked values: 0x80 is 128, Red | Alpha is 1 + 8 = 9, and the bare 8 given to ZFunc equals
    // Cmp::Always.
    ExpectStates(d.techniques[0].passes[0],
                 {{Kind::Render, 0, RS(gpu::RenderState::AlphaBlendEnable), 1},
                  {Kind::Render, 0, RS(gpu::RenderState::AlphaTestEnable), 1},
                  {Kind::Render, 0, RS(gpu::RenderState::AlphaRef), 128},
                  {Kind::Render, 0, RS(gpu::RenderState::AlphaFunc), gpu::Cmp::GreaterEqual},
                  {Kind::Render, 0, RS(gpu::RenderState::ColorWriteEnable), 9},
                  {Kind::Render, 0, RS(gpu::RenderState::TextureFactor), 0xFF336699},
                  {Kind::Render, 0, RS(gpu::RenderState::CullMode), gpu::Cull::None},
                  {Kind::Render, 0, RS(gpu::RenderState::ZFunc), gpu::Cmp::Always}});
}

// Shader names are resolved after the whole file has been read, so a technique may use blocks that
// stand below it. Both comment styles are covered, outside the code blocks and inside them.
TEST(EffectFile, TwoTechniquesCodeNamedBeforeItIsWrittenAndComments)
{
    // The second technique holds an empty pass with no name and no states, which is still enough
    // to count as a pass.
    const char* text = R"(/* a comment
   over lines */
technique first { pass a { VertexShader = v; FragmentShader = f; } pass b { ZEnable = false; } }
technique second { pass { } }
vertex v <<<
uniform mat4 g_World, g_WorldViewProj; // two at once
void main() {}
>>>
fragment f <<<
uniform highp vec4 g_Color;
/* uniform mat4 g_TextureOffset1; */
// uniform mat4 g_TextureOffset2;
uniform sampler2D g_Texture3;
void main() {}
>>>
)";
    EffectDesc d;
    std::string errors;
    ASSERT_TRUE(ParseEffectFile(text, d, errors)) << errors;
    ASSERT_EQ(d.techniques.size(), 2u);
    EXPECT_EQ(d.techniques[0].name, "first");
    ASSERT_EQ(d.techniques[0].passes.size(), 2u);
    EXPECT_TRUE(d.techniques[0].passes[0].HasCode());
    EXPECT_FALSE(d.techniques[0].passes[1].HasCode());
    EXPECT_EQ(d.techniques[1].passes.size(), 1u);
    // One uniform statement declares two matrices here, and both must be found. The precision word
    // highp before g_Color's type must not be taken for the type.
    EXPECT_TRUE(d.declares[kEffectWorld]);
    EXPECT_TRUE(d.declares[kEffectWorldViewProj]);
    EXPECT_TRUE(d.declares[kEffectColor]);
    EXPECT_TRUE(d.declares[kEffectTexture3]);
    // These two uniforms appear solely inside comments of the fragment block, so the scan has to
    // ignore commented code.
    EXPECT_FALSE(d.declares[kEffectTextureOffset1]);
    EXPECT_FALSE(d.declares[kEffectTextureOffset2]);
}

// Messages are compared whole, including the line in brackets, so a change of wording in the
// parser needs the same change here.
TEST(EffectFile, BadFilesGiveTheirError)
{
    struct Case {
        const char* text;
        const char* error;
    };
    // The line is where the trouble was noticed, with two exceptions worth knowing: an unclosed
    // comment or code block is reported where it opens. "technique\n{\n" ends on its third line
    // and gives 3, while the unclosed vertex block gives 1. 0x1FFFFFFFF needs 33 bits and fails as
    // too large before AlphaRef's own range is looked at.
    const Case cases[] = {
        {"", "effect(1): the effect has no technique"},
        {"// only a comment\n", "effect(2): the effect has no technique"},
        {"technique T { }", "effect(1): technique 'T' has no pass"},
        {"technique {\n pass {\n AlphaBlend = true;\n }\n}", "effect(3): unknown state 'AlphaBlend'"},
        {"technique { pass { ZEnable = maybe; } }", "effect(1): 'maybe' is not a value of ZEnable"},
        {"technique { pass { ZEnable = 2; } }", "effect(1): ZEnable takes 0 to 1"},
        {"technique { pass { AlphaRef = 300; } }", "effect(1): AlphaRef takes 0 to 255"},
        {"technique { pass { AlphaRef = 0x1FFFFFFFF; } }", "effect(1): number too large"},
        {"technique { pass { AlphaRef = 12abc; } }", "effect(1): bad number '12a'"},
        {"technique { pass { Stage[8].ColorOp = Modulate; } }", "effect(1): stage 8 out of range (0 to 7)"},
        {"technique { pass { Stage[0].ColourOp = Modulate; } }", "effect(1): unknown stage state 'ColourOp'"},
        {"technique { pass { Sampler[0].MinFilter = Bilinear; } }",
         "effect(1): 'Bilinear' is not a value of Sampler[0].MinFilter"},
        {"technique { pass { Sampler 0 } }", "effect(1): expected '[', found the number 0"},
        {"technique { pass { Texture[0] = g_Color; } }",
         "effect(1): Texture[0] takes g_Texture0 to g_Texture3, found 'g_Color'"},
        {"technique { pass { ZEnable = true } }", "effect(1): expected ';', found '}'"},
        {"technique { pass { # } }", "effect(1): unexpected character '#'"},
        {"technique { pass { ZEnable = \x01; } }", "effect(1): unexpected character '\\x01'"},
        {"technique\n{\n", "effect(3): expected 'pass' or '}', found the end of the file"},
        {"shader x", "effect(1): expected 'technique', 'common', 'vertex' or 'fragment', found 'shader'"},
        {"/* open", "effect(1): comment is never closed"},
        {"vertex vs <<<\nvoid main() {}\n", "effect(1): code block is never closed with '>>>'"},
        {"vertex vs <<< void main() {}\n>>>\n", "effect(1): code starts on the line after '<<<'"},
        {"vertex <<<\n>>>\n", "effect(1): expected a name for the vertex code, found a code block"},
        {"common technique", "effect(1): expected a code block '<<<', found 'technique'"},
        {"vertex a <<<\n>>>\nvertex a <<<\n>>>\n", "effect(3): vertex code 'a' is defined twice"},
        {"technique { pass { VertexShader = vs; } }", "effect(1): pass '' has vertex code but no fragment code"},
        {"technique { pass p { FragmentShader = fs; } }", "effect(1): pass 'p' has fragment code but no vertex code"},
        {"technique { pass { VertexShader = v; VertexShader = v; } }",
         "effect(1): VertexShader is set twice in one pass"},
        {"technique {\n pass {\n  VertexShader = vs;\n  FragmentShader = fs;\n }\n}",
         "effect(3): no vertex code named 'vs'"},
        {"vertex vs <<<\n>>>\ntechnique { pass {\n VertexShader = vs;\n FragmentShader = fs; } }",
         "effect(5): no fragment code named 'fs'"},
        {"fragment fs <<<\nvoid main() {}\nuniform vec3 g_Color;\n>>>\ntechnique { pass { } }",
         "effect(3): g_Color must be declared as vec4, not vec3"},
        {"common <<<\nuniform sampler2D g_TextureOffset0;\n>>>\ntechnique { pass { } }",
         "effect(2): g_TextureOffset0 must be declared as mat4, not sampler2D"},
        {"vertex v <<<\n>>>\nfragment f <<<\n>>>\ntechnique { pass {\n VertexShader = v; FragmentShader = f;\n "
         "Texture[0] = g_Texture0; } }",
         "effect(7): Texture[0] belongs to passes without shader code; code samples g_Texture0..3 itself"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EffectDesc d;
        // Starts the description with a leftover technique, so that the last check proves a failed
        // parse clears old content instead of leaving it untouched.
        d.techniques.emplace_back();
        std::string errors;
        EXPECT_FALSE(ParseEffectFile(c.text, d, errors));
        EXPECT_EQ(errors, c.error);
        EXPECT_TRUE(d.techniques.empty());
    }
}

// Runs the scanner alone on snippets, some of which are not complete GLSL. It works on the text
// and needs no compiler.
TEST(EffectFile, UniformDeclarationsAreFoundInGlsl)
{
    struct Case {
        const char* code;
        std::vector<std::pair<std::string, std::string>> uniforms;
    };
    // The commas inside vec4(1.0, 2.0, 3.0, 4.0) must not split the declaration, while the one
    // after it starts b. An array such as w[4] is listed by its bare name and element type, and a
    // uniform block gives no entries. The last row guards against matching "uniform" inside a
    // longer word.
    const Case cases[] = {
        {"uniform mat4 g_World;", {{"g_World", "mat4"}}},
        {"uniform vec4 a = vec4(1.0, 2.0, 3.0, 4.0), b;", {{"a", "vec4"}, {"b", "vec4"}}},
        {"uniform float w[4], v;", {{"w", "float"}, {"v", "float"}}},
        {"layout(std140) uniform Block { mat4 m; };", {}},
        {"// uniform mat4 hidden;\nuniform mediump sampler2D s;", {{"s", "sampler2D"}}},
        {"/* uniform vec4 x; */ in vec4 notUniform;", {}},
        {"uniformity = 1; float uniform_x;", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        std::vector<std::pair<std::string, std::string>> got;
        for (const GlslUniform& u : FindGlslUniforms(c.code))
            got.emplace_back(u.name, u.type);
        EXPECT_EQ(got, c.uniforms);
    }
    const auto lines = FindGlslUniforms("\n\n/*\n*/\nuniform vec4 g_Color;");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].line, 5);
}

// Pins the number of each parameter to its name. The tables are checked in both directions, so
// name to number and number to name cannot drift apart.
TEST(EffectFile, ParameterNamesAndTypes)
{
    // Must have an entry for each number below kEffectParameterCount, as the loop reads it by that
    // index; a new parameter needs its name added here in the same place.
    const char* names[] = {"g_Texture0", "g_Texture1", "g_Texture2", "g_Texture3", "g_TextureOffset0",
                           "g_TextureOffset1", "g_TextureOffset2", "g_TextureOffset3", "g_Color", "g_World",
                           "g_WorldViewProj"};
    for (int i = 0; i < kEffectParameterCount; ++i) {
        EXPECT_STREQ(EffectParameterName(i), names[i]);
        EXPECT_EQ(FindEffectParameter(names[i]), i);
    }
    // Unlike state names, parameter names are case-sensitive, as GLSL identifiers are. An unknown
    // name gives -1.
    EXPECT_EQ(FindEffectParameter("g_color"), -1);
    EXPECT_EQ(FindEffectParameter("g_Texture4"), -1);
    // The count itself is one past the last valid number and must give null, not a read beyond the
    // table.
    EXPECT_EQ(EffectParameterName(kEffectParameterCount), nullptr);
    EXPECT_STREQ(EffectParameterGlslType(kEffectColor), "vec4");
    EXPECT_STREQ(EffectParameterGlslType(kEffectTexture2), "sampler2D");
    EXPECT_STREQ(EffectParameterGlslType(kEffectWorld), "mat4");
}

TEST(EffectFile, SharedCodeCopiedIntoThousandsOfPassesIsRefused)
{
    // Every pass with code gets its own copy of the shared blocks: a 250 KB
    // block and 6,000 passes would take 3 GB. Such a file is refused before
    // anything is copied; a few passes sharing a few kilobytes still parse.
    auto effect = [](size_t commentBytes, int passes) {
        // A comment makes the shared block large without adding declarations, so size is what
        // decides the outcome.
        std::string text = "common <<<\n// " + std::string(commentBytes, 'c') + "\n>>>\n";
        text += "vertex v <<<\nvoid main() {}\n>>>\nfragment f <<<\nvoid main() {}\n>>>\ntechnique t {\n";
        for (int i = 0; i < passes; ++i)
            text += "pass { VertexShader = v; FragmentShader = f; }\n";
        return text + "}\n";
    };
    EffectDesc d;
    std::string errors;
    // Two stages times 6,000 passes times 250 KB gives the 3 GB. The limit's own value is left out
    // of the expected text, so it may change without touching this test.
    EXPECT_FALSE(ParseEffectFile(effect(250 * 1024, 6000), d, errors));
    EXPECT_NE(errors.find("the passes' shader code together would take more than"), std::string::npos) << errors;
    EXPECT_TRUE(d.techniques.empty());

    // Here the copies come to 2 x 64 x 4 KB, about 512 KB. The same d and errors are used again,
    // so the refusal before must not spoil a later parse.
    ASSERT_TRUE(ParseEffectFile(effect(4 * 1024, 64), d, errors)) << errors;
    ASSERT_EQ(d.techniques.at(0).passes.size(), 64u);
    // Looks into the last pass, which shows that the full shared block is still copied once many
    // passes have gone before.
    EXPECT_NE(d.techniques[0].passes[63].fragmentSource.find(std::string(4 * 1024, 'c')), std::string::npos);
}

}
