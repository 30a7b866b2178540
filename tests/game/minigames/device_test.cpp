// The tile puzzle: the snap's distance and angle (a tile one step off never
// snaps), the scatter inside its
// box, the plan of the finished board in sight of every scatter, the carried tile kept inside its bounds wherever the pointer goes, a
// right click that turns only a carried tile, a placed tile that a click no
// longer takes, and the solution for its seed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/math/Random.h"
#include "game/minigames/PuzzlePointer.h"
#include "game/minigames/device/cDeviceGame.h"
#include "minigame_support.h"

namespace {

using namespace minigametest;

matrix Turned(const matrix& m, int steps)
{
    matrix out = m;
    for (int i = 0; i < steps; ++i)
        MatrixRotateZ(out, 30.0f * 0.0174533f);
    return out;
}

TEST(DeviceSnap, WithinTenUnitsAndThirtyDegrees)
{
    const matrix rest;
    const struct {
        float dx, dy;
        int turns;
        bool snaps;
    } cases[] = {{9.9f, 0, 0, true}, {10, 0, 0, false}, {0, -9.9f, 0, true}, {6, 8, 0, false},
                 {0, 0, 6, true},    {0, 0, 2, false},  {0, 0, 3, false}};
    for (const auto& c : cases) {
        matrix now = Turned(rest, c.turns);
        now.m[3][0] += c.dx;
        now.m[3][1] += c.dy;
        EXPECT_EQ(cDeviceGame::Snaps(rest, now), c.snaps) << c.dx << " " << c.dy << " " << c.turns;
    }
}

// A tile's turn as the game makes it: the scatter's turns from its place,
// then the right clicks while it is carried, each 30 degrees on the last.
// Dropped on its place it snaps only upright or upside down, never one
// whole step off, however the steps' rounding came out.
TEST(DeviceSnap, OnlyAtItsTurnOrAHalfTurnFromItHoweverTheTurnsWereTaken)
{
    matrix rest;
    rest.m[3][0] = 392;
    rest.m[3][1] = 444;
    rest.m[3][2] = 20;
    for (int scatter = 0; scatter <= 10; ++scatter)
        for (int clicks = 0; clicks < 12; ++clicks) {
            matrix now = Turned(Turned(rest, scatter), clicks);
            now.m[3][0] = rest.m[3][0] + 4;
            now.m[3][1] = rest.m[3][1] - 4;
            EXPECT_EQ(cDeviceGame::Snaps(rest, now), (scatter + clicks) % 6 == 0)
                << scatter << " turns at the scatter, " << clicks << " right clicks";
        }
}

class Device : public PuzzleTest<cDeviceGame> {
protected:
    Device() : PuzzleTest("device") {}
    cObject* Tile(int k) const { return game->GetTiles()[size_t(k - 1)]; }
};

TEST_F(Device, TheScatterLeavesEveryTileLooseInsideItsBox)
{
    ASSERT_EQ(game->GetTiles().size(), 6u);
    for (int k = 1; k <= 6; ++k) {
        const matrix& rest = game->GetRestPose(k - 1);
        EXPECT_GE(rest.m[3][0], 192);
        EXPECT_LE(rest.m[3][0], 832);
        EXPECT_GE(rest.m[3][1], 144);
        EXPECT_LE(rest.m[3][1], 624);
        const matrix& now = Tile(k)->GetTransform().GetLocal();
        EXPECT_GE(now.m[3][0] - 60, 242 - 0.01f) << k;
        EXPECT_LE(now.m[3][0] + 60, 782 + 0.01f) << k;
        EXPECT_GE(now.m[3][1] - 60, 194 - 0.01f) << k;
        EXPECT_LE(now.m[3][1] + 60, 574 + 0.01f) << k;
        EXPECT_FLOAT_EQ(now.m[3][2], game->GetLooseDepth());
        EXPECT_FLOAT_EQ(Tile(k)->GetTransform().GetLocalColor().a, 0.8f);
        EXPECT_FALSE(game->IsPlaced(k - 1));
    }
}

// The plan of the finished board lies on the board, in front of it, and no
// scattered tile covers it, whatever the scatter drew.
TEST_F(Device, ThePlanOfTheFinishedBoardStaysInSightOfEveryScatter)
{
    cObject* plan = game->FindChild("plan");
    cObject* board = game->FindChild("background");
    ASSERT_NE(plan, nullptr);
    ASSERT_NE(board, nullptr);
    float planBox[6], boardBox[6];
    ASSERT_TRUE(puzzle::WorldBox(plan, planBox));
    ASSERT_TRUE(puzzle::WorldBox(board, boardBox));
    EXPECT_GT(planBox[3] - planBox[0], 150) << "big enough to read";
    EXPECT_GT(planBox[4] - planBox[1], 80);
    for (int a = 0; a < 2; ++a) {
        EXPECT_GE(planBox[a], boardBox[a]);
        EXPECT_LE(planBox[a + 3], boardBox[a + 3]);
    }
    EXPECT_LT(plan->GetTransform().GetWorld().m[3][2], board->GetTransform().GetWorld().m[3][2]) << "in front";
    EXPECT_TRUE(plan->IsVisible());
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SeedRandom(seed);
        rig.Open(game);
        rig.Idle(PuzzleRig::kStep);
        for (cObject* tile : game->GetTiles()) {
            float box[6];
            ASSERT_TRUE(puzzle::WorldBox(tile, box));
            const bool apart = box[3] <= planBox[0] || planBox[3] <= box[0] || box[4] <= planBox[1] ||
                               planBox[4] <= box[1];
            EXPECT_TRUE(apart) << "seed " << seed << ", " << tile->GetName();
        }
    }
}

TEST_F(Device, ARightClickTurnsOnlyACarriedTileAndItStaysInItsBounds)
{
    rig.Idle(0.05f);
    cObject* tile = Tile(3);
    const matrix before = tile->GetTransform().GetLocal();
    // Nothing carried: a right click does nothing.
    rig.Play(game, Events("rclick 0.5 " + At(tile)), 0.8f);
    EXPECT_EQ(game->GetCarried(), nullptr);
    EXPECT_FLOAT_EQ(tile->GetTransform().GetLocal().m[0][0], before.m[0][0]);
    EXPECT_FLOAT_EQ(tile->GetTransform().GetLocal().m[0][1], before.m[0][1]);
    // Carried to the corner of the frame: held at 192, 144; one right click turns it 30 degrees.
    rig.Play(game, Events("click 0.2 " + At(tile) + "\nmove 0.5 120 700\nrclick 0.7 120 700"), 1.0f);
    ASSERT_EQ(game->GetCarried(), tile);
    const matrix& now = tile->GetTransform().GetLocal();
    EXPECT_FLOAT_EQ(now.m[3][0], cDeviceGame::kMinX);
    EXPECT_FLOAT_EQ(now.m[3][1], cDeviceGame::kMinY);
    EXPECT_FLOAT_EQ(now.m[3][2], game->GetLiftedDepth());
    const float up[3] = {0, 1, 0};
    EXPECT_NEAR(std::fabs(Vec3AngleBetween(before.m[0], up) - Vec3AngleBetween(now.m[0], up)) * 57.29578f, 30, 0.01f);
    EXPECT_FLOAT_EQ(tile->GetTransform().GetLocalColor().a, 0.9f);
}

// Wherever the pointer goes, beyond the frame too, the carried tile follows
// it, kept over the board.
TEST_F(Device, ACarriedTileFollowsThePointerBeyondTheFrameKeptOverTheBoard)
{
    rig.Idle(0.05f);
    cObject* tile = Tile(2);
    rig.Play(game, Events("click 0.2 " + At(tile) + "\nmove 0.5 500 400\nmove 0.8 1015 8"), 1.0f);
    ASSERT_EQ(game->GetCarried(), tile);
    const float* play = game->GetPlayRect();
    ASSERT_GT(1015.0f, play[3]) << "the pointer is beyond the frame";
    const matrix& now = tile->GetTransform().GetLocal();
    EXPECT_FLOAT_EQ(now.m[3][0], cDeviceGame::kMaxX);
    EXPECT_FLOAT_EQ(now.m[3][1], cDeviceGame::kMaxY);
}

TEST_F(Device, ATileDroppedOnItsPlaceStaysAndIsNotTakenAgain)
{
    // Tile 1 put back in its own turn at its place (as the scatter turned it, less whole half turns).
    rig.Idle(0.05f);
    cObject* tile = Tile(1);
    const matrix rest = game->GetRestPose(0);
    matrix scattered = tile->GetTransform().GetLocal();
    tile->GetTransform().SetLocal(Turned(rest, 6));
    tile->GetTransform().GetLocalMatrix().m[3][0] = scattered.m[3][0];
    tile->GetTransform().GetLocalMatrix().m[3][1] = scattered.m[3][1];
    rig.Play(game, Events("click 0.5 " + At(tile) + "\nmove 0.8 " + Px(rest.m[3][0], rest.m[3][1]) + "\nclick 1.0 " +
                          Px(rest.m[3][0], rest.m[3][1]) + "\nclick 1.5 " + Px(rest.m[3][0], rest.m[3][1])),
             1.8f);
    EXPECT_TRUE(game->IsPlaced(0));
    EXPECT_EQ(game->GetCarried() == tile, false) << "a placed tile is not taken";
    EXPECT_FLOAT_EQ(tile->GetTransform().GetLocalColor().a, 1.0f);
    EXPECT_FLOAT_EQ(tile->GetTransform().GetLocal().m[3][0], rest.m[3][0]);
    EXPECT_FLOAT_EQ(tile->GetTransform().GetLocal().m[3][1], rest.m[3][1]);
}

TEST_F(Device, TheSolutionPlacesEveryTileForItsSeed)
{
    unsigned seed = 0;
    ASSERT_TRUE(SolutionSeed(rig.ReadSolution("device"), seed));
    SeedRandom(seed);
    rig.Open(game);
    const kit::PuzzleOutcome outcome = rig.Play(game, rig.SolutionEvents("device"), 30);
    EXPECT_TRUE(outcome.victory);
    EXPECT_EQ(outcome.result, "win");
    for (int k = 1; k <= 6; ++k) {
        EXPECT_TRUE(game->IsPlaced(k - 1));
        EXPECT_FLOAT_EQ(Tile(k)->GetTransform().GetLocal().m[3][0], game->GetRestPose(k - 1).m[3][0]);
    }
}

}
