// The wire puzzle: a strike per press while nothing plays, the break half
// way through it, the win a second after the third break has ended, and a
// wire whose clips are missing.
#include <gtest/gtest.h>

#include <cmath>

#include "game/minigames/wire/cWireGame.h"
#include "minigame_support.h"

namespace {

using namespace minigametest;

class Wire : public PuzzleTest<cWireGame> {
protected:
    Wire() : PuzzleTest("wire") {}
};

TEST_F(Wire, PressesDuringAStrikeAreIgnoredAndTheWinComesASecondAfterTheLastBreak)
{
    // A press during the first strike, one anywhere off the wires, one on them.
    int strikesDuringFirst = -1;
    bool breakSeen = false;
    float lastClipEnded = -1, won = -1;
    const kit::PuzzleOutcome outcome =
        rig.Play(game, Events("click 0.5 512 328\nclick 0.8 512 328\nclick 2.0 200 700\nclick 3.5 512 328"), 10,
                 [&](float t) {
                     if (std::fabs(t - 1.2f) < 0.01f)
                         strikesDuringFirst = game->GetStrikes();
                     breakSeen = breakSeen || game->GetMotionControl().IsPlaying("break1");
                     if (game->GetStrikes() == 3 && lastClipEnded < 0 && !game->IsAnimating())
                         lastClipEnded = t;
                     if (won < 0 && game->GetResult() == "win")
                         won = t;
                 });
    EXPECT_EQ(strikesDuringFirst, 1);
    EXPECT_TRUE(breakSeen);
    EXPECT_EQ(game->GetStrikes(), 3);
    EXPECT_TRUE(outcome.victory);
    EXPECT_EQ(outcome.result, "win");
    ASSERT_GT(lastClipEnded, 3.5f);
    EXPECT_NEAR(won - lastClipEnded, 1.0f, 2.5f * PuzzleRig::kStep);
}

TEST_F(Wire, WithoutItsClipsAStrikeNeverBreaksYetThreeStillWin)
{
    // Every motion player of the game gone: no clip plays or has a length.
    std::vector<cObject*> pending{game};
    while (!pending.empty()) {
        cObject* o = pending.back();
        pending.pop_back();
        o->GetMotionControl().SetPlayer(nullptr);
        for (cObject* child : o->GetHierarchy().GetChildren())
            pending.push_back(child);
    }
    const kit::PuzzleOutcome outcome = rig.Play(game, Events("click 0.5 512 328\nclick 0.8 512 328\nclick 1.1 512 328"), 5);
    EXPECT_EQ(game->GetStrikes(), 3);
    EXPECT_TRUE(game->IsCutting()) << "no half way to break at";
    EXPECT_TRUE(outcome.victory);
    EXPECT_EQ(outcome.result, "win");
    EXPECT_NEAR(outcome.seconds, 1.1f + 1.0f, 0.1f) << "a second after the third strike, then the frame's fade";
}

}
