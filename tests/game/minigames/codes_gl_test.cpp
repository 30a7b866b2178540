// The code locks on the real window: each opened from a room's click
// through the scenario's "game" command, won by its solution input through
// SDL's queue, the scenario going on; frames read back where each draws
// (saved under build/puzzle_frames).
#include <gtest/gtest.h>

#include <string>

#include "codes_support.h"
#include "game/minigames/computer/cComputerGame.h"
#include "puzzles_gl_support.h"

namespace {

using namespace minigametest;
using platform::gpu::Image;

void ExpectWonAndWentOn(const Played& played, size_t pictures)
{
    EXPECT_EQ(played.outcome.result, "win");
    EXPECT_TRUE(played.outcome.victory) << "its own victory, no skip";
    EXPECT_TRUE(played.scenarioWentOn);
    ASSERT_EQ(played.outcome.pictures.size(), pictures);
}

TEST(CodeLocksOnTheWindow, TheBag)
{
    const Played played = PlayInRoom("bag", "bag_lock", true, {0.4f, 6.3f});
    ExpectWonAndWentOn(played, 2);
}

TEST(CodeLocksOnTheWindow, TheStrongbox)
{
    const Played played = PlayInRoom("code_enter1", "code_enter1_plate", true, {0.4f, 4.5f});
    ExpectWonAndWentOn(played, 2);
}

TEST(CodeLocksOnTheWindow, TheReadingCase)
{
    const Played played = PlayInRoom("code_enter2", "code_enter2_window", true, {0.4f, 5.4f});
    ExpectWonAndWentOn(played, 2);
}

TEST(CodeLocksOnTheWindow, TheOrganConsole)
{
    const Played played = PlayInRoom("l10_terminal", "l10_terminal_console", true, {0.4f, 1.9f});
    ExpectWonAndWentOn(played, 2);
}

TEST(CodeLocksOnTheWindow, TheToolBox)
{
    const Played played = PlayInRoom("l6_box", "l6_box_pad", true, {0.4f, 1.9f});
    ExpectWonAndWentOn(played, 2);
}

TEST(CodeLocksOnTheWindow, TheArchiveTerminal)
{
    const Played played = PlayInRoom("terminal", "terminal_case", true, {0.4f, 2.4f, 3.4f});
    ExpectWonAndWentOn(played, 3);
}

TEST(CodeLocksOnTheWindow, TheSafe)
{
    const Played played = PlayInRoom("safe", "safe_dial", true, {0.4f, 4.2f});
    ExpectWonAndWentOn(played, 2);
}

TEST(CodeLocksOnTheWindow, TheComputer)
{
    // The deal is random: the password is read from the game once it is open.
    const Played played =
        PlayInRoom("computer", "computer_screen", true, {2.4f, 3.2f}, [](PuzzleRig&, cMiniGame* game) {
            auto* computer = dynamic_cast<cComputerGame*>(game);
            EXPECT_NE(computer, nullptr);
            cObject* password = computer ? computer->GetPasswordWord() : nullptr;
            EXPECT_NE(password, nullptr);
            return password ? Events(Clicks(password, 2.5f)) : std::vector<kit::PuzzleEvent>{};
        });
    ExpectWonAndWentOn(played, 2);
}

}
