// The fan puzzle: a press beside the magnet takes nothing, a baffle touched
// gives one error and a glide home, leaving the duct's opening drops the
// magnet home at once and silently, leaving the frame glides it home, the
// duct's hum runs while the game is open, and the solution wins.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/minigames/fan/cFanGame.h"
#include "minigame_support.h"

namespace {

using namespace minigametest;

class Fan : public PuzzleTest<cFanGame> {
protected:
    Fan() : PuzzleTest("fan") {}
    bool AtHome() const
    {
        const matrix& local = game->GetMagnet()->GetTransform().GetLocal();
        const matrix& home = game->GetHome();
        return local.m[3][0] == home.m[3][0] && local.m[3][1] == home.m[3][1];
    }
    float X() const { return game->GetMagnet()->GetTransform().GetWorld().m[3][0]; }
    // The magnet's home in world units.
    float hx = 260, hy = 280;
};

TEST_F(Fan, TheWallsAreTheDuctsThreeThenTheGamesOwn)
{
    ASSERT_EQ(game->GetWalls().size(), 4u);
    EXPECT_EQ(game->GetWalls()[0]->GetParent()->GetName(), "duct");
    EXPECT_EQ(game->GetWalls()[3]->GetParent(), game);
}

TEST_F(Fan, ABaffleTouchedSoundsOneErrorAndTheMagnetGlidesHome)
{
    // Beside the magnet: nothing taken. Then up into the baffle over the start.
    std::string input = "press 0.5 " + Px(hx + 60, hy) + "\nmove 0.6 " + Px(hx + 120, hy) + "\nrelease 0.7 " +
                        Px(hx + 120, hy) + "\npress 1.0 " + Px(hx, hy) + "\n";
    for (int i = 1; i <= 10; ++i)
        input += "move " + std::to_string(1.0 + 0.02 * i) + " " + Px(hx, hy + 5.0f * float(i)) + "\n";
    input += "release 1.6 " + Px(hx, hy + 50);
    bool draggedBeside = true, returning = false, errorPlaying = false;
    rig.Play(game, Events(input), 2.0f, [&](float t) {
        if (std::fabs(t - 0.65f) < 0.005f)
            draggedBeside = game->IsDragging() || !AtHome();
        if (std::fabs(t - 1.25f) < 0.005f) {
            returning = game->IsReturning();
            errorPlaying = game->IsSoundPlaying("error");
        }
    });
    EXPECT_FALSE(draggedBeside);
    EXPECT_TRUE(returning);
    EXPECT_TRUE(errorPlaying);
    EXPECT_FALSE(game->IsDragging()) << "the contact ended the drag";
    EXPECT_TRUE(AtHome()) << "0.3 s later";
}

TEST_F(Fan, LeavingTheOpeningDropsItHomeSilentlyLeavingTheFrameGlides)
{
    // Left out of the duct (x < 200) but inside the frame (x > 96).
    bool snapped = false, returning = true, error = true;
    rig.Play(game, Events("press 0.5 " + Px(hx, hy) + "\nmove 0.6 " + Px(230, hy) + "\nmove 0.7 " + Px(150, hy)), 0.8f,
             [&](float t) {
                 if (std::fabs(t - 0.72f) < 0.005f) {
                     snapped = AtHome() && !game->IsDragging();
                     returning = game->IsReturning();
                     error = game->IsSoundPlaying("error");
                 }
             });
    EXPECT_TRUE(snapped);
    EXPECT_FALSE(returning);
    EXPECT_FALSE(error);

    // Out of the frame in one step (x < 96): the glide.
    rig.Play(game, Events("release 0.1 " + Px(150, hy) + "\npress 0.3 " + Px(hx, hy) + "\nmove 0.4 " + Px(hx + 30, hy) +
                          "\nmove 0.5 " + Px(40, hy)),
             0.52f);
    EXPECT_TRUE(game->IsReturning());
    EXPECT_FALSE(AtHome());
    EXPECT_FALSE(game->IsSoundPlaying("error"));
}

TEST_F(Fan, TheHumRunsWhileOpenAndHideStopsIt)
{
    rig.Idle(0.2f);
    EXPECT_TRUE(game->IsSoundPlaying("vents"));
    game->Hide();
    rig.Idle(0.05f);
    EXPECT_FALSE(game->IsSoundPlaying("vents"));
}

TEST_F(Fan, TheSolutionSteersTheMagnetToTheKey)
{
    const kit::PuzzleOutcome outcome = rig.Play(game, rig.SolutionEvents("fan"), 15);
    EXPECT_TRUE(outcome.victory);
    EXPECT_EQ(outcome.result, "win");
    EXPECT_FALSE(game->IsSoundPlaying("vents"));
    EXPECT_TRUE(AtHome()) << "hidden: home";
}

}
