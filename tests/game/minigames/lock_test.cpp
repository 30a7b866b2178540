// The lock puzzle: the distance around the circle, a try at each distance
// (open, partial turn and back, shake), the lamps that show how close a
// try came, the pin following the pointer's
// angle around it with its sound stopped by a release or Hide, a lock
// without its turning clip that any try opens, the frame fading in while
// the pin's clips stop, and the solution for its seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "game/minigames/lock/cLockGame.h"
#include "minigame_support.h"

namespace {

using namespace minigametest;

class Lock : public PuzzleTest<cLockGame> {
protected:
    Lock() : PuzzleTest("lock") {}
    // The pin put at a position as a drag would leave its clip.
    void PutPin(float position)
    {
        cMotionControl& motion = game->GetMotionControl();
        motion.SetTime("rotate", motion.GetLength("rotate") * position);
    }
    // A point on the pin, 60 units from its middle (it lies along its own x
    // axis, turned clockwise by its position).
    std::string OnPin(float pin) const
    {
        const vector3& c = game->GetPinCentre();
        const float a = -pin * 6.2831853f;
        return Px(c.x + 60 * std::cos(a), c.y + 60 * std::sin(a));
    }
    // A point on the plug across the pin.
    std::string OnPlug(float pin = 0) const
    {
        const vector3& c = game->GetPinCentre();
        const float a = -pin * 6.2831853f + 1.5707963f;
        return Px(c.x + 50 * std::cos(a), c.y + 50 * std::sin(a));
    }
};

TEST(LockDistance, IsTheShorterWayAroundTheCircle)
{
    const struct {
        float x, target, distance;
    } cases[] = {{0.01f, 0.97f, 0.04f}, {0.97f, 0.01f, 0.04f}, {0.5f, 0.2f, 0.3f}, {0.0f, 1.0f, 0.0f}, {0.3f, 0.3f, 0.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(cLockGame::CircleDistance(c.x, c.target), c.distance, 1e-6f) << c.x << " " << c.target;
}

TEST_F(Lock, ATryAtEachDistance)
{
    // Target, pin, the turn of the try, the first state seen after it, how
    // far the plug turns (a share of its clip), whether the lock ends open.
    const struct {
        float target, pin, turn;
        int state;
        float plugTurn;
        bool opens;
    } cases[] = {
        // Exactly 0.15 away: a partial turn of nothing, which ends at once and shakes.
        {0.15f, 0.0f, 0.0f, cLockGame::kShaking, 0.0f, false},
        {0.4f, 0.3f, 0.05f, cLockGame::kPartial, 0.25f / 3, false}, // 0.1 away: a third of the quarter
        {0.6f, 0.2f, -0.25f, cLockGame::kShaking, 0.0f, false},
        {0.97f, 0.01f, 0.15f, cLockGame::kOpening, 0.25f, true}, // around the end of the clip
    };
    for (const auto& c : cases) {
        rig.Open(game);
        rig.Idle(0.5f);
        game->SetTarget(c.target);
        PutPin(c.pin);
        int stateAfterTry = -1;
        bool sawShakeThenBack = false;
        int last = -1;
        float plugTurn = 0;
        cMotionControl& plug = game->GetLock()->GetMotionControl();
        // How far the padlock swings in its shake: to be seen, not a tremble.
        cObject* padlock = game->FindChild("lock_parent");
        ASSERT_NE(padlock, nullptr);
        const float restX = TranslationOf(padlock->GetTransform().GetWorld()).x;
        float swing = 0;
        rig.Play(game, Events("click 0.1 " + OnPlug(c.pin)), 4.0f, [&](float) {
            swing = std::max(swing, std::fabs(TranslationOf(padlock->GetTransform().GetWorld()).x - restX));
            if (stateAfterTry < 0 && game->GetState() != cLockGame::kIdle)
                stateAfterTry = game->GetState();
            if (last == cLockGame::kShaking && game->GetState() == cLockGame::kTurningBack)
                sawShakeThenBack = true;
            last = game->GetState();
            plugTurn = std::max(plugTurn, plug.GetTime("rotate_lock") / plug.GetLength("rotate_lock"));
        });
        EXPECT_NEAR(game->GetTurn(), c.turn, 1e-5f) << c.target << " " << c.pin;
        EXPECT_EQ(stateAfterTry, c.state) << c.target << " " << c.pin;
        EXPECT_NEAR(plugTurn, c.plugTurn, 0.02f) << c.target << " " << c.pin;
        EXPECT_EQ(game->IsVictory(), c.opens) << c.target << " " << c.pin;
        if (!c.opens) {
            EXPECT_TRUE(sawShakeThenBack) << c.target << " " << c.pin;
            EXPECT_GE(swing, 12.0f) << "the shake is plain to see";
            EXPECT_EQ(game->GetState(), cLockGame::kIdle) << "back at rest";
        }
    }
}

// A try lights as many lamps as it came close: one within 0.15 of the
// target, two within 0.1, all three when the lock opens; they stay lit
// until the pin turns again.
TEST_F(Lock, ATryLightsALampForEachStepCloser)
{
    const std::vector<cObject*>& lamps = game->GetLamps();
    ASSERT_EQ(lamps.size(), 3u);
    const struct {
        float target, pin;
        int lit;
    } cases[] = {
        {0.5f, 0.2f, 0},   {0.5f, 0.37f, 1}, {0.5f, 0.62f, 1}, {0.5f, 0.43f, 2},
        {0.05f, 0.97f, 2}, // around the end of the clip
        {0.5f, 0.53f, 3},
    };
    for (const auto& c : cases) {
        rig.Open(game);
        rig.Idle(0.5f);
        for (cObject* lamp : lamps)
            EXPECT_FALSE(lamp->IsVisible()) << "out when the game opens";
        game->SetTarget(c.target);
        PutPin(c.pin);
        rig.Play(game, Events("click 0.1 " + OnPlug(c.pin)), 0.6f);
        for (size_t i = 0; i < lamps.size(); ++i)
            EXPECT_EQ(lamps[i]->IsVisible(), int(i) < c.lit) << c.target << " " << c.pin << " lamp " << i + 1;
        if (c.lit == 3)
            continue;
        // Turning the pin puts them out: gripped on it, turned a little.
        rig.Play(game,
                 Events("press 0.1 " + OnPin(c.pin) + "\nmove 0.2 " + OnPin(c.pin - 0.04f) + "\nrelease 0.3 " +
                        OnPin(c.pin - 0.04f)),
                 0.35f);
        for (cObject* lamp : lamps)
            EXPECT_FALSE(lamp->IsVisible()) << c.target << " " << c.pin;
    }
}

TEST_F(Lock, ThePinFollowsThePointersAngleAndItsSoundStopsOnReleaseAndHide)
{
    const vector3 c = game->GetPinCentre();
    // A quarter of a circle clockwise (on the screen) in small steps.
    std::string input = "press 0.5 " + Px(c.x + 60, c.y) + "\n";
    const int steps = 30;
    const double quarter = 3.14159265358979 / 2;
    for (int i = 1; i <= steps; ++i) {
        const double a = quarter * i / steps;
        input += "move " + std::to_string(0.5 + 0.02 * i) + " " +
                 Px(c.x + 60 * float(std::cos(a)), c.y - 60 * float(std::sin(a))) + "\n";
    }
    bool soundWhileTurning = false, soundAfterRest = true;
    rig.Play(game, Events(input), 1.8f, [&](float t) {
        if (std::fabs(t - 1.0f) < 0.005f)
            soundWhileTurning = game->IsSoundPlaying("rotate");
        if (std::fabs(t - 1.7f) < 0.005f)
            soundAfterRest = game->IsSoundPlaying("rotate");
    });
    EXPECT_TRUE(game->IsDragging());
    EXPECT_NEAR(game->GetPinPosition(), 0.25f, 0.005f) << "a quarter of a circle is a quarter of a turn";
    EXPECT_TRUE(soundWhileTurning);
    EXPECT_FALSE(soundAfterRest) << "the cursor rested for more than 0.2 s";

    // Back the other way: the sound again; a release stops it.
    rig.Play(game, Events("move 0.1 " + Px(c.x + 60, c.y)), 0.15f);
    EXPECT_LT(cLockGame::CircleDistance(game->GetPinPosition(), 0.0f), 0.02f) << "back where it started";
    EXPECT_TRUE(game->IsSoundPlaying("rotate"));
    rig.Play(game, Events("release 0.1 " + Px(c.x + 60, c.y)), 0.2f);
    EXPECT_FALSE(game->IsDragging());
    rig.Idle(0.05f);
    EXPECT_FALSE(game->IsSoundPlaying("rotate"));

    // Turning again, then hidden: silent.
    rig.Play(game, Events("press 0.1 " + Px(c.x + 60, c.y) + "\nmove 0.2 " + Px(c.x + 50, c.y - 30)), 0.25f);
    EXPECT_TRUE(game->IsSoundPlaying("rotate"));
    game->Hide();
    rig.Idle(0.05f);
    EXPECT_FALSE(game->IsSoundPlaying("rotate"));
}

// Without its turning clip the pin has no position and no distance from
// the target: a try opens the lock, whatever the target.
TEST_F(Lock, WithoutItsTurningClipATryOpens)
{
    for (float target : {0.0f, 0.5f, 0.99f}) {
        auto* lock = dynamic_cast<cLockGame*>(rig.Make("lock"));
        ASSERT_NE(lock, nullptr);
        lock->GetPin()->GetMotionControl().SetPlayer(nullptr);
        rig.Open(lock);
        rig.Idle(0.5f);
        lock->SetTarget(target);
        const vector3& c = lock->GetPinCentre();
        rig.Play(lock, Events("click 0.1 " + Px(c.x, c.y + 50)), 2.5f);
        EXPECT_TRUE(lock->IsVictory()) << target;
    }
}

// Show stops the pin's and the plug's clips at their start, and leaves the
// frame's fade-in running: the frame, with its close and skip buttons, shows.
TEST_F(Lock, ShowStopsThePinAndThePlugButTheFrameFadesIn)
{
    EXPECT_FALSE(game->GetMotionControl().IsPlaying("rotate"));
    EXPECT_FALSE(game->GetMotionControl().IsPlaying("rotate_lock"));
    EXPECT_TRUE(game->GetMotionControl().IsCurrent("rotate"));
    rig.Idle(0.5f);
    cObject* border = game->FindChild("border");
    ASSERT_NE(border, nullptr);
    EXPECT_FLOAT_EQ(border->GetTransform().GetCombinedColor().a, 1.0f) << "the frame faded in";
}

TEST_F(Lock, TheSolutionOpensTheLockForItsSeed)
{
    unsigned seed = 0;
    ASSERT_TRUE(SolutionSeed(rig.ReadSolution("lock"), seed));
    SeedRandom(seed);
    rig.Open(game);
    const kit::PuzzleOutcome outcome = rig.Play(game, rig.SolutionEvents("lock"), 10);
    EXPECT_TRUE(outcome.victory);
    EXPECT_EQ(outcome.result, "win");
}

}
