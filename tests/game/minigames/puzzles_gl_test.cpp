// Each puzzle of the sample game on the real window: opened as the "game"
// command opens it, won by its solution input through SDL's queue (the
// phone, which has no solution, closed), with frames read back where the
// puzzle draws and saved under build/puzzle_frames for a look.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/minigames/cMiniGame.h"
#include "support/puzzle_kit.h"

namespace {

using kit::PuzzleRig;
using platform::gpu::Image;

// Pixels of the window rectangle [x0, x1) x [y0, y1) (y downwards) that pass.
int Count(const Image& frame, int x0, int y0, int x1, int y1, const std::function<bool(int r, int g, int b)>& test)
{
    int n = 0;
    for (int y = y0; y < y1 && y < int(frame.height); ++y)
        for (int x = x0; x < x1 && x < int(frame.width); ++x) {
            const uint32_t c = frame.At(uint32_t(x), uint32_t(y));
            n += test(int(c >> 16 & 0xFF), int(c >> 8 & 0xFF), int(c & 0xFF));
        }
    return n;
}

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

// The puzzle opened on the window and played by its sample solution input.
kit::PuzzleOutcome PlaySolution(PuzzleRig& rig, const std::string& name, const std::vector<float>& pictureTimes)
{
    std::vector<kit::PuzzleEvent> events;
    std::string error;
    EXPECT_TRUE(kit::ParsePuzzleInput(kit::ReadSampleSolution(name), PuzzleRig::kStep, events, &error)) << error;
    EXPECT_FALSE(events.empty()) << "no solution input for " << name;
    cMiniGame* game = rig.Open(name);
    EXPECT_NE(game, nullptr);
    kit::PuzzleOutcome outcome = rig.Play(game, events, 30, {}, pictureTimes);
    for (size_t i = 0; i < outcome.pictures.size(); ++i)
        PuzzleRig::SaveFrame(outcome.pictures[i].second, name + "_" + std::to_string(i));
    return outcome;
}

TEST(PuzzlesOnTheWindow, TheWireIsCutThreeTimesAndWon)
{
    PuzzleRig rig(PuzzleRig::Device::Gl);
    ASSERT_TRUE(rig.Ok());
    const kit::PuzzleOutcome outcome = PlaySolution(rig, "wire", {0.4f, 5.0f});
    EXPECT_EQ(outcome.result, "win");
    EXPECT_TRUE(outcome.victory);
    EXPECT_TRUE(outcome.closed);
    ASSERT_EQ(outcome.pictures.size(), 2u);
    const Image& before = outcome.pictures[0].second;
    const Image& after = outcome.pictures[1].second;
    // The frame's brass along its left edge, drawn over everything.
    EXPECT_GT(Count(before, 98, 200, 112, 600, Brass), 3000);
    // The red wire runs level at y 208 until it is cut; then its halves hang.
    EXPECT_GT(Count(before, 300, 202, 480, 214, Red), 1000);
    EXPECT_LT(Count(after, 300, 202, 480, 214, Red), 100);
    EXPECT_GT(Count(after, 300, 214, 480, 400, Red), 500);
}

TEST(PuzzlesOnTheWindow, TheGlassIsBrokenRingByRingAndWon)
{
    PuzzleRig rig(PuzzleRig::Device::Gl);
    ASSERT_TRUE(rig.Ok());
    // Whole, then with rings 1 to 6 fallen (ring 6's click at 5.0 s, 0.6 s to fall).
    const kit::PuzzleOutcome outcome = PlaySolution(rig, "glass", {0.4f, 5.7f});
    EXPECT_EQ(outcome.result, "win");
    EXPECT_TRUE(outcome.victory);
    EXPECT_TRUE(outcome.closed);
    ASSERT_EQ(outcome.pictures.size(), 2u);
    const Image& whole = outcome.pictures[0].second;
    const Image& broken = outcome.pictures[1].second;
    // The outer ring (amber glass) at the window's left, then the sky behind it.
    EXPECT_GT(Count(whole, 270, 340, 286, 356, Amber), 150);
    EXPECT_GT(Count(broken, 270, 340, 286, 356, NightSky), 150);
    // The middle disc (ring 9, emerald) is still whole.
    EXPECT_GT(Count(whole, 504, 340, 520, 356, Emerald), 150);
    EXPECT_GT(Count(broken, 504, 340, 520, 356, Emerald), 150);
}

TEST(PuzzlesOnTheWindow, ThePhoneIsDialledAndClosed)
{
    PuzzleRig rig(PuzzleRig::Device::Gl);
    ASSERT_TRUE(rig.Ok());
    // Every key up; then "talk" held (2.0 s to 2.6 s).
    const kit::PuzzleOutcome outcome = PlaySolution(rig, "phone", {0.4f, 2.3f});
    EXPECT_EQ(outcome.result, "");
    EXPECT_FALSE(outcome.victory);
    EXPECT_TRUE(outcome.closed);
    ASSERT_EQ(outcome.pictures.size(), 2u);
    const Image& up = outcome.pictures[0].second;
    const Image& held = outcome.pictures[1].second;
    auto lightKey = [](int r, int g, int b) { return r > 190 && g > 190 && b > 190; };
    auto green = [](int r, int g, int b) { return g > 110 && g > r + 50 && g > b + 40; };
    auto darkGreen = [](int r, int g, int b) { return g > 50 && g < 100 && g > r + 25 && g > b + 20; };
    // The "5" key's face, and the "talk" key up, then held down.
    EXPECT_GT(Count(up, 490, 370, 535, 386, lightKey), 300);
    EXPECT_GT(Count(up, 420, 262, 464, 276, green), 200);
    EXPECT_LT(Count(held, 420, 262, 464, 276, green), 20);
    EXPECT_GT(Count(held, 420, 262, 464, 276, darkGreen), 200);
}

}
