// location1's conversation and the hint button on the real window, the room,
// the panel and the conversation form built as the game builds them: Pip,
// named under the pointer and clicked through SDL's queue, starts the talk, a click shows the next
// line (made where that line stands: the pointer resting there is hidden
// while it would cover the line), the skip button ends it; then the hint button, clicked with a full
// charge, rings the middle of the object the hint points at. The frames are kept in the
// build tree (frames/panel_dialog_*.png).
#include <gtest/gtest.h>

#include "engine/gui/cCursorManager.h"
#include "engine/gui/cTextObject.h"
#include "engine/gui/cTextVisual.h"
#include "game/dialogs/cDialogManager.h"
#include "game/location/cLocationForm.h"
#include "game/objects/cCharacter.h"
#include "game/panel/cGamePanel.h"
#include "tests/game/panel/panel_gl_support.h"
#include "platform/input/InputEventScript.h"

namespace {

using namespace paneltest;
using platform::gpu::Image;

// The clouds' letters: pale on the dark cloud.
bool IsInk(uint32_t c) { return Red(c) > 0xC0 && Green(c) > 0xC0 && Blue(c) > 0xB0; }

class Location1Conversation : public PanelGlTest {
protected:
    Location1Conversation()
        : PanelGlTest("DialogLocation1GlTest", {"location1_texts"})
    {
    }
    // The pose of Pip that his set shows, or null.
    static cCharacter* ShownBird(cLocationForm* location)
    {
        if (auto* set = dynamic_cast<cCharacterSet*>(location->FindObject("parrot")))
            for (const auto& character : set->GetCharacters())
                if (character.Get() && character.Get()->IsVisible())
                    return character.Get();
        return nullptr;
    }

    // The room, the panel in front of it and the conversations in front
    // of both, shown as the game shows them.
    static void ShowAsTheGameDoes(cLocationForm* location, cGamePanel* panel, cDialogManager* dialogs)
    {
        location->Show();
        panel->Show();
        panel->ShowClothes("location1");
        panel->SetFormWorldZ(-1000.0f);
        dialogs->MoveFormToBack();
        dialogs->SetFormWorldZ(-1050.0f);
        dialogs->Show();
    }

    // The objective the panel's line shows.
    static std::u16string AimLine(cGamePanel* panel)
    {
        auto* line = dynamic_cast<cTextObject*>(panel->FindChild("text_aim"));
        return line && line->GetTextVisual() ? line->GetTextVisual()->GetText() : u"(no line)";
    }

    // The line laid out in the speaker's cloud.
    static std::u16string Said(cForm* speaker)
    {
        auto* text = dynamic_cast<cTextObject*>(speaker->FindByPath("cloud/text"));
        return text && text->GetTextVisual() ? text->GetTextVisual()->GetText() : u"";
    }

    // The game's drawn pointers, as its configuration gives them.
    static void SetUpPointers()
    {
        cCursorManager* cursors = cCursorManager::GetInstance();
        const float hot[3] = {0, -48, 0};
        for (const auto& [name, model] : {std::pair{"cursor", "cursor_pointer"}, {"dialog", "cursor_dialog"}}) {
            cursors->AddCursor(name, model);
            cursors->SetHotSpot(name, hot);
        }
        cursors->Select("cursor");
        cursors->Show(true);
        cursors->SetupCamera();
    }

    // A frame as the game draws it, the pointer over the scene, read back
    // and kept; beside it the same frame without the pointer.
    platform::gpu::Image FrameWithPointer(const std::string& name, platform::gpu::Image& without)
    {
        without = RenderFrame();
        return Frame(name, [] { cCursorManager::GetInstance()->Draw(); });
    }
};

// Pixels of a window rectangle where two frames differ.
int Differing(const Image& a, const Image& b, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, int(a.height)); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, int(a.width)); ++x)
            n += a.At(uint32_t(x), uint32_t(y)) != b.At(uint32_t(x), uint32_t(y));
    return n;
}

TEST_F(Location1Conversation, PipTalksALineIsClickedOnTheRestIsSkippedAndTheHintRingsItsTarget)
{
    // As the game builds them: the panel, then the conversations, then the
    // location entered; the location puts the conversations in front of it.
    auto* panel = new cGamePanel(nullptr);
    auto* dialogs = new cDialogManager(nullptr);
    auto* location = new cLocationForm("location1", nullptr);
    location->SetParent(scene->GetRoot(), false);
    cObject* perch = location->FindObject("perch");
    ASSERT_TRUE(perch);
    cForm* pip = dialogs->GetSpeaker("parrot_location1");
    cForm* heroine = dialogs->GetSpeaker("heroine_location1");
    ASSERT_TRUE(pip && heroine) << "the workshop's speakers";
    SetUpPointers();
    cCursorManager* cursors = cCursorManager::GetInstance();
    // The next line is asked for from where the heroine's answer will stand.
    const int askX = 440, askY = 60;

    platform::InputEventScript sdl(platform::InputEventScript::Target::SdlQueue);
    sdl.MouseMove(20, 20);
    ASSERT_TRUE(sdl.Ok());
    auto click = [&](int x, int y) {
        sdl.MouseMove(x, y);
        sdl.MouseButton(0, true);
    };
    Image first, second, after, hinted, firstBare, secondBare;
    bool pointerAtFirst = false, pointerAtSecond = true;
    std::u16string firstLine, secondLine, birdName;
    int at = 0, waited = 0, skipX = 0, skipY = 0, hintX = 0, hintY = 0, birdX = 0, birdY = 0;
    RunFrames(800, [&] {
        switch (at) {
        case 0:
            ShowAsTheGameDoes(location, panel, dialogs);
            ++at;
            return true;
        case 1:  // all at work: the pointer on Pip himself names him, and he is clicked
            if (location->GetState() != cForm::Working || panel->GetState() != cForm::Working)
                return true;
            if (!ShownBird(location))
                return true; // his set shows one of his poses at its first update
            if (waited == 0) {
                WindowCentre(ShownBird(location), birdX, birdY);
                sdl.MouseMove(birdX, birdY);
            }
            if (++waited < 4)
                return true;
            birdName = panel->GetTooltipText();
            click(birdX, birdY);
            waited = 0;
            ++at;
            return true;
        case 2:
            sdl.MouseButton(0, false);
            ++at;
            return true;
        case 3:  // both have moved in and Pip says the first line; the click
                 // comes well after the 0.2 s a line stands unskippable
            if (dialogs->GetCurrentSpeaker() != pip || pip->GetMotionControl().IsAnyPlaying() || ++waited < 3)
                return true;
            firstLine = Said(pip);
            first = FrameWithPointer("dialog_first", firstBare);
            pointerAtFirst = cursors->IsVisible();
            click(askX, askY);
            ++at;
            return true;
        case 4:
            sdl.MouseButton(0, false);
            ++at;
            return true;
        case 5:  // the heroine answers; the skip button is shown
            if (dialogs->GetCurrentSpeaker() != heroine || heroine->GetMotionControl().IsAnyPlaying())
                return true;
            secondLine = Said(heroine);
            second = FrameWithPointer("dialog_second", secondBare);
            pointerAtSecond = cursors->IsVisible();
            WindowCentre(dialogs->FindByPath("skip/skip"), skipX, skipY);
            click(skipX, skipY);
            ++at;
            return true;
        case 6:
            sdl.MouseButton(0, false);
            ++at;
            return true;
        case 7:  // skipped: both move out and the conversation is over
            if (dialogs->IsActive() || dialogs->GetActiveSpeakerCount() > 0)
                return true;
            after = Frame("dialog_after");
            // A full charge: the button is enabled at the next update.
            progress->hintCharge = 1.0f;
            ++at;
            return true;
        case 8:
            WindowCentre(panel->FindChild("hint_button"), hintX, hintY);
            click(hintX, hintY);
            ++at;
            return true;
        case 9:
            sdl.MouseButton(0, false);
            waited = 0;
            ++at;
            return true;
        case 10:  // the ring halfway through its clip
            if (++waited < 10)
                return true;
            hinted = Frame("dialog_hint");
            return false;
        }
        return false;
    });
    ASSERT_EQ(at, 10) << "the flow stopped early; " << dialogs->GetRemainingCount() << " lines left";

    // Pip's first line and the heroine's answer, each in its speaker's cloud.
    EXPECT_EQ(firstLine, u"Squawk! Tick-tock, tick-tock!");
    EXPECT_EQ(secondLine, u"Hello, Pip. Where did Grandfather go?");
    // Inside the clouds where they stand to speak: both at x 325, 390 wide,
    // their tops at window y 10, along the wall's top between the clock and
    // the door.
    const int pipText[4] = {350, 30, 690, 114}, herText[4] = {350, 30, 690, 114};
    const auto letters = [](const Image& frame, const int* box) {
        return Count(frame, box[0], box[1], box[2], box[3], IsInk);
    };
    EXPECT_GT(letters(first, pipText), 150) << "Pip's line is written in his cloud";
    EXPECT_LT(letters(after, pipText), letters(first, pipText) / 4) << "and gone after";
    EXPECT_GT(letters(second, herText), 150) << "the heroine's line in hers";
    // The pointer stays on Pip while he speaks, drawn there; the heroine's
    // answer, shown where the player clicked for it, is not under the
    // pointer: it is hidden while it rests there.
    EXPECT_TRUE(pointerAtFirst);
    EXPECT_GT(Differing(first, firstBare, birdX - 10, birdY - 10, birdX + 60, birdY + 60), 100)
        << "the pointer drawn on Pip";
    EXPECT_FALSE(pointerAtSecond);
    EXPECT_EQ(Differing(second, secondBare, askX - 10, askY - 10, askX + 60, askY + 60), 0)
        << "nothing drawn over the answer where the pointer rests";
    // Pip himself sits drawn on his perch, green feathers where his set
    // shows him, and the pointer on him named him.
    EXPECT_EQ(birdName, u"Pip the parrot");
    cCharacter* bird = ShownBird(location);
    ASSERT_TRUE(bird) << "one of Pip's characters shows";
    WindowCentre(bird, birdX, birdY);
    const auto feather = [](uint32_t c) { return Green(c) > Red(c) + 40 && Green(c) > Blue(c) + 40; };
    EXPECT_GT(Count(after, birdX - 50, birdY - 50, birdX + 50, birdY + 50, feather), 300)
        << "Pip is drawn at (" << birdX << ", " << birdY << ")";
    // And seen while they talk: neither portrait covers him.
    EXPECT_GT(Count(second, birdX - 50, birdY - 50, birdX + 50, birdY + 50, feather), 300)
        << "Pip is covered at (" << birdX << ", " << birdY << ") while he talks";
    // The skip button ended the conversation with two lines left unsaid:
    // Pip's second line never reached his cloud.
    EXPECT_EQ(dialogs->GetRemainingCount(), 0u);
    EXPECT_EQ(Said(pip), firstLine);

    // The hint was used: the charge starts again and the ring stands over
    // the object the hint points at, drawn there.
    EXPECT_LT(progress->hintCharge, 0.1f);
    cObject* fx = panel->FindChild("hint_fx");
    ASSERT_TRUE(fx);
    const matrix& ring = fx->GetTransform().GetWorld();
    // With the talk over, the next useful thing is the bench drawer's front:
    // the ring stands on the middle of its picture.
    int frontX, frontY;
    WindowCentre(location->FindObject("drawer_front"), frontX, frontY);
    EXPECT_NEAR(ring.m[3][0], float(frontX), 1.5f);
    EXPECT_NEAR(768 - ring.m[3][1], float(frontY), 1.5f);
    const int ringX = int(ring.m[3][0]), ringY = int(768 - ring.m[3][1]);
    int changed = 0;
    for (int y = ringY - 40; y < ringY + 40; ++y)
        for (int x = ringX - 40; x < ringX + 40; ++x)
            changed += after.At(uint32_t(x), uint32_t(y)) != hinted.At(uint32_t(x), uint32_t(y));
    EXPECT_GT(changed, 500) << "the ring is drawn at (" << ringX << ", " << ringY << ")";
    delete dialogs;
    delete panel;
}

// The room's texts follow what the player has done, on the real window:
// with the gear, the spring and the key brought into the room (they come
// back into the panel), the key from its slot opens the door; Pip, clicked
// then, talks of taking the clockwork along, no longer of the key; the
// spring from its slot onto the vice builds the clockwork, and the panel's
// objective moves on from the vice to the way out. The frames are kept as
// frames/panel_dialog_door_open_*.png.
TEST_F(Location1Conversation, OnceTheDoorIsOpenPipAndTheObjectiveSpeakOfTheWayOut)
{
    progress->inventory = {{"gear", 1}, {"spring", 1}, {"key", 1}};
    auto* panel = new cGamePanel(nullptr);
    auto* dialogs = new cDialogManager(nullptr);
    auto* location = new cLocationForm("location1", nullptr);
    location->SetParent(scene->GetRoot(), false);
    cForm* pip = dialogs->GetSpeaker("parrot_location1");
    ASSERT_TRUE(pip);
    ASSERT_EQ(panel->GetUsedSlots().size(), 3u) << "what the player carries is in the panel";
    int doorX, doorY, viceX, viceY, aimX, aimY, birdX = 0, birdY = 0, skipX, skipY;
    WindowCentre(location->FindObject("door"), doorX, doorY);
    WindowCentre(location->FindObject("vice"), viceX, viceY);

    platform::InputEventScript sdl(platform::InputEventScript::Target::SdlQueue);
    sdl.MouseMove(20, 20);
    ASSERT_TRUE(sdl.Ok());
    const auto press = [&](int x, int y) {
        sdl.MouseMove(x, y);
        sdl.MouseButton(0, true);
    };
    Image talking, opened, built;
    std::u16string pipLine, aimOpen, aimBuilt;
    int at = 0, waited = 0;
    RunFrames(1200, [&] {
        if (at % 2 == 1) {  // every press is let go a frame later
            sdl.MouseButton(0, false);
            ++at;
            return true;
        }
        switch (at) {
        case 0:
            ShowAsTheGameDoes(location, panel, dialogs);
            at = 2;
            return true;
        case 2:  // all at work: the key picked up from the third slot
            if (location->GetState() != cForm::Working || panel->GetState() != cForm::Working || ++waited < 10)
                return true;
            press(450, 706);
            waited = 0;
            ++at;
            return true;
        case 4:  // carried over the door, and used on it
            sdl.MouseMove(doorX, doorY);
            if (++waited < 3)
                return true;
            sdl.MouseButton(0, true);
            waited = 0;
            ++at;
            return true;
        case 6:  // the door stands open and the room has settled its step: Pip is clicked
            if (location->FindObject("door.knob")->IsVisible() || location->GetCurrentStateName() != "main" ||
                location->AreEffectsBusy() || !ShownBird(location) || ++waited < 20)
                return true;
            aimOpen = AimLine(panel);
            opened = Frame("dialog_door_open_step");
            WindowCentre(ShownBird(location), birdX, birdY);
            press(birdX, birdY);
            waited = 0;
            ++at;
            return true;
        case 8:  // Pip's first line, in his cloud; then the skip button
            if (dialogs->GetCurrentSpeaker() != pip || pip->GetMotionControl().IsAnyPlaying() || ++waited < 3)
                return true;
            pipLine = Said(pip);
            talking = Frame("dialog_door_open_pip");
            WindowCentre(dialogs->FindByPath("skip/skip"), skipX, skipY);
            press(skipX, skipY);
            waited = 0;
            ++at;
            return true;
        case 10:  // the talk over, the spring picked up from the second slot
            if (dialogs->IsActive() || dialogs->GetActiveSpeakerCount() > 0)
                return true;
            press(366, 706);
            ++at;
            return true;
        case 12:  // carried onto the vice
            sdl.MouseMove(viceX, viceY);
            if (++waited < 3)
                return true;
            sdl.MouseButton(0, true);
            waited = 0;
            ++at;
            return true;
        case 14:  // the clockwork in its slot, the room settled
            if (!panel->HasInventoryItem("clockwork", 1) || location->GetCurrentStateName() != "main" ||
                location->AreEffectsBusy() || panel->IsAnySlotMoving() || ++waited < 20)
                return true;
            aimBuilt = AimLine(panel);
            built = Frame("dialog_door_open_built");
            return false;
        }
        return false;
    });
    ASSERT_EQ(at, 14) << "the flow stopped early in the state " << location->GetCurrentStateName();

    EXPECT_EQ(aimOpen, u"Fit the spring to the gear at the vice");
    EXPECT_EQ(pipLine, u"Door's open! Door's open!");
    EXPECT_GT(Count(talking, 350, 30, 690, 114, IsInk), 150) << "Pip's line is written in his cloud";
    EXPECT_EQ(aimBuilt, u"Go through the door to the library");
    EXPECT_EQ(progress->aims["location1/step_clockwork"], 2);
    // The objective's line is drawn anew where the panel shows it.
    WindowCentre(panel->FindChild("text_aim"), aimX, aimY);
    int changed = 0;
    for (int y = aimY - 12; y < aimY + 12; ++y)
        for (int x = aimX - 150; x < aimX + 150; ++x)
            changed += opened.At(uint32_t(x), uint32_t(y)) != built.At(uint32_t(x), uint32_t(y));
    EXPECT_GT(changed, 100) << "the objective's line at (" << aimX << ", " << aimY << ") is redrawn";
    // The clockwork lies brass in the first slot (window x 246..318, y 670..742).
    EXPECT_GT(Count(built, 250, 676, 314, 736, IsBrass), 300) << "the clockwork in its slot";
    delete dialogs;
    delete panel;
}

}
