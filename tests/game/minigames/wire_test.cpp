// The wire puzzle: each press, wherever it lands, strikes the next wire,
// presses during a strike are ignored, the break comes half way through, the
// win a second after the third break has ended, and a wire whose clips are
// missing.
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

// Wherever a press lands (on the bottom wire, off every wire, on the top
// one), it sends the cutters to the next wire still whole, top to bottom,
// and that wire's halves droop at its break.
TEST_F(Wire, EachPressAnywhereCutsTheNextWireTopToBottom)
{
    const struct {
        std::string at;
        const char* where;
    } presses[] = {{OnWire(3, 0.5f), "on the bottom wire"}, {"200 700", "off every wire"}, {OnWire(1, 0.5f), "on the top wire"}};
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(presses[n - 1].where);
        bool struck = false, broke = false, otherClip = false;
        rig.Play(game, Events("click 0.5 " + presses[n - 1].at), 1.7f, [&](float) {
            auto& motion = game->GetMotionControl();
            struck = struck || motion.IsPlaying("hit" + std::to_string(n));
            broke = broke || motion.IsPlaying("break" + std::to_string(n));
            for (int k = 1; k <= 3; ++k)
                if (k != n)
                    otherClip = otherClip || motion.IsPlaying("hit" + std::to_string(k)) ||
                                motion.IsPlaying("break" + std::to_string(k));
        });
        EXPECT_EQ(game->GetStrikes(), n);
        EXPECT_TRUE(struck) << "the cutters went to wire " << n;
        EXPECT_TRUE(broke) << "wire " << n << " broke";
        EXPECT_FALSE(otherClip) << "no other wire";
    }
}

TEST_F(Wire, PressesDuringAStrikeAreIgnoredAndTheWinComesASecondAfterTheLastBreak)
{
    // A press during the first strike (ignored), then one off the wires and
    // one on them.
    int strikesDuringFirst = -1;
    bool breakSeen = false;
    float lastClipEnded = -1, won = -1;
    const std::string input = "click 0.5 " + OnWire(2, 0.5f) + "\nclick 0.8 " + OnWire(1, 0.5f) +
                              "\nclick 2.0 200 700\nclick 3.5 " + OnWire(3, 0.5f);
    const kit::PuzzleOutcome outcome = rig.Play(game, Events(input), 10, [&](float t) {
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
