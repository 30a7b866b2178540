// The melody rollers: demonstrations and the player's notes, an error
// lighting the red lamps from the level on and a new melody of the same
// length, clicks during a demonstration ignored, and five melodies winning
// with or without the last lamp's clip (while it lights up).
#include <gtest/gtest.h>

#include <string>

#include "game/minigames/platens/cPlatensGame.h"
#include "minigame_support.h"

namespace {

using namespace minigametest;

// The window pixel of roller i's middle.
std::string Roller(int i)
{
    return std::to_string(215 + 118 * i) + " 388";
}

// Plays each melody back once the demonstration has ended (reading it from
// the game), as the events still to come; wrongAtLevel clicks a roller that
// is not the first note instead, once, at that level.
struct Player {
    cPlatensGame* game;
    std::vector<kit::PuzzleEvent>& events;
    int wrongAtLevel = -1;
    bool turnTaken = false;
    void operator()(float t)
    {
        if (game->IsDemonstrating() || game->IsVictory()) {
            turnTaken = false;
            return;
        }
        if (turnTaken)
            return;
        turnTaken = true;
        const std::vector<int>& melody = game->GetMelody();
        std::string input;
        if (game->GetLevel() == wrongAtLevel) {
            wrongAtLevel = -1;
            input = "click " + std::to_string(t + 0.1f) + " " + Roller((melody[0] + 1) % 6) + "\n";
        } else {
            for (size_t k = 0; k < melody.size(); ++k)
                input += "click " + std::to_string(t + 0.1f + 0.5f * float(k)) + " " + Roller(melody[k]) + "\n";
        }
        for (const kit::PuzzleEvent& e : Events(input))
            events.push_back(e);
    }
};

class Platens : public PuzzleTest<cPlatensGame> {
protected:
    Platens() : PuzzleTest("platens") {}
    float Alpha(const std::string& lamp) const { return game->FindChild(lamp)->GetTransform().GetLocalColor().a; }
};

TEST_F(Platens, AnErrorLightsTheRedLampsFromTheLevelOnAndANewMelodyFollows)
{
    std::vector<kit::PuzzleEvent> events = Events("click 0.5 " + Roller(0) + "\nclick 1.5 " + Roller(1));
    Player player{game, events, 2};
    std::vector<int> before;
    float errorAt = -1, nextDemo = -1;
    bool demoClicksIgnored = false;
    int levelThen = -1;
    size_t newLength = 0;
    std::vector<float> green, red;
    rig.Play(game, events, 30, [&](float t) {
        if (std::abs(t - 1.8f) < 0.005f)
            demoClicksIgnored = game->GetLevel() == 0 && Alpha("lamp_red_1") == 0.0f;
        if (game->GetLevel() == 2 && !game->IsDemonstrating())
            before = game->GetMelody();
        if (errorAt < 0 && game->GetLevel() == 2 && game->IsDemonstrating() && !before.empty() &&
            game->GetMelody().empty())
            errorAt = t;
        if (errorAt > 0 && nextDemo < 0 && !game->GetMelody().empty()) {
            // The state as the new melody starts.
            nextDemo = t;
            levelThen = game->GetLevel();
            newLength = game->GetMelody().size();
            for (int lamp = 1; lamp <= 5; ++lamp) {
                green.push_back(Alpha("lamp_green_" + std::to_string(lamp)));
                red.push_back(Alpha("lamp_red_" + std::to_string(lamp)));
            }
        }
        player(t);
    });
    EXPECT_TRUE(demoClicksIgnored) << "clicks while the first melody plays";
    ASSERT_GT(nextDemo, 0);
    EXPECT_NEAR(nextDemo - errorAt, cPlatensGame::kDelay, 2.5f * PuzzleRig::kStep);
    EXPECT_EQ(levelThen, 2) << "the level stays";
    EXPECT_EQ(newLength, 4u);
    EXPECT_EQ(green, (std::vector<float>{1, 1, 0, 0, 0}));
    EXPECT_EQ(red, (std::vector<float>{0, 0, 1, 1, 1})) << "red lamps 3 to 5 (indices 2 to 4)";
}

TEST_F(Platens, FiveMelodiesOfTwoToSixNotesWinWithOrWithoutTheLastLampsClip)
{
    for (bool lastLampLit : {true, false}) {
        SCOPED_TRACE(lastLampLit ? "with the last lamp's clip" : "without it");
        rig.Open(game);
        if (!lastLampLit)
            game->FindChild("lamp_green_5")->GetMotionControl().SetMotion("no_such_motion");
        std::vector<kit::PuzzleEvent> events;
        Player player{game, events};
        std::vector<size_t> lengths;
        // The victory starts while the last lamp lights up.
        bool wonWhileLighting = false, seenWon = false;
        cObject* lastLamp = game->FindChild("lamp_green_5");
        const kit::PuzzleOutcome outcome = rig.Play(game, events, 40, [&](float t) {
            if (!game->IsDemonstrating() && (lengths.empty() || lengths.back() != game->GetMelody().size()))
                lengths.push_back(game->GetMelody().size());
            if (game->IsVictory() && !seenWon) {
                seenWon = true;
                wonWhileLighting = lastLamp->GetMotionControl().IsAnyPlaying();
            }
            player(t);
        });
        EXPECT_TRUE(outcome.victory);
        EXPECT_EQ(outcome.result, "win");
        EXPECT_EQ(lengths, (std::vector<size_t>{2, 3, 4, 5, 6}));
        EXPECT_EQ(wonWhileLighting, lastLampLit);
    }
}

}
