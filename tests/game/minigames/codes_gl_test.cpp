// The code locks on the real window: each opened where the sample game
// holds it (its room's thing clicked, then the lock in the close-up, through
// the scenario's "game" command), won by its solution input through SDL's
// queue, the close-up's scenario going on; frames read back where each draws
// (saved under build/puzzle_frames).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "codes_support.h"
#include "game/minigames/computer/cComputerGame.h"
#include "puzzles_gl_support.h"

namespace {

using namespace minigametest;
using platform::gpu::Image;

bool Cream(int r, int g, int b)
{
    return r > 200 && g > 190 && b > 160;
}

bool White(int r, int g, int b)
{
    return r > 200 && g > 200 && b > 200;
}

bool LampAmber(int r, int g, int b)
{
    return r > 200 && g > 150 && b < 120;
}

bool BrightGreen(int r, int g, int b)
{
    return g > 150 && g > r + 60 && g > b + 40;
}

// Pixels of the rectangle that differ between two frames.
int Changed(const Image& a, const Image& b, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += a.At(uint32_t(x), uint32_t(y)) != b.At(uint32_t(x), uint32_t(y));
    return n;
}

void ExpectWonAndWentOn(const Played& played, size_t pictures)
{
    EXPECT_EQ(played.outcome.result, "win");
    EXPECT_TRUE(played.outcome.victory) << "its own victory, no skip";
    EXPECT_TRUE(played.scenarioWentOn);
    ASSERT_EQ(played.outcome.pictures.size(), pictures);
}

TEST(CodeLocksOnTheWindow, TheBag)
{
    const Played played = PlayFromCloseUp("bag", {"location1", "satchel", "location1_bag", "clasp"}, true, {0.4f, 7.0f});
    ExpectWonAndWentOn(played, 2);
    // The flap closed over the brass key inside, then gone.
    EXPECT_LT(Count(played.Picture(0), 400, 268, 560, 286, FrameBrass), 50);
    EXPECT_GT(Count(played.Picture(1), 400, 268, 560, 286, FrameBrass), 500);
}

TEST(CodeLocksOnTheWindow, TheStrongbox)
{
    const Played played = PlayFromCloseUp("code_enter1", {"location1", "strongbox", "location1_strongbox", "wheels"}, true, {0.4f, 4.5f});
    ExpectWonAndWentOn(played, 2);
    // The three cream wheels in their plate, turned between the two frames.
    for (int x : {392, 512, 632}) {
        EXPECT_GT(Count(played.Picture(0), x - 45, 340, x + 45, 430, Cream), 2500) << x;
        EXPECT_GT(Changed(played.Picture(0), played.Picture(1), x - 45, 340, x + 45, 430), 500) << x;
    }
}

TEST(CodeLocksOnTheWindow, TheReadingCase)
{
    const Played played =
        PlayFromCloseUp("code_enter2", {"location2", "reading_case", "location2_reading_case", "dials"}, true, {0.4f, 0.9f, 5.4f});
    ExpectWonAndWentOn(played, 3);
    const Image& opened = played.Picture(0);
    // Opened as every puzzle opens: the brass window in the frame, whose
    // brass runs down the left, with its line along the foot and Skip.
    EXPECT_GT(Count(opened, 330, 470, 700, 500, FrameBrass), 5000);
    EXPECT_GT(Count(opened, 98, 200, 112, 600, FrameBrass), 3000);
    EXPECT_GT(Count(opened, 130, 650, 700, 690, White), 300) << "the line along the frame's foot";
    auto skipGrey = [](int r, int g, int b) { return r > 70 && r < 130 && std::abs(r - g) < 12 && std::abs(g - b) < 12; };
    EXPECT_GT(Count(opened, 800, 645, 896, 688, skipGrey), 1500) << "Skip, not yet filled";
    // The first click (at 0.5 s) turned the first wheel at once.
    EXPECT_GT(Changed(opened, played.Picture(1), 367, 319, 457, 409), 500);
    EXPECT_LT(Changed(opened, played.Picture(1), 567, 319, 657, 409), 20) << "the third wheel stays";
}

TEST(CodeLocksOnTheWindow, TheOrganConsole)
{
    const Played played = PlayFromCloseUp("l10_terminal", {"location2", "organ", "location2_organ", "keys"}, true, {0.4f, 1.9f});
    ExpectWonAndWentOn(played, 2);
    // Keys 2 and 7 up, then held down together; key 5 came up again.
    for (int x : {290, 600}) {
        EXPECT_GT(Count(played.Picture(0), x, 392, x + 30, 402, Cream), 150) << x;
        EXPECT_LT(Count(played.Picture(1), x, 392, x + 30, 402, Cream), 20) << x;
    }
    EXPECT_GT(Count(played.Picture(1), 476, 392, 506, 402, Cream), 150);
}

TEST(CodeLocksOnTheWindow, TheToolBox)
{
    const Played played = PlayFromCloseUp("l6_box", {"location1", "tool_chest", "location1_chest", "keypad"}, true, {0.4f, 1.9f});
    ExpectWonAndWentOn(played, 2);
    // The display blank, then the four digits typed.
    EXPECT_LT(Count(played.Picture(0), 428, 172, 636, 236, White), 20);
    EXPECT_GT(Count(played.Picture(1), 428, 172, 636, 236, White), 600);
}

TEST(CodeLocksOnTheWindow, TheArchiveTerminal)
{
    const Played played = PlayFromCloseUp("terminal", {"location2", "archive_terminal", "location2_terminal", "display"}, true, {0.4f, 2.4f, 3.4f});
    ExpectWonAndWentOn(played, 3);
    // The green lamp off, then lit by "correct"; the display filled.
    EXPECT_LT(Count(played.Picture(0), 668, 256, 692, 280, BrightGreen), 20);
    EXPECT_GT(Count(played.Picture(2), 668, 256, 692, 280, BrightGreen), 300);
    EXPECT_GT(Changed(played.Picture(0), played.Picture(1), 400, 110, 630, 190), 300);
}

TEST(CodeLocksOnTheWindow, TheSafe)
{
    const Played played = PlayFromCloseUp("safe", {"location2", "wall_safe", "location2_safe", "dial"}, true, {0.4f, 4.2f});
    ExpectWonAndWentOn(played, 2);
    // The star, the diamond and the triangle lit by 4.2 s; the moon not yet.
    for (const auto& [x, y] : {std::pair{667, 478}, std::pair{323, 352}, std::pair{637, 224}}) {
        EXPECT_LT(Count(played.Picture(0), x - 25, y - 25, x + 25, y + 25, LampAmber), 30) << x;
        EXPECT_GT(Count(played.Picture(1), x - 25, y - 25, x + 25, y + 25, LampAmber), 150) << x;
    }
    EXPECT_LT(Count(played.Picture(1), 492, 532, 542, 582, LampAmber), 30);
    // The frame drawn over the dial's door.
    EXPECT_GT(Count(played.Picture(1), 98, 200, 112, 600, FrameBrass), 3000);
}

TEST(CodeLocksOnTheWindow, TheComputer)
{
    // The deal is random: the password is read from the game once it is open.
    const Played played =
        PlayFromCloseUp("computer", {"location2", "monitor", "location2_computer", "screen"}, true, {2.4f, 3.55f}, [](cMiniGame* game, const std::vector<kit::PuzzleEvent>&) {
            auto* computer = dynamic_cast<cComputerGame*>(game);
            EXPECT_NE(computer, nullptr);
            cObject* password = computer ? computer->GetPasswordWord() : nullptr;
            EXPECT_NE(password, nullptr);
            return password ? Events(Clicks(password, 2.5f)) : std::vector<kit::PuzzleEvent>{};
        });
    ExpectWonAndWentOn(played, 2);
    // The words on the screen, then the green "ACCESS GRANTED" over them.
    EXPECT_GT(Count(played.Picture(0), 150, 120, 630, 520, BrightGreen), 3000);
    auto bannerGreen = [](int r, int g, int b) { return g > 80 && g < 150 && g > r + 40 && g > b + 30; };
    EXPECT_GT(Count(played.Picture(1), 280, 330, 460, 395, bannerGreen),
              Count(played.Picture(0), 280, 330, 460, 395, bannerGreen) + 2000);
}

}
