// Compiled effects on the CPU-only device: saving and restoring states,
// parameter handles and values, effects read on another thread.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include "engine/render/shader/cEffect.h"
#include "support/null_device.h"

using namespace kit;

namespace {

// Exercises the life of an effect on a device that draws nothing, so device states, program
// objects and parameter values are read back instead of pixels. Creation on the device's thread
// builds the programs at once; without a device, or on another thread, it keeps the parsed effect
// and leaves the build to the first Begin. From there the order is Begin, Pass by index, End, with
// a SavedState carrying the old values across. This two-pass text, one pass with code and one
// without, serves most of the tests.
const char* const kTwoPasses = R"(
vertex vs <<<
uniform mat4 g_WorldViewProj;
uniform mat4 g_TextureOffset1;
void main() {}
>>>
fragment fs <<<
uniform vec4 g_Color;
uniform sampler2D g_Texture1;
void main() {}
>>>
technique {
    pass a { AlphaBlendEnable = true; SrcBlend = SrcAlpha; Sampler[1].MinFilter = Linear;
             VertexShader = vs; FragmentShader = fs; }
    pass b { SrcBlend = One; ZWriteEnable = false; Texture[3] = g_Texture1; Stage[3].ColorOp = SelectArg1; }
}
)";

// Creates an effect without judging the outcome, so that tests of failures can use it too. The
// error text is handed out when asked for, and late is the handler for a build that fails after
// creation.
std::shared_ptr<cEffect> Make(Device* device, const std::string& text, std::string* errors = nullptr,
                              cEffect::ErrorHandler late = {})
{
    std::string e;
    auto effect = cEffect::Create(device, text.data(), text.size(), e, std::move(late));
    if (errors)
        *errors = e;
    return effect;
}

// Sets values that differ from what the passes use, runs both passes, and compares the device
// before, during and after.
TEST(EffectNull, BeginSavesWhatThePassesChangeAndEndPutsItBack)
{
    auto device = MakeNullDevice();
    auto effect = Make(device.get(), kTwoPasses);
    ASSERT_TRUE(effect);
    auto before1 = std::shared_ptr<Texture>();
    std::shared_ptr<Texture> t1, t3, mine;
    // t1 and t3 stand for textures that the caller had bound, mine for the effect's own. Three
    // separate objects make each GetTexture check tell which side bound the texture.
    ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, Format::A8R8G8B8, Pool::Managed, t1), Result::Ok);
    ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, Format::A8R8G8B8, Pool::Managed, t3), Result::Ok);
    ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, Format::A8R8G8B8, Pool::Managed, mine), Result::Ok);
    // The state before the technique: not the defaults.
    ASSERT_EQ(device->SetRenderState(RenderState::SrcBlend, Blend::DestColor), Result::Ok);
    ASSERT_EQ(device->SetRenderState(RenderState::ZWriteEnable, 1), Result::Ok);
    ASSERT_EQ(device->SetTexture(1, t1), Result::Ok);
    ASSERT_EQ(device->SetTexture(3, t3), Result::Ok);
    ASSERT_EQ(device->SetSamplerState(1, SamplerState::MinFilter, Filter::Point), Result::Ok);
    // Has to come before the passes run, as they bind whatever texture the parameter holds.
    ASSERT_TRUE(effect->SetTexture(effect->GetParameterByName("g_Texture1"), mine));

    cEffect::SavedState saved;
    uint32_t passes = 0;
    ASSERT_TRUE(effect->Begin(*device, saved, passes));
    EXPECT_EQ(passes, 2u);
    // The pass puts its states on the device itself; the checks that follow need no draw call.
    ASSERT_TRUE(effect->Pass(*device, 0));
    EXPECT_EQ(device->GetRenderState(RenderState::AlphaBlendEnable), 1u);
    EXPECT_EQ(device->GetRenderState(RenderState::SrcBlend), Blend::SrcAlpha);
    EXPECT_EQ(device->GetSamplerState(1, SamplerState::MinFilter), Filter::Linear);
    EXPECT_EQ(device->GetTexture(1), mine);  // g_Texture1 on unit 1 for code
    EXPECT_EQ(device->GetProgram(), effect->GetProgram(0));
    ASSERT_TRUE(effect->Pass(*device, 1));
    EXPECT_EQ(device->GetRenderState(RenderState::AlphaBlendEnable), 1u);  // kept from pass a
    EXPECT_EQ(device->GetRenderState(RenderState::SrcBlend), Blend::One);
    EXPECT_EQ(device->GetRenderState(RenderState::ZWriteEnable), 0u);
    EXPECT_EQ(device->GetTexture(3), mine);  // Texture[3] = g_Texture1
    // Stage 3 is touched by the second pass alone, so its return to Disable below shows that Begin
    // looked at the states of both passes.
    EXPECT_EQ(device->GetTextureStageState(3, StageState::ColorOp), TexOp::SelectArg1);
    EXPECT_EQ(device->GetProgram(), nullptr);  // built-in stages
    // An index equal to the pass count is refused. Drawing loops rely on this to stop.
    EXPECT_FALSE(effect->Pass(*device, 2));
    effect->End(*device, saved);

    EXPECT_EQ(device->GetRenderState(RenderState::AlphaBlendEnable), 0u);
    // Back to the value the test set, not to the device's default. The same holds for the sampler
    // filter and the two textures below.
    EXPECT_EQ(device->GetRenderState(RenderState::SrcBlend), Blend::DestColor);
    EXPECT_EQ(device->GetRenderState(RenderState::ZWriteEnable), 1u);
    EXPECT_EQ(device->GetSamplerState(1, SamplerState::MinFilter), Filter::Point);
    EXPECT_EQ(device->GetTextureStageState(3, StageState::ColorOp), TexOp::Disable);
    EXPECT_EQ(device->GetTexture(1), t1);
    EXPECT_EQ(device->GetTexture(3), t3);
    EXPECT_EQ(device->GetProgram(), nullptr);
    // A second End does nothing.
    ASSERT_EQ(device->SetRenderState(RenderState::SrcBlend, Blend::Zero), Result::Ok);
    // SrcBlend was changed after the first End. Had the saved values still been in use, this call
    // would have put DestColor back over Zero.
    effect->End(*device, saved);
    EXPECT_EQ(device->GetRenderState(RenderState::SrcBlend), Blend::Zero);
}

// Covers which names give a handle, which setters accept which handle, and where accepted values
// end up.
TEST(EffectNull, ParameterHandlesAndValues)
{
    auto device = MakeNullDevice();
    auto effect = Make(device.get(), kTwoPasses);
    ASSERT_TRUE(effect);
    const int wvp = effect->GetParameterByName("g_WorldViewProj");
    const int color = effect->GetParameterByName("g_Color");
    const int offset1 = effect->GetParameterByName("g_TextureOffset1");
    const int tex1 = effect->GetParameterByName("g_Texture1");
    // Handles are the fixed parameter numbers, not positions in a list of what this effect
    // declares. They are therefore the same for each effect that declares the name.
    EXPECT_EQ(wvp, kEffectWorldViewProj);
    EXPECT_EQ(color, kEffectColor);
    EXPECT_EQ(offset1, kEffectTextureOffset1);
    EXPECT_EQ(tex1, kEffectTexture1);
    // Real parameters that this text does not declare are treated like unknown names, and so is a
    // name in the wrong case.
    for (const char* absent : {"g_World", "g_Texture0", "g_TextureOffset0", "g_color", "", "anything"}) {
        EXPECT_EQ(effect->GetParameterByName(absent), -1) << absent;
    }
    EXPECT_EQ(effect->GetParameterByName(nullptr), -1);

    // Sixteen different numbers, so that a transposed or shifted matrix would show in the
    // comparison with the program's values.
    float m[16];
    for (int i = 0; i < 16; ++i)
        m[i] = float(i);
    const float argb[4] = {0.5f, 1.0f, 0.25f, 0.0f};
    EXPECT_TRUE(effect->SetMatrix(wvp, m));
    EXPECT_TRUE(effect->SetFloatArray(color, argb, 4));
    EXPECT_FALSE(effect->SetFloatArray(color, argb, 3));   // wrong size
    EXPECT_FALSE(effect->SetMatrix(color, m));             // not a matrix
    EXPECT_FALSE(effect->SetMatrix(-1, m));                // not declared
    EXPECT_FALSE(effect->SetMatrix(kEffectWorld, m));      // not declared either
    EXPECT_FALSE(effect->SetTexture(wvp, nullptr));        // not a texture
    EXPECT_FALSE(effect->SetTexture(kEffectTexture0, nullptr));
    // Null is a valid value for a declared texture parameter and clears it. The refusals above
    // come from the handle and not from the null.
    EXPECT_TRUE(effect->SetTexture(tex1, nullptr));
    // Returns the value from the call that succeeded, so the refused call with three floats left
    // nothing behind.
    EXPECT_EQ(effect->GetFloats(color), std::vector<float>(argb, argb + 4));
    // Values reach the program at once, as the effect's parameters.
    auto program = effect->GetProgram(0);
    ASSERT_TRUE(program);
    EXPECT_EQ(program->GetFloats("g_Color"), std::vector<float>(argb, argb + 4));
    EXPECT_EQ(program->GetFloats("g_WorldViewProj"), std::vector<float>(m, m + 16));
    EXPECT_EQ(program->GetFloats("g_Texture1"), std::vector<float>{1.0f});  // sampler on unit 1
}

// Reading and building are separate steps: the loader thread parses the text and sets a parameter,
// and the device's thread builds the programs later.
TEST(EffectNull, EffectReadOnAnotherThreadBuildsAtItsFirstBegin)
{
    auto device = MakeNullDevice();
    std::shared_ptr<cEffect> effect;
    std::thread loader([&] {
        const float argb[4] = {1, 0, 0, 1};
        effect = Make(device.get(), kTwoPasses);
        if (effect)
            effect->SetFloatArray(effect->GetParameterByName("g_Color"), argb, 4);
    });
    // The join must come before effect is read here, as the thread writes it without a lock.
    loader.join();
    ASSERT_TRUE(effect);
    // A null program at this point is the proof that creation did not build on the wrong thread.
    EXPECT_EQ(effect->GetProgram(0), nullptr);
    EXPECT_FALSE(effect->Pass(*device, 0));  // nothing to apply before Begin built it
    cEffect::SavedState saved;
    uint32_t passes = 0;
    // The first Begin on the device's thread does the pending build, and the value stored earlier
    // has to be handed to the new program.
    ASSERT_TRUE(effect->Begin(*device, saved, passes));
    auto program = effect->GetProgram(0);
    ASSERT_TRUE(program);
    EXPECT_EQ(program->GetStatus(), Program::Status::Ready);
    EXPECT_EQ(program->GetFloats("g_Color"), (std::vector<float>{1, 0, 0, 1}));  // set before the build
    EXPECT_TRUE(effect->Pass(*device, 0));
    effect->End(*device, saved);
}

// The same faulty text is used twice, once failing at creation and once at the first Begin, and
// both ways must give the same message.
TEST(EffectNull, BuildFailingAtTheFirstBeginIsReportedOnceAndBreaksTheEffect)
{
    auto device = MakeNullDevice();
    const std::string text = R"(
vertex vs <<<
void main() {}
>>>
fragment fs <<<
void notMain() {}
>>>
technique T { pass P { VertexShader = vs; FragmentShader = fs; } }
)";
    // On the device's thread the failure is the creation's.
    std::string errors;
    EXPECT_FALSE(Make(device.get(), text, &errors));
    EXPECT_EQ(errors.rfind("technique 'T', pass 'P' (line 8):\n", 0), 0u) << errors;

    int reports = 0;
    std::string reported;
    std::shared_ptr<cEffect> effect;
    std::thread loader([&] {
        // The handler runs during the first Begin, long after the loader has ended. What it
        // captures by reference must therefore live until then, which the test's own locals do.
        effect = Make(device.get(), text, nullptr, [&](const std::string& e) {
            ++reports;
            reported = e;
        });
    });
    loader.join();
    // Creation succeeds here because the parse did. The failure cannot be known yet, and IsBroken
    // is still false.
    ASSERT_TRUE(effect);
    EXPECT_FALSE(effect->IsBroken());
    cEffect::SavedState saved;
    // Starts at a value that no result would give, so the 0 checked below must have been written
    // by the failing Begin.
    uint32_t passes = 7;
    EXPECT_FALSE(effect->Begin(*device, saved, passes));
    EXPECT_EQ(passes, 0u);
    EXPECT_TRUE(effect->IsBroken());
    // A second try must fail without building again or calling the handler, hence the single
    // report counted below.
    EXPECT_FALSE(effect->Begin(*device, saved, passes));
    EXPECT_FALSE(effect->Pass(*device, 0));
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(reported, errors);
    // A failed Begin leaves nothing marked as saved, so there is no state for an End to restore.
    EXPECT_FALSE(saved.active);
}

// The programs were already built at creation, so a pending build cannot be the reason for the
// refusal; the calling thread is.
TEST(EffectNull, BeginOffTheDeviceThreadIsRefused)
{
    auto device = MakeNullDevice();
    auto effect = Make(device.get(), kTwoPasses);
    ASSERT_TRUE(effect);
    // Starts as true, so that a thread that never stored a result would fail the test.
    bool began = true;
    std::thread other([&] {
        cEffect::SavedState saved;
        uint32_t passes = 0;
        began = effect->Begin(*device, saved, passes);
    });
    other.join();
    EXPECT_FALSE(began);
}

TEST(EffectNull, NoDeviceAndNoBytes)
{
    std::string errors;
    EXPECT_FALSE(cEffect::Create(nullptr, nullptr, 0, errors));
    EXPECT_EQ(errors, "effect(1): the effect has no technique");
    // Without a device the programs wait for the first Begin.
    auto effect = cEffect::Create(nullptr, kTwoPasses, std::strlen(kTwoPasses), errors);
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->GetProgram(0), nullptr);
    auto device = MakeNullDevice();
    cEffect::SavedState saved;
    uint32_t passes = 0;
    // Begin builds on the device it is given, although the effect was created without one.
    EXPECT_TRUE(effect->Begin(*device, saved, passes));
    EXPECT_TRUE(effect->GetProgram(0));
    effect->End(*device, saved);
}

}
