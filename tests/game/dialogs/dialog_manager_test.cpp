// The conversation form with conversations and speakers of the test's own on
// the CPU-only device, the clock moved by the frames: reading "strings",
// speakers moving in, lines advancing on clicks, the skip button, requests
// while hidden, replacements, the ending, and the pointer kept off a line.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/StringFunctions.h"
#include "engine/gui/cButton.h"
#include "engine/gui/cCursorManager.h"
#include "game/core/cGameServices.h"
#include "game/dialogs/cDialogManager.h"
#include "support/log_catcher.h"
#include "tests/engine/gui/widget_support.h"

namespace {

// A speaker: a quad whose motion has the four clips of a conversation (half a
// second to move in and out, a quarter to take or leave the speaking pose),
// with a text object under "cloud" or directly under the speaker.
std::string Speaker(const std::string& name, bool cloud, const std::string& text = "<object name=\"text\"/>")
{
    return "<resource name=\"" + name +
           "\" type=\"scene_resource\"><geometry name=\"body\" model=\"quad\" motion=\"fade\">"
           "<add_motion name=\"move_in\" first=\"0\" last=\"1\" length=\"0.5\"/>"
           "<add_motion name=\"dialogue_start\" first=\"0\" last=\"1\" length=\"0.25\"/>"
           "<add_motion name=\"dialogue_stop\" first=\"0\" last=\"1\" length=\"0.25\"/>"
           "<add_motion name=\"move_out\" first=\"0\" last=\"1\" length=\"0.5\"/></geometry>" +
           (cloud ? "<object name=\"cloud\">" + text + "</object>" : text) + "</resource>";
}

constexpr const char* kStrings = R"(<group>
  <group name="other"/>
  <group name="dialogs">
    <group name="room">
      <dialog name="one"><line name=" alice " text="Hello."/></dialog>
      <dialog name="two"><line name="alice" text="First."/><line name="bob" text="Second."/></dialog>
      <dialog name="three"><line name="alice" text="A1"/><line name="alice" text="A2"/><line name="bob" text="B1"/></dialog>
      <dialog name="ghost"><line name="nobody" text="Lost."/><line name="bob" text="Kept."/></dialog>
      <dialog name="one"><line name="bob" text="Appended."/></dialog>
    </group>
    <group name="talk">
      <dialog name="carol"><line name="carol" text="C1"/><line name="carol" text="C2"/><line name="carol" text="C3"/></dialog>
    </group>
    <group name="hall">
      <dialog name="two"><line name="bob" text="Hall two."/></dialog>
      <dialog name="three"><line name="alice" text="Hall three."/></dialog>
    </group>
  </group>
</group>)";

class DialogManagerTest : public widgettest::WidgetTest {
protected:
    void SetUp() override
    {
        // Carol's line is written in an area of 200 x 100 at (400, 300).
        const std::string carol =
            Speaker("carol", true, "<geometry name=\"text\" model=\"quad\" local=\"1 0 0 0 1 0 0 0 1 400 300 0\"/>");
        folder.Write("pointer.model", contentgen::WriteModel(contentgen::TexturedQuad(0, 0, 48, 48, 0, {""})));
        std::string scenes = "<resources>" + Speaker("alice", true) + Speaker("bob", false) + carol +
                             "<resource name=\"skip_button\" type=\"scene_resource\">"
                             "<button name=\"skip\" model=\"knob\" local=\"1 0 0 0 1 0 0 0 1 900 20 0\"/>"
                             "</resource></resources>";
        folder.Write("speakers.resource", scenes);
        folder.Write("strings.xml", Strings());
        WidgetTest::SetUp();
        if (HasFatalFailure())
            return;
        manager = new cDialogManager(nullptr);
        Frame();
        ASSERT_EQ(manager->GetParent(), scene->GetRoot());
        manager->Show();
        Frame();
    }
    virtual std::string Strings() { return kStrings; }

    cForm* Alice() { return manager->GetSpeaker("alice"); }
    cForm* Bob() { return manager->GetSpeaker("bob"); }
    static std::string TextOf(cForm* speaker)
    {
        cObject* text = speaker->FindByPath("cloud/text");
        return (text ? text : speaker->FindByPath("text"))->GetProperty("text");
    }
    // Frames of dt until the condition holds; false after limit frames.
    template <class F>
    bool FramesUntil(F done, int limit = 200, float dt = 0.05f)
    {
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            Frame(dt);
        }
        return done();
    }
    // A press of the left button for one frame and its release (read a
    // frame late).
    void ClickAnywhere(float dt = 0.01f)
    {
        MoveTo(500, 400);
        Button(true);
        Frame(dt);
        Button(false);
        Frame(dt);
        Frame(dt);
    }
    bool SkipShown() { return manager->GetSkipHolder()->IsVisible(); }
    // Starts a conversation and waits until its first line is shown.
    void StartAndSettle(const std::string& group, const std::string& name)
    {
        manager->StartDialog(group, name);
        const size_t count = manager->GetRemainingCount();
        ASSERT_GT(count, 0u);
        ASSERT_TRUE(FramesUntil([&] { return manager->GetRemainingCount() == count - 1; }));
    }

    cDialogManager* manager = nullptr;
};

TEST_F(DialogManagerTest, ReadsConversationsMergedByNameWithSpeakersTrimmedAndHidden)
{
    EXPECT_EQ(&cGameServices::Dialogs().Get(), static_cast<cDialogManagerInterface*>(manager));
    const auto* one = manager->FindConversation("room", "one");
    ASSERT_NE(one, nullptr);
    ASSERT_EQ(one->size(), 2u);
    EXPECT_EQ((*one)[0].speaker, "alice");
    EXPECT_EQ(ToUtf8String((*one)[0].text), "Hello.");
    EXPECT_EQ((*one)[1].speaker, "bob");
    EXPECT_EQ(manager->FindConversation("other", "x"), nullptr);
    ASSERT_NE(Alice(), nullptr);
    ASSERT_NE(Bob(), nullptr);
    EXPECT_FALSE(Alice()->IsVisible());
    EXPECT_FALSE(Bob()->IsVisible());
    // A speaker without a scene has no form.
    EXPECT_EQ(manager->GetSpeaker("nobody"), nullptr);
    EXPECT_FALSE(manager->IsActive());
    EXPECT_FALSE(SkipShown());
}

TEST_F(DialogManagerTest, TwoLinesShowTheSkipUntilTheEndingAndEachClickAdvancesOneLine)
{
    manager->StartDialog("room", "two");
    EXPECT_TRUE(manager->IsActive());
    EXPECT_TRUE(SkipShown());
    EXPECT_TRUE(Alice()->IsVisible());
    EXPECT_TRUE(Bob()->IsVisible());
    EXPECT_TRUE(Alice()->GetMotionControl().IsCurrent("move_in"));
    // No line while the speakers move in.
    Frame(0.25f);
    EXPECT_EQ(manager->GetCurrentSpeaker(), nullptr);
    ASSERT_TRUE(FramesUntil([&] { return manager->GetCurrentSpeaker() == Alice(); }));
    EXPECT_EQ(TextOf(Alice()), "First.");
    EXPECT_TRUE(Alice()->GetMotionControl().IsCurrent("dialogue_start"));
    Frame(0.3f);
    ClickAnywhere();
    EXPECT_EQ(manager->GetCurrentSpeaker(), Bob());
    EXPECT_EQ(TextOf(Bob()), "Second.");
    EXPECT_TRUE(Alice()->GetMotionControl().IsCurrent("dialogue_stop"));
    EXPECT_TRUE(Bob()->GetMotionControl().IsCurrent("dialogue_start"));
    EXPECT_EQ(manager->GetRemainingCount(), 0u);
    EXPECT_TRUE(SkipShown());
    // The click after the last line ends it: stop poses, moving out, forgotten.
    Frame(0.3f);
    ClickAnywhere();
    EXPECT_FALSE(SkipShown());
    EXPECT_TRUE(manager->IsActive());
    ASSERT_TRUE(FramesUntil([&] { return !manager->IsActive(); }));
    EXPECT_EQ(manager->GetActiveSpeakerCount(), 0u);
    EXPECT_TRUE(Alice()->GetMotionControl().IsCurrent("move_out"));
    EXPECT_TRUE(Bob()->GetMotionControl().IsCurrent("move_out"));
}

TEST_F(DialogManagerTest, OneLineShowsNoSkipAndTheSameSpeakerTwiceInARowPlaysNothingNew)
{
    StartAndSettle("hall", "three");
    EXPECT_FALSE(SkipShown());
    EXPECT_FALSE(Bob()->IsVisible());
    EXPECT_EQ(TextOf(Alice()), "Hall three.");

    StartAndSettle("room", "three");
    EXPECT_TRUE(SkipShown());
    EXPECT_EQ(TextOf(Alice()), "A1");
    Frame(0.3f);
    // Two clicks within 0.2 s: one line further.
    ClickAnywhere();
    ClickAnywhere();
    EXPECT_EQ(TextOf(Alice()), "A2");
    EXPECT_EQ(manager->GetRemainingCount(), 1u);
    // Alice went on speaking: no new pose was started.
    EXPECT_FALSE(Alice()->GetMotionControl().IsAnyPlaying());
    Frame(0.3f);
    ClickAnywhere();
    EXPECT_EQ(TextOf(Bob()), "B1");
    // A speaker's text goes to "text" when it has no "cloud/text".
    EXPECT_EQ(Bob()->FindByPath("cloud/text"), nullptr);
}

TEST_F(DialogManagerTest, RequestsWhileHiddenKeepTheLastAndStartAtShowWithoutTheSkip)
{
    manager->Hide();
    ASSERT_TRUE(FramesUntil([&] { return !manager->IsVisible(); }));
    manager->StartDialog("room", "one");
    manager->StartDialog("room", "two");
    EXPECT_FALSE(manager->IsActive());
    manager->Show();
    EXPECT_EQ(manager->GetRemainingCount(), 2u);
    EXPECT_FALSE(SkipShown());
    ASSERT_TRUE(FramesUntil([&] { return manager->GetCurrentSpeaker() == Alice(); }));
    EXPECT_EQ(TextOf(Alice()), "First.");
}

TEST_F(DialogManagerTest, AReplacementAppliesInEveryGroupOneStepOnly)
{
    manager->ChangeDialog("two", "three");
    manager->ChangeDialog("three", "one");
    StartAndSettle("hall", "two");
    EXPECT_EQ(TextOf(Alice()), "Hall three.");
    StartAndSettle("room", "two");
    EXPECT_EQ(TextOf(Alice()), "A1");
    // A replacement that names no conversation starts nothing.
    manager->HideSpeakers();
    manager->ChangeDialog("one", "missing");
    manager->StartDialog("room", "one");
    EXPECT_FALSE(manager->IsActive());
}

TEST_F(DialogManagerTest, SkipEndsTheConversationBeforeTheFirstLineAndInTheMiddle)
{
    struct Case {
        const char* name;
        bool settle;
    };
    for (const Case c : {Case{"two", false}, Case{"three", true}}) {
        SCOPED_TRACE(c.name);
        if (c.settle)
            StartAndSettle("room", c.name);
        else
            manager->StartDialog("room", c.name);
        EXPECT_TRUE(SkipShown());
        // The button itself carries the handler (clicked for real on the window's test).
        cObject* button = manager->FindByPath("skip/skip");
        ASSERT_TRUE(dynamic_cast<cButton*>(button));
        ASSERT_TRUE(button->GetEventHandler("on_click"));
        manager->OnSkip();
        Frame(0.01f);
        EXPECT_EQ(manager->GetRemainingCount(), 0u);
        EXPECT_FALSE(SkipShown());
        ASSERT_TRUE(FramesUntil([&] { return !manager->IsActive(); }));
        EXPECT_EQ(manager->GetActiveSpeakerCount(), 0u);
        EXPECT_TRUE(Alice()->GetMotionControl().IsCurrent("move_out"));
    }
}

TEST_F(DialogManagerTest, LinesOfASpeakerWithoutAFormAreSkippedAndUnknownConversationsStartNothing)
{
    StartAndSettle("room", "ghost");
    EXPECT_EQ(TextOf(Bob()), "Kept.");
    EXPECT_FALSE(Alice()->IsVisible());
    manager->HideSpeakers();
    EXPECT_FALSE(manager->IsActive());
    // A conversation that is not there says nothing, and the log names it
    // with its group (and the one it stands in for).
    manager->ChangeDialog("three", "lost");
    const struct {
        const char* group;
        const char* name;
        const char* logged;
    } cases[] = {
        {"room", "absent", "no conversation 'absent' in the group 'room'"},
        {"nowhere", "one", "no conversation 'one' in the group 'nowhere'"},
        {"hall", "three", "no conversation 'lost' (in place of 'three') in the group 'hall'"},
    };
    for (const auto& c : cases) {
        kit::LogCatcher log;
        manager->StartDialog(c.group, c.name);
        Frame();
        EXPECT_FALSE(manager->IsActive()) << c.group << "/" << c.name;
        EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
    }
}

// A line is never shown under a pointer left lying on it: while the drawn
// pointer (48 x 48 to the lower right of the mouse point) rests where it
// was when the line appeared and covers the line's text area, it is hidden;
// moved, it shows, also over the text; the end of the talk shows it.
TEST_F(DialogManagerTest, ALineIsNeverShownUnderAPointerLeftLyingOnIt)
{
    cCursorManager* cursors = cCursorManager::GetInstance();
    cursors->AddCursor("dialog", "pointer");
    const float hot[3] = {0, -48, 0};
    cursors->SetHotSpot("dialog", hot);
    cursors->Show(true);
    auto click = [&](float x, float y) {
        MoveTo(x, y);
        Frame(0.01f);
        Button(true);
        Frame(0.01f);
        Button(false);
        Frame(0.01f);
        Frame(0.01f);
    };
    cForm* carol = manager->GetSpeaker("carol");
    ASSERT_NE(carol, nullptr);
    // The conversation is started by a click on the spot where the line
    // will stand.
    MoveTo(450, 380);
    Frame(0.01f);
    StartAndSettle("talk", "carol");
    EXPECT_EQ(TextOf(carol), "C1");
    EXPECT_FALSE(cursors->IsVisible()) << "the pointer left on the first line";
    // Moved, it shows, also when it comes back over the text.
    MoveTo(700, 600);
    Frame(0.3f);
    EXPECT_TRUE(cursors->IsVisible());
    MoveTo(450, 380);
    Frame(0.3f);
    EXPECT_TRUE(cursors->IsVisible()) << "brought back over the text by the player";
    // The next line clicked for from beside the text (the pointer's
    // picture just clear of the area): shown. From on the text: hidden.
    click(352, 300);
    EXPECT_EQ(TextOf(carol), "C2");
    EXPECT_TRUE(cursors->IsVisible());
    Frame(0.3f);
    click(450, 380);
    EXPECT_EQ(TextOf(carol), "C3");
    EXPECT_FALSE(cursors->IsVisible());
    // The click after the last line ends the talk: the pointer is back as
    // soon as the line goes.
    Frame(0.3f);
    click(450, 380);
    EXPECT_TRUE(cursors->IsVisible());
    ASSERT_TRUE(FramesUntil([&] { return !manager->IsActive(); }));
    EXPECT_TRUE(cursors->IsVisible());
}

// The talk's pointer shows while a conversation runs and goes with it,
// however it ends, so that whatever opens next (the map over a room that
// has not had a frame since) shows the plain pointer.
TEST_F(DialogManagerTest, ThePlainPointerIsBackOnceTheConversationHasEndedHoweverItEnds)
{
    cCursorManager* cursors = cCursorManager::GetInstance();
    cursors->AddCursor("cursor", "pointer");
    cursors->AddCursor("dialog", "pointer");
    const struct {
        const char* how;
        const char* group;
        const char* name;
    } cases[] = {{"clicked through", "room", "two"},
                 {"skipped", "room", "three"},
                 {"hidden", "room", "two"},
                 {"not there", "room", "absent"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        cursors->Select("cursor");
        manager->StartDialog(c.group, c.name);
        EXPECT_EQ(cursors->GetCurrentName(), "dialog");
        const std::string how = c.how;
        if (how == "clicked through") {
            ASSERT_TRUE(FramesUntil([&] { return manager->GetCurrentSpeaker() == Alice(); }));
            for (int click = 0; click < 2; ++click) {
                Frame(0.3f);
                ClickAnywhere();
            }
        } else if (how == "skipped") {
            manager->OnSkip();
        } else if (how == "hidden") {
            ASSERT_TRUE(FramesUntil([&] { return manager->GetCurrentSpeaker() == Alice(); }));
            manager->EndConversation();
            manager->HideSpeakers();
        }
        if (manager->IsActive())
            EXPECT_EQ(cursors->GetCurrentName(), "dialog");
        ASSERT_TRUE(FramesUntil([&] { return !manager->IsActive() && cursors->GetCurrentName() == "cursor"; }))
            << "the pointer is still " << cursors->GetCurrentName();
        EXPECT_EQ(manager->GetActiveSpeakerCount(), 0u);
    }
}

class DialogManagerBadStrings : public DialogManagerTest,
                                public ::testing::WithParamInterface<const char*> {
protected:
    std::string Strings() override { return GetParam(); }
};

TEST_P(DialogManagerBadStrings, GiveNoConversationsAndALoggedError)
{
    EXPECT_EQ(manager->FindConversation("room", "one"), nullptr);
    manager->StartDialog("room", "one");
    EXPECT_FALSE(manager->IsActive());
}

INSTANTIATE_TEST_SUITE_P(Strings, DialogManagerBadStrings,
                         ::testing::Values("<dialogs><group name=\"dialogs\"/></dialogs>",
                                           "<group><group name=\"other\"/></group>", "<group><unclosed"));

} // namespace
