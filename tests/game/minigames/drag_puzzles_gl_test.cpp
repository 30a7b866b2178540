// The carry-and-drag puzzles on the real window, each opened from a room's
// click through the scenario's "game" command and won by its solution input
// through SDL's queue (real drags: press, moves, release); frames read back
// where each puzzle draws (saved under build/puzzle_frames for a look).
#include <gtest/gtest.h>

#include "puzzles_gl_support.h"

namespace {

using namespace minigametest;
using platform::gpu::Image;

bool Grime(int r, int g, int b)
{
    return r > 50 && r < 110 && g > 30 && g < 80 && b < 50 && r > g;
}

bool Brass(int r, int g, int b)
{
    return r > 180 && g > 130 && b < 90;
}

bool RedMark(int r, int g, int b)
{
    return r > 170 && g < 60 && b < 60;
}

bool Ink(int r, int g, int b)
{
    return r < 60 && g < 60 && b < 60;
}

TEST(DragPuzzlesOnTheWindow, TheKeyIsRubbedCleanAndWon)
{
    const Played played = PlayInRoom("key", "key_key", true, {0.4f});
    ASSERT_TRUE(Won(played, 1));
    // Grime on the key's shank before; the finished frame shows the key itself.
    EXPECT_GT(Count(played.Picture(0), 280, 335, 690, 361, Grime), 1500);
    EXPECT_GT(Count(played.Picture(0), 280, 335, 690, 361, Brass), 100);
}

TEST(DragPuzzlesOnTheWindow, ThePrintsArePlacedOnTheirOutlinesAndWon)
{
    // Whole, then with print 1 placed (its clicks at 0.5 s and 1.1 s, 0.5 s to fade in).
    const Played played = PlayInRoom("fingers", "fingers_card_1", true, {0.4f, 1.9f});
    ASSERT_TRUE(Won(played, 2));
    // Outline 1 at (330, 248): red, empty, then with the print's ink inside.
    EXPECT_GT(Count(played.Picture(0), 280, 190, 380, 306, RedMark), 300);
    EXPECT_LT(Count(played.Picture(0), 310, 220, 350, 276, Ink), 50);
    EXPECT_GT(Count(played.Picture(1), 310, 220, 350, 276, Ink), 300);
}

TEST(DragPuzzlesOnTheWindow, TheLockIsPickedAndWon)
{
    const Played played = PlayInRoom("lock", "lock_plug", true, {0.4f});
    ASSERT_TRUE(Won(played, 1));
    // The brass plug around the keyhole at (512, 408).
    EXPECT_GT(Count(played.Picture(0), 452, 348, 572, 468, Brass), 3000);
}

TEST(DragPuzzlesOnTheWindow, TheStoneIsBrokenBySevenGoodStrikesAndWon)
{
    // Whole, then after four good strikes.
    const Played played = PlayInRoom("hammer", "hammer_stone", true, {0.4f, 6.0f});
    ASSERT_TRUE(Won(played, 2));
    auto crack = [](int r, int g, int b) { return r < 50 && g < 50 && b < 50; };
    // The stone's top middle: grey rock, then cracked.
    EXPECT_LT(Count(played.Picture(0), 360, 380, 400, 470, crack), 20);
    EXPECT_GT(Count(played.Picture(1), 360, 380, 400, 470, crack), 100);
}

TEST(DragPuzzlesOnTheWindow, TheMagnetIsSteeredToTheKeyAndWon)
{
    // The magnet at its start, then half way up the passage.
    const Played played = PlayInRoom("fan", "fan_magnet", true, {0.4f, 1.4f});
    ASSERT_TRUE(Won(played, 2));
    // The red magnet at (260, 488), then gone from there.
    EXPECT_GT(Count(played.Picture(0), 236, 464, 284, 512, RedMark), 300);
    EXPECT_LT(Count(played.Picture(1), 236, 464, 284, 512, RedMark), 20);
}

TEST(DragPuzzlesOnTheWindow, TheJumpersCloseTheCircuitAndWin)
{
    // Unlit, then with the first jumper plugged (node 2's lamp lit).
    const Played played = PlayInRoom("connectors", "connectors_wire_h", true, {0.4f, 1.5f});
    ASSERT_TRUE(Won(played, 2));
    auto lit = [](int r, int g, int b) { return r > 230 && g > 190 && b < 120; };
    // Node 2's lamp at (380, 148).
    EXPECT_LT(Count(played.Picture(0), 366, 134, 394, 162, lit), 20);
    EXPECT_GT(Count(played.Picture(1), 366, 134, 394, 162, lit), 200);
}

TEST(DragPuzzlesOnTheWindow, TheTilesArePutBackAndWon)
{
    const Played played = PlayInRoom("device", "device_tile_1", true, {0.4f});
    ASSERT_TRUE(Won(played, 1));
    // Scattered and greyed: the tiles' green board shows off their slots too.
    auto board = [](int r, int g, int b) { return g > 35 && g > r + 15 && g > b + 8; };
    EXPECT_GT(Count(played.Picture(0), 114, 144, 910, 630, board), 20000);
}

}
