// The hammer puzzle: the hold table, the forced strike, the waits after
// Show and after each impact, the clock quickening with good strikes, a
// strike without its clip that lands at once, the tally lit by the good
// blows only, and the solution's seven good strikes.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "game/minigames/hammer/cHammerGame.h"
#include "minigame_support.h"

namespace {

using namespace minigametest;

const std::string kOnStone = "380 460";

class Hammer : public PuzzleTest<cHammerGame> {
protected:
    Hammer() : PuzzleTest("hammer") {}
};

TEST(HammerHolds, AreWeakGoodOrStrongByTheSecondsHeld)
{
    const struct {
        float hold;
        int goodAfter;
        const char* clip;
    } cases[] = {{0.19f, 0, "hit6"}, {0.2f, 1, "hit2"}, {0.55f, 2, "hit2"}, {0.4f, 3, "hit3"},
                 {0.4f, 6, "hit4"},  {0.4f, 9, "hit5"}, {0.56f, 0, "hit1"}, {1.6f, 0, "hit1"}};
    for (const auto& c : cases)
        EXPECT_EQ(cHammerGame::HitClipFor(c.hold, c.goodAfter), c.clip) << c.hold << " " << c.goodAfter;
}

TEST_F(Hammer, APressBeforeTheWaitIsOverIsIgnoredAndATapIsTooWeak)
{
    bool holdingEarly = true;
    std::string clip;
    bool missed = false;
    float impactCooldown = -1;
    rig.Play(game, Events("click 0.2 " + kOnStone + "\npress 0.8 " + kOnStone + "\nrelease 0.85 " + kOnStone), 1.6f,
             [&](float t) {
                 if (std::fabs(t - 0.25f) < 0.005f)
                     holdingEarly = game->IsHolding();
                 if (clip.empty() && game->IsStriking()) {
                     clip = game->GetHitClip();
                     missed = game->IsMissed();
                 }
                 if (impactCooldown < 0 && !clip.empty() && !game->IsStriking())
                     impactCooldown = game->GetCooldown();
             });
    EXPECT_FALSE(holdingEarly) << "0.4 s after Show have not passed";
    EXPECT_EQ(clip, "hit6");
    EXPECT_TRUE(missed);
    EXPECT_NEAR(impactCooldown, cHammerGame::kImpactCooldown, 0.02f);
    EXPECT_EQ(game->GetGoodStrikes(), 0);
}

TEST_F(Hammer, AHoldOf16SecondsStrikesOnItsOwnTooStrong)
{
    std::string clip;
    float struckAt = -1;
    // At x0.8 the game's 1.6 s take 2 s.
    rig.Play(game, Events("press 0.6 " + kOnStone + "\nrelease 3.5 " + kOnStone), 3.0f, [&](float t) {
        if (struckAt < 0 && game->IsStriking()) {
            struckAt = t;
            clip = game->GetHitClip();
        }
    });
    EXPECT_EQ(clip, "hit1");
    EXPECT_NEAR(struckAt, 0.6f + 1.6f / 0.8f, 0.05f);
    EXPECT_EQ(game->GetGoodStrikes(), 0);
}

// On a slow machine each frame's step is cut to a tenth of a second while
// the clock runs on: a hold is what the clock says, not the frames' sum.
TEST_F(Hammer, AHoldIsTimedByTheClockHoweverLongTheFrames)
{
    rig.SetFrameTime(0.1f);
    rig.SetClockPerFrame(0.25f);
    rig.Idle(0.6f);
    std::string clip;
    // Two frames held: half a second on the clock, 0.4 s at x0.8: good (the
    // frames' sum, 0.16 s, would be too weak).
    rig.Play(game, Events("press 0.1 " + kOnStone + "\nrelease 0.3 " + kOnStone), 1.0f, [&](float) {
        if (clip.empty() && game->IsStriking())
            clip = game->GetHitClip();
    });
    EXPECT_EQ(clip, "hit2");
    EXPECT_EQ(game->GetGoodStrikes(), 1);
}

// Every press after a blow gets its answer: a tap made while the hammer is
// busy is struck once it is free, and a hold begun then raises the hammer
// once free, timed from the press.
TEST_F(Hammer, APressWhileTheHammerIsBusyIsAnsweredOnceItIsFree)
{
    rig.Idle(0.6f);
    std::vector<std::string> clips;
    bool wasStriking = false;
    const auto watch = [&](float) {
        if (game->IsStriking() && !wasStriking)
            clips.push_back(game->GetHitClip());
        wasStriking = game->IsStriking();
    };
    // A good blow (0.4 s at x0.8 = 0.32), then a tap 0.1 s after its
    // release, in the hammer's busy time: struck as a tap once free.
    rig.Play(game, Events("press 0.1 " + kOnStone + "\nrelease 0.5 " + kOnStone + "\npress 0.6 " + kOnStone +
                          "\nrelease 0.65 " + kOnStone),
             2.5f, watch);
    EXPECT_EQ(clips, (std::vector<std::string>{"hit2", "hit6"}));
    // A press in the busy time held on: the hammer rises once free (about
    // 1.2 s), and the hold counts from the press (1 s at x1.467 = 1.47: too
    // strong, where the time left after the wait would have been good).
    clips.clear();
    bool holdingBusy = false;
    rig.Play(game, Events("press 0.1 " + kOnStone + "\nrelease 0.5 " + kOnStone + "\npress 0.6 " + kOnStone +
                          "\nrelease 1.6 " + kOnStone),
             2.5f, [&](float t) {
                 watch(t);
                 holdingBusy |= game->IsHolding() && (game->IsStriking() || game->GetCooldown() >= 0);
             });
    EXPECT_FALSE(holdingBusy) << "the hammer rises only once it is free";
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[1], "hit1");
}

TEST_F(Hammer, GoodStrikesCountBreakTheStoneAndQuickenTheClock)
{
    EXPECT_FLOAT_EQ(game->ScaledStep(0.01f) / 0.01f, 1.0f) << "real time while the wait after Show runs";
    rig.Idle(0.5f);
    EXPECT_FLOAT_EQ(game->ScaledStep(0.01f) / 0.01f, 0.8f) << "idle after the wait";
    // The solution's first six holds (a move and a press, a move and a release, each).
    std::vector<kit::PuzzleEvent> six = rig.SolutionEvents("hammer");
    ASSERT_EQ(six.size(), 28u);
    six.resize(24);
    bool pressInCooldownIgnored = true;
    rig.Play(game, six, six.back().time + 1.0f, [&](float) {
        if (game->GetCooldown() >= 0 && game->IsHolding())
            pressInCooldownIgnored = false;
    });
    EXPECT_TRUE(pressInCooldownIgnored);
    EXPECT_EQ(game->GetGoodStrikes(), 6);
    EXPECT_TRUE(game->FindChild("crack_6")->GetMotionControl().IsCurrent("break6"));
    EXPECT_NEAR(game->ScaledStep(0.01f) / 0.01f, 2.8f, 1e-5f);
    EXPECT_FALSE(game->IsVictory());
}

// The tally shows the good blows counted so far: marks 1 to n lit, the
// others dark; a weak or a strong blow lights none; a new Show puts it out.
TEST_F(Hammer, TheTallyLightsOneMarkForEachGoodBlowAndNoneForAMiss)
{
    // How many marks are lit, -1 when they are not marks 1 to n lit and the rest dark.
    auto tally = [&] {
        int lit = 0;
        bool dark = false, mixed = false;
        for (int k = 1; k <= cHammerGame::kGoodToWin; ++k) {
            cObject* mark = game->FindByPath("tally/tally_" + std::to_string(k));
            EXPECT_NE(mark, nullptr) << k;
            if (!mark)
                return -1;
            const float a = Alpha(mark);
            mixed |= a > 0.1f && a < 0.9f;
            if (a >= 0.9f)
                lit += dark ? 100 : 1;
            dark |= a <= 0.1f;
        }
        return mixed || lit > cHammerGame::kGoodToWin ? -1 : lit;
    };
    ASSERT_EQ(tally(), 0);
    // Weak (0.05 s), good (0.375 s on the game's x0.8 clock), strong (1 s),
    // good (0.375 s at x1.133), each after the wait that follows an impact.
    const std::string input = "press 0.6 " + kOnStone + "\nrelease 0.65 " + kOnStone + "\npress 1.6 " + kOnStone +
                              "\nrelease 2.069 " + kOnStone + "\npress 2.9 " + kOnStone + "\nrelease 3.9 " + kOnStone +
                              "\npress 4.8 " + kOnStone + "\nrelease 5.131 " + kOnStone;
    const struct {
        float at;
        int good;
    } checks[] = {{1.4f, 0}, {2.6f, 1}, {4.6f, 1}, {6.0f, 2}};
    size_t next = 0;
    rig.Play(game, Events(input), 6.1f, [&](float t) {
        if (next < std::size(checks) && t >= checks[next].at) {
            EXPECT_EQ(game->GetGoodStrikes(), checks[next].good) << t;
            EXPECT_EQ(tally(), checks[next].good) << t;
            ++next;
        }
    });
    EXPECT_EQ(next, std::size(checks));
    rig.Open(game);
    rig.Idle(0.1f);
    EXPECT_EQ(tally(), 0) << "shown again";
}

TEST_F(Hammer, AStrikeWithoutItsClipLandsAtOnce)
{
    game->FindChild("shadow")->GetMotionControl().SetPlayer(nullptr);
    rig.Play(game, Events("press 0.6 " + kOnStone + "\nrelease 1.05 " + kOnStone), 1.2f);
    EXPECT_FALSE(game->IsStriking()) << "the input is not locked";
    EXPECT_EQ(game->GetGoodStrikes(), 1);
    EXPECT_GT(game->GetCooldown(), 0.0f);
    rig.Play(game, Events("press 0.6 " + kOnStone + "\nrelease 0.95 " + kOnStone), 1.0f);
    EXPECT_EQ(game->GetGoodStrikes(), 2);
}

TEST_F(Hammer, SevenGoodStrikesWin)
{
    const kit::PuzzleOutcome outcome = rig.Play(game, rig.SolutionEvents("hammer"), 20);
    EXPECT_EQ(game->GetGoodStrikes(), 7);
    EXPECT_TRUE(outcome.victory);
    EXPECT_EQ(outcome.result, "win");
}

}
