// The input widgets driven frame by frame: the slider's knob placement,
// clamping and drag, its hover capture given up when its form goes out of
// sight; the checkbox's toggle rules and atlas; the edit box's typing,
// limit, key repeat, Backspace and Enter, with printable characters only.
#include "widget_support.h"

#include "engine/forms/cForm.h"
#include "engine/gui/cButton.h"
#include "engine/gui/cCheckBox.h"
#include "engine/gui/cEditBox.h"
#include "engine/gui/cSlider.h"

namespace {

using namespace widgettest;
namespace key = platform::key;

// Pointer moves, buttons and keys are scripted first, a frame is run so the widgets take them in,
// and then values, event counts and the scene's capture are read back. Property writes are
// different: the tests check their effect at once, with no frame in between. Most steps build on
// the state the earlier ones left, so an inserted step can shift the values and counts expected
// after it. The slider and checkbox tests make their own widgets, while the edit box tests use a
// derived fixture that prepares one box and counts its events.
class InputWidgets : public WidgetTest {
protected:
    // A slider at (100, 300): track 225 wide, knob 50 wide (range 200 along
    // x, start 50), loaded as scene data would load it.
    cSlider* MakeSlider(cObject* parent = nullptr, bool load = true)
    {
        // Track and knob are both children of the slider and are marked by their "object"
        // property, which is set before OnLoaded runs. Both sit at local (0, 0), so the knob's
        // world x starts at the slider's 100. With load false the caller has to call OnLoaded
        // itself.
        auto* slider = Make<cSlider>("slider", "slider", "", 100, 300, parent);
        cObject* track = Make<cObject>("geometry", "track", "track", 0, 0, slider);
        track->SetProperty("object", "tracker");
        cObject* knob = Make<cObject>("geometry", "knob", "knob", 0, 0, slider);
        knob->SetProperty("object", "button");
        if (load)
            slider->OnLoaded();
        return slider;
    }
    // Row 3 of the world matrix holds the translation, so this is the absolute x: 100 at the
    // start, 200 when the knob is 100 along its range. The slider must still have its knob, as the
    // pointer is not checked.
    static float KnobX(cSlider* s) { return s->GetKnob()->GetTransform().GetWorld().m[3][0]; }
};

TEST_F(InputWidgets, SliderValuesMoveTheKnobByTheirShareOfTheRange)
{
    cSlider* s = MakeSlider();
    EventCounter changes;
    s->SetEventHandler("on_change", changes.Handler());
    EXPECT_EQ(s->GetRange().x, 200.0f);
    EXPECT_EQ(s->GetStart().x, 50.0f);
    const float home = KnobX(s);
    EXPECT_EQ(home, 100.0f);
    struct Case {
        const char* property;
        const char* text;
        int cur;
        float knob;
    };
    // Each case starts from the values the one before left, so the order counts. The offset is
    // (cur - min) / (max - min) * 200: after min becomes 20, cur 25 gives 5 / 80 * 200 = 12.5, and
    // after max becomes 30 it gives 5 / 10 * 200 = 100. The texts "150" and "-5" are clamped to
    // 100 and 0.
    const Case cases[] = {
        {"cur", "50", 50, 100},  {"cur", "150", 100, 200}, {"cur", "-5", 0, 0},  {"cur", "25", 25, 50},
        {"min", "20", 25, 12.5}, {"max", "30", 25, 100},   {"cur", "25", 25, 100}, {"max", "100", 25, 12.5},
    };
    int expectedChanges = 0;
    for (const Case& c : cases) {
        s->SetProperty(c.property, c.text);
        ++expectedChanges;
        EXPECT_EQ(s->GetValue(), c.cur) << c.property << " " << c.text;
        EXPECT_EQ(s->GetProperty("cur"), std::to_string(c.cur));
        EXPECT_NEAR(KnobX(s) - home, c.knob, 0.01f) << c.property << " " << c.text;
        EXPECT_EQ(changes.count, expectedChanges) << "every setting raises on_change, the same value too";
    }
}

TEST_F(InputWidgets, SliderEdgeValuesNeverDivideAndEarlyValuesApplyOnLoad)
{
    cSlider* early = MakeSlider(nullptr, false);
    // Both values are written before the slider has looked up its knob, so only OnLoaded can place
    // it: 30 of 50 gives an offset of 120.
    early->SetProperty("cur", "30");
    early->SetProperty("max", "50");
    early->OnLoaded();
    EXPECT_EQ(early->GetValue(), 30);
    EXPECT_NEAR(KnobX(early) - 100.0f, 200.0f * 30 / 50, 0.01f) << "set before loading, applied on load";

    cSlider* flat = MakeSlider();
    // With min and max both 50 the range is empty and the share would be 0 / 0. The value 70 is
    // clamped to 50 and the knob keeps its home position.
    flat->SetProperty("min", "50");
    flat->SetProperty("max", "50");
    flat->SetProperty("cur", "70");
    EXPECT_EQ(flat->GetValue(), 50);
    EXPECT_EQ(KnobX(flat), 100.0f) << "min equal to max: the knob stays at the start";

    // A knob deleted later, or moved to another parent, is forgotten: the
    // value still sets; so is a deleted track.
    delete flat->GetKnob();
    // Writing a property makes the slider place its knob again, which would touch the deleted
    // object if the slider still held it. The value 50 lies within the new 50 to 60 and does not
    // change.
    flat->SetProperty("max", "60");
    EXPECT_EQ(flat->GetKnob(), nullptr);
    EXPECT_EQ(flat->GetValue(), 50);
    delete flat->GetTrack();
    EXPECT_EQ(flat->GetTrack(), nullptr);
    cSlider* moved = MakeSlider();
    cObject* knob = moved->GetKnob();
    // The knob lives on under the root, so this covers losing it by a change of parent instead of
    // by deletion. If the slider still drove it, the value 70 would push it 140 along x.
    knob->SetParent(scene->GetRoot(), true);
    moved->SetProperty("cur", "70");
    EXPECT_EQ(moved->GetKnob(), nullptr);
    EXPECT_EQ(moved->GetValue(), 70);
    EXPECT_EQ(knob->GetTransform().GetWorld().m[3][0], 100.0f) << "the knob that moved away stays put";

    // A slider without a track or a knob: its own (empty) box, no room, no drag.
    auto* bare = Make<cSlider>("slider", "bare", "", 0, 0);
    bare->OnLoaded();
    EXPECT_EQ(bare->GetRange().x, 0.0f);
    bare->SetProperty("cur", "40");
    EXPECT_EQ(bare->GetValue(), 40);
    // The pointer is pressed near the bare slider's origin and held for two frames. With a range
    // of 0 there is nothing to divide the pointer's distance by, so the value has to stay 40.
    MoveTo(5, 5);
    Button(true);
    Frame();
    Frame();
    EXPECT_EQ(bare->GetValue(), 40);
    Button(false);
    Frame();
}

TEST_F(InputWidgets, DraggingTheKnobPastEitherEndPinsMinOrMax)
{
    cSlider* s = MakeSlider();
    EventCounter changes;
    s->SetEventHandler("on_change", changes.Handler());
    // The button is still up here: hovering alone already makes IsDragging true and takes the
    // capture. The value follows the pointer in the steps below, once the button is down.
    MoveTo(125, 310); // over the knob
    Frame();
    EXPECT_TRUE(s->IsDragging());
    EXPECT_EQ(scene->GetCapture(), s) << "hovering the knob takes the capture";
    Button(true);
    Frame();
    // While dragging only x counts, so the pointer may leave the knob's height. Here 1000 - 100 -
    // 50 = 850 lies far beyond the range of 200 and is pinned to the maximum, 100.
    MoveTo(1000, 500);
    Frame();
    EXPECT_EQ(s->GetValue(), 100);
    MoveTo(250, 500); // 250 - 100 - 50 = 100 of 200
    Frame();
    EXPECT_EQ(s->GetValue(), 50);
    // 110 - 100 - 50 = -40, which is pinned to the minimum, 0.
    MoveTo(110, 10); // left of the start, inside the window
    Frame();
    EXPECT_EQ(s->GetValue(), 0);
    const int changed = changes.count;
    Frame();
    EXPECT_EQ(changes.count, changed) << "no new value, no on_change";
    // The pointer is at y 10, well above the slider at y 300, so after the release nothing hovers
    // the knob and the capture is given up. The check comes after three frames, not right after
    // the release.
    Button(false);
    Frame();
    Frame();
    Frame();
    EXPECT_FALSE(s->IsDragging());
    EXPECT_EQ(scene->GetCapture(), nullptr) << "released away from the knob";
}

TEST_F(InputWidgets, AFormHiddenWhileItsSliderHoldsTheCaptureDoesNotLockTheInput)
{
    auto* form = new cForm("form", scene->GetRoot(), false);
    form->Show();
    cSlider* s = MakeSlider(form);
    auto* button = Make<cButton>("button", "b", "quad", 500, 500);
    EventCounter clicks;
    button->SetEventHandler("on_click", clicks.Handler());
    Frame();
    MoveTo(125, 310);
    Frame();
    ASSERT_EQ(scene->GetCapture(), s);
    // The first pass hides the form through Hide and lets its closing run over two frames. The
    // second sets the Hidden state directly and checks with no frame in between, so there the
    // capture must be dropped within SetState itself.
    for (int how = 0; how < 2; ++how) {
        if (how == 0) {
            form->Hide();
            Frame(); // disappear ends (nothing plays), closing
            Frame();
        } else {
            form->Show();
            Frame();
            Frame();
            ASSERT_EQ(scene->GetCapture(), s);
            form->SetState(cForm::Hidden);
        }
        EXPECT_FALSE(form->IsVisible());
        EXPECT_EQ(scene->GetCapture(), nullptr);
        // The button lies outside the form, at (500, 500), and gets this click only if the hidden
        // slider no longer holds the capture. Moving back to (125, 310) afterwards lets the second
        // pass hover the knob again as soon as the form is shown.
        MoveTo(600, 550);
        Frame();
        Click();
        EXPECT_EQ(clicks.count, how + 1) << "the rest of the game still gets input";
        MoveTo(125, 310);
    }
}

TEST_F(InputWidgets, CheckBoxTogglesOnlyOnAPressAndReleaseOverIt)
{
    auto* box = Make<cCheckBox>("checkbox", "box", "quad", 100, 100);
    EventCounter clicks;
    box->SetEventHandler("on_click", clicks.Handler());
    struct Script {
        const char* what;
        bool pressOver, releaseOver;
        bool toggles;
    };
    const Script scripts[] = {
        {"press in, release in", true, true, true},
        {"press in, release out", true, false, false},
        {"press out, release in", false, true, false},
        {"press out, release out", false, false, false},
    };
    bool checked = false;
    for (const Script& sc : scripts) {
        // x 150 is over the box and 700 is beside it. A frame runs between moving and pressing,
        // and again between moving and releasing, so the box sees where the pointer is before the
        // button changes.
        MoveTo(sc.pressOver ? 150 : 700, 150);
        Frame();
        Button(true);
        Frame();
        MoveTo(sc.releaseOver ? 150 : 700, 150);
        Frame();
        Button(false);
        Frame();
        Frame();
        // The expected state is carried from script to script, so a wrong toggle in one also shows
        // in the ones after it. Only the first script toggles, which leaves the box checked with
        // one on_click.
        checked ^= sc.toggles;
        EXPECT_EQ(box->IsChecked(), checked) << sc.what;
    }
    EXPECT_EQ(clicks.count, 1);
    EXPECT_EQ(box->GetProperty("checked"), "true");
    box->SetProperty("checked", "false");
    EXPECT_EQ(clicks.count, 2);
    box->SetProperty("checked", "true");
    box->SetProperty("checked", "true");
    EXPECT_EQ(clicks.count, 3) << "writing the state it has raises nothing";

    // The 4 x 2 atlas.
    auto look = [&] {
        // The offsets pick one cell, 0.25 wide and 0.5 high. Counting cells row by row, pressed is
        // 2, checked 3, checked and hovered 4, checked and pressed 5, disabled 6, checked and
        // disabled 7. Cell 5, for example, is column 1 of row 1: (0.25, 0.5).
        const auto& m = box->GetModelVisual()->GetInstance().GetMaterials().at(0);
        return std::make_pair(m.GetOffsetU(), m.GetOffsetV());
    };
    MoveTo(700, 700);
    Frame();
    EXPECT_EQ(look(), std::make_pair(0.75f, 0.0f)) << "checked";
    MoveTo(150, 150);
    Frame();
    EXPECT_EQ(look(), std::make_pair(0.0f, 0.5f)) << "checked, hovered";
    Button(true);
    Frame();
    EXPECT_EQ(look(), std::make_pair(0.25f, 0.5f)) << "checked, pressed";
    // The mouse button stays down from here to the end and no frame runs, so each change of state
    // must update the look at once. Enabling the box again shows it pressed, not plain, because
    // the press is still held.
    box->SetEnabled(false);
    EXPECT_EQ(look(), std::make_pair(0.75f, 0.5f)) << "checked, disabled";
    box->SetProperty("checked", "false");
    EXPECT_EQ(look(), std::make_pair(0.5f, 0.5f)) << "disabled";
    box->SetEnabled(true);
    EXPECT_EQ(look(), std::make_pair(0.5f, 0.0f)) << "pressed";
}

// Adds one edit box with a typing sound and counters for on_change and on_enter. The counters are
// members, so they run through the whole test and later checks compare against earlier totals.
class EditBox : public InputWidgets {
protected:
    void SetUp() override
    {
        InputWidgets::SetUp();
        edit = Make<cEditBox>("editbox", "edit", "", 0, 0);
        edit->SetProperty("sound", "typing");
        edit->SetEventHandler("on_change", changes.Handler());
        edit->SetEventHandler("on_enter", enters.Handler());
    }
    cEditBox* edit = nullptr;
    EventCounter changes, enters;
};

TEST_F(EditBox, TypingStopsAtMaxLengthAndTheSoundStopsBeforeIt)
{
    EXPECT_EQ(edit->GetMaxLength(), 22);
    edit->SetProperty("max_length", "4");
    // With a limit of 4, A, B and C play the sound; D fills the text and E is cut, both silently.
    // The five on_change events match the five keys, although E leaves the text as it was.
    const std::pair<std::uint8_t, const char*> keys[] = {{key::A, "A"}, {key::B, "B"}, {key::C, "C"}, {key::D, "D"}, {key::E, "E"}};
    for (const auto& [k, text] : keys)
        Type(k, text);
    EXPECT_EQ(edit->GetText(), u"ABCD");
    EXPECT_EQ(edit->GetProperty("text"), "ABCD") << "read without the caret";
    EXPECT_EQ(PlayedSounds(), std::vector<std::string>(3, "typing"));
    EXPECT_EQ(changes.count, 5);

    // A longer text set by code stays whole until the next typed key.
    edit->SetProperty("text", "LONGER");
    EXPECT_EQ(edit->GetText(), u"LONGER");
    EXPECT_EQ(changes.count, 6);
    // The key is added first and the result then cut to the limit: "LONGERE" becomes "LONG", so
    // the typed E is lost as well.
    Type(key::E, "E");
    EXPECT_EQ(edit->GetText(), u"LONG");
}

TEST_F(EditBox, AHeldKeyTypesAtOnceThenEveryQuarterSecond)
{
    // TypeKey leaves the key down, so the single script call drives all 60 frames. A quarter
    // second is 15 frames of 1/60, giving letters at about frames 1, 16, 31 and 46. A gap of 16 is
    // allowed because the summed steps may round to just under 0.25.
    script.TypeKey(key::A, "a");
    std::vector<int> typedAt;
    size_t length = 0;
    for (int frame = 1; frame <= 60; ++frame) {
        Frame(1.0f / 60.0f);
        if (edit->GetText().size() != length) {
            length = edit->GetText().size();
            typedAt.push_back(frame);
        }
    }
    ASSERT_FALSE(typedAt.empty());
    EXPECT_EQ(typedAt[0], 1) << "at once";
    for (size_t i = 1; i < typedAt.size(); ++i) {
        EXPECT_TRUE(typedAt[i] - typedAt[i - 1] == 15 || typedAt[i] - typedAt[i - 1] == 16) << typedAt[i];
    }
    EXPECT_GE(typedAt.size(), 4u);
    EXPECT_LE(typedAt.size(), 5u);
    // Letting go makes the next key count at once.
    script.Key(key::A, false);
    Frame();
    script.TypeKey(key::B, "b");
    Frame();
    EXPECT_EQ(edit->GetText().back(), u'b');
}

TEST_F(EditBox, BackspaceEnterAndControlCharacters)
{
    script.Key(key::Backspace, true);
    Frame();
    script.Key(key::Backspace, false);
    Frame();
    EXPECT_EQ(changes.count, 0) << "Backspace on an empty text raises nothing";

    Type(key::A, "x");
    Type(key::B, "y");
    const int typed = changes.count;
    // Tab and Escape come with a character of their own, which must not reach the text. Enter
    // brings "\r", which is dropped too, but its key raises on_enter once.
    Type(key::Tab, "\t");
    Type(key::Escape, "\x1b");
    script.Key(key::Enter, true);
    script.Text("\r");
    Frame();
    script.Key(key::Enter, false);
    Frame();
    EXPECT_EQ(edit->GetText(), u"xy") << "keys, not characters";
    EXPECT_EQ(changes.count, typed);
    EXPECT_EQ(enters.count, 1);

    script.Key(key::Backspace, true);
    Frame();
    EXPECT_EQ(edit->GetText(), u"x");
    // Twenty frames of 1/60 are about 0.33 seconds, enough for one repeat after a quarter second.
    // It removes the "x", which makes two changes in all.
    for (int i = 0; i < 20; ++i)
        Frame(1.0f / 60.0f);
    EXPECT_EQ(edit->GetText(), u"") << "Backspace repeats while held";
    EXPECT_EQ(changes.count, typed + 2);
}

// Keys typed faster than the frames: each frame takes every key typed since
// the one before, in order, a letter typed twice counting twice.
TEST_F(EditBox, EveryKeyTypedBetweenTwoFramesCountsInTheOrderTyped)
{
    // The texts build on one another. "!!<" adds two marks and takes one back; "<<d" then removes
    // "!" and "d" and types "d" again. The empty entry is a frame without keys, which must raise
    // nothing.
    const struct {
        const char* keys; // one frame's keys, each down and up again; '<' is Backspace
        std::u16string text;
    } frames[] = {
        {"Hello", u"Hello"}, {" Wor", u"Hello Wor"}, {"ld", u"Hello World"}, {"!!<", u"Hello World!"},
        {"<<d", u"Hello World"}, {"", u"Hello World"},
    };
    int changesBefore = changes.count;
    for (const auto& f : frames) {
        for (const char* c = f.keys; *c; ++c) {
            if (*c == '<') {
                script.Key(key::Backspace, true);
            } else {
                script.Key(key::A, true); // whichever key: the text is what counts
                const char text[2] = {*c, 0};
                script.Text(text);
            }
            // Every key is up again before the frame runs, so the box cannot get these letters
            // from the keys held at that moment.
            script.Key(*c == '<' ? key::Backspace : key::A, false);
        }
        Frame();
        EXPECT_EQ(edit->GetText(), f.text) << f.keys;
        EXPECT_EQ(changes.count, changesBefore + (*f.keys ? 1 : 0)) << "one change per frame that changed it";
        changesBefore = changes.count;
    }
    EXPECT_EQ(PlayedSounds().size(), 5u) << "one typing step per frame that typed";
    // More than the limit in one frame: cut, silently.
    edit->SetProperty("max_length", "13");
    // "Hello World" has 11 characters, so with a limit of 13 only "a" and "b" fit. The frame
    // reaches the limit and plays no sound, which keeps the total at 5.
    for (const char* c = "abc"; *c; ++c) {
        const char text[2] = {*c, 0};
        script.TypeKey(key::B, text);
        script.Key(key::B, false);
    }
    Frame();
    EXPECT_EQ(edit->GetText(), u"Hello Worldab");
    EXPECT_EQ(PlayedSounds().size(), 5u);
}

TEST_F(EditBox, TheCaretBlinksAtTheEndOfTheShownText)
{
    edit->SetProperty("text", "ab");
    Frame(0.0f);
    EXPECT_FALSE(edit->IsCaretOn()) << "off until an update with a positive step";
    // The caret is on from the first positive step. It is still on at 0.31 seconds and off at
    // 0.61, so the switch falls between the two. Only the shown text carries the "_"; the property
    // never includes it.
    Frame(0.01f);
    EXPECT_TRUE(edit->IsCaretOn());
    EXPECT_EQ(edit->GetTextVisual()->GetText(), u"ab_");
    EXPECT_EQ(edit->GetProperty("text"), "ab");
    Frame(0.3f);
    EXPECT_TRUE(edit->IsCaretOn());
    Frame(0.3f);
    EXPECT_FALSE(edit->IsCaretOn());
    EXPECT_EQ(edit->GetTextVisual()->GetText(), u"ab");
}

} // namespace
