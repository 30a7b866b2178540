// The sample game's widget screens, loaded from their hand-written scenes
// with the generated models and motions: every widget of the test screen is
// of its class and set up by its scene data, the screen appears, works until
// hidden and disappears by its clips, the one-shot screen closes by itself,
// and the turning page holds "rt/target" and turns with "disappear".
#include "tests/engine/gui/widget_support.h"

#include "engine/forms/cForm.h"
#include "engine/gui/cButton.h"
#include "engine/gui/cButtonText.h"
#include "engine/gui/cCheckBox.h"
#include "engine/gui/cEditBox.h"
#include "engine/gui/cFlash.h"
#include "engine/gui/cMenuItem.h"
#include "engine/gui/cRenderTarget.h"
#include "engine/gui/cSlider.h"
#include "engine/gui/cTextObject.h"
#include "engine/scene/cSceneResource.h"
#include "support/sample_content.h"

namespace {

using namespace widgettest;

class SampleForms : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(kit::MountSample());
    }

    // Updates until the form leaves the state or the time runs out; the time taken.
    float RunWhile(cForm* form, int state, float limit)
    {
        float t = 0;
        while (form->GetState() == state && t < limit) {
            Frame(0.05f);
            t += 0.05f;
        }
        return t;
    }
};

TEST_F(SampleForms, TheWidgetTestScreenBuildsEveryWidgetFromItsScene)
{
    kit::LogCatcher log;
    auto* form = new cForm("widget_test", scene->GetRoot(), false);
    ASSERT_TRUE(BuildSceneInto(*form, "widget_test"));
    EXPECT_NE(dynamic_cast<cTextObject*>(form->FindByPath("panel/title")), nullptr);
    auto* ok = dynamic_cast<cButton*>(form->FindByPath("panel/ok"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->GetBoundingBox()[3], 200.0f) << "its atlas model";
    auto* options = dynamic_cast<cButtonText*>(form->FindByPath("panel/options"));
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->GetProperty("color_s"), std::to_string(0xffffd040u));
    for (const char* item : {"panel/menu/item1", "panel/menu/item2", "panel/menu/item3"}) {
        auto* m = dynamic_cast<cMenuItem*>(form->FindByPath(item));
        ASSERT_NE(m, nullptr) << item;
        ASSERT_NE(m->GetSelection(), nullptr) << item;
        EXPECT_FALSE(m->GetSelection()->IsVisible()) << item;
    }
    auto* volume = dynamic_cast<cSlider*>(form->FindByPath("panel/volume"));
    ASSERT_NE(volume, nullptr);
    ASSERT_TRUE(volume->IsLoaded());
    EXPECT_EQ(volume->GetKnob()->GetName(), "knob");
    EXPECT_EQ(volume->GetTrack()->GetName(), "track");
    EXPECT_EQ(volume->GetValue(), 50) << "the scene's value, set before the children existed";
    // Track 300 wide, knob 32 wide: range 284; half of it from the start.
    EXPECT_NEAR(volume->GetKnob()->GetTransform().GetWorld().m[3][0] - 520.0f, 142.0f, 0.01f);
    EXPECT_NE(dynamic_cast<cCheckBox*>(form->FindByPath("panel/fullscreen")), nullptr);
    auto* name = dynamic_cast<cEditBox*>(form->FindByPath("panel/name"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetMaxLength(), 16);
    EXPECT_NE(dynamic_cast<cFlash*>(form->FindByPath("panel/star")), nullptr);
    EXPECT_EQ(log.Count("not found"), 0) << log.Text();

    // Appears over its clip, works (looping) until hidden, then disappears.
    form->Show();
    EXPECT_NEAR(RunWhile(form, cForm::Appear, 5), 0.4f, 0.06f);
    EXPECT_EQ(form->GetState(), cForm::Working);
    EXPECT_GE(RunWhile(form, cForm::Working, 3), 3.0f) << "a looping working lasts until Hide";
    form->Hide();
    EXPECT_NEAR(RunWhile(form, cForm::Disappear, 5), 0.4f, 0.06f);
    EXPECT_EQ(form->GetState(), cForm::Closing);
    EXPECT_FALSE(form->IsVisible());
    Frame();
    EXPECT_EQ(form->GetState(), cForm::Closing) << "an invisible form is not updated: closed until shown again";
}

TEST_F(SampleForms, TheOneShotScreenClosesByItselfAndThePageTurns)
{
    auto* once = new cForm("widget_test_once", scene->GetRoot(), false);
    ASSERT_TRUE(BuildSceneInto(*once, "widget_test_once"));
    once->Show();
    float t = 0;
    while (once->IsVisible() && t < 10) {
        Frame(0.05f);
        t += 0.05f;
    }
    EXPECT_NEAR(t, 0.4f + 1.5f + 0.4f, 0.2f);

    auto* menu = new cForm("page", scene->GetRoot(), false);
    ASSERT_TRUE(BuildSceneInto(*menu, "widget_page"));
    auto* rt = dynamic_cast<cRenderTarget*>(menu->FindByPath("rt"));
    ASSERT_NE(rt, nullptr);
    ASSERT_NE(menu->FindByPath("rt/target"), nullptr);
    menu->Show();
    EXPECT_TRUE(rt->GetMaskedVisual()->IsPlaying()) << "the page turns while the form appears";
    EXPECT_NEAR(RunWhile(menu, cForm::Appear, 5), 1.0f, 0.06f);
    menu->Hide();
    EXPECT_TRUE(rt->GetMaskedVisual()->IsPlaying());
}

} // namespace
