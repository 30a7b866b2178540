// The bag's lock: a wheel steps 1..6 from an untouched 6, only the first of
// overlapping wheels turns, and the tag's code opens the bag before the
// victory sound.
#include <gtest/gtest.h>

#include "codes_support.h"
#include "game/minigames/bag/cBagGame.h"
#include "minigame_support.h"

namespace {

using namespace minigametest;

class Bag : public PuzzleTest<cBagGame> {
protected:
    Bag() : PuzzleTest("bag") {}
    cObject* Wheel(const char* name) const { return game->FindChild(name); }
};

TEST_F(Bag, AWheelStartsAtSixAndItsSeventhClickPlaysHit1Again)
{
    ASSERT_EQ(game->GetWheels().size(), 6u);
    // List order differs from the number in the name: index 4 holds code_6. The last test pairs
    // this order with kTarget index by index.
    EXPECT_EQ(game->GetWheels()[4]->GetName(), "code_6");
    cObject* wheel = Wheel("code_3");
    EXPECT_EQ(game->GetPosition(wheel), 6);
    std::string first;
    // Clicks fall at 0.5, 0.8 and so on to 2.3 s. From 6 the first gives 1, the sixth gives 6 and
    // the seventh wraps to 1.
    rig.Play(game, Events(Clicks(wheel, 0.5f, 7, 0.3f)), 2.6f, [&](float t) {
        // Sampled between the first click at 0.5 s and the second at 0.8 s; the empty check keeps
        // only the earliest name.
        if (t > 0.65f && first.empty())
            first = wheel->GetMotionControl().GetCurrentClipName();
    });
    EXPECT_EQ(first, "hit1");
    EXPECT_EQ(wheel->GetMotionControl().GetCurrentClipName(), "hit1");
    EXPECT_EQ(game->GetPosition(wheel), 1);
    EXPECT_FALSE(game->IsSolved());
    rig.Open(game);
    EXPECT_EQ(game->GetPosition(wheel), 6) << "untouched again after a Show, whatever it shows";
}

TEST_F(Bag, OfOverlappingWheelsOnlyTheFirstTurns)
{
    cObject* first = Wheel("code_1");
    cObject* second = Wheel("code_2");
    // Both wheels now share one place, so a single click falls on both.
    second->GetTransform().SetLocal(first->GetTransform().GetLocal());
    game->RefreshTransforms();
    rig.Play(game, Events(Clicks(first, 0.5f)), 1);
    EXPECT_EQ(game->GetPosition(first), 1);
    EXPECT_EQ(game->GetPosition(second), 6);
}

TEST_F(Bag, TheTagsCodeOpensTheBagThenPlaysTheVictory)
{
    // -1 means not seen yet, so each time is stored once, at the first callback that finds its
    // state true.
    float openedAt = -1, victoryAt = -1;
    const kit::PuzzleOutcome outcome = rig.Play(game, rig.SolutionEvents("bag"), 20, [&](float t) {
        if (openedAt < 0 && game->IsOpened())
            openedAt = t;
        if (victoryAt < 0 && game->IsVictory())
            victoryAt = t;
    });
    EXPECT_TRUE(outcome.victory);
    EXPECT_EQ(outcome.result, "win");
    // Stops here if the bag never opened: with openedAt still -1, the gap check below would pass
    // for any victory time.
    ASSERT_GT(openedAt, 0);
    // "open" (0.8 s) runs before the victory starts.
    EXPECT_GT(victoryAt, openedAt + 0.75f);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(game->GetPosition(game->GetWheels()[i]), cBagGame::kTarget[i]);
}

}
