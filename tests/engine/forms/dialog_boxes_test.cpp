// The shared boxes and the logo screen frame by frame on the CPU-only device,
// built from the sample game's own scenes and pictures: the edit box's
// accept gating and keys, the keys of each box, the message-box service's
// dropped, deferred and early requests, one Enter answering one box, and the
// logo's skip, hand-over and chain.
#include "tests/engine/gui/widget_support.h"

#include <algorithm>
#include <cstring>
#include <thread>

#include "engine/core/StringFunctions.h"
#include "engine/forms/cDialogBox.h"
#include "engine/forms/cEditBoxForm.h"
#include "engine/forms/cLogoForm.h"
#include "engine/forms/cMessageBoxes.h"
#include "engine/forms/cOkBox.h"
#include "engine/forms/cYesNoBox.h"
#include "engine/gui/cButton.h"
#include "engine/gui/cTextObject.h"
#include "engine/resources/cXmlResource.h"
#include "engine/text/cTextManager.h"
#include "support/temp_dir.h"
#include "support/sample_content.h"

namespace {

using namespace widgettest;
namespace key = platform::key;

TEST(TrimWString, RemovesLeadingAndTrailingUnitsUpTo32)
{
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"  name\t", u"name"},
        {u"\r\n Ann  Lee \x1f", u"Ann  Lee"},
        {u"   ", u""},
        {u"", u""},
        {u"x", u"x"},
        {u"\x21!\x21", u"!!!"},
        {u" \u00a0Bob\u00a0 ", u"\u00a0Bob\u00a0"},
        {u"\u042f ", u"\u042f"},
    };
    for (const auto& [in, out] : cases) {
        std::u16string text = in;
        // TrimWString edits its argument in place, so each row works on a copy and the untrimmed
        // input is still there for the failure message.
        TrimWString(text);
        EXPECT_TRUE(text == out) << ToUtf8String(in);
    }
}

class Boxes : public WidgetTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up before the sample content is mounted. A fatal failure while
        // mounting ends SetUp, and GoogleTest then skips the test body instead of running it
        // without scenes.
        WidgetTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(kit::MountSample());
    }

    // The boxes, created and attached.
    void CreateBoxes()
    {
        // Create makes the boxes, but they join the scene tree during an update, so the frame
        // after it is part of the setup. A request made before that frame would show nothing.
        cMessageBoxes::Create();
        Frame();
        ASSERT_NE(cMessageBoxes::GetEditBox(), nullptr);
        ASSERT_EQ(cMessageBoxes::GetEditBox()->GetParent(), scene->GetRoot());
    }

    // A click in the middle of a button of the box.
    void ClickChild(cObject* box, const std::string& path)
    {
        // The path is looked up below the box, so the same child name in two boxes cannot be mixed
        // up. A wrong path fails here with its name, before ClickOn gets a null object.
        cObject* child = box->FindByPath(path);
        ASSERT_NE(child, nullptr) << path;
        ClickOn(child);
    }
    // The text a text object of the box shows.
    static std::string TextOf(cObject* box, const std::string& path)
    {
        // dynamic_cast gives null both for a missing child and for one that is not a text object,
        // so either case reads "(none)" and shows up as a plain mismatch in the caller.
        auto* text = dynamic_cast<cTextObject*>(box->FindByPath(path));
        return text ? ToUtf8String(text->GetTextVisual()->GetText()) : "(none)";
    }
    void FramesUntilWorking(cForm* form)
    {
        // The limit of 120 frames turns a form that stays stuck into a failure instead of an
        // endless loop. The ASSERT after it leaves just this helper, so the calling test still
        // goes on to its next line.
        for (int i = 0; i < 120 && form->GetState() != cForm::Working; ++i)
            Frame();
        ASSERT_EQ(form->GetState(), cForm::Working);
    }
};

TEST_F(Boxes, EachBoxIsBuiltFromItsSceneOnLayer100AndLoopsWhileWorking)
{
    CreateBoxes();
    struct Case {
        cDialogBox* box;
        const char* name;
        std::vector<std::string> paths;
    };
    // Names and paths are compared exactly, down to the spaces inside "(Yes/No )" and "( Ok )".
    // The other tests find buttons and texts by these same paths, so renaming an object in a scene
    // breaks them too.
    const Case cases[] = {
        {cMessageBoxes::GetEditBox(), "Edit Box",
         {"window_profile_small_q/ok", "window_profile_small_q/cancel", "window_profile_small_q/edit_box",
          "window_profile_small_q/text_title", "window_profile_small_q/text_window"}},
        {cMessageBoxes::GetYesNoBox(), "Message Box (Yes/No )",
         {"window_profile_small/yes", "window_profile_small/no", "window_profile_small/text_title",
          "window_profile_small/text_window"}},
        {cMessageBoxes::GetOkBox(), "Message Box ( Ok )",
         {"window_profile_small/ok", "window_profile_small/text_title", "window_profile_small/text_window"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.box->GetName(), c.name);
        EXPECT_EQ(c.box->GetLayer(), 100);
        EXPECT_FALSE(c.box->IsVisible());
        for (const std::string& path : c.paths) {
            cObject* child = c.box->FindByPath(path);
            ASSERT_NE(child, nullptr) << c.name << " " << path;
            EXPECT_EQ(child->GetLayer(), 100) << path;
        }
        c.box->Show();
        FramesUntilWorking(c.box);
        // 300 frames of 0.1 s make 30 s of waiting, so a box whose "working" ran once and then
        // closed by itself would be caught here.
        for (int i = 0; i < 300; ++i)
            Frame(0.1f);
        EXPECT_EQ(c.box->GetState(), cForm::Working) << c.name << ": stays open until answered";
        c.box->Hide();
        // Hide starts the fade-out and the box stays visible during it, so some frames have to
        // pass before visibility is checked.
        for (int i = 0; i < 30; ++i)
            Frame();
        EXPECT_FALSE(c.box->IsVisible()) << c.name;
    }
}

TEST_F(Boxes, EditBoxAcceptsOnlyATextThatIsNotBlank)
{
    CreateBoxes();
    EventCounter accepted, edits;
    // The third argument is the text the entry starts with. Here it is empty, which must leave OK
    // disabled from the start; the edit handler comes last, after accept and cancel.
    cMessageBoxes::ShowEditBox(u"New player", u"Your name?", "", accepted.Handler(), {}, edits.Handler());
    cEditBoxForm* box = cMessageBoxes::GetEditBox();
    auto* ok = box->FindByPath(cEditBoxForm::kOkPath);
    EXPECT_FALSE(ok->IsEnabled()) << "an empty entry";
    EXPECT_EQ(edits.count, 0) << "filling the entry on show is not the player's edit";
    FramesUntilWorking(box);

    // Each typed blank counts as an edit although the trimmed text is still empty: edits are
    // counted on the raw entry, while acceptance looks at what is left after trimming.
    Type(key::Space, " ");
    Type(key::Space, " ");
    EXPECT_EQ(edits.count, 2);
    EXPECT_FALSE(ok->IsEnabled()) << "blanks only";
    EXPECT_FALSE(box->IsAcceptAllowed());
    Press(key::Enter);
    EXPECT_EQ(accepted.count, 0) << "Enter is ignored while OK is disabled";
    EXPECT_EQ(box->GetState(), cForm::Working);

    Type(key::A, "a");
    EXPECT_EQ(edits.count, 3);
    EXPECT_TRUE(ok->IsEnabled());
    EXPECT_EQ(edits.last, nullptr) << "the box raises its events with no object";
    // Taking the "a" back leaves the two blanks, so OK has to be disabled again by a deletion as
    // well as enabled by a letter.
    Press(key::Backspace);
    EXPECT_EQ(edits.count, 4);
    EXPECT_FALSE(ok->IsEnabled());

    // Unlike the filling on show, SetEditText on an open box raises the edit event. The count goes
    // from 4 to 5 with "x" and to 6 with the empty text, and OK follows each time.
    box->SetEditText("x");
    EXPECT_TRUE(ok->IsEnabled());
    box->SetEditText("");
    EXPECT_FALSE(ok->IsEnabled());
    EXPECT_EQ(edits.count, 6);

    // The literal is split after \xb6 because "b" is a hex digit and would otherwise be read as
    // part of the escape. Both getters return the trimmed text: the two leading blanks and the tab
    // go, the two-byte letter stays whole.
    box->SetEditText("  B\xc3\xb6" "b\t");
    EXPECT_EQ(cMessageBoxes::GetEditBoxText(), "B\xc3\xb6" "b");
    std::string text;
    box->GetEditText(text);
    EXPECT_EQ(text, "B\xc3\xb6" "b");
}

// Typing stops at the entry's length; the box says so while the entry is
// full, and no longer once a letter is taken back.
TEST_F(Boxes, AFullEntryShowsItsNote)
{
    cTextManager::GetInstance()->ImportXml(cResourceHandle<cXmlResource>("menu_texts"));
    CreateBoxes();
    cMessageBoxes::ShowEditBox(u"New player", u"Your name?", "", {}, {}, {});
    cEditBoxForm* box = cMessageBoxes::GetEditBox();
    FramesUntilWorking(box);
    cObject* note = box->FindByPath(cEditBoxForm::kFullPath);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(TextOf(box, cEditBoxForm::kFullPath), "That is as long as a name can be.");
    // The note depends on the entry being exactly full. 21 letters leave room for one, "b" makes
    // 22 and shows the note, and "c" is refused without hiding it.
    for (int i = 0; i < 21; ++i)
        Type(key::A, "a");
    EXPECT_FALSE(note->IsVisible()) << "21 of 22";
    Type(key::B, "b");
    EXPECT_TRUE(note->IsVisible()) << "22 of 22";
    Type(key::C, "c");
    EXPECT_EQ(cMessageBoxes::GetEditBoxText(), std::string(21, 'a') + "b") << "nothing past 22";
    EXPECT_TRUE(note->IsVisible());
    Press(key::Backspace);
    EXPECT_FALSE(note->IsVisible());
    // The same rule holds for a text set by code: 22 characters given in one call show the note
    // without a key being typed.
    box->SetEditText(std::string(22, 'x'));
    EXPECT_TRUE(note->IsVisible()) << "a full name given to the box";
}

// A name typed fast, Enter in the same frame as its last letters: the
// answer holds every letter, in order, and one Enter answers.
TEST_F(Boxes, EnterInTheFrameOfTheLastLettersAcceptsTheWholeText)
{
    CreateBoxes();
    for (const char* frames : {"Bob", "Al\n", "Ann\n"}) {
        EventCounter accepted;
        std::string answer;
        // The handler reads the entry at the moment of the answer. That is what the caller of the
        // box would see, so letters still waiting to be handled when Enter is taken would be
        // missing from the answer.
        cMessageBoxes::ShowEditBox(u"New player", u"Your name?", "",
                                   cObjectHandler(new cFunctionObjectDelegate<cObject*>([&](cObject*) {
                                       ++accepted.count;
                                       answer = cMessageBoxes::GetEditBoxText();
                                   })),
                                   {}, {});
        cEditBoxForm* box = cMessageBoxes::GetEditBox();
        FramesUntilWorking(box);
        // "Bob": "Bo" in one frame, then "b" and Enter in the next.
        const std::vector<std::string> parts =
            std::string(frames) == "Bob" ? std::vector<std::string>{"Bo", "b\n"} : std::vector<std::string>{frames};
        // Each part is fed to the input script completely before one Frame, so its letters and its
        // Enter arrive together. "Al\n" puts the whole name in one frame, while "Bob" spreads it
        // over two.
        for (const std::string& part : parts) {
            for (char c : part) {
                if (c == '\n') {
                    script.Key(key::Enter, true);
                    script.Key(key::Enter, false);
                } else {
                    // The text passed along is what enters the entry, not the key: each letter is
                    // sent as key A with its own character. Press and release fall in the same
                    // frame, as with very fast typing.
                    const char text[2] = {c, 0};
                    script.TypeKey(key::A, text);
                    script.Key(key::A, false);
                }
            }
            Frame();
        }
        // Two more frames give a repeated answer the chance to arrive before the count is checked
        // to be exactly 1.
        Frame();
        Frame();
        // Drops the trailing newline that stands for Enter: "Ann\n" has length 4, so the first 3
        // characters are the expected name.
        const std::string expected = std::string(frames) == "Bob" ? "Bob" : std::string(frames).substr(0, std::strlen(frames) - 1);
        EXPECT_EQ(accepted.count, 1) << frames;
        EXPECT_EQ(answer, expected) << frames;
        // The box has to be fully closed before the next round, since a request made while it
        // disappears is held back. The handlers also refer to this round's local variables.
        for (int i = 0; i < 120 && box->IsVisible(); ++i)
            Frame();
        ASSERT_FALSE(box->IsVisible());
    }
}

TEST_F(Boxes, KeysAnswerEachBoxAsItsKindSays)
{
    CreateBoxes();
    struct Case {
        const char* box;
        std::uint8_t key;
        const char* expected;  // answers raised ("a"ccept, "c"ancel, "y"es, "n"o, "o"k), then "h" when hiding
    };
    // Enter and the keypad's Enter are equal for the edit box and the OK box. Escape cancels the
    // edit box even with a blank entry, but does not close the OK box. The Yes/No box answers
    // neither Enter nor Escape, so it needs a click.
    const Case cases[] = {
        {"edit", key::Enter, "a h"},        {"edit", key::KeypadEnter, "a h"}, {"edit", key::Escape, "c h"},
        {"blank edit", key::Enter, ""},     {"blank edit", key::Escape, "c h"}, {"yes/no", key::Enter, ""},
        {"yes/no", key::Escape, ""},        {"ok", key::Enter, "o h"},         {"ok", key::KeypadEnter, "o h"},
        {"ok", key::Escape, ""},
    };
    for (const Case& c : cases) {
        std::string seen;
        auto note = [&seen](const char* what) {
            // The letter is appended by the handler and " h" by the loop further down, so "a h"
            // proves both the answer and the hiding. An event raised with an object would add
            // "(object)" and break the match.
            return cObjectHandler(new cFunctionObjectDelegate<cObject*>([&seen, what](cObject* o) {
                seen += what;
                if (o)
                    seen += "(object)";
            }));
        };
        cDialogBox* box = nullptr;
        const std::string kind = c.box;
        if (kind == "edit" || kind == "blank edit") {
            // The blank edit box starts with one space, not an empty text, so Enter has to be
            // refused because of the trimming.
            cMessageBoxes::ShowEditBox(u"t", u"x", kind == "edit" ? "Ann" : " ", note("a"), note("c"), {});
            box = cMessageBoxes::GetEditBox();
        } else if (kind == "yes/no") {
            cMessageBoxes::ShowYesNo(u"t", u"x", note("y"), note("n"));
            box = cMessageBoxes::GetYesNoBox();
        } else {
            cMessageBoxes::ShowOk(u"t", u"x", note("o"));
            box = cMessageBoxes::GetOkBox();
        }
        FramesUntilWorking(box);
        script.Key(c.key, true);
        Frame();
        // The state is read one frame after the press with the key still down: an answering key
        // must start the hiding in that very frame. The 30 frames after the release would add any
        // late second answer to the string.
        if (box->GetState() == cForm::Disappear)
            seen += " h";
        script.Key(c.key, false);
        for (int i = 0; i < 30; ++i)
            Frame();
        EXPECT_EQ(seen, c.expected) << c.box << " key " << int(c.key);
        // Rows whose key does nothing leave the box open. It is closed here so that the next row's
        // request is not dropped as a second question to an open box.
        box->Hide();
        for (int i = 0; i < 30; ++i)
            Frame();
        ASSERT_FALSE(box->IsVisible());
    }
}

TEST_F(Boxes, ButtonsAnswerWithNoObjectAndTheBoxHides)
{
    CreateBoxes();
    EventCounter yes, no;
    cMessageBoxes::ShowYesNo(u"Quit", u"Really?", yes.Handler(), no.Handler());
    cYesNoBox* box = cMessageBoxes::GetYesNoBox();
    FramesUntilWorking(box);
    // The click is aimed at the button itself, so it also covers the way from a child button to
    // the box's answer, which the key tests do not touch.
    ClickChild(box, "window_profile_small/no");
    EXPECT_EQ(no.count, 1);
    EXPECT_EQ(yes.count, 0);
    EXPECT_EQ(no.last, nullptr);
    EXPECT_EQ(box->GetState(), cForm::Disappear);
    EXPECT_NE(scene->GetCapture(), box) << "the capture goes as it starts to disappear";
    // Clicked again while it fades out (nothing else holds the input).
    ClickChild(box, "window_profile_small/no");
    EXPECT_EQ(no.count, 1) << "a disappearing box is not answered twice";
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_FALSE(box->IsVisible());
}

TEST_F(Boxes, ASecondQuestionWhileTheFirstIsOpenIsDropped)
{
    CreateBoxes();
    EventCounter firstYes, firstNo, secondYes, secondNo;
    cMessageBoxes::ShowYesNo(u"First", u"1", firstYes.Handler(), firstNo.Handler());
    cYesNoBox* box = cMessageBoxes::GetYesNoBox();
    Frame();
    // The second request comes while the box is still appearing and the third while it is working;
    // both must be dropped, and the title must stay "First".
    ASSERT_EQ(box->GetState(), cForm::Appear);
    cMessageBoxes::ShowYesNo(u"Second", u"2", secondYes.Handler(), secondNo.Handler());
    EXPECT_EQ(TextOf(box, "window_profile_small/text_title"), "First");
    FramesUntilWorking(box);
    cMessageBoxes::ShowYesNo(u"Third", u"3", secondYes.Handler(), secondNo.Handler());
    ClickChild(box, "window_profile_small/yes");
    EXPECT_EQ(firstYes.count, 1);
    EXPECT_EQ(secondYes.count + secondNo.count + firstNo.count, 0);
    // The 60 frames after the answer tell a dropped request from a waiting one. A waiting one
    // would open the box again once it had closed, as happens for a request made during the
    // fade-out.
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_FALSE(box->IsVisible()) << "the dropped questions never show";
}

TEST_F(Boxes, HideAllHidesOnlyTheOpenBoxWithOneHideSound)
{
    CreateBoxes();
    cMessageBoxes::SetShowSound("menu_appear");
    // All three boxes get the same hide sound, so HideAll would leave three "typing" entries if it
    // hid the closed boxes too. The list names its element type because the three getters return
    // different box types.
    for (cDialogBox* b : std::initializer_list<cDialogBox*>{cMessageBoxes::GetOkBox(), cMessageBoxes::GetYesNoBox(),
                                                            cMessageBoxes::GetEditBox()})
        b->SetHideSound("typing");
    cMessageBoxes::ShowOk(u"Note", u"Saved.", {});
    EXPECT_EQ(PlayedSounds(), std::vector<std::string>{"menu_appear"});
    FramesUntilWorking(cMessageBoxes::GetOkBox());
    // Clears the show sound from the record, so that what follows holds just the sounds of
    // HideAll.
    PlayedSounds().clear();
    cMessageBoxes::HideAll();
    EXPECT_EQ(PlayedSounds(), std::vector<std::string>{"typing"});
    EXPECT_EQ(cMessageBoxes::GetOkBox()->GetState(), cForm::Disappear);
    EXPECT_EQ(cMessageBoxes::GetYesNoBox()->GetState(), cForm::Hidden);
    EXPECT_EQ(cMessageBoxes::GetEditBox()->GetState(), cForm::Hidden);
}

// The menus' chain: Cancel on the name entry asks Yes/No, and No asks for the
// name again while the entry is still fading out from the Cancel.
TEST_F(Boxes, ARequestForABoxStillDisappearingIsShownOnceItHasClosed)
{
    CreateBoxes();
    EventCounter firstAccept, secondAccept;
    cEditBoxForm* edit = cMessageBoxes::GetEditBox();
    cYesNoBox* question = cMessageBoxes::GetYesNoBox();
    // askAgain is made before askQuit because the second handler hands it on as its No answer.
    // Both capture the test's variables by reference and are used while the test is still running.
    cObjectHandler askAgain(new cFunctionObjectDelegate<cObject*>([&](cObject*) {
        cMessageBoxes::ShowEditBox(u"Again", u"Your name?", "", secondAccept.Handler(), {}, {});
    }));
    cObjectHandler askQuit(new cFunctionObjectDelegate<cObject*>(
        [&](cObject*) { cMessageBoxes::ShowYesNo(u"Quit", u"Really?", {}, askAgain); }));
    cMessageBoxes::ShowEditBox(u"First", u"Your name?", "", firstAccept.Handler(), askQuit, {});
    FramesUntilWorking(edit);
    // Escape raises Cancel, whose handler opens the question in the same frame. The edit box is
    // then disappearing while the question is already visible, which is the state the rest of the
    // test needs.
    script.Key(key::Escape, true);
    Frame();
    script.Key(key::Escape, false);
    ASSERT_EQ(edit->GetState(), cForm::Disappear);
    ASSERT_TRUE(question->IsVisible());
    // No at once (the question takes keys and clicks from its first update).
    ClickChild(question, "window_profile_small/no");
    ASSERT_EQ(edit->GetState(), cForm::Disappear) << "the entry is still fading out";
    std::vector<int> states;
    for (int i = 0; i < 60; ++i) {
        Frame();
        states.push_back(edit->GetState());
    }
    // The held request must bring everything with it: the new title, the input capture and its own
    // accept handler. Enter therefore counts for secondAccept and not for firstAccept.
    EXPECT_EQ(edit->GetState(), cForm::Working) << "shown, not lost";
    EXPECT_EQ(TextOf(edit, cEditBoxForm::kTitlePath), "Again");
    EXPECT_EQ(scene->GetCapture(), edit);
    Type(key::A, "Z");
    Press(key::Enter);
    EXPECT_EQ(secondAccept.count, 1);
    EXPECT_EQ(firstAccept.count, 0);

    // HideAll forgets a waiting request.
    cMessageBoxes::ShowOk(u"a", u"b", {});
    cOkBox* ok = cMessageBoxes::GetOkBox();
    FramesUntilWorking(ok);
    // Hide puts the OK box into its fade-out, so the next ShowOk is held back, and HideAll then
    // has a waiting request to drop. Without the drop the box would be open again within the 60
    // frames.
    ok->Hide();
    cMessageBoxes::ShowOk(u"c", u"d", {});
    cMessageBoxes::HideAll();
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_FALSE(ok->IsVisible());
}

TEST_F(Boxes, RequestsBeforeCreateOrAttachmentShowNothing)
{
    EventCounter yes;
    // Each call has to be harmless while no box exists: the getters give null and the entry's text
    // reads as empty, so callers need no check of their own.
    cMessageBoxes::ShowOk(u"a", u"b", yes.Handler());
    cMessageBoxes::ShowYesNo(u"a", u"b", yes.Handler(), yes.Handler());
    cMessageBoxes::ShowEditBox(u"a", u"b", "c", yes.Handler(), yes.Handler(), yes.Handler());
    cMessageBoxes::HideAll();
    cMessageBoxes::SetShowSound("menu_appear");
    EXPECT_EQ(cMessageBoxes::GetEditBoxText(), "");
    EXPECT_EQ(cMessageBoxes::GetOkBox(), nullptr);

    // Created on a loader thread: attached only by the next update.
    std::thread loader([] { cMessageBoxes::Create(); });
    loader.join();
    cOkBox* ok = cMessageBoxes::GetOkBox();
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->GetParent(), nullptr);
    // Three boxes wait to be put into the tree, one entry each. The count is still 3 after the
    // second Create, so calling it again neither builds new boxes nor queues the old ones twice.
    EXPECT_EQ(scene->GetReparentCount(), 3u);
    // The box exists here but has no parent yet. The request must neither show it nor take the
    // input capture, which a box outside the tree could not give back through its own updates.
    cMessageBoxes::ShowOk(u"a", u"b", yes.Handler());
    EXPECT_FALSE(ok->IsVisible());
    EXPECT_EQ(scene->GetCapture(), nullptr);
    cMessageBoxes::Create();
    EXPECT_EQ(cMessageBoxes::GetOkBox(), ok) << "created once";
    EXPECT_EQ(scene->GetReparentCount(), 3u);

    Frame();
    EXPECT_EQ(ok->GetParent(), scene->GetRoot());
    cMessageBoxes::ShowOk(u"a", u"b", yes.Handler());
    EXPECT_TRUE(ok->IsVisible());
    // Being at the back of the root's children is checked after the show, so the box comes after
    // whatever was attached to the root before it.
    EXPECT_EQ(scene->GetRoot()->GetHierarchy().GetChildren().back(), ok) << "last among the root's children";
    EXPECT_EQ(yes.count, 0);
}

TEST_F(Boxes, BoxesTheTreeDeletesAreForgottenAndTheirDeleteEventStaysFree)
{
    CreateBoxes();
    // Another holder's handler on a box's "on_delete" besides the service's watch.
    EventCounter deleted;
    // The service learns of a deletion through the same event, so setting a handler from outside
    // must not replace its watch. The count of 1 shows that the outside handler ran, and the null
    // getters show that the service noticed.
    cMessageBoxes::GetOkBox()->SetEventHandler("on_delete", deleted.Handler());
    scene->DeleteLater(cMessageBoxes::GetOkBox());
    scene->DeleteLater(cMessageBoxes::GetEditBox());
    // DeleteLater postpones the deletion to the frame, so the pointers have to be read again
    // through the getters after it.
    Frame();
    EXPECT_EQ(deleted.count, 1);
    EXPECT_EQ(cMessageBoxes::GetOkBox(), nullptr);
    EXPECT_EQ(cMessageBoxes::GetEditBox(), nullptr);
    ASSERT_NE(cMessageBoxes::GetYesNoBox(), nullptr);

    // Requests for the boxes that are gone show nothing; the one left works.
    EventCounter yes;
    cMessageBoxes::ShowOk(u"a", u"b", yes.Handler());
    cMessageBoxes::ShowEditBox(u"a", u"b", "c", yes.Handler(), yes.Handler(), yes.Handler());
    EXPECT_EQ(cMessageBoxes::GetEditBoxText(), "");
    cMessageBoxes::HideAll();
    cMessageBoxes::ShowYesNo(u"a", u"b", yes.Handler(), {});
    EXPECT_TRUE(cMessageBoxes::GetYesNoBox()->IsVisible());

    // Create makes the missing ones again.
    cYesNoBox* kept = cMessageBoxes::GetYesNoBox();
    // Create fills just the gaps: the two deleted boxes are built anew and attached by the next
    // frame, while the Yes/No box, open at this moment, keeps its identity.
    cMessageBoxes::Create();
    Frame();
    ASSERT_NE(cMessageBoxes::GetOkBox(), nullptr);
    EXPECT_EQ(cMessageBoxes::GetOkBox()->GetParent(), scene->GetRoot());
    EXPECT_NE(cMessageBoxes::GetEditBox(), nullptr);
    EXPECT_EQ(cMessageBoxes::GetYesNoBox(), kept);
}

TEST_F(Boxes, OneEnterAnswersOnlyTheBoxItWasPressedFor)
{
    CreateBoxes();
    EventCounter ok;
    cOkBox* okBox = cMessageBoxes::GetOkBox();
    // The accept handler opens the OK box while the Enter press is still being handled. Unless a
    // press is used up by the box it answered, the same Enter would close the message before the
    // player had read it.
    cObjectHandler refuse(new cFunctionObjectDelegate<cObject*>(
        [&](cObject*) { cMessageBoxes::ShowOk(u"Name taken", u"Choose another", ok.Handler()); }));
    cMessageBoxes::ShowEditBox(u"New player", u"Name?", "Ann", refuse, {}, {});
    FramesUntilWorking(cMessageBoxes::GetEditBox());
    script.Key(key::Enter, true);
    Frame();
    EXPECT_EQ(cMessageBoxes::GetEditBox()->GetState(), cForm::Disappear);
    EXPECT_TRUE(okBox->IsVisible());
    EXPECT_EQ(ok.count, 0);
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_EQ(ok.count, 0) << "a held Enter is not pressed again";
    EXPECT_EQ(okBox->GetState(), cForm::Working);
    // A release and a fresh press are needed for the second box: the count goes to 1 with the new
    // press, after staying 0 for the 30 frames the key was held.
    script.Key(key::Enter, false);
    Frame();
    Press(key::Enter);
    EXPECT_EQ(ok.count, 1);
}

class Logos : public Boxes {
protected:
    // Frames of 0.1 s, the input pass only for the last.
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Frame(0.1f);
    }
};

TEST_F(Logos, AnEarlyClickIsIgnoredAndALaterOneMirrorsTheProgress)
{
    cForm owner("owner", scene->GetRoot(), false);
    // An old value is planted first to show that the logo's constructor resets the flag to
    // "false". An owner polling for "true" could otherwise take a former logo's end for this
    // one's.
    owner.SetProperty("logo_end", "stale");
    auto* logo = new cLogoForm("quorin_logo", &owner);
    EXPECT_EQ(owner.GetProperty("logo_end"), "false");
    EXPECT_EQ(logo->GetParent(), scene->GetRoot());
    EXPECT_FLOAT_EQ(logo->GetTransform().GetLocal().m[3][2], -1000.0f);
    EXPECT_FALSE(logo->IsVisible());
    logo->Show();
    Frames(2);
    Button(true);
    Frame(0.1f);  // clicked at 0.2 s
    Button(false);
    Frame(0.1f);
    EXPECT_EQ(logo->GetState(), cForm::Appear) << "a click before 0.3 s does nothing, and is not remembered";
    EXPECT_FALSE(owner.IsVisible());
    // A frame of zero length lets the input see the button go up without moving the motion on, so
    // the playing time checked next is still exactly 0.4 s.
    Frame(0.0f);  // the release is read

    // 0.4 s into the 0.75 s "appear".
    ASSERT_FLOAT_EQ(logo->GetMotionControl().GetPlayingTime(), 0.4f);
    Button(true);
    // Input and scene are stepped by hand instead of by Frame, so the click's effect can be read
    // before the update moves the new motion on.
    input->Update(0.1f);
    scene->ProcessInput();
    EXPECT_EQ(logo->GetState(), cForm::Disappear);
    EXPECT_EQ(owner.GetState(), cForm::Appear) << "the owner is shown in the same frame";
    // The fade-out starts at the mirrored point: 0.4 of 0.75 s were played, so "disappear" is
    // entered at 0.75 - 0.4 = 0.35 s. As much fading out is left as there was fading in, and the
    // picture does not jump to full strength first.
    EXPECT_NEAR(logo->GetMotionControl().GetTime("disappear"), 0.75f * (1.0f - 0.4f / 0.75f), 1e-4f);
    scene->Update(0.1f);
    Button(false);
    // Clicks while it disappears change nothing.
    const float at = logo->GetMotionControl().GetTime("disappear");
    Button(true);
    Frame(0.0f);
    Button(false);
    EXPECT_FLOAT_EQ(logo->GetMotionControl().GetTime("disappear"), at);
    // After the 0.1 s update "disappear" stands at 0.45 s, so the 0.5 s run here are enough to
    // pass its end at 0.75 s.
    Frames(5);
    EXPECT_EQ(logo->GetState(), cForm::Closing);
    EXPECT_EQ(owner.GetProperty("logo_end"), "true");
}

// A logo whose picture animates: the visuals jump to the mirrored fraction of
// their "disappear" as well.
TEST_F(Logos, AClickSetsTheVisualsToTheMirroredFractionOfTheirDisappear)
{
    // A quad whose corners stay put through three morph keys, one second apart.
    contentgen::ModelDesc m = contentgen::TexturedQuad(0, 0, 100, 100, 0, {""});
    MorphChannel positions;
    positions.component = 0;
    // All three keys hold the same four corners: the clips have lengths to be timed by while the
    // shape does not change.
    positions.keys.assign(3, {{0, 0, 0}, {0, 100, 0}, {100, 100, 0}, {100, 0, 0}});
    m.morphChannels = {positions};
    m.morphKeyTimes = {0, 1, 2};
    m.morphClips = {{"appear", {0, 1, 1.0f, false}}, {"working", {1, 2, 1.0f, false}},
                    {"disappear", {0, 2, 2.0f, false}}};
    kit::TempDir folder("rqx-logo-model");
    folder.Write("animated_logo.model", contentgen::WriteModel(m));
    cResourceManager::GetInstance()->Mount(folder.Path());

    cForm owner("owner", scene->GetRoot(), false);
    kit::LogCatcher log;
    // This name has no scene to load, so the logo brings no motions of its own and the clips of
    // the attached picture are what gets timed.
    auto* logo = new cLogoForm("no_such_logo", &owner);
    cObject* picture = scene->CreateObject("geometry", "picture", logo);
    picture->SetModel("animated_logo");
    logo->Show();
    Frames(5);  // 0.5 s into the 1 s "appear"
    ASSERT_NEAR(logo->GetAnimationControl().GetPlayingTime(), 0.5f, 1e-4f);
    ASSERT_FLOAT_EQ(logo->GetAnimationControl().GetPlayingLength(), 1.0f);
    Button(true);
    // No time passes in this step, so the time read below is the one the click set: half of
    // "appear" was played, which puts the 2 s "disappear" at 1.0 s.
    input->Update(0.0f);
    scene->ProcessInput();
    Button(false);
    EXPECT_EQ(logo->GetState(), cForm::Disappear);
    EXPECT_TRUE(logo->GetAnimationControl().IsPlaying("disappear"));
    EXPECT_NEAR(logo->GetAnimationControl().GetPlayingTime(), 2.0f * 0.5f, 1e-4f) << "half way into its 2 s";
}

TEST_F(Logos, LeftAloneTheLogoHandsOverWhenWorkingEndsAndTellsTheOwnerWhenClosed)
{
    CreateBoxes();
    cForm owner("owner", scene->GetRoot(), false);
    auto* logo = new cLogoForm("vosteks_logo", &owner);
    // A message box is opened beforehand so that its hiding at the logo's end can be seen.
    cMessageBoxes::ShowOk(u"a", u"b", {});
    logo->Show();
    float t = 0;
    float ownerShownAt = -1, closedAt = -1;
    for (int i = 0; i < 100 && closedAt < 0; ++i) {
        Frame(0.05f);
        t += 0.05f;
        // Catches the first frame in which the owner is visible. The flag must still be "false"
        // then: being shown and being told that the logo has ended are two separate steps, one
        // "disappear" apart.
        if (owner.IsVisible() && ownerShownAt < 0) {
            ownerShownAt = t;
            EXPECT_EQ(logo->GetState(), cForm::Disappear);
            EXPECT_EQ(owner.GetProperty("logo_end"), "false");
        }
        if (logo->GetState() == cForm::Closing)
            closedAt = t;
    }
    // With frames of 0.05 s an event is seen up to a frame late. The tolerance is a little over
    // one frame for the hand-over at 2.25 s, and a little over two for the closing at 3.0 s.
    EXPECT_NEAR(ownerShownAt, 0.75f + 1.5f, 0.06f) << "appear, then the one-shot working";
    EXPECT_NEAR(closedAt, 0.75f + 1.5f + 0.75f, 0.11f);
    EXPECT_EQ(owner.GetProperty("logo_end"), "true");
    EXPECT_EQ(cMessageBoxes::GetOkBox()->GetState(), cForm::Disappear) << "message boxes hidden as the logo closes";
}

TEST_F(Logos, TwoLogosAndTheirOwnerShowInOrder)
{
    cForm loading("loading", scene->GetRoot(), false);
    auto* developer = new cLogoForm("vosteks_logo", &loading);
    // A logo is a form itself, so it can be the owner of another logo. The publisher hands over to
    // the developer logo, which hands over to the loading form; showing the first one starts the
    // whole chain.
    auto* publisher = new cLogoForm("quorin_logo", developer);
    std::vector<std::string> order;
    // Notes a name the first time its object is seen visible. Overlapping fades therefore do not
    // disturb the order, and an object that came back later would not be listed twice.
    auto look = [&](cObject* o) {
        if (o->IsVisible() && std::find(order.begin(), order.end(), o->GetName()) == order.end())
            order.push_back(o->GetName());
    };
    publisher->Show();
    for (int i = 0; i < 200 && loading.GetProperty("logo_end") != "true"; ++i) {
        Frame(0.05f);
        look(publisher);
        look(developer);
        look(&loading);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"quorin_logo", "vosteks_logo", "loading"}));
    EXPECT_EQ(loading.GetProperty("logo_end"), "true");
    EXPECT_TRUE(loading.IsVisible());
    EXPECT_FALSE(publisher->IsVisible());
    EXPECT_FALSE(developer->IsVisible());
}

TEST_F(Logos, AnOwnerDeletedWhileTheLogoShowsIsNotToldAnything)
{
    auto* owner = new cForm("owner", scene->GetRoot(), false);
    auto* logo = new cLogoForm("no_such_logo", owner);
    logo->Show();
    Frames(2);
    // The owner goes while the logo is still up. Hiding the logo afterwards must not reach for the
    // deleted form, neither to show it nor to set its flag.
    delete owner;
    logo->Hide();
    Frames(3);
    EXPECT_FALSE(logo->IsVisible());
    EXPECT_NE(logo->GetState(), cForm::Disappear) << "it closed without its owner";
}

TEST_F(Logos, ALogoWithNothingPlayingClosesOnAClickWithTheWholeDisappear)
{
    cForm owner("owner", scene->GetRoot(), false);
    kit::LogCatcher log;
    auto* logo = new cLogoForm("no_such_logo", &owner);
    EXPECT_GT(log.Count("no_such_logo"), 0);
    logo->Show();
    // A full second passes without any motion, so the end of "working" has no motion to wait for
    // and the logo stays until it is clicked.
    Frames(10);
    EXPECT_EQ(logo->GetState(), cForm::Working) << "nothing ends its working";
    Button(true);
    input->Update(0.1f);
    scene->ProcessInput();
    // The click still goes through the usual steps: the logo disappears and the owner is shown at
    // once. With no "disappear" to play, closing follows within the next updates.
    EXPECT_EQ(logo->GetState(), cForm::Disappear);
    EXPECT_TRUE(owner.IsVisible());
    scene->Update(0.1f);
    Button(false);
    EXPECT_TRUE(owner.IsVisible());
    Frame(0.1f);
    EXPECT_EQ(logo->GetState(), cForm::Closing);
    EXPECT_EQ(owner.GetProperty("logo_end"), "true");

    // A disappear of its own with nothing playing at the click: it starts at 0.
    cForm other("other", scene->GetRoot(), false);
    auto* still = new cLogoForm("quorin_logo", &other);
    still->Show();
    Frames(4);
    // This logo has its motions, but stopping them at 0.4 s, past the time in which clicks are
    // ignored, leaves no progress to mirror. The fade-out must then run in full from 0.
    still->GetMotionControl().StopAll();
    Button(true);
    input->Update(0.0f);
    scene->ProcessInput();
    Button(false);
    EXPECT_EQ(still->GetState(), cForm::Disappear);
    EXPECT_FLOAT_EQ(still->GetMotionControl().GetTime("disappear"), 0.0f);
    EXPECT_TRUE(still->GetMotionControl().IsPlaying("disappear"));
}

} // namespace
