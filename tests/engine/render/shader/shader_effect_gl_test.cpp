// Shader-effect wrappers drawn by OpenGL through the graphics device: two
// passes and the states put back, copies each running their own technique,
// the colour and the texture matrix reaching the shader.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/cStream.h"
#include "engine/render/cTexture.h"
#include "engine/render/shader/cShaderEffect.h"
#include "tests/engine/render/texture_gl_support.h"
#include "tools/contentgen/GenEffects.h"
#include "shader_support.h"

namespace {

using namespace texgl;

using effecttest::kQuadVertex;
using effecttest::kTintedFragment;

// Both passes add a quarter of red, but only the first names the blend states; the second relies
// on them staying set between the passes of one run.
const char* const kAdditive = R"(
fragment quarterRed <<<
out vec4 o_Color;
void main() { o_Color = vec4(0.25, 0.0, 0.0, 1.0); }
>>>
technique {
    pass { AlphaBlendEnable = true; SrcBlend = One; DestBlend = One; ZEnable = false;
           VertexShader = vs; FragmentShader = quarterRed; }
    pass { VertexShader = vs; FragmentShader = quarterRed; }
}
)";

// Point filtering keeps the two texels apart; with linear filtering a sample close to the border
// between red and green would mix them.
const std::string kTinted = std::string(kTintedFragment) + R"(
technique { pass { Sampler[0].MinFilter = Point; Sampler[0].MagFilter = Point;
                   VertexShader = vs; FragmentShader = tinted; } }
)";

// Puts the shared vertex code in front, so the caller's text can name vs without defining it. The
// stream reads a local string, so it serves only during the constructor.
std::unique_ptr<cShaderEffect> Compile(const std::string& fragmentAndTechnique)
{
    const std::string text = std::string(kQuadVertex) + fragmentAndTechnique;
    cMemoryStream s(text.data(), uint32_t(text.size()));
    return std::make_unique<cShaderEffect>(s);
}

class ShaderEffectGl : public GlGraphics {
protected:
    // One draw per pass, as a model instance draws.
    int DrawPasses(cShaderEffect& fx)
    {
        int n = 0;
        // Loops until NextPass returns false, since that last call is what ends the run and puts
        // the device states back. A wrapper without an effect returns false at once, which gives
        // 0.
        while (fx.NextPass()) {
            cGraphics::DrawTriangles(0, 2);
            ++n;
        }
        return n;
    }
};

TEST_F(ShaderEffectGl, TwoPassesDrawTwiceAndPutTheStatesBack)
{
    auto fx = Compile(kAdditive);
    ASSERT_TRUE(fx->HasEffect());
    m_graphics->BeginFrame();
    ApplySceneCamera();
    Device& d = GetDevice();
    // The frame's own states, which the effect's passes change.
    const uint32_t before[4] = {d.GetRenderState(RenderState::AlphaBlendEnable),
                                d.GetRenderState(RenderState::SrcBlend), d.GetRenderState(RenderState::DestBlend),
                                d.GetRenderState(RenderState::ZEnable)};
    // If the frame already blended with One, the comparison further down could not tell a restored
    // state from one the effect left behind.
    ASSERT_NE(before[1], Blend::One);
    d.ResetStats();
    BindTexturedQuad(100, 100, 300, 300, 0, 0xFFFFFFFF);
    EXPECT_EQ(DrawPasses(*fx), 2);
    EXPECT_EQ(d.GetStats().drawCalls, 2u);
    EXPECT_EQ(d.GetRenderState(RenderState::AlphaBlendEnable), before[0]);
    EXPECT_EQ(d.GetRenderState(RenderState::SrcBlend), before[1]);
    EXPECT_EQ(d.GetRenderState(RenderState::DestBlend), before[2]);
    EXPECT_EQ(d.GetRenderState(RenderState::ZEnable), before[3]);
    EXPECT_EQ(d.GetProgram(), nullptr);
    const Image frame = ReadBack();
    m_graphics->EndFrame();
    // Two additive passes over black: 0.25 + 0.25 = 0.5, which is 0x80 in red. A second pass
    // without blending would leave about 0x40.
    EXPECT_TRUE(Near(frame.At(200, Row(200)), 0xFF800000));
    EXPECT_TRUE(Near(frame.At(500, Row(200)), 0xFF000000));
}

TEST_F(ShaderEffectGl, CopiesDrawnOneAfterTheOtherEachRunTheirOwnTechnique)
{
    auto original = Compile(kAdditive);
    cShaderEffect left(*original), right(*original);
    m_graphics->BeginFrame();
    ApplySceneCamera();
    Device& d = GetDevice();
    const uint32_t srcBlend = d.GetRenderState(RenderState::SrcBlend);
    d.ResetStats();
    // The left instance's first pass, the right instance whole, then the left's second.
    BindTexturedQuad(100, 100, 300, 300, 0, 0xFFFFFFFF);
    ASSERT_TRUE(left.NextPass());
    cGraphics::DrawTriangles(0, 2);
    BindTexturedQuad(500, 100, 700, 300, 0, 0xFFFFFFFF);
    EXPECT_EQ(DrawPasses(right), 2);
    // The right copy has begun and ended a whole run, yet the left one still stands before its
    // second pass, index 1.
    EXPECT_EQ(left.GetNextPass(), 1u);
    BindTexturedQuad(100, 100, 300, 300, 0, 0xFFFFFFFF);
    EXPECT_EQ(DrawPasses(left), 1);
    EXPECT_EQ(d.GetStats().drawCalls, 4u);
    EXPECT_EQ(d.GetRenderState(RenderState::SrcBlend), srcBlend);
    const Image frame = ReadBack();
    m_graphics->EndFrame();
    // The left's second pass names no blend states and the right's run ended in between, so 0x80
    // here shows that the first pass's blending was in force again; otherwise the quad would read
    // about 0x40.
    EXPECT_TRUE(Near(frame.At(200, Row(200)), 0xFF800000));
    EXPECT_TRUE(Near(frame.At(600, Row(200)), 0xFF800000));
    EXPECT_TRUE(Near(frame.At(400, Row(200)), 0xFF000000));
}

TEST_F(ShaderEffectGl, ColourAndTextureMatrixReachTheShader)
{
    auto fx = Compile(kTinted);
    ASSERT_TRUE(fx->HasEffect());
    // A 2 x 1 picture, red then green; the material's offset moves u onto the green half.
    cTexture t(2, 1, 2, Pool::Managed, false);
    LockedRect lr;
    ASSERT_EQ(t.GetTexture()->LockRect(0, lr, nullptr, 0), Result::Ok);
    const uint32_t texels[2] = {0xFFFF0000, 0xFF00FF00};
    std::memcpy(lr.bits, texels, 8);
    ASSERT_EQ(t.GetTexture()->UnlockRect(0), Result::Ok);
    // The vertex code multiplies by (u, v, 1, 0), so row 2 of the matrix acts as the offset: u
    // becomes 0.5u + 0.5, and 0..1 lands on 0.5..1, the green texel.
    t.GetTextureMatrix()(0, 0) = 0.5f;
    t.GetTextureMatrix()(2, 0) = 0.5f;
    const float argb[4] = {1.0f, 1.0f, 0.5f, 1.0f};  // alpha, red, green, blue
    fx->SetColour(argb);
    fx->SetTexture(0, &t);

    m_graphics->BeginFrame();
    ApplySceneCamera();
    BindTexturedQuad(100, 100, 300, 300, 0, 0xFFFFFFFF);
    EXPECT_EQ(DrawPasses(*fx), 1);
    const Image frame = ReadBack();
    m_graphics->EndFrame();
    // Green (0, 1, 0) times the colour's (1, 0.5, 1) leaves 0.5 green, 0x80. The probes sit 5
    // pixels inside the left and right edges, where u is about 0.51 and 0.99.
    EXPECT_TRUE(Near(frame.At(105, Row(200)), 0xFF008000));
    EXPECT_TRUE(Near(frame.At(295, Row(200)), 0xFF008000));
}

TEST_F(ShaderEffectGl, GlslErrorIsLoggedOnceAndNothingIsDrawn)
{
    LogCatcher log;
    // The effect text itself is well formed; only the GLSL fails, on the undeclared name missing.
    auto fx = Compile(R"(
fragment broken <<<
out vec4 o_Color;
void main() { o_Color = vec4(missing, 1.0); }
>>>
technique { pass { VertexShader = vs; FragmentShader = broken; } }
)");
    EXPECT_FALSE(fx->HasEffect());
    m_graphics->BeginFrame();
    EXPECT_EQ(DrawPasses(*fx), 0);
    m_graphics->EndFrame();
    EXPECT_EQ(log.Count("cDirectXShaderEffect(21)"), 1);
    EXPECT_EQ(log.Count("missing"), 1);
}

}

namespace {

TEST_F(ShaderEffectGl, SampleGameEffectsCompileAndDraw)
{
    cTexture grey(4, 4, 2, Pool::Managed, false);
    LockedRect lr;
    ASSERT_EQ(grey.GetTexture()->LockRect(0, lr, nullptr, 0), Result::Ok);
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 4; ++x) {
            const uint32_t v = 0xFF808080u;
            std::memcpy(static_cast<uint8_t*>(lr.bits) + y * lr.pitch + x * 4, &v, 4);
        }
    ASSERT_EQ(grey.GetTexture()->UnlockRect(0), Result::Ok);

    struct Case {
        const char* name;
        std::string text;
        float argb[4];
        int passes;
        uint32_t expected;
    };
    // Colours are given as alpha, red, green, blue. The tinted case halves red alone, so grey 0x80
    // becomes 0x40 in red and stays 0x80 in green and blue.
    const Case cases[] = {
        {"textured", contentgen::SampleTexturedEffect(), {1, 1, 1, 1}, 1, 0xFF808080},
        {"tinted", contentgen::SampleTintedEffect(), {1, 0.5f, 1, 1}, 1, 0xFF408080},
        {"two passes", contentgen::SampleTwoPassEffect(), {1, 1, 1, 1}, 2, 0xFFA6A6A6},
    };
    float x = 100;
    // Filled while drawing and checked after a single read-back. The quads start at x = 100, 300
    // and 500 and are 100 wide, so none covers another's probe.
    std::vector<std::pair<float, uint32_t>> probes;
    m_graphics->BeginFrame();
    ApplySceneCamera();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cMemoryStream s(c.text.data(), uint32_t(c.text.size()));
        cShaderEffect fx(s);
        ASSERT_TRUE(fx.HasEffect());
        fx.SetColour(c.argb);
        fx.SetTexture(0, &grey);
        BindTexturedQuad(x, 100, x + 100, 200, 0, 0xFFFFFFFF);
        EXPECT_EQ(DrawPasses(fx), c.passes);
        probes.emplace_back(x + 50, c.expected);
        x += 200;
    }
    const Image frame = ReadBack();
    m_graphics->EndFrame();
    for (const auto& [px, colour] : probes)
        EXPECT_TRUE(Near(frame.At(uint32_t(px), Row(150)), colour, 3)) << px;
}

}
