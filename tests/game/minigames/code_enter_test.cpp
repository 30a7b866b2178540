// The wheel locks: a wheel steps 1..10 and wraps, only the wheels clicked
// since Show count, the answer wins a second later without the victory
// sound, a press outside the play area closes the lock (on its frame too),
// and the reading case's lock opens in the frame with its line and Skip.
#include <gtest/gtest.h>

#include <string>

#include "game/minigames/code_enter/cCodeEnterGame.h"
#include "codes_support.h"
#include "engine/scene/cSceneManager.h"
#include "minigame_support.h"

namespace {

using namespace minigametest;

class CodeEnter1 : public PuzzleTest<cCodeEnter1Game> {
protected:
    CodeEnter1() : PuzzleTest("code_enter1") {}
    cObject* Wheel(size_t i) const { return game->GetWheels().at(i); }
};

class CodeEnter2 : public PuzzleTest<cCodeEnter2Game> {
protected:
    CodeEnter2() : PuzzleTest("code_enter2") {}
};

TEST_F(CodeEnter1, AWheelStepsFromItsClipAndTenWrapsToOne)
{
    ASSERT_EQ(game->GetWheels().size(), 3u);
    cObject* wheel = game->GetWheels()[0];
    EXPECT_EQ(cCodeEnterGame::ShownPosition(wheel), 0) << "no hit clip yet";
    int seenTen = 0;
    rig.Play(game, Events(Clicks(wheel, 0.5f, 11, 0.2f)), 2.8f, [&](float) {
        seenTen += game->GetWheelValue(0) == 10 && wheel->GetMotionControl().GetCurrentClipName() == "hit10";
    });
    EXPECT_GT(seenTen, 0);
    EXPECT_EQ(game->GetWheelValue(0), 1) << "the eleventh click wraps";
    EXPECT_EQ(wheel->GetMotionControl().GetCurrentClipName(), "hit1");
    EXPECT_EQ(game->GetWheelValue(1), -1) << "only the wheel hit turns";
    EXPECT_FALSE(game->IsVictory());
}

TEST_F(CodeEnter1, TheSolutionWinsASecondAfterItsLastClickWithoutTheVictorySound)
{
    const kit::PuzzleOutcome outcome = rig.Play(game, rig.SolutionEvents("code_enter1"), 10);
    EXPECT_TRUE(outcome.victory);
    EXPECT_EQ(outcome.result, "win");
    // Twelve clicks from 0.5 s, 0.35 s apart; a second; the frame's 0.25 s fade.
    EXPECT_NEAR(outcome.seconds, 0.5f + 11 * 0.35f + 0.1f + 1.0f + 0.25f, 0.15f);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(game->GetWheelValue(i), cCodeEnter1Game::kAnswer[size_t(i)]);
}

TEST_F(CodeEnter1, AfterAReopenAWheelShowingItsNumberCountsOnlyOnceClickedAgain)
{
    // 3 and 7 set, then the lock shown again: the wheels still show them.
    rig.Play(game, Events(Clicks(Wheel(0), 0.5f, 3, 0.2f) + Clicks(Wheel(1), 1.3f, 7, 0.2f)), 3);
    ASSERT_EQ(cCodeEnterGame::ShownPosition(game->GetWheels()[1]), 7);
    rig.Open(game);
    EXPECT_EQ(game->GetWheelValue(0), -1);
    EXPECT_EQ(game->GetWheelValue(1), -1);
    // The third wheel to 2: not yet; wheel 1 a full turn: not yet; wheel 2 a full turn wins.
    bool early = false;
    const std::string tail = Clicks(Wheel(2), 0.5f, 2, 0.2f) + Clicks(Wheel(0), 1.0f, 10, 0.2f);
    const kit::PuzzleOutcome outcome =
        rig.Play(game, Events(tail + Clicks(Wheel(1), 3.2f, 10, 0.2f)), 10, [&](float t) {
            if (t < 5.0f)
                early |= game->IsVictory();
        });
    EXPECT_FALSE(early);
    EXPECT_TRUE(outcome.victory);
    EXPECT_EQ(outcome.result, "win");
}

// In the puzzles' frame with its line and Skip, like every puzzle; a press
// outside the window closes it once the delay has passed, also on the
// frame, and Skip, once filled, wins it.
TEST_F(CodeEnter2, InTheFrameAPressOutsideTheWindowClosesItAndSkipWins)
{
    // Outside presses count once the panel exists (here an empty one).
    StandIns standIns;
    auto* panel = new cForm("game_panel", cSceneManager::GetInstance()->GetRoot(), false);
    panel->SetVisible(true);
    standIns.panel.form = panel;
    standIns.Register();
    ASSERT_NE(game->GetBorder(), nullptr);
    cObject* description = game->FindByPath("border/description");
    ASSERT_NE(description, nullptr);
    EXPECT_NE(Shown(description).find("reading case"), std::string::npos) << "its line: " << Shown(description);
    cObject* skip = game->FindByPath("border/skip");
    ASSERT_NE(skip, nullptr);
    EXPECT_TRUE(game->ClosesOnOutsideClick());
    // The window is the play area (322..702 x 254..514, y upwards).
    const float* rect = game->GetPlayRect();
    EXPECT_NEAR(rect[0], 322, 1);
    EXPECT_NEAR(rect[3], 702, 1);
    struct Case {
        std::string input;
        bool closes;
        const char* result;
    };
    const Case cases[] = {
        {"click 0.2 100 100", false, ""},             // within the delay
        {"click 0.6 520 300", false, ""},             // inside the window, off the wheels
        {"click 0.6 100 100", true, ""},              // on the frame
        {"click 0.6 200 600", true, ""},              // on the lid, inside the frame
        {"click 4.5 " + MiddleAt(skip), true, "win"}, // Skip, filled
    };
    for (const Case& c : cases) {
        rig.Open(game);
        const kit::PuzzleOutcome outcome = rig.Play(game, Events(c.input), 5.5f);
        EXPECT_EQ(outcome.closed, c.closes) << c.input;
        EXPECT_EQ(outcome.result, c.result) << c.input;
        EXPECT_FALSE(outcome.victory) << c.input;
    }
}

TEST_F(CodeEnter2, TheSolutionWins)
{
    const kit::PuzzleOutcome outcome = rig.Play(game, rig.SolutionEvents("code_enter2"), 10);
    EXPECT_TRUE(outcome.victory);
    EXPECT_EQ(outcome.result, "win");
}

}
