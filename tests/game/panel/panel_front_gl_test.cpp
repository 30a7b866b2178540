// What lies in front takes the pointer and covers what lies behind it:
// location1 with the panel on the real window, the pointer and clicks
// pushed through SDL's event queue, frames read back. The tool chest's
// picture reaches under the panel's Objectives button: there the button
// takes the click and the chest is neither named nor opened; above the
// panel the chest names itself. No room name shows over the quit question.
// The key taken into the first slot is covered by the frame of the tool
// chest's keypad puzzle, which reaches down over the slots. And the panel's
// options: "Main menu" shows and leaves the room; "Help", which nothing in
// the game answers, is not shown. The frames are kept in the build tree
// (frames/panel_*.png).
#include <gtest/gtest.h>

#include "engine/forms/cMessageBoxes.h"
#include "engine/forms/cOptionsForm.h"
#include "engine/forms/cYesNoBox.h"
#include "engine/gui/cPressTracker.h"
#include "game/app/MiniGames.h"
#include "game/location/cLocationForm.h"
#include "game/minigames/cMiniGame.h"
#include "game/panel/cGamePanel.h"
#include "platform/input/InputEventScript.h"
#include "tests/game/panel/panel_gl_support.h"

namespace {

using namespace paneltest;
using platform::gpu::Image;

class PanelInFront : public PanelGlTest {
protected:
    PanelInFront()
        : PanelGlTest("PanelFrontGlTest", {"location1_texts"})
    {
    }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PanelGlTest::SetUp());
        RegisterMiniGames();
        cMessageBoxes::Create();
    }
};

// Pixels where two frames differ.
int Differing(const Image& a, const Image& b)
{
    if (a.width != b.width || a.height != b.height)
        return -1;
    int n = 0;
    for (uint32_t y = 0; y < a.height; ++y)
        for (uint32_t x = 0; x < a.width; ++x)
            n += a.At(x, y) != b.At(x, y);
    return n;
}

TEST_F(PanelInFront, ThePanelThePuzzleAndTheBoxTakeThePointerAndCoverTheRoom)
{
    auto* panel = new cGamePanel(nullptr);
    auto* location = new cLocationForm("location1", nullptr);
    location->SetParent(scene->GetRoot(), false);
    cObject* drawer = location->FindObject("drawer_front");
    cObject* chest = location->FindObject("tool_chest");
    auto* chestCloseUp = dynamic_cast<cLocationForm*>(location->FindChild("location1_chest"));
    ASSERT_TRUE(drawer && chest && chestCloseUp);
    // The chest moved down to the panel's right end: its lower part lies
    // under the Objectives button, its lid above the panel.
    {
        int cx, cy;
        WindowCentre(chest, cx, cy);
        const float* box = chest->GetBoundingBox();
        const float height = (box[4] - box[1]) * chest->GetTransform().GetWorld().m[1][1];
        ASSERT_GT(height, 70.0f);
        matrix local = chest->GetTransform().GetLocal();
        local.m[3][0] += float(880 - cx);
        local.m[3][1] -= (600.0f + height / 2) - float(cy); // window y grows downwards
        chest->GetTransform().SetLocal(local);
        chest->RefreshTransforms();
    }
    // The Objectives button, over the lower part of the chest's picture;
    // and the chest's lid above the panel (x 790..970 at the least).
    const int aimsX = 880, aimsY = 662, lidX = 870, lidY = 615;

    platform::InputEventScript sdl(platform::InputEventScript::Target::SdlQueue);
    sdl.MouseMove(20, 20);
    ASSERT_TRUE(sdl.Ok());
    // The frame as drawn, and the difference a tooltip makes to it: the
    // frame drawn again with the tooltip's text taken away.
    auto tooltipPixels = [&](const char* name, Image* kept = nullptr) {
        const Image with = Frame(name);
        panel->SetTooltip(u"");
        const Image without = Frame(std::string(name) + "_no_tooltip");
        if (kept)
            *kept = with;
        return Differing(with, without);
    };
    int overAims = -1, overLid = -1, overBox = -1;
    bool chestHitUnderAims = false, aimsOpened = false, chestOpenedByAims = true;
    std::u16string lidName, nameBeforeBox;
    Image lidFrame, puzzleFrame;
    cMiniGame* puzzle = nullptr;
    int at = 0, waited = 0;
    auto click = [&](int x, int y) {
        sdl.MouseMove(x, y);
        sdl.MouseButton(0, true);
    };
    RunFrames(900, [&] {
        switch (at) {
        case 0:
            location->Show();
            panel->Show();
            panel->ShowClothes("location1");
            panel->SetFormWorldZ(-1000.0f);
            ++at;
            return true;
        case 1: // both at work: the drawer's gear flies into the first slot
            if (location->GetState() != cForm::Working || panel->GetState() != cForm::Working)
                return true;
            panel->StartFlyEffect(drawer->GetTransform().GetWorld(), "gear", 1, true);
            ++at;
            return true;
        case 2:
            sdl.MouseButton(0, false);
            ++at;
            return true;
        case 3: // in its slot: the pointer rests on the Objectives button
            if (panel->GetUsedSlots().empty() || panel->IsAnySlotFlying())
                return true;
            sdl.MouseMove(aimsX, aimsY);
            ++at;
            return true;
        case 4:
            if (++waited < 3)
                return true;
            waited = 0;
            chestHitUnderAims = IsHitByPickRay(chest);
            overAims = tooltipPixels("aims");
            sdl.MouseButton(0, true);
            ++at;
            return true;
        case 5:
            sdl.MouseButton(0, false);
            ++at;
            return true;
        case 6: // the button's click opens the objectives, not the chest
            if (++waited < 20)
                return true;
            waited = 0;
            aimsOpened = panel->IsObjectivesOpen();
            chestOpenedByAims = chestCloseUp->IsVisible();
            click(512, 100); // a press anywhere closes the objectives
            ++at;
            return true;
        case 7:
            sdl.MouseButton(0, false);
            ++at;
            return true;
        case 8: // the chest's lid above the panel names the chest
            if (panel->IsObjectivesOpen())
                return true;
            if (++waited < 20)
                return true;
            waited = 0;
            sdl.MouseMove(lidX, lidY);
            ++at;
            return true;
        case 9:
            if (++waited < 3)
                return true;
            waited = 0;
            lidName = panel->GetTooltipText();
            overLid = tooltipPixels("lid", &lidFrame);
            ++at;
            return true;
        case 10: // named again by the next frames, the question comes
            if (++waited < 3)
                return true;
            waited = 0;
            nameBeforeBox = panel->GetTooltipText();
            cMessageBoxes::ShowYesNo(u"Quit", u"Do you really want to quit the game?", {}, {});
            ++at;
            return true;
        case 11: // the quit question in front, the pointer on the lid still
            if (cMessageBoxes::GetYesNoBox()->GetState() != cForm::Working)
                return true;
            overBox = tooltipPixels("quit_question");
            click(416, 468); // Yes, as the pointer finds it: nothing bound
            ++at;
            return true;
        case 12:
            sdl.MouseButton(0, false);
            ++at;
            return true;
        case 13: // the chest opens from its lid
            if (cMessageBoxes::GetYesNoBox()->IsVisible())
                return true;
            click(lidX, lidY);
            ++at;
            return true;
        case 14:
            sdl.MouseButton(0, false);
            ++at;
            return true;
        case 15: // its keypad plays the puzzle
            if (chestCloseUp->GetState() != cForm::Working) {
                if (++waited > 100)
                    return false;
                return true;
            }
            waited = 0;
            if (cObject* keypad = chestCloseUp->FindObject("keypad")) {
                int x, y;
                WindowCentre(keypad, x, y);
                click(x, y);
            }
            ++at;
            return true;
        case 16:
            sdl.MouseButton(0, false);
            ++at;
            return true;
        case 17:
            for (cObject* child : chestCloseUp->GetHierarchy().GetChildren())
                if (auto* game = dynamic_cast<cMiniGame*>(child); game && game->GetState() == cForm::Working)
                    puzzle = game;
            if (!puzzle) {
                if (++waited > 100)
                    return false;
                return true;
            }
            puzzleFrame = Frame("puzzle");
            return false;
        }
        return false;
    });

    ASSERT_TRUE(chestHitUnderAims) << "the chest's picture lies under the Objectives button";
    EXPECT_EQ(overAims, 0) << "no room's name over the panel's button";
    EXPECT_TRUE(aimsOpened) << "the button took the click";
    EXPECT_FALSE(chestOpenedByAims) << "the chest under the button did not";
    EXPECT_EQ(lidName, u"Tool chest");
    EXPECT_GT(overLid, 100) << "above the panel the chest names itself";
    EXPECT_EQ(nameBeforeBox, u"Tool chest") << "the pointer rests on the chest when the question comes";
    EXPECT_EQ(overBox, 0) << "no room's name over the quit question";
    ASSERT_EQ(at, 17) << "the flow stopped early";
    ASSERT_NE(puzzle, nullptr);
    // The gear lies in the first slot (window x 246..318, y 670..742); the
    // puzzle's frame reaches down over it and covers it.
    EXPECT_GT(Count(lidFrame, 250, 686, 318, 712, IsBrass), 200) << "the gear in its slot";
    EXPECT_LT(Count(puzzleFrame, 250, 686, 318, 712, IsBrass), 20) << "the puzzle's frame covers the gear";
}

TEST_F(PanelInFront, TheOptionsShowMainMenuWhichLeavesTheRoomAndNoHelp)
{
    auto* panel = new cGamePanel(nullptr);
    auto* location = new cLocationForm("location1", nullptr);
    location->SetParent(scene->GetRoot(), false);
    cOptionsForm* options = panel->GetOptionsForm();
    ASSERT_NE(options, nullptr);
    cObject* help = options->FindByPath("window_options/help");
    cObject* back = options->FindByPath("window_options/to_main_menu");
    ASSERT_TRUE(help && back);

    platform::InputEventScript sdl(platform::InputEventScript::Target::SdlQueue);
    sdl.MouseMove(20, 20);
    ASSERT_TRUE(sdl.Ok());
    Image shown, bare;
    bool helpShown = true, backShown = false;
    int at = 0, waited = 0;
    auto clickOn = [&](cObject* o) {
        int x, y;
        WindowCentre(o, x, y);
        sdl.MouseMove(x, y);
        sdl.MouseButton(0, true);
    };
    RunFrames(600, [&] {
        switch (at) {
        case 0:
            location->Show();
            panel->Show();
            panel->SetFormWorldZ(-1000.0f);
            ++at;
            return true;
        case 1:
            if (location->GetState() != cForm::Working || panel->GetState() != cForm::Working)
                return true;
            clickOn(panel->FindChild("menu_button"));
            ++at;
            return true;
        case 2:
            sdl.MouseButton(0, false);
            ++at;
            return true;
        case 3: // the options over the room
            if (options->GetState() != cForm::Working || ++waited < 10)
                return true;
            waited = 0;
            helpShown = help->IsVisible();
            backShown = back->IsVisible();
            shown = Frame("options");
            // The same frame with both buttons taken away: what they draw.
            help->SetVisible(false);
            back->SetVisible(false);
            bare = Frame("options_bare");
            help->SetVisible(helpShown);
            back->SetVisible(backShown);
            ++at;
            return true;
        case 4:
            clickOn(back);
            ++at;
            return true;
        case 5:
            sdl.MouseButton(0, false);
            ++at;
            return true;
        case 6: // Main menu: the room goes, and the options with it
            if (++waited > 60)
                return false;
            return location->GetState() == cForm::Working || options->IsVisible();
        }
        return false;
    });
    ASSERT_GT(shown.width, 0u) << "the options never opened";
    EXPECT_FALSE(helpShown) << "no help screen answers Help";
    EXPECT_TRUE(backShown);
    // Drawn: Main menu's button, and nothing where Help would be.
    int x0, y0;
    WindowCentre(help, x0, y0);
    int differing = 0, differingHelp = 0;
    for (uint32_t y = 0; y < shown.height; ++y)
        for (uint32_t x = 0; x < shown.width; ++x)
            if (shown.At(x, y) != bare.At(x, y)) {
                ++differing;
                differingHelp += std::abs(int(x) - x0) < 60 && std::abs(int(y) - y0) < 25;
            }
    EXPECT_GT(differing, 500) << "Main menu's button is drawn";
    EXPECT_EQ(differingHelp, 0) << "Help's is not";
    EXPECT_NE(location->GetState(), cForm::Working) << "Main menu left the room";
    EXPECT_FALSE(options->IsVisible());
}

} // namespace
