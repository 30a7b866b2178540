// The tower puzzle: a boxed-in ball stays, a ball rolls along its first free
// open link, the ring carries the ball in its cup (or turns empty), the
// colours travel with the balls; the shortest win has 17 clicks.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "game/minigames/tower/cTowerGame.h"
#include "minigame_support.h"

namespace {

using namespace minigametest;

class Tower : public PuzzleTest<cTowerGame> {
protected:
    Tower() : PuzzleTest("tower") {}
    // A click on the place's socket (-1: on the ring's band between two
    // cups), then time for the move and the reset.
    void Click(int place)
    {
        int x, y;
        if (place < 0) {
            x = 512 + 170;
            y = 768 - (420 + 170);
        } else {
            const float* m = game->GetPlace(place).dummy->GetTransform().GetLocal().m[3];
            x = int(m[0]);
            y = int(768 - m[1]);
        }
        rig.Run(Events("click 0.05 " + std::to_string(x) + " " + std::to_string(y)), 1.0f, [](float) { return false; });
    }
};

TEST_F(Tower, BallsRollToTheirFirstFreeOpenLinkAndTheRingCarriesTheCup)
{
    rig.Idle(0.5f);
    ASSERT_TRUE(game->IsComplete());
    struct Step {
        int click;
        int place, colour;  // a place to look at afterwards, and its colour
        int ringState;
    };
    const Step steps[] = {
        {2, 2, cTowerGame::Yellow, 0},  // boxed in: its one free link leads to a closed ring place
        {-1, 11, cTowerGame::Empty, 1}, // an empty cup turns all the same
        {1, 1, cTowerGame::White, 1},   // its up link is now a closed ring place: stays
        {3, 11, cTowerGame::Red, 1},    // up, down, left taken: right, into the cup
        {-1, 8, cTowerGame::Red, 2},    // the ring carries it on a quarter
    };
    for (const Step& step : steps) {
        Click(step.click);
        EXPECT_EQ(game->GetPlace(step.place).colour, step.colour) << "after a click on " << step.click;
        EXPECT_EQ(game->GetRingState(), step.ringState) << "after a click on " << step.click;
        EXPECT_FALSE(game->IsMoving());
    }
    // Only the cup's place is open; the ball moved with its colour.
    EXPECT_TRUE(game->GetPlace(8).open);
    EXPECT_FALSE(game->GetPlace(0).open);
    EXPECT_FALSE(game->GetPlace(11).open);
    EXPECT_EQ(game->GetPlace(3).colour, cTowerGame::Empty);
    ASSERT_EQ(game->GetPlace(8).ball, game->FindChild("ball_red_1"));
    EXPECT_EQ(game->GetPlace(8).ball->GetParent(), game) << "back under the game after the turn";
    EXPECT_FALSE(game->IsVictory());
}

TEST_F(Tower, TheShortestWinHasSeventeenClicks)
{
    std::istringstream lines(rig.ReadSolution("tower"));
    int clicks = 0;
    for (std::string line; std::getline(lines, line);)
        clicks += line.rfind("click", 0) == 0;
    EXPECT_EQ(clicks, 17);
    const kit::PuzzleOutcome outcome = rig.Play(game, rig.SolutionEvents("tower"), 30);
    EXPECT_TRUE(outcome.victory);
    EXPECT_EQ(outcome.result, "win");
}

}
