// Forms frame by frame: the state and visibility in every frame for each kind
// of content, Show on an open form, the capture of modal forms (also when
// code hides or deletes them), the just-shown rule for a form shown by a
// click, and handlers bound by path.
#include "tests/engine/gui/widget_support.h"

#include "engine/forms/cForm.h"
#include "engine/forms/cModalForm.h"
#include "engine/gui/cButton.h"
#include "engine/gui/cGeometry.h"
#include "engine/gui/cModelVisual.h"

namespace {

using namespace widgettest;

class Forms : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // A picture whose texture-frame clips are named after the states
        // (0.25 s each, not looping).
        m_frames.Write("frames.model",
                       contentgen::WriteModel(contentgen::ScreenPage(
                           {{"appear", {0, 0, 0.25f, false}}, {"disappear", {0, 0, 0.25f, false}}})));
        cResourceManager::GetInstance()->Mount(m_frames.Path());
    }

    // A child of the form with a motion whose clips are the given ones
    // (each 0.25 s).
    void AddMotions(cForm* form, const std::vector<std::pair<std::string, bool>>& clips)
    {
        cObject* child = new cObject("moving", form);
        child->GetMotionControl().SetMotion("fade");
        std::vector<MotionClipRecord> records;
        for (const auto& [name, loop] : clips) {
            MotionClipRecord r;
            r.name = name;
            r.first = 0;
            r.last = 1;
            r.length = 0.25f;
            r.loop = loop;
            records.push_back(r);
        }
        child->GetMotionControl().GetPlayer()->AddClips(records);
    }

    // "<state><v or h>" per frame.
    static std::string Look(cForm* f) { return std::to_string(f->GetState()) + (f->IsVisible() ? "v" : "h"); }

    kit::TempDir m_frames{"rqx_frames"};
};

TEST_F(Forms, StatesFollowTheContentsMotionsFrameByFrame)
{
    struct Case {
        const char* content;
        std::vector<std::pair<std::string, bool>> clips;
        bool frames;  // a child showing the picture with texture-frame clips named after the states
        // After Show, after each of 8 updates, after Hide, after each of 5 updates.
        const char* expected;
    };
    const Case cases[] = {
        {"no state motions", {}, false, "1v 2v 2v 2v 2v 2v 2v 2v 2v | 3v 4h 4h 4h 4h 4h"},
        {"looping working", {{"appear", false}, {"working", true}, {"disappear", false}}, false,
         "1v 1v 1v 2v 2v 2v 2v 2v 2v | 3v 3v 3v 4h 4h 4h"},
        {"one-shot working", {{"appear", false}, {"working", false}, {"disappear", false}}, false,
         "1v 1v 1v 2v 2v 2v 3v 3v 3v | 3v 3v 3v 4h 4h 4h"},
        {"only disappear", {{"disappear", false}}, false, "1v 2v 2v 2v 2v 2v 2v 2v 2v | 3v 3v 3v 4h 4h 4h"},
        // Texture-frame clips carry no name a form could wait for: as if
        // there were no state animations.
        {"texture-frame clips of the states", {}, true, "1v 2v 2v 2v 2v 2v 2v 2v 2v | 3v 4h 4h 4h 4h 4h"},
    };
    for (const Case& c : cases) {
        auto* form = new cForm("form", scene->GetRoot(), false);
        EXPECT_EQ(Look(form), "0h") << "a new form is hidden";
        if (!c.clips.empty())
            AddMotions(form, c.clips);
        if (c.frames)
            (new cGeometry("picture", form))->GetModelVisual()->SetModel("frames");
        std::string seen;
        form->Show();
        seen += Look(form);
        for (int i = 0; i < 8; ++i) {
            Frame(0.1f);
            seen += " " + Look(form);
        }
        form->Hide();
        seen += " | " + Look(form);
        for (int i = 0; i < 5; ++i) {
            Frame(0.1f);
            seen += " " + Look(form);
        }
        EXPECT_EQ(seen, c.expected) << c.content;
        delete form;
    }
}

TEST_F(Forms, ShowOnAWorkingFormPlaysItsSoundAgainWithoutAnInvisibleFrame)
{
    auto* form = new cForm("form", scene->GetRoot(), false);
    form->SetShowSound("button_click");
    form->SetHideSound("typing");
    form->Show();
    EXPECT_TRUE(form->IsJustShown());
    Frame();
    Frame();
    ASSERT_EQ(form->GetState(), cForm::Working);
    form->Show();
    EXPECT_EQ(form->GetState(), cForm::Appear);
    EXPECT_TRUE(form->IsVisible());
    EXPECT_FALSE(form->IsJustShown()) << "no frame without it";
    EXPECT_EQ(PlayedSounds(), std::vector<std::string>(2, "button_click"));

    // Hide on a form that was never shown: visible for its disappear, then closed.
    auto* other = new cForm("other", scene->GetRoot(), false);
    other->SetHideSound("typing");
    other->Hide();
    EXPECT_EQ(Look(other), "3v");
    Frame();
    EXPECT_EQ(Look(other), "4h");
    EXPECT_EQ(PlayedSounds().back(), "typing");
    // Unknown sounds: silent.
    other->SetShowSound("nothing_here");
    other->Show();
    EXPECT_EQ(PlayedSounds().size(), 3u);
}

TEST_F(Forms, ModalFormsHoldTheCaptureUntilHiddenDeletedOrClosedByCode)
{
    auto* a = new cModalForm("a", nullptr, true);
    auto* b = new cModalForm("b", nullptr, true);
    EXPECT_EQ(a->GetParent(), scene->GetRoot());
    a->Show();
    b->Show();
    EXPECT_EQ(scene->GetCapture(), b);
    b->Hide();
    EXPECT_EQ(scene->GetCapture(), a) << "in the same frame, as b starts to disappear";
    b->Show();
    EXPECT_EQ(scene->GetCapture(), b);
    b->SetState(cForm::Closing);
    EXPECT_EQ(scene->GetCapture(), a) << "closed by code";
    b->Show();
    b->SetState(cForm::Hidden);
    EXPECT_EQ(scene->GetCapture(), a) << "hidden by code";
    b->Show();
    delete b;
    EXPECT_EQ(scene->GetCapture(), a) << "deleted";
    a->Hide();
    EXPECT_EQ(scene->GetCapture(), nullptr);

    // While a holds the capture, only its subtree gets input.
    a->Show();
    auto* inside = Make<cButton>("button", "inside", "quad", 100, 100, a);
    auto* outside = Make<cButton>("button", "outside", "quad", 500, 100);
    EventCounter in, out;
    inside->SetEventHandler("on_click", in.Handler());
    outside->SetEventHandler("on_click", out.Handler());
    for (float x : {150.0f, 550.0f}) {
        ClickAt(x, 150);
    }
    EXPECT_EQ(in.count, 1);
    EXPECT_EQ(out.count, 0);
}

TEST_F(Forms, AFormShownDuringTheInputPassIsDrawnInThatFrame)
{
    auto* form = new cForm("form", scene->GetRoot(), false);
    cObject* page = new cObject("page", form);
    page->SetCollectFlag(true);
    auto* button = Make<cButton>("button", "open", "quad", 100, 100);
    button->SetEventHandler("on_click", cObjectHandler(new cFunctionObjectDelegate<cObject*>([form](cObject*) { form->Show(); })));
    auto drawn = [&] {
        for (const auto& entry : scene->GetRenderList())
            if (entry.first == page)
                return true;
        return false;
    };
    MoveTo(150, 150);
    Frame();
    Button(true);
    Frame();
    scene->Render();
    Button(false);
    input->Update(0);
    scene->ProcessInput(); // the click shows the form
    ASSERT_TRUE(form->IsVisible());
    scene->Update(0.016f);
    scene->Render();
    EXPECT_TRUE(drawn()) << "updated and drawn in the frame of the click";

    // Shown after the update walk: drawn from the next frame on.
    form->SetState(cForm::Hidden);
    Frame();
    form->Show();
    scene->Render();
    EXPECT_FALSE(drawn());
    Frame();
    scene->Render();
    EXPECT_TRUE(drawn());
}

TEST_F(Forms, ChildHandlersAreBoundByPathAndMissingPathsAreSilent)
{
    auto* form = new cForm("menu", scene->GetRoot(), false);
    cObject* window = new cObject("window_options", form);
    auto* close = Make<cButton>("button", "close", "quad", 100, 100, window);
    EventCounter clicks;
    kit::LogCatcher log;
    form->SetChildEventHandler("window_options/close", "on_click", clicks.Handler());
    form->SetChildEventHandler("window_options/missing", "on_click", clicks.Handler());
    form->SetChildEventHandler("nowhere/close", "on_click", clicks.Handler());
    EXPECT_EQ(log.Text(), "") << "nothing reported";
    form->Show();
    ClickAt(150, 150);
    EXPECT_EQ(clicks.count, 1);
    EXPECT_EQ(clicks.last, close);
}

} // namespace
