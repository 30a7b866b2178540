// Compiled effects drawn by OpenGL, pixels read back: passes, the states they
// change and put back, parameters reaching the shaders, compiler messages.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/render/shader/cEffect.h"
#include "support/gl_device.h"
#include "shader_support.h"

using namespace kit;

namespace {

using effecttest::kQuadVertex;
using effecttest::kTintedFragment;

// Runs effects through creation, parameter setting and drawing on an OpenGL device, then judges
// them by the pixels read back and by the device state afterwards. The fixture opens a scene,
// builds an effect with a pixel projection, and draws a quad once for each pass between Begin and
// End. Tests set textures and other parameters after creation and before drawing, since the passes
// use the values held at that time. The last test takes its effect text from the documentation, so
// the published example is compiled and drawn too.
class EffectGl : public GlFixture {
protected:
    void SetUp() override
    {
        // The base setup has to run first, as the next line already uses m_device.
        GlFixture::SetUp();
        ASSERT_EQ(m_device->BeginScene(), Result::Ok);
    }
    // Creates an effect and fills in the two matrices that the quad shader may need. A failed
    // creation is recorded with the parser's or compiler's text and returns null, so callers check
    // the pointer before going on.
    std::shared_ptr<cEffect> Make(const std::string& text)
    {
        std::string errors;
        auto e = cEffect::Create(m_device.get(), text.data(), text.size(), errors);
        EXPECT_TRUE(e) << errors;
        if (e) {
            const Matrix4 proj = PixelProjection(kWidth, kHeight);
            // An effect that does not declare one of these names gets handle -1, and the setter
            // then refuses it. The results are ignored so that effects without matrices can use
            // this helper as well.
            e->SetMatrix(e->GetParameterByName("g_WorldViewProj"), proj.m);
            const Matrix4 id = Matrix4::Identity();
            e->SetMatrix(e->GetParameterByName("g_TextureOffset0"), id.m);
        }
        return e;
    }

    // Draws the quad once per pass, as a model instance does.
    uint32_t DrawAllPasses(cEffect& effect, float x0, float y0, float x1, float y1)
    {
        // Holds what Begin saved until End puts it back, so the same object must go to both calls.
        cEffect::SavedState saved;
        uint32_t passes = 0;
        if (!effect.Begin(*m_device, saved, passes))
            return 0;
        uint32_t drawn = 0;
        // The loop is ended by Pass returning false for an index past the last pass, not by the
        // count from Begin. The two are compared afterwards, which also catches a pass that fails
        // half way.
        for (uint32_t i = 0; effect.Pass(*m_device, i); ++i) {
            EXPECT_EQ(Draw(Quad(x0, y0, x1, y1, 0.5f, 0xFFFFFFFF)), Result::Ok);
            ++drawn;
        }
        effect.End(*m_device, saved);
        EXPECT_EQ(drawn, passes);
        return drawn;
    }
};

// Two additive passes over the same pixels show that both were drawn, and the checks after them
// show that End undid the states of both.
TEST_F(EffectGl, TwoPassesDrawTwiceAndPutTheirStatesBack)
{
    // The second pass sets no blending of its own. It still adds, because states from the first
    // pass stay in force until End.
    const std::string text = std::string(kQuadVertex) + R"(
fragment quarterRed <<<
out vec4 o_Color;
void main() { o_Color = vec4(0.25, 0.0, 0.0, 1.0); }
>>>
technique additive {
    pass first { AlphaBlendEnable = true; SrcBlend = One; DestBlend = One; ZWriteEnable = false;
                 VertexShader = vs; FragmentShader = quarterRed; }
    pass second { CullMode = None; VertexShader = vs; FragmentShader = quarterRed; }
}
)";
    auto effect = Make(text);
    ASSERT_TRUE(effect);
    // Clears the counters so that the two draw calls counted below belong to this effect alone.
    m_device->ResetStats();
    EXPECT_EQ(DrawAllPasses(*effect, 10, 10, 50, 50), 2u);
    EXPECT_EQ(m_device->GetStats().drawCalls, 2u);
    const Image frame = ReadBack();
    EXPECT_TRUE(ColorNear(frame.At(30, 30), 0xFF800000, 2));  // 0.25 + 0.25 added
    // A pixel outside the 10..50 quad, which must keep the black background.
    EXPECT_TRUE(ColorNear(frame.At(70, 70), 0xFF000000));
    // These are the values from before Begin. CullMode was changed by the second pass alone, so
    // its return shows that the saved set covers all passes and not just the first.
    EXPECT_EQ(m_device->GetRenderState(RenderState::AlphaBlendEnable), 0u);
    EXPECT_EQ(m_device->GetRenderState(RenderState::SrcBlend), Blend::One);
    EXPECT_EQ(m_device->GetRenderState(RenderState::DestBlend), Blend::Zero);
    EXPECT_EQ(m_device->GetRenderState(RenderState::ZWriteEnable), 1u);
    EXPECT_EQ(m_device->GetRenderState(RenderState::CullMode), Cull::Ccw);
    EXPECT_EQ(m_device->GetProgram(), nullptr);

    // Drawn again after End, the built-in stages are back: a plain white quad.
    ASSERT_EQ(m_device->SetRenderState(RenderState::CullMode, Cull::None), Result::Ok);
    // A program left bound would draw this with the dark red shader instead of the vertex colour.
    EXPECT_EQ(DrawQuad(60, 60, 80, 80, 0.5f, 0xFFFFFFFF), Result::Ok);
    EXPECT_TRUE(ColorNear(ReadBack().At(70, 70), 0xFFFFFFFF));
}

TEST_F(EffectGl, ColourAndTextureOffsetReachTheShader)
{
    const std::string text = std::string(kQuadVertex) + kTintedFragment + R"(
technique t { pass p { VertexShader = vs; FragmentShader = tinted; } }
)";
    auto effect = Make(text);
    ASSERT_TRUE(effect);
    // Left half red, right half green; the offset maps u 0..1 onto 0.5..1.
    auto tex = MakeTexture(2, 1, {0xFFFF0000, 0xFF00FF00});
    ASSERT_TRUE(effect->SetTexture(effect->GetParameterByName("g_Texture0"), tex));
    Matrix4 offset = Matrix4::Identity();
    // The matrix is written for row vectors, and the shader passes (u, v, 1, 0). Element (0, 0)
    // scales u and element (2, 0) is added through the third component, so u becomes 0.5 u + 0.5.
    offset(0, 0) = 0.5f;
    offset(2, 0) = 0.5f;
    ASSERT_TRUE(effect->SetMatrix(effect->GetParameterByName("g_TextureOffset0"), offset.m));
    const float argb[4] = {1.0f, 1.0f, 0.5f, 1.0f};  // alpha, red, green, blue
    ASSERT_TRUE(effect->SetFloatArray(effect->GetParameterByName("g_Color"), argb, 4));
    // Near the left edge u is about 0.53, just past the border of the two texels. Linear filtering
    // would blend red into that pixel; point sampling keeps it pure green.
    ASSERT_EQ(m_device->SetSamplerState(0, SamplerState::MinFilter, Filter::Point), Result::Ok);
    ASSERT_EQ(m_device->SetSamplerState(0, SamplerState::MagFilter, Filter::Point), Result::Ok);
    EXPECT_EQ(DrawAllPasses(*effect, 0, 0, 80, 60), 1u);
    const Image frame = ReadBack();
    // Without the offset this pixel would fall on the red half, so green on both sides proves that
    // the matrix arrived.
    EXPECT_TRUE(ColorNear(frame.At(5, 30), 0xFF008000, 2));
    EXPECT_TRUE(ColorNear(frame.At(75, 30), 0xFF008000, 2));
    // The texture bound for the pass is unbound again.
    EXPECT_EQ(m_device->GetTexture(0), nullptr);
}

// Texture number and stage differ here: g_Texture1 is shown through stage 0, with the built-in
// stages doing the work.
TEST_F(EffectGl, PassWithoutCodeBindsTheNamedTextureToItsStage)
{
    const std::string text = R"(
technique t { pass p {
    Texture[0] = g_Texture1;
    Stage[0].ColorOp = SelectArg1; Stage[0].ColorArg1 = Texture;
    Stage[0].AlphaOp = SelectArg1; Stage[0].AlphaArg1 = Texture;
} }
)";
    auto effect = Make(text);
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->GetParameterByName("g_Texture0"), -1);
    auto blue = MakeTexture(1, 1, {0xFF0000FF});
    ASSERT_TRUE(effect->SetTexture(effect->GetParameterByName("g_Texture1"), blue));
    ASSERT_EQ(m_device->SetRenderState(RenderState::CullMode, Cull::None), Result::Ok);
    EXPECT_EQ(DrawAllPasses(*effect, 0, 0, 40, 40), 1u);
    EXPECT_TRUE(ColorNear(ReadBack().At(20, 20), 0xFF0000FF));
    EXPECT_EQ(m_device->GetTexture(0), nullptr);
    // The pass changed this to SelectArg1. A white quad would look the same with either operation,
    // so the state is read back directly.
    EXPECT_EQ(m_device->GetTextureStageState(0, StageState::ColorOp), TexOp::Modulate);
}

// Compiler messages must point into the effect file and not into the assembled source. That rests
// on the #line directives placed before each code block.
TEST_F(EffectGl, GlslErrorsNameTheEffectFileLine)
{
    const std::string text = std::string(kQuadVertex) + R"(
fragment broken <<<
out vec4 o_Color;
void main()
{
    o_Color = undeclaredThing;
}
>>>
technique T { pass P { VertexShader = vs; FragmentShader = broken; } }
)";
    // The error stands on the file's 19th line (the text starts with a line break).
    std::string errors;
    auto effect = cEffect::Create(m_device.get(), text.data(), text.size(), errors);
    EXPECT_FALSE(effect);
    // The report opens with the technique, the pass and the line of the pass, which stands three
    // lines below the faulty statement: 22 against 19.
    EXPECT_EQ(errors.rfind("technique 'T', pass 'P' (line 22):\n", 0), 0u) << errors;
    EXPECT_NE(errors.find("undeclaredThing"), std::string::npos) << errors;
    EXPECT_NE(errors.find(":19("), std::string::npos) << errors;
}

}

namespace {

// The example of docs/effects.md: the first fenced block after its heading.
std::string DocumentedExample()
{
    // If the file cannot be opened, the text stays empty, the searches find nothing and the
    // function returns an empty string, which the test below rejects.
    std::ifstream in(std::string(RQX_SOURCE_DIR) + "/docs/effects.md");
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string doc = ss.str();
    const size_t heading = doc.find("## A complete example");
    // Matches backticks directly followed by a line end, so the opening fence of the example must
    // not carry a language name.
    const size_t open = doc.find("```\n", heading);
    const size_t close = doc.find("\n```", open + 4);
    if (heading == std::string::npos || open == std::string::npos || close == std::string::npos)
        return {};
    // Skips the four characters of the opening fence and keeps the line end before the closing
    // one. With open at 10 and close at 30 it takes 17 characters, from 14 to 30.
    return doc.substr(open + 4, close - open - 3);
}

// Keeps the documentation and the parser in step: an edit that breaks the example, or a syntax
// change it does not follow, fails here.
TEST_F(EffectGl, DocumentedExampleCompilesAndDraws)
{
    const std::string text = DocumentedExample();
    ASSERT_FALSE(text.empty());
    auto effect = Make(text);
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->GetPassCount(), 2u);
    for (const char* name : {"g_World", "g_WorldViewProj", "g_Color", "g_Texture0", "g_TextureOffset0"}) {
        EXPECT_GE(effect->GetParameterByName(name), 0) << name;
    }
    EXPECT_EQ(effect->GetParameterByName("g_Texture1"), -1);
    const Matrix4 id = Matrix4::Identity();
    effect->SetMatrix(effect->GetParameterByName("g_World"), id.m);
    auto tex = MakeTexture(1, 1, {0xFF804020});
    effect->SetTexture(effect->GetParameterByName("g_Texture0"), tex);
    // The second pass adds a quarter of each colour: 0x80 becomes 0xA0, 0x40 becomes 0x50 and 0x20
    // becomes 0x28.
    EXPECT_EQ(DrawAllPasses(*effect, 0, 0, 40, 40), 2u);
    // The picture, then a quarter of it added.
    EXPECT_TRUE(ColorNear(ReadBack().At(20, 20), 0xFFA05028, 3));
}

}
