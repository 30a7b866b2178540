// The safe's dial: the symbol windows and the wrap, a drag that starts only
// on the handle, the dial following the pointer's angle (nothing near the
// centre turns it), a wrong symbol that keeps the progress, the tick's
// pause, and the combination won.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/minigames/safe/SafeWindows.h"
#include "game/minigames/safe/cSafeGame.h"
#include "minigame_support.h"

namespace {

using namespace minigametest;

TEST(SafeDial, WindowsReadBothEndsAndNothingBetween)
{
    struct Case {
        float position;
        int symbol;
    };
    const Case cases[] = {{0.0f, 0},         {1.0f, 0},        {0.96844536f, 0}, {0.026828464f, 0},
                          {0.05f, -1},       {0.089345105f, 1}, {0.5f, 4},        {0.9055443f, 7},
                          {0.93f, -1},       {0.3f, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(SafeSymbolAt(c.position), c.symbol) << c.position;
    const float wraps[][2] = {{1.25f, 0.25f}, {-0.25f, 0.75f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {2.5f, 0.5f}};
    for (const auto& w : wraps)
        EXPECT_NEAR(cSafeGame::Wrap(w[0]), w[1], 1e-5f) << w[0];
}

class Safe : public PuzzleTest<cSafeGame> {
protected:
    Safe() : PuzzleTest("safe") {}
    // A grip near the dial's top and a drag far out that turns the dial
    // from its position by the given amount (clockwise, under half a turn:
    // the dial follows the pointer's angle about its centre).
    std::string Turn(float t, double amount) const
    {
        const vector3& c = game->GetDialCentre();
        const int x0 = int(std::lround(c.x)), y0 = int(std::lround(768 - c.y - 80));
        const double bearing = amount * 2 * 3.14159265358979;
        const int x1 = int(std::lround(c.x + 300 * std::sin(bearing)));
        const int y1 = int(std::lround(768 - (c.y + 300 * std::cos(bearing))));
        return "drag " + std::to_string(t) + " " + std::to_string(x0) + " " + std::to_string(y0) + " " +
               std::to_string(x1) + " " + std::to_string(y1) + " 0.6\n";
    }
};

TEST_F(Safe, APressOffTheHandleNeverTurnsTheDial)
{
    rig.Play(game, Events("drag 0.5 150 150 400 150 0.6"), 1.5f);
    EXPECT_FALSE(game->IsDragging());
    EXPECT_EQ(game->GetPosition(), 0.0f);
}

// The dial turns as far as the pointer sweeps about its centre: at the rim
// a pixel is a fraction of a degree; near the centre, where a pixel sweeps
// many degrees, the pointer turns nothing.
TEST_F(Safe, TheDialFollowsThePointersAngleAndNothingNearItsCentreTurnsIt)
{
    const vector3& c = game->GetDialCentre();
    const int cx = int(std::lround(c.x)), cy = int(std::lround(768 - c.y));
    // Gripped 100 pixels above the centre, then 20 pixels to the right.
    std::string input = "press 0.5 " + std::to_string(cx) + " " + std::to_string(cy - 100) + "\n";
    for (int i = 1; i <= 20; ++i)
        input += "move " + std::to_string(0.5f + 0.02f * float(i)) + " " + std::to_string(cx + i) + " " +
                 std::to_string(cy - 100) + "\n";
    rig.Play(game, Events(input), 1.0f);
    ASSERT_TRUE(game->IsDragging());
    const double swept = std::atan2(20.0, 100.0) / (2 * 3.14159265358979);
    EXPECT_NEAR(game->GetPosition(), swept, 1e-4) << "a degree of the dial for a degree of the pointer";
    // Through the centre's neighbourhood: nothing turns.
    const float before = game->GetPosition();
    std::string near = "move 0.05 " + std::to_string(cx + 10) + " " + std::to_string(cy - 10) + "\n";
    for (int i = 1; i <= 20; ++i)
        near += "move " + std::to_string(0.05f + 0.02f * float(i)) + " " + std::to_string(cx + 10 - i) + " " +
                std::to_string(cy - 10 + (i % 3)) + "\n";
    rig.Play(game, Events(near), 0.6f);
    EXPECT_FLOAT_EQ(game->GetPosition(), before);
}

TEST_F(Safe, AWrongSymbolKeepsTheProgress)
{
    // The first of the combination (symbol 3 at about 0.348), then symbol 5 (wrong).
    const int first = kSafeAnswer[0];
    rig.Play(game, Events(Turn(0.5f, 0.348)), 1.5f);
    EXPECT_EQ(SafeSymbolAt(game->GetPosition()), first) << game->GetPosition();
    EXPECT_EQ(game->GetProgress(), 1);
    rig.Play(game, Events(Turn(0.2f, 0.30)), 1.2f);
    EXPECT_EQ(SafeSymbolAt(game->GetPosition()), 5) << game->GetPosition();
    EXPECT_EQ(game->GetProgress(), 1) << "a wrong symbol changes nothing";
    EXPECT_FALSE(game->IsVictory());
}

TEST_F(Safe, TheTickWaitsOutItsPauseWhileItIsSilent)
{
    // A tick that never sounds (no such resource): the audio device's own
    // clock does not take part, only the pause counts.
    game->GetSoundHandle("rotate").Assign("no_such_tick");
    // A slow circle round the dial for three seconds.
    const vector3& c = game->GetDialCentre();
    std::string input = "press 0.5 " + std::to_string(int(c.x)) + " " + std::to_string(int(768 - c.y - 80)) + "\n";
    for (int i = 1; i <= 180; ++i) {
        const double a = 0.035 * i;
        input += "move " + std::to_string(0.5f + float(i) / 60) + " " + std::to_string(int(c.x + 250 * std::sin(a))) +
                 " " + std::to_string(int(768 - (c.y + 250 * std::cos(a)))) + "\n";
    }
    std::vector<float> starts;
    float last = 0;
    rig.Play(game, Events(input), 3.6f, [&](float t) {
        const float pause = game->GetSoundPause();
        if (pause > last + 0.1f)
            starts.push_back(t);
        last = pause;
    });
    // Three seconds of turning: a tick every 0.3 s and a frame, no more.
    ASSERT_GE(starts.size(), 8u);
    EXPECT_LE(starts.size(), 10u);
    for (size_t i = 1; i < starts.size(); ++i) {
        EXPECT_GE(starts[i] - starts[i - 1], cSafeGame::kSoundPause - 0.005f) << i;
        EXPECT_LE(starts[i] - starts[i - 1], cSafeGame::kSoundPause + 0.05f) << i;
    }
}

TEST_F(Safe, TheCombinationWinsWithTheVictorySound)
{
    const kit::PuzzleOutcome outcome = rig.Play(game, rig.SolutionEvents("safe"), 20);
    EXPECT_TRUE(outcome.victory);
    EXPECT_EQ(outcome.result, "win");
    EXPECT_EQ(game->GetProgress(), 4);
}

}
