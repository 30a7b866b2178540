// Each puzzle of the sample game on the real window: opened by the "game"
// command of a location, won by its solution input through SDL's queue (the
// phone, which has no solution, closed), the command answering with the
// result, and frames read back where the puzzle draws (saved under
// build/puzzle_frames for a look).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/minigames/cMiniGame.h"
#include "minigame_support.h"

namespace {

using namespace minigametest;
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

// A puzzle opened on the window by the "game" command of a location and
// played by its sample solution input; the command's answer once it has
// closed, and the frames asked for (saved for a look).
struct Played {
    kit::PuzzleOutcome outcome;
    std::string commandResult;
    const Image& Picture(size_t i) const { return outcome.pictures[i].second; }
};

Played PlaySolution(const std::string& name, const std::vector<float>& pictureTimes)
{
    Played played;
    PuzzleRig rig(PuzzleRig::Device::Gl);
    EXPECT_TRUE(rig.Ok());
    if (!rig.Ok())
        return played;
    TestLocation location;
    location.form = new cForm(name + "_sublocation", rig.GetLocation(), false);
    location.form->SetVisible(true);
    std::unique_ptr<cCommand> command = ReadCommand("<game><item name=\"" + name + "\"/></game>", &location);
    auto* game = dynamic_cast<cMiniGame*>(location.form->FindChild(name));
    EXPECT_NE(game, nullptr) << name;
    if (!command || !game)
        return played;
    command->Start();
    EXPECT_EQ(command->Update(), cCommand::kRunning);
    std::vector<kit::PuzzleEvent> events;
    std::string error;
    EXPECT_TRUE(kit::ParsePuzzleInput(kit::ReadSampleSolution(name), PuzzleRig::kStep, events, &error)) << error;
    EXPECT_FALSE(events.empty()) << "no solution input for " << name;
    played.outcome = rig.Play(game, events, 30, {}, pictureTimes);
    EXPECT_TRUE(played.outcome.closed);
    EXPECT_EQ(command->Update(), cCommand::kDone);
    played.commandResult = command->GetResult();
    for (size_t i = 0; i < played.outcome.pictures.size(); ++i)
        PuzzleRig::SaveFrame(played.outcome.pictures[i].second, name + "_" + std::to_string(i));
    EXPECT_EQ(played.outcome.pictures.size(), pictureTimes.size());
    return played;
}

TEST(PuzzlesOnTheWindow, TheWireIsCutThreeTimesAndWon)
{
    const Played played = PlaySolution("wire", {0.4f, 5.0f});
    EXPECT_EQ(played.commandResult, "win");
    EXPECT_TRUE(played.outcome.victory) << "its own victory, no skip";
    ASSERT_EQ(played.outcome.pictures.size(), 2u);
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
    const Played played = PlaySolution("glass", {0.4f, 5.7f});
    EXPECT_EQ(played.commandResult, "win");
    EXPECT_TRUE(played.outcome.victory) << "its own victory, no skip";
    ASSERT_EQ(played.outcome.pictures.size(), 2u);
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
    const Played played = PlaySolution("phone", {0.4f, 2.3f});
    EXPECT_EQ(played.commandResult, "") << "closed, not won";
    EXPECT_FALSE(played.outcome.victory);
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
    PuzzleRig rig(PuzzleRig::Device::Gl);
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
