// The shader-effect wrapper on the CPU-only device: pass loops, copies with
// their own pass state, the matrices loaded when a technique begins, and a
// wrapper whose effect did not compile.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/core/cStream.h"
#include "engine/render/cGraphics.h"
#include "engine/render/cTexture.h"
#include "tests/engine/render/render_support.h"
#include "engine/render/shader/cShaderEffect.h"

namespace {

using namespace rendertest;

// The shader bodies are empty because only the declared uniforms matter here: they decide which
// parameters the effect has. Each pass changes a different state, so the device shows which passes
// have run.
const char* const kTwoPasses = R"(
vertex vs <<<
uniform mat4 g_World;
uniform mat4 g_WorldViewProj;
uniform mat4 g_TextureOffset0;
void main() {}
>>>
fragment fs <<<
uniform vec4 g_Color;
uniform sampler2D g_Texture0;
uniform sampler2D g_Texture2;
void main() {}
>>>
technique {
    pass { AlphaBlendEnable = true; VertexShader = vs; FragmentShader = fs; }
    pass { ZWriteEnable = false; VertexShader = vs; FragmentShader = fs; }
}
)";

// No shaders and no uniforms, so this effect has no colour or texture parameters; its one state is
// enough to see a run begin and end.
const char* const kOnePass = R"(
technique { pass { CullMode = None; } }
)";

std::unique_ptr<cShaderEffect> Compile(const std::string& text)
{
    cMemoryStream s(text.data(), uint32_t(text.size()));
    return std::make_unique<cShaderEffect>(s);
}

class ShaderEffect : public GraphicsTest {
protected:
    void SetUp() override
    {
        CreateDevice(Windowed(1024, 768));
        ASSERT_EQ(GetDevice().BeginScene(), Result::Ok);
    }
};

TEST_F(ShaderEffect, TwoPassesGiveTrueTwiceThenFalseAndBeginAgain)
{
    auto fx = Compile(kTwoPasses);
    ASSERT_TRUE(fx->HasEffect());
    Device& d = GetDevice();
    EXPECT_TRUE(fx->NextPass());
    // The count is set only while a run is under way: the first NextPass begins the technique and
    // fills it in, and the call that returns false sets it back to 0.
    EXPECT_EQ(fx->GetPassCount(), 2u);
    EXPECT_EQ(fx->GetNextPass(), 1u);
    EXPECT_EQ(d.GetRenderState(RenderState::AlphaBlendEnable), 1u);
    EXPECT_TRUE(fx->NextPass());
    EXPECT_EQ(d.GetRenderState(RenderState::ZWriteEnable), 0u);
    // The third call finds no pass left and ends the run: it restores both changed states, unbinds
    // the program and leaves the wrapper ready to begin again.
    EXPECT_FALSE(fx->NextPass());
    EXPECT_EQ(fx->GetPassCount(), 0u);
    EXPECT_EQ(fx->GetNextPass(), 0u);
    EXPECT_EQ(d.GetRenderState(RenderState::AlphaBlendEnable), 0u);
    EXPECT_EQ(d.GetRenderState(RenderState::ZWriteEnable), 1u);
    EXPECT_EQ(d.GetProgram(), nullptr);
    // And the next run begins again.
    EXPECT_TRUE(fx->NextPass());
    EXPECT_EQ(fx->GetPassCount(), 2u);
    EXPECT_TRUE(fx->NextPass());
    EXPECT_FALSE(fx->NextPass());
}

TEST_F(ShaderEffect, BeginLoadsTheCurrentMatrices)
{
    auto fx = Compile(kTwoPasses);
    matrix world;
    world(3, 0) = 5.0f;
    world(3, 1) = -2.0f;
    cGraphics::SetWorldMatrix(world);
    ASSERT_TRUE(fx->NextPass());
    auto program = fx->GetEffect()->GetProgram(0);
    ASSERT_TRUE(program);
    const float* w = static_cast<const float*>(world);
    // All 16 floats are compared in memory order, so the matrix must arrive untransposed.
    EXPECT_EQ(program->GetFloats("g_World"), std::vector<float>(w, w + 16));
    const float* wvp = static_cast<const float*>(cGraphics::GetWorldViewProjection());
    EXPECT_EQ(program->GetFloats("g_WorldViewProj"), std::vector<float>(wvp, wvp + 16));
    // A matrix changed during the run reaches the effect only when it begins again.
    matrix other;
    other(3, 2) = 9.0f;
    cGraphics::SetWorldMatrix(other);
    ASSERT_TRUE(fx->NextPass());
    EXPECT_EQ(program->GetFloats("g_World"), std::vector<float>(w, w + 16));
    ASSERT_FALSE(fx->NextPass());
    ASSERT_TRUE(fx->NextPass());
    const float* o = static_cast<const float*>(other);
    EXPECT_EQ(program->GetFloats("g_World"), std::vector<float>(o, o + 16));
    while (fx->NextPass()) {
    }
}

TEST_F(ShaderEffect, CopiesShareTheEffectAndKeepTheirOwnPassState)
{
    auto original = Compile(kTwoPasses);
    cShaderEffect a(*original);
    cShaderEffect b(*original);
    EXPECT_EQ(a.GetEffect(), original->GetEffect());
    EXPECT_EQ(a.GetPassCount(), 0u);
    Device& d = GetDevice();
    // a runs its first pass, b runs a whole technique meanwhile, a finishes.
    ASSERT_TRUE(a.NextPass());
    EXPECT_TRUE(b.NextPass());
    EXPECT_TRUE(b.NextPass());
    EXPECT_FALSE(b.NextPass());
    // The run of b went through the same effect object, so the position of a has to be kept in the
    // wrapper: still 2 passes, going on at index 1.
    EXPECT_EQ(a.GetPassCount(), 2u);
    EXPECT_EQ(a.GetNextPass(), 1u);
    EXPECT_TRUE(a.NextPass());
    EXPECT_FALSE(a.NextPass());
    EXPECT_EQ(d.GetRenderState(RenderState::AlphaBlendEnable), 0u);
    EXPECT_EQ(d.GetRenderState(RenderState::ZWriteEnable), 1u);

    // Copying one that is mid-run gives a copy that is not.
    ASSERT_TRUE(a.NextPass());
    cShaderEffect c(a);
    EXPECT_EQ(c.GetPassCount(), 0u);
    EXPECT_TRUE(c.NextPass());
    // The copy began at pass 0, so 1 comes next; going on from the place of a would have run the
    // second pass instead.
    EXPECT_EQ(c.GetNextPass(), 1u);
    while (c.NextPass()) {
    }
    while (a.NextPass()) {
    }
}

TEST_F(ShaderEffect, CopiesOutliveTheWrapperTheyWereMadeFrom)
{
    auto original = Compile(kTwoPasses);
    auto copy = std::make_unique<cShaderEffect>(*original);
    // Destroys the wrapper that compiled the effect. The copy must hold its own share, or
    // GetEffect below would point at a freed object.
    original.reset();
    const float argb[4] = {1.0f, 0.5f, 0.25f, 0.0f};
    copy->SetColour(argb);
    // The four floats are stored in the order given; rearranging them for a GLSL colour is left to
    // the shader.
    EXPECT_EQ(copy->GetEffect()->GetFloats(kEffectColor), std::vector<float>(argb, argb + 4));
    EXPECT_TRUE(copy->NextPass());
    EXPECT_TRUE(copy->NextPass());
    EXPECT_FALSE(copy->NextPass());
}

TEST_F(ShaderEffect, AssignTakesTheOthersEffect)
{
    auto first = Compile(kTwoPasses);
    auto second = Compile(kOnePass);
    cShaderEffect w(*first);
    ASSERT_TRUE(w.NextPass());  // mid-run: Assign ends it and puts the states back
    EXPECT_EQ(GetDevice().GetRenderState(RenderState::AlphaBlendEnable), 1u);
    w.Assign(*second);
    EXPECT_EQ(GetDevice().GetRenderState(RenderState::AlphaBlendEnable), 0u);
    EXPECT_EQ(w.GetEffect(), second->GetEffect());
    EXPECT_EQ(w.GetPassCount(), 0u);
    EXPECT_TRUE(w.NextPass());
    // The new effect's pass turns culling off, and the end of the run brings back Ccw, the value
    // from before it began.
    EXPECT_EQ(GetDevice().GetRenderState(RenderState::CullMode), Cull::None);
    EXPECT_FALSE(w.NextPass());
    EXPECT_EQ(GetDevice().GetRenderState(RenderState::CullMode), Cull::Ccw);
    // Parameter handles go with the effect, so Assign has to renew them: kOnePass declares no
    // uniforms, and a handle kept from the first effect would still look valid.
    EXPECT_FALSE(w.GetColourParameter().IsValid());
    // Self-assignment must keep the effect; releasing the old one before taking the new one could
    // lose it.
    w.Assign(w);
    EXPECT_EQ(w.GetEffect(), second->GetEffect());
}

TEST_F(ShaderEffect, TexturesAndTheirMatricesGoToTheirParameters)
{
    auto fx = Compile(kTwoPasses);
    cTexture t(300, 200, 2, Pool::Managed, false);
    t.GetTextureMatrix()(0, 0) = 0.5f;
    t.GetTextureMatrix()(2, 1) = 0.25f;
    fx->SetTexture(0, &t);
    EXPECT_EQ(fx->GetEffect()->GetTexture(kEffectTexture0), t.GetTexture());
    const float* m = static_cast<const float*>(t.GetTextureMatrix());
    EXPECT_EQ(fx->GetEffect()->GetFloats(kEffectTextureOffset0), std::vector<float>(m, m + 16));
    // Slot 2 has a texture but no offset parameter; slot 1 has neither.
    fx->SetTexture(2, &t);
    EXPECT_EQ(fx->GetEffect()->GetTexture(kEffectTexture2), t.GetTexture());
    EXPECT_TRUE(fx->GetEffect()->GetFloats(kEffectTextureOffset2).empty());
    fx->SetTexture(1, &t);
    EXPECT_EQ(fx->GetEffect()->GetTexture(kEffectTexture1), nullptr);
    fx->SetTexture(4, &t);  // no such slot
    fx->SetTexture(0, nullptr);
    EXPECT_EQ(fx->GetEffect()->GetTexture(kEffectTexture0), nullptr);
    // The texture is bound to its unit while the pass runs.
    fx->SetTexture(2, &t);
    ASSERT_TRUE(fx->NextPass());
    // Slot 2 goes to unit 2 although the effect declares no g_Texture1, so units are not simply
    // handed out in sequence. Ending the run empties the unit again.
    EXPECT_EQ(GetDevice().GetTexture(2), t.GetTexture());
    while (fx->NextPass()) {
    }
    EXPECT_EQ(GetDevice().GetTexture(2), nullptr);
}

TEST_F(ShaderEffect, EffectWithoutColourLeavesItsOwnDefault)
{
    auto fx = Compile(kOnePass);
    const float argb[4] = {1, 1, 1, 1};
    fx->SetColour(argb);
    EXPECT_TRUE(fx->GetEffect()->GetFloats(kEffectColor).empty());
}

TEST_F(ShaderEffect, SourceThatDoesNotCompileLeavesAWrapperWithoutEffect)
{
    LogCatcher log;
    // The unknown state name gets the text rejected, yet the constructor still yields a wrapper,
    // and the calls below must cope with its null effect.
    auto fx = Compile("technique { pass { NoSuchState = 1; } }");
    EXPECT_FALSE(fx->HasEffect());
    EXPECT_EQ(fx->GetEffect(), nullptr);
    const float argb[4] = {1, 1, 1, 1};
    fx->SetColour(argb);
    cTexture t(4, 4, 2, Pool::Managed, false);
    fx->SetTexture(0, &t);
    EXPECT_FALSE(fx->NextPass());
    EXPECT_FALSE(fx->NextPass());
    cShaderEffect copy(*fx);
    EXPECT_FALSE(copy.NextPass());
    // One line in all, although colour, texture, passes and a copy were tried: the failure is not
    // reported again on use. Both counts below therefore match that same line.
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Count("effect(1): unknown state 'NoSuchState'"), 1);
    EXPECT_EQ(log.Count("cDirectXShaderEffect(21)"), 1);
}

// A plain TEST without the fixture, so no device is created: compiling needs none, but beginning a
// run does.
TEST(ShaderEffectWithoutDevice, CompilesButDrawsNothing)
{
    cMemoryStream s(kOnePass, uint32_t(std::strlen(kOnePass)));
    cShaderEffect fx(s);
    EXPECT_TRUE(fx.HasEffect());
    EXPECT_FALSE(fx.NextPass());
    DeleteAllSingletons();
}

}
