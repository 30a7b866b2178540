// Each puzzle of the sample game on the real window: a location's click
// opens it through the scenario's "game" command, its solution input
// through SDL's queue wins it (the phone, which has no solution, is closed),
// and the scenario goes on; frames read back where the puzzle draws (saved
// under build/puzzle_frames for a look).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/minigames/cMiniGame.h"
#include "puzzles_gl_support.h"

namespace {

using namespace minigametest;
using platform::gpu::Image;

bool Red(int r, int g, int b)
{
    return r > 150 && g < 80 && b < 80;
}

bool Amber(int r, int g, int b)
{
    return r > 150 && g > 70 && g < 210 && b < 100;
}

bool Emerald(int r, int g, int b)
{
    return g > r + 40 && g > b + 20;
}

bool NightSky(int r, int g, int b)
{
    return r < 60 && g < 60 && b < 110 && b >= r;
}

bool Brass(int r, int g, int b)
{
    return r > 150 && g > 100 && b < 110 && r > b + 60;
}

// Won by its own victory (no skip, no F3) and the scenario went on; true
// when the frames asked for were read back.
bool Won(const Played& played, size_t pictures)
{
    EXPECT_EQ(played.outcome.result, "win");
    EXPECT_TRUE(played.outcome.victory) << "its own victory, no skip";
    EXPECT_TRUE(played.scenarioWentOn);
    EXPECT_EQ(played.outcome.pictures.size(), pictures);
    return played.outcome.pictures.size() == pictures;
}

TEST(PuzzlesOnTheWindow, TheWireIsCutThreeTimesAndWon)
{
    const Played played = PlayInRoom("wire", "wire_box", true, {0.4f, 5.0f});
    ASSERT_TRUE(Won(played, 2));
    const Image& before = played.Picture(0);
    const Image& after = played.Picture(1);
    // The frame's brass along its left edge, drawn over everything.
    EXPECT_GT(Count(before, 98, 200, 112, 600, Brass), 3000);
    // The red wire runs level at y 208 until it is cut; then its halves hang.
    EXPECT_GT(Count(before, 300, 202, 480, 214, Red), 1000);
    EXPECT_LT(Count(after, 300, 202, 480, 214, Red), 100);
    EXPECT_GT(Count(after, 300, 214, 480, 400, Red), 500);
}

TEST(PuzzlesOnTheWindow, TheGlassIsBrokenRingByRingAndWon)
{
    // Whole, then with rings 1 to 6 fallen (ring 6's click at 5.0 s, 0.6 s to fall).
    const Played played = PlayInRoom("glass", "glass_wall", true, {0.4f, 5.7f});
    ASSERT_TRUE(Won(played, 2));
    const Image& whole = played.Picture(0);
    const Image& broken = played.Picture(1);
    // The outer ring (amber glass) at the window's left, then the sky behind it.
    EXPECT_GT(Count(whole, 270, 340, 286, 356, Amber), 150);
    EXPECT_GT(Count(broken, 270, 340, 286, 356, NightSky), 150);
    // The middle disc (ring 9, emerald) is still whole.
    EXPECT_GT(Count(whole, 504, 340, 520, 356, Emerald), 150);
    EXPECT_GT(Count(broken, 504, 340, 520, 356, Emerald), 150);
}

TEST(PuzzlesOnTheWindow, ThePhoneIsDialledAndClosed)
{
    // Every key up; then "talk" held (2.0 s to 2.6 s).
    const Played played = PlayFromCloseUp("phone", {"location1", "telephone", "location1_phone", "handset"}, false, {0.4f, 2.3f});
    EXPECT_EQ(played.outcome.result, "") << "closed, not won";
    EXPECT_FALSE(played.outcome.victory);
    EXPECT_TRUE(played.scenarioWentOn);
    ASSERT_EQ(played.outcome.pictures.size(), 2u);
    const Image& up = played.Picture(0);
    const Image& held = played.Picture(1);
    auto lightKey = [](int r, int g, int b) { return r > 190 && g > 190 && b > 190; };
    auto green = [](int r, int g, int b) { return g > 110 && g > r + 50 && g > b + 40; };
    auto darkGreen = [](int r, int g, int b) { return g > 50 && g < 100 && g > r + 25 && g > b + 20; };
    // The "5" key's face, and the "talk" key up, then held down.
    EXPECT_GT(Count(up, 490, 370, 535, 386, lightKey), 300);
    EXPECT_GT(Count(up, 420, 262, 464, 276, green), 200);
    EXPECT_LT(Count(held, 420, 262, 464, 276, green), 20);
    EXPECT_GT(Count(held, 420, 262, 464, 276, darkGreen), 200);
}

TEST(PuzzlesOnTheWindow, AVictoryShowsTheOverlayInFrontOfThePuzzle)
{
    PuzzleRig rig(PuzzleRig::Device::Gl, {"wire"});
    ASSERT_TRUE(rig.Ok());
    auto* game = new ProbeGame("wire", rig.GetLocation());
    rig.Open(game);
    rig.Idle(0.5f);
    game->WinWithSound();
    const kit::PuzzleOutcome outcome = rig.Play(game, {}, 5, {}, {0.8f});
    EXPECT_TRUE(outcome.closed);
    EXPECT_EQ(outcome.result, "win");
    ASSERT_EQ(outcome.pictures.size(), 1u);
    const Image& frame = outcome.pictures[0].second;
    PuzzleRig::SaveFrame(frame, "victory_overlay");
    // The red plaque "Solved!" over the middle of the puzzle (its wires hidden there).
    EXPECT_GT(Count(frame, 470, 350, 560, 370, Red), 1000);
}

}
