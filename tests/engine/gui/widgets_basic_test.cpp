// The basic widgets driven frame by frame with scripted mouse input: which
// mouse scripts click which widget, the click sound of the press, the looks
// of the button's atlas, the radio group of menu items, the property
// bindings and the flash's timings.
#include "widget_support.h"

#include "engine/gui/cButton.h"
#include "engine/gui/cButtonText.h"
#include "engine/gui/cFlash.h"
#include "engine/gui/cGeometry.h"
#include "engine/gui/cMenuItem.h"
#include "engine/gui/cTextObject.h"
#include "engine/math/Random.h"
#include "engine/text/cTextManager.h"

namespace {

using namespace widgettest;

class BasicWidgets : public WidgetTest {
protected:
    // The texture offset the button's model shows.
    static std::pair<float, float> Look(cButton* b)
    {
        // A helper that returns a value can't use the ASSERT macros, so an empty material list is
        // reported by EXPECT and answered with (-1, -1), which matches none of the atlas offsets
        // compared below.
        const auto& materials = b->GetModelVisual()->GetInstance().GetMaterials();
        EXPECT_FALSE(materials.empty());
        return materials.empty() ? std::make_pair(-1.0f, -1.0f)
                                 : std::make_pair(materials[0].GetOffsetU(), materials[0].GetOffsetV());
    }
};

// One step of a mouse script: where the pointer is and whether the button is down.
struct Step {
    bool over;
    bool down;
};

TEST_F(BasicWidgets, MouseScriptsClickTheWidgetsTheirRulesSay)
{
    struct Case {
        const char* what;
        std::vector<Step> steps;
        // The number of clicks the same script must produce on each of the three widget types.
        int button, text, item;
    };
    // The second script is the one that separates the types. With the press made outside and the
    // release inside, the button counts 0 clicks, because its press must begin on it, while the
    // text button and the menu item count 1. In all the scripts a release outside gives no click.
    const Case cases[] = {
        {"press on, drag off, drag back, release", {{true, false}, {true, true}, {false, true}, {true, true}, {true, false}}, 1, 1, 1},
        {"press off, move on, release", {{false, false}, {false, true}, {true, true}, {true, false}}, 0, 1, 1},
        {"press on, drag off, release off", {{true, false}, {true, true}, {false, true}, {false, false}}, 0, 0, 0},
        {"press and release on", {{true, false}, {true, true}, {true, false}}, 1, 1, 1},
        {"release off after a press off", {{false, true}, {false, false}, {true, false}}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The three widgets at the same place, one at a time.
        struct Kind {
            const char* type;
            int expected;
        } kinds[] = {{"button", c.button}, {"button_text", c.text}, {"menu_item", c.item}};
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(kind.type);
            // A new widget for each run, so no hover or press state is carried from one script
            // into the next.
            cObject* w = scene->CreateObject(kind.type, "w", scene->GetRoot());
            ASSERT_NE(w, nullptr);
            if (std::string(kind.type) == "button") {
                w->SetModel("quad");
            } else {
                w->SetModel("quad"); // the text's frame: its layout area is the hit box
                w->SetProperty("font_id", "0");
                w->SetProperty("text", "Click");
            }
            Place(w, 100, 100);
            EventCounter clicks;
            w->SetEventHandler("on_click", clicks.Handler());
            Frame();
            // Two frames a step: a release shows in the frame after it.
            for (const Step& s : c.steps) {
                // The quad covers x 100 to 300 and y 100 to 200 once placed, so (200, 150) is its
                // centre and (600, 500) is well outside.
                MoveTo(s.over ? 200 : 600, s.over ? 150 : 500);
                Button(s.down);
                Frame();
                Frame();
            }
            EXPECT_EQ(clicks.count, kind.expected);
            // The argument can only be checked if a click came; for the scripts that expect 0
            // there is none to look at.
            if (clicks.count) {
                EXPECT_EQ(clicks.last, w) << "the widget is the argument";
            }
            // Leaves the button up and lets a frame pass before the widget goes, so the next one
            // starts from a released mouse.
            Button(false);
            Frame();
            delete w;
        }
    }
}

TEST_F(BasicWidgets, AHeldPressPlaysTheClickSoundOnceAndTheClickComesOnRelease)
{
    auto* b = Make<cButton>("button", "b", "quad", 100, 100);
    EventCounter clicks;
    b->SetEventHandler("on_click", clicks.Handler());
    MoveTo(150, 150);
    Frame();
    Button(true);
    // Five frames with the button held: a sound played per frame instead of per press would leave
    // five entries in the list, not one.
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(PlayedSounds(), std::vector<std::string>{"button_click"});
    EXPECT_EQ(clicks.count, 0) << "the sound belongs to the press, the event to the release";
    Button(false);
    Frame();
    Frame();
    EXPECT_EQ(clicks.count, 1);
    EXPECT_EQ(PlayedSounds().size(), 1u);

    // Another sound by name; an unknown name is silence.
    b->SetProperty("click_snd", "typing");
    Click();
    b->SetProperty("click_snd", "no_such_sound");
    Click();
    // Three presses but only two entries, as the unknown name adds nothing. The click event
    // doesn't depend on the sound: the two later clicks bring the count from 1 to 3.
    EXPECT_EQ(PlayedSounds(), (std::vector<std::string>{"button_click", "typing"}));
    EXPECT_EQ(clicks.count, 3);
}

// The atlas is two by two, so each offset is 0 or 0.5: (0, 0) is the normal look, (0.5, 0)
// hovered, (0, 0.5) pressed and (0.5, 0.5) disabled. The pointer and button calls build on one
// another, so the steps can't be reordered.
TEST_F(BasicWidgets, TheButtonShowsTheQuadrantOfItsStateAndDisabledAtOnce)
{
    auto* b = Make<cButton>("button", "b", "quad", 100, 100);
    Frame();
    EXPECT_EQ(Look(b), std::make_pair(0.0f, 0.0f));
    MoveTo(150, 150);
    Frame();
    EXPECT_EQ(Look(b), std::make_pair(0.5f, 0.0f)) << "hovered";
    Button(true);
    Frame();
    EXPECT_EQ(Look(b), std::make_pair(0.0f, 0.5f)) << "pressed";
    // The mouse button is still down here; only the pointer leaves.
    MoveTo(700, 700);
    Frame();
    EXPECT_EQ(Look(b), std::make_pair(0.0f, 0.0f)) << "leaving clears pressed";
    MoveTo(150, 150);
    Frame();
    EXPECT_EQ(Look(b), std::make_pair(0.5f, 0.0f)) << "back: hovered, still armed";
    Button(false);
    Frame();
    // SetEnabled has to change the offset itself, because no Frame() runs before either of the
    // next two looks are read.
    b->SetEnabled(false);
    EXPECT_EQ(Look(b), std::make_pair(0.5f, 0.5f)) << "disabled while hovered, without a frame";
    b->SetEnabled(true);
    // The pointer has stayed at (150, 150), so enabling returns to the hovered look and not to the
    // normal one.
    EXPECT_EQ(Look(b), std::make_pair(0.5f, 0.0f));
}

TEST_F(BasicWidgets, MenuItemsUnderOneParentFormARadioGroupWithTheirSelections)
{
    cObject* group = new cObject("group", scene->GetRoot());
    cMenuItem* items[3];
    for (int i = 0; i < 3; ++i) {
        // The items start at y 100, 250 and 400 and are 100 high, so they don't overlap. The click
        // at (150, 300) below falls into the second one, which covers 250 to 350.
        items[i] = Make<cMenuItem>("menu_item", "item" + std::to_string(i), "quad", 100, 100 + 150.0f * float(i), group);
        items[i]->SetProperty("font_id", "0");
        items[i]->SetProperty("text", "Item");
        // The child has to exist before OnLoaded, since GetSelection is used right after that
        // call.
        new cObject("selection", items[i]);
        items[i]->OnLoaded();
        EXPECT_FALSE(items[i]->GetSelection()->IsVisible()) << "hidden while unchecked";
    }
    new cObject("plain", group); // not an item: merely stores the text
    // Compares three views of each item's state, which must agree: the flag, the visibility of the
    // selection and the property's text. An argument of -1 matches no index and so means that none
    // is checked.
    auto checkedOnly = [&](int which) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(items[i]->IsChecked(), i == which) << i;
            EXPECT_EQ(items[i]->GetSelection()->IsVisible(), i == which) << i;
            EXPECT_EQ(items[i]->GetProperty("checked"), i == which ? "true" : "false");
        }
    };
    EventCounter clicks;
    items[1]->SetEventHandler("on_click", clicks.Handler());
    ClickAt(150, 300);
    EXPECT_EQ(clicks.count, 1);
    checkedOnly(1);
    EXPECT_TRUE(items[1]->GetSelection()->IsJustShown() || items[1]->GetSelection()->IsVisible());

    // Selecting the third item must also uncheck the second, which the click had checked.
    items[2]->SetProperty("menu_select", "true");
    checkedOnly(2);
    EXPECT_EQ(group->FindChild("plain")->GetProperty("menu_select"), "false");
    // A marker: if the siblings were updated again, "x" would be overwritten, as the text "false"
    // was written just before.
    group->FindChild("plain")->SetProperty("menu_select", "x");
    // The item is checked already and "1" also reads as true, so this write changes nothing.
    items[2]->SetProperty("checked", "1");
    EXPECT_EQ(group->FindChild("plain")->GetProperty("menu_select"), "x") << "an unchanged state updates no sibling";
    // Upper-case "TRUE" does not count as true, so this write unchecks the item and leaves the
    // group with none checked.
    items[2]->SetProperty("checked", "TRUE");
    checkedOnly(-1);

    // A selection the tree deletes is forgotten; checking goes on without it.
    delete items[0]->GetSelection();
    EXPECT_EQ(items[0]->GetSelection(), nullptr);
    // Checking normally shows the selection too; here there is none left, and the flag must still
    // change.
    items[0]->SetProperty("checked", "true");
    EXPECT_TRUE(items[0]->IsChecked());
    EXPECT_FALSE(items[1]->IsChecked());
}

TEST_F(BasicWidgets, PropertyBindingsReadAndWriteTheirTexts)
{
    cTextManager::GetInstance();
    auto* text = Make<cTextObject>("text", "t", "", 0, 0);
    struct Align {
        const char* code;
        uint32_t flags;
    };
    // All codes go to the same object, so each write has to replace the flags before it: "x" after
    // "rt" must turn 5 into 0, not keep it. An unknown letter, "l" and the empty code all give 0.
    for (const Align& a : {Align{"cc", 14}, Align{"rt", 5}, Align{"x", 0}, Align{"l", 0}, Align{"", 0}, Align{"ct", 6}}) {
        text->SetProperty("alignment", a.code);
        EXPECT_EQ(text->GetTextVisual()->GetAlignment(), a.flags) << a.code;
    }
    text->SetProperty("text", "Grüße");
    EXPECT_EQ(text->GetTextVisual()->GetText(), u"Grüße");
    text->SetProperty("font_id", "3");
    EXPECT_EQ(text->GetTextVisual()->GetFontId(), 3);
    // An id that isn't found empties the text; the one written before must not remain.
    text->SetProperty("text_id", "no\\such\\text");
    EXPECT_EQ(text->GetTextVisual()->GetText(), u"");

    auto* bt = Make<cButtonText>("button_text", "bt", "", 0, 0);
    struct Binding {
        const char* name;
        const char* written;
        const char* read;
    };
    // Colours are written in hexadecimal and read back in decimal: "10" gives 16 and "ff00ff00"
    // gives 4278255360. The row with "zz" must follow that one, because it shows that an
    // unreadable colour keeps the previous value.
    const Binding bindings[] = {
        {"color_s", "10", "16"},          {"color_n", "ff00ff00", "4278255360"}, {"color_n", "zz", "4278255360"},
        {"fontid_s", "7", "7"},           {"fontid_n", "-1", "-1"},
    };
    for (const Binding& b : bindings) {
        bt->SetProperty(b.name, b.written);
        EXPECT_EQ(bt->GetProperty(b.name), b.read) << b.name << " = " << b.written;
    }

    auto* flash = Make<cFlash>("flash", "f", "", 0, 0);
    // Only "true" and "1" of these words switch the flag on. "yes" comes after a row that left it
    // on, so it shows a real change to false. A time is read back with six decimals.
    const Binding flashBindings[] = {
        {"manual", "TRUE", "false"}, {"manual", "true", "true"}, {"manual", "1", "true"},
        {"manual", "yes", "false"},  {"visible_time", "0.5", "0.500000"},
    };
    for (const Binding& b : flashBindings) {
        flash->SetProperty(b.name, b.written);
        EXPECT_EQ(flash->GetProperty(b.name), b.read) << b.name << " = " << b.written;
    }
    // The type names every widget answers.
    EXPECT_STREQ(text->GetTypeName(), "text");
    EXPECT_STREQ(bt->GetTypeName(), "button_text");
    EXPECT_STREQ(flash->GetTypeName(), "flash");
}

TEST_F(BasicWidgets, TheTextButtonTakesTheSelectedFontAndColourWhileHovered)
{
    auto* bt = Make<cButtonText>("button_text", "bt", "quad", 100, 100);
    bt->SetProperty("font_id", "0");
    bt->SetProperty("text", "Options");
    bt->SetProperty("fontid_n", "1");
    bt->SetProperty("fontid_s", "2");
    // Alpha, red, green, blue: full green and no red, which is why g is 1 and r is 0 below.
    bt->SetProperty("color_s", "ff00ff00");
    bt->SetProperty("color_n", "0");
    Frame();
    MoveTo(150, 150);
    Frame();
    EXPECT_EQ(bt->GetTextVisual()->GetFontId(), 2);
    EXPECT_EQ(bt->GetTransform().GetLocalColor().g, 1.0f);
    EXPECT_EQ(bt->GetTransform().GetLocalColor().r, 0.0f);
    // Leaving switches the font to the normal one, but with color_n at 0 the green from hovering
    // stays, so red is still 0.
    MoveTo(700, 700);
    Frame();
    EXPECT_EQ(bt->GetTextVisual()->GetFontId(), 1);
    EXPECT_EQ(bt->GetTransform().GetLocalColor().r, 0.0f) << "colour 0 leaves the colour alone";
    bt->SetEnabled(false);
    // The new normal font is set between two disabling calls. If disabling refreshed the look, the
    // font would become 4; it must stay 1.
    bt->SetProperty("fontid_n", "4");
    bt->SetEnabled(false);
    EXPECT_EQ(bt->GetTextVisual()->GetFontId(), 1) << "a disabled text button keeps its look";
}

TEST_F(BasicWidgets, FlashTimingsAutomaticAndManual)
{
    auto* flash = Make<cFlash>("flash", "f", "quad", 0, 0);
    // With equal bounds the random pause is exactly 2 s, so the pattern below can be written out
    // in full.
    flash->SetProperty("random_min", "2");
    flash->SetProperty("random_max", "2");
    flash->SetProperty("visible_time", "0.5");
    EXPECT_TRUE(flash->IsShown());
    // Steps of 0.25 s: the first one hides it and starts a pause of 2 s, which
    // ends once the timer is below 0 (the ninth step after); then it shows
    // for the visible time and hides again.
    std::string shown;
    for (int i = 0; i < 16; ++i) {
        // Frame 1 hides it; eight more steps bring 2 s down to exactly 0, which is not yet below,
        // and the next one shows it, so nine dashes come first. The visible 0.5 s lasts the same
        // way: it shows at 0.5, 0.25 and 0, and the step to -0.25 hides it, giving three S.
        Frame(0.25f);
        shown += flash->IsShown() ? 'S' : '-';
        EXPECT_EQ(flash->GetTransform().GetLocalColor().a, flash->IsShown() ? 1.0f : 0.0f);
    }
    EXPECT_EQ(shown, "---------SSS----");

    auto* manual = Make<cFlash>("flash", "m", "quad", 0, 0);
    manual->SetProperty("manual", "true");
    manual->SetProperty("visible_time", "0.5");
    // With a pause of 0 an automatic flash would come back by itself; the dashes at both ends show
    // that the manual one waits.
    manual->SetProperty("random_min", "0");
    manual->SetProperty("random_max", "0");
    std::string seen;
    for (int i = 0; i < 6; ++i) {
        if (i == 2)
            manual->SetProperty("show_model", "anything");
        // The property is set before this frame, so the frame already counts against the 0.5 s:
        // 0.25 and 0 are shown and -0.25 hides it. That makes two S here, against three in the
        // automatic case.
        Frame(0.25f);
        seen += manual->IsShown() ? 'S' : '-';
    }
    EXPECT_EQ(seen, "--SS--") << "shown only after show_model, for the visible time";
}

// A flash's pauses come from a generator of its own: however often it hides,
// the game's seeded sequence comes out the same.
TEST_F(BasicWidgets, AFlashsPausesLeaveTheSeededSequenceAlone)
{
    auto* flash = Make<cFlash>("flash", "f", "quad", 0, 0);
    flash->SetProperty("visible_time", "0");
    flash->SetProperty("random_min", "0");
    // The longest pause, 0.1 s, is shorter than one step of 0.25 s, so the flash hides often
    // within the 100 frames.
    flash->SetProperty("random_max", "0.1");
    SeedRandom(11);
    // A braced list is evaluated from left to right, so the array holds the first three numbers in
    // the order they are drawn.
    const int expected[3] = {Random(), Random(), Random()};
    SeedRandom(11);
    int hidden = 0;
    for (int i = 0; i < 100; ++i) {
        Frame(0.25f);
        hidden += flash->IsShown() ? 0 : 1;
    }
    // Makes sure that the flash really went through many pauses; otherwise the comparison below
    // would prove nothing.
    EXPECT_GT(hidden, 10);
    // A single number drawn from the game's generator during the frames would shift this sequence.
    for (int value : expected)
        EXPECT_EQ(Random(), value);
}

TEST_F(BasicWidgets, GeometryShowsItsModel)
{
    auto* g = Make<cGeometry>("geometry", "g", "quad", 0, 0);
    EXPECT_STREQ(g->GetTypeName(), "geometry");
    // Index 3 is the box's largest x, the width of the 200 x 100 quad that starts at 0.
    EXPECT_EQ(g->GetBoundingBox()[3], 200.0f);
    EXPECT_FALSE(g->ProcessInput());
}

} // namespace
