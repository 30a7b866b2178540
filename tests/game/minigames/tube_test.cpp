// The flute puzzle: the valves judged against the drawn order (a wrong one
// after three right ones lifts them all, a valve already down is ignored),
// and the victory waiting for the "keys" jingle.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/minigames/tube/cTubeGame.h"
#include "minigame_support.h"

namespace {

using namespace minigametest;

class Tube : public PuzzleTest<cTubeGame> {
protected:
    Tube() : PuzzleTest("tube") {}
    // A click on valve i (0-based) at t.
    static std::string Click(float t, int i)
    {
        return "click " + std::to_string(t) + " " + std::to_string(250 + 100 * i) + " 348\n";
    }
    // The valve of the order's k-th place.
    int Nth(int k) const { return game->GetOrder()[size_t(k)]; }
    // A valve that is not among the first k of the order.
    int NotAmongFirst(int k) const
    {
        const std::vector<int>& order = game->GetOrder();
        return order[size_t(k) + (k < 4 ? 1 : 0)];
    }
};

TEST_F(Tube, AWrongPressAfterThreeRightOnesLiftsEveryValveAndStartsOver)
{
    std::vector<int> sorted = game->GetOrder();
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4})) << "the order names every valve once";

    int progressBeforeWrong = -1;
    std::vector<bool> enabledBeforeWrong;
    const std::string input =
        Click(0.5f, Nth(0)) + Click(1.5f, Nth(1)) + Click(2.5f, Nth(2)) + Click(3.5f, NotAmongFirst(3));
    rig.Play(game, Events(input), 5.0f, [&](float t) {
        if (std::abs(t - 3.4f) < 0.005f) {
            progressBeforeWrong = game->GetProgress();
            for (cObject* valve : game->GetValvesUp())
                enabledBeforeWrong.push_back(valve->IsEnabled());
        }
    });
    EXPECT_EQ(progressBeforeWrong, 3);
    EXPECT_EQ(std::count(enabledBeforeWrong.begin(), enabledBeforeWrong.end(), false), 3) << "three valves down";
    EXPECT_EQ(game->GetProgress(), 0);
    for (cObject* valve : game->GetValvesUp()) {
        EXPECT_TRUE(valve->IsEnabled());
        EXPECT_FLOAT_EQ(valve->GetTransform().GetLocalColor().a, 1.0f) << "faded back in";
    }
    EXPECT_FLOAT_EQ(game->FindChild("open_3")->GetTransform().GetLocalColor().a, 1.0f) << "the stage steps back";
    EXPECT_FLOAT_EQ(game->FindChild("open_4")->GetTransform().GetLocalColor().a, 0.0f);
}

TEST_F(Tube, AValveAlreadyDownIsIgnored)
{
    rig.Play(game, Events(Click(0.5f, Nth(0)) + Click(1.5f, Nth(0))), 2.5f);
    EXPECT_EQ(game->GetProgress(), 1) << "not judged as a wrong press";
    EXPECT_FALSE(game->GetValvesUp()[size_t(Nth(0))]->IsEnabled());
}

TEST_F(Tube, TheVictoryWaitsForTheKeysJingle)
{
    std::string input;
    for (int k = 0; k < cTubeGame::kValves; ++k)
        input += Click(0.5f + float(k), Nth(k));
    float keyStill = -1, won = -1;
    bool jingleWhenStill = false;
    const kit::PuzzleOutcome outcome = rig.Play(game, Events(input), 15, [&](float t) {
        if (keyStill < 0 && game->GetProgress() == 5 && !game->IsAnimating()) {
            keyStill = t;
            jingleWhenStill = game->IsSoundPlaying("keys");
        }
        if (won < 0 && game->IsVictory())
            won = t;
    });
    EXPECT_TRUE(outcome.victory);
    EXPECT_EQ(outcome.result, "win");
    ASSERT_GT(keyStill, 0);
    EXPECT_TRUE(jingleWhenStill) << "the key has stopped before the jingle";
    EXPECT_GT(won - keyStill, 0.3f) << "the victory came after the jingle, not with the key";
}

}
