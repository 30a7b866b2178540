// The sample game's motions and visual models, written by the sample game's
// generators, load through the resource manager and do what they are for:
// the form motions fade, the slide moves, the turn turns, the text frame
// gives a text its area, the mask window gets its render target.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tests/engine/graphics/model_support.h"
#include "engine/gui/cMaskedModelVisual.h"
#include "engine/gui/cTextVisual.h"
#include "engine/scene/cObject.h"
#include "engine/scene/cSceneManager.h"
#include "support/sample_content.h"

namespace {

// Puts the sample game's files behind the resource manager on the null graphics device, so the
// tests below ask for motions and models by name as the engine would. A test hangs them on a
// cObject, steps time by hand with Update and reads back the transform or the visual.
class SampleVisuals : public modeltest::NullGraphicsTest {
protected:
    void SetUp() override
    {
        NullGraphicsTest::SetUp();
        cSceneManager::GetInstance();
        // A fatal failure inside a helper returns from that helper alone; the wrapper makes SetUp
        // stop too, so a failed mount is reported here.
        ASSERT_NO_FATAL_FAILURE(kit::MountSample());
    }
};

TEST_F(SampleVisuals, FormMotionsFadeInWorkAndFadeOut)
{
    modeltest::LogLines log;
    struct Case {
        const char* motion;
        float alphaAtStart, alphaAtEnd;
    };
    // The table gives alpha at the first key and alpha at the last. "sample_fade" is transparent
    // at both ends, so the check can't see what it does in between.
    const Case cases[] = {{"appear", 0, 1}, {"working", 1, 1}, {"disappear", 1, 0}, {"sample_fade", 0, 0}};
    for (const Case& c : cases) {
        cObject form("form", nullptr);
        matrix place;
        place.m[3][0] = 40;
        form.GetTransform().SetLocal(place);
        form.GetMotionControl().SetMotion(c.motion);
        cMotionPlayer* p = form.GetMotionControl().GetPlayer();
        ASSERT_TRUE(p->GetMotion() && p->GetMotion()->GetData()) << c.motion;
        const std::vector<float>& times = p->GetMotion()->GetData()->keyTimes;
        // The clip spans the motion's whole key range and plays it in 0.5 s, whatever the real key
        // times are. One Update(0.5f) therefore lands on the last key and, without looping, ends
        // the animation.
        p->AddClip(c.motion, {times.front(), times.back(), 0.5f, false});
        p->Play(c.motion);
        // Checked before any Update: Play itself must already apply the first key's colour.
        EXPECT_FLOAT_EQ(form.GetTransform().GetLocalColor().a, c.alphaAtStart) << c.motion;
        form.Update(0.5f);
        EXPECT_FLOAT_EQ(form.GetTransform().GetLocalColor().a, c.alphaAtEnd) << c.motion;
        EXPECT_FALSE(form.IsAnimating()) << c.motion;
        EXPECT_FLOAT_EQ(form.GetTransform().GetLocal().m[3][0], 40.0f) << c.motion << ": colour only, it stays put";
    }
    EXPECT_EQ(log.Count("not found"), 0) << log.All();
}

TEST_F(SampleVisuals, SlideMovesAndTurnTurns)
{
    cObject o("o", nullptr);
    o.GetMotionControl().SetMotion("sample_slide");
    cMotionPlayer* p = o.GetMotionControl().GetPlayer();
    p->AddClip("out", {0, 2, 2.0f, false});
    p->Play("out");
    o.Update(1.0f);
    // Two key units in 2 s, so 1 s reaches the middle key time. The slide is at 200 there and at
    // 300 at the end: the second half covers half the distance of the first.
    EXPECT_NEAR(o.GetTransform().GetLocal().m[3][0], 200.0f, 1e-3);
    o.Update(1.0f);
    EXPECT_NEAR(o.GetTransform().GetLocal().m[3][0], 300.0f, 1e-3);

    // Clears the 300 left by the slide, so the turn starts from the identity.
    o.GetTransform().SetLocal(matrix());
    o.GetMotionControl().SetMotion("sample_turn");
    p = o.GetMotionControl().GetPlayer();
    p->AddClip("quarter", {0, 1, 1.0f, false});
    p->Play("quarter");
    o.Update(1.0f);
    // A quarter turn about z: x goes to y.
    EXPECT_NEAR(o.GetTransform().GetLocal().m[0][1], 1.0f, 1e-4);
    EXPECT_NEAR(o.GetTransform().GetLocal().m[0][0], 0.0f, 1e-4);
}

TEST_F(SampleVisuals, TextFrameAndMaskWindow)
{
    cObject text("text", nullptr);
    auto* tv = new cTextVisual(&text);
    text.SetVisual(tv);
    text.SetModel("sample_text_frame");
    // The frame model's box becomes the text's layout area, 400 wide and 100 high.
    EXPECT_EQ(tv->GetLayoutArea().maximum, vector3(400, 100, 0));

    cObject mask("mask", nullptr);
    auto* mv = new cMaskedModelVisual(&mask);
    mask.SetVisual(mv);
    mask.SetModel("sample_mask_window");
    EXPECT_NE(mv->GetRenderTarget(), nullptr);
    mv->UpdateBounds();
    EXPECT_EQ(mv->GetBoundingBox().minimum, vector3(256, 192, 0));
}

}  // namespace
