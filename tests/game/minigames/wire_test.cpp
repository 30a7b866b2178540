// The wire puzzle: a press strikes the wire under it (and only a wire still
// whole), presses during a strike are ignored, the break comes half way
// through, the win a second after the last break has ended, and a wire
// whose clips are missing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/minigames/wire/cWireGame.h"
#include "minigame_support.h"

namespace {

using namespace minigametest;

class Wire : public PuzzleTest<cWireGame> {
protected:
    Wire() : PuzzleTest("wire") {}
    // "x y": along wire k (0 its left terminal, 1 its right), dy units above its line.
    std::string OnWire(int k, float along, float dy = 0) const
    {
        cObject* left = game->FindChild("wire_" + std::to_string(k) + "_left");
        cObject* right = game->FindChild("wire_" + std::to_string(k) + "_right");
        const matrix& a = left->GetTransform().GetWorld();
        const matrix& b = right->GetTransform().GetWorld();
        return Px(a.m[3][0] + along * (b.m[3][0] - a.m[3][0]), a.m[3][1] + along * (b.m[3][1] - a.m[3][1]) + dy);
    }
};

TEST_F(Wire, APressStrikesTheWireUnderItAndNoOther)
{
    ASSERT_EQ(game->GetWireCount(), 3);
    struct Case {
        int wire;
        float along, dy;
        int struck; // 0: no strike
    };
    const Case cases[] = {
        {1, 0.5f, 0, 1},   {2, 0.5f, 0, 2},  {3, 0.5f, 0, 3},  {3, 0.15f, 0, 3}, {1, 0.9f, 0, 1},
        {2, 0.3f, 20, 2},  {2, 0.3f, -20, 2}, // beside it, within reach
        {1, 0.5f, -60, 0}, {2, 0.5f, 60, 0},  // half way between two wires
        {1, 0.5f, 100, 0}, {3, -0.2f, 0, 0}, // above the top wire, left of a terminal
    };
    for (const Case& c : cases) {
        rig.Open(game);
        rig.Play(game, Events("click 0.5 " + OnWire(c.wire, c.along, c.dy)), 0.7f);
        SCOPED_TRACE("wire " + std::to_string(c.wire) + " at " + std::to_string(c.along) + ", " + std::to_string(c.dy));
        EXPECT_EQ(game->GetStrikes(), c.struck ? 1 : 0);
        for (int k = 1; k <= 3; ++k) {
            EXPECT_EQ(game->IsCut(k), k == c.struck) << k;
            EXPECT_EQ(game->GetMotionControl().IsPlaying("hit" + std::to_string(k)), k == c.struck) << k;
        }
        rig.Idle(2.0f);
    }
}

TEST_F(Wire, EachWireBreaksAtItsOwnStrikeAndACutWireTakesNoOther)
{
    // Wire 3 first, wire 3 again once its clips have ended, then 1 and 2.
    const std::string input = "click 0.5 " + OnWire(3, 0.5f) + "\nclick 2.0 " + OnWire(3, 0.4f);
    bool break3 = false, break1 = false, othersBeforeFirst = false;
    int strikesAt2 = -1;
    rig.Play(game, Events(input), 2.4f, [&](float t) {
        break3 = break3 || game->GetMotionControl().IsPlaying("break3");
        othersBeforeFirst = othersBeforeFirst || game->GetMotionControl().IsPlaying("break1") ||
                            game->GetMotionControl().IsPlaying("break2");
        if (t < 2.3f)
            strikesAt2 = game->GetStrikes();
    });
    EXPECT_TRUE(break3);
    EXPECT_FALSE(othersBeforeFirst);
    EXPECT_EQ(strikesAt2, 1) << "the cut wire's second press struck nothing";
    const kit::PuzzleOutcome outcome = rig.Play(game, Events("click 0.1 " + OnWire(1, 0.5f) + "\nclick 1.6 " +
                                                             OnWire(2, 0.5f)),
                                                6, [&](float) { break1 = break1 || game->GetMotionControl().IsPlaying("break1"); });
    EXPECT_TRUE(break1);
    EXPECT_EQ(game->GetStrikes(), 3);
    EXPECT_TRUE(outcome.victory);
}

TEST_F(Wire, PressesDuringAStrikeAreIgnoredAndTheWinComesASecondAfterTheLastBreak)
{
    // A press during the first strike on another wire, one off the wires,
    // then the other two.
    int strikesDuringFirst = -1;
    bool breakSeen = false;
    float lastClipEnded = -1, won = -1;
    const std::string input = "click 0.5 " + OnWire(2, 0.5f) + "\nclick 0.8 " + OnWire(1, 0.5f) +
                              "\nclick 2.0 200 700\nclick 2.5 " + OnWire(1, 0.5f) + "\nclick 4.0 " + OnWire(3, 0.5f);
    const kit::PuzzleOutcome outcome = rig.Play(game, Events(input), 10, [&](float t) {
        if (std::fabs(t - 1.2f) < 0.01f)
            strikesDuringFirst = game->GetStrikes();
        breakSeen = breakSeen || game->GetMotionControl().IsPlaying("break2");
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
    ASSERT_GT(lastClipEnded, 4.0f);
    EXPECT_NEAR(won - lastClipEnded, 1.0f, 2.5f * PuzzleRig::kStep);
}

TEST_F(Wire, WithoutItsClipsAStrikeNeverBreaksYetEveryWireStruckStillWins)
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
    const kit::PuzzleOutcome outcome = rig.Play(
        game, Events("click 0.5 " + OnWire(1, 0.5f) + "\nclick 0.8 " + OnWire(2, 0.5f) + "\nclick 1.1 " + OnWire(3, 0.5f)),
        5);
    EXPECT_EQ(game->GetStrikes(), 3);
    EXPECT_TRUE(game->IsCutting()) << "no half way to break at";
    EXPECT_TRUE(outcome.victory);
    EXPECT_EQ(outcome.result, "win");
    EXPECT_NEAR(outcome.seconds, 1.1f + 1.0f, 0.1f) << "a second after the third strike, then the frame's fade";
}

}
