// The glass puzzle: only the ring whose turn it is darkens and breaks, a
// click on a later ring makes the due ring blink (every phase of it drawn,
// however slowly the frames come), the rings broken from
// the outside in win a second after the last has fallen, and reopening
// starts again at ring 1.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "game/minigames/glass/cGlassGame.h"
#include "minigame_support.h"

namespace {

using namespace minigametest;

// The top of rings 1, 2 and 3 in window pixels.
const std::string kRing1 = "512 110";
const std::string kRing2 = "512 138";
const std::string kRing3 = "512 165";

class Glass : public PuzzleTest<cGlassGame> {
protected:
    Glass() : PuzzleTest("glass") {}
    // The red component of the local colour of every pane of a ring, when they agree; -1 otherwise.
    float Shade(int ring) const
    {
        float shade = -1;
        for (cObject* pane : game->GetRing(ring)) {
            const float r = pane->GetTransform().GetLocalColor().r;
            if (shade >= 0 && r != shade)
                return -1;
            shade = r;
        }
        return shade;
    }
};

TEST_F(Glass, EveryRingIsSeveralPanesOfTheScene)
{
    for (int ring = 1; ring <= cGlassGame::kRings; ++ring)
        EXPECT_FALSE(game->GetRing(ring).empty()) << ring;
    EXPECT_EQ(game->GetRing(1).size(), 6u);
    EXPECT_EQ(game->GetRing(9).size(), 1u);
}

TEST_F(Glass, OnlyTheRingWhoseTurnItIsDarkensAndBreaks)
{
    float overDue = -1, offDue = -1, overNext = -1;
    int stageAfterWrongRing = -1;
    bool fallingAfterWrongRing = true;
    const std::string input = "move 0.5 " + kRing1 + "\nmove 0.7 300 600\nclick 0.9 " + kRing1 +
                              "\nmove 2.0 " + kRing3 + "\nclick 2.2 " + kRing3 + "\nclick 2.6 " +
                              kRing2;
    rig.Play(game, Events(input), 3.2f, [&](float t) {
        if (std::fabs(t - 0.6f) < 0.005f)
            overDue = Shade(1);
        if (std::fabs(t - 0.8f) < 0.005f)
            offDue = Shade(1);
        if (std::fabs(t - 2.1f) < 0.005f)
            overNext = Shade(3);
        if (std::fabs(t - 2.5f) < 0.005f) {
            stageAfterWrongRing = game->GetStage();
            fallingAfterWrongRing = game->IsAnimating();
        }
    });
    EXPECT_NEAR(overDue, 0.2f, 1e-6f) << "the due ring darkens under the pointer";
    EXPECT_NEAR(offDue, 1.0f, 1e-6f) << "and lightens when it leaves";
    EXPECT_NEAR(overNext, 1.0f, 1e-6f) << "ring 3 while ring 2 is due";
    EXPECT_EQ(stageAfterWrongRing, 1) << "a press on ring 3 breaks nothing";
    EXPECT_FALSE(fallingAfterWrongRing);
    EXPECT_EQ(game->GetStage(), 2) << "ring 1, then ring 2";
    EXPECT_FALSE(game->IsVictory());
}

// A click on a ring whose turn has not come breaks nothing; the due ring
// blinks dark twice, whether the pointer is over it or not, then shows
// as the pointer leaves it. A click on the wall does not.
TEST_F(Glass, AClickOnALaterRingMakesTheDueRingBlink)
{
    // Ring 3 clicked at 0.5 s while ring 1 is due, the pointer left there;
    // then the wall at 2.0 s.
    const struct {
        float t, due, clicked;
        bool blinking;
    } samples[] = {
        {0.45f, 1.0f, 1.0f, false}, {0.6f, 0.2f, 1.0f, true},  {0.8f, 1.0f, 1.0f, true}, {1.0f, 0.2f, 1.0f, true},
        {1.2f, 1.0f, 1.0f, true},   {1.45f, 1.0f, 1.0f, false}, {2.2f, 1.0f, 1.0f, false},
    };
    std::vector<float> due, clicked;
    std::vector<int> blinking;
    rig.Play(game, Events("click 0.5 " + kRing3 + "\nclick 2.0 300 600"), 2.3f, [&](float t) {
        for (const auto& s : samples)
            if (std::fabs(t - s.t) < 0.005f) {
                due.push_back(Shade(1));
                clicked.push_back(Shade(3));
                blinking.push_back(game->IsBlinking());
            }
    });
    ASSERT_EQ(due.size(), std::size(samples));
    for (size_t i = 0; i < std::size(samples); ++i) {
        EXPECT_NEAR(due[i], samples[i].due, 1e-6f) << samples[i].t;
        EXPECT_NEAR(clicked[i], samples[i].clicked, 1e-6f) << samples[i].t;
        EXPECT_EQ(blinking[i] != 0, samples[i].blinking) << samples[i].t;
    }
    EXPECT_EQ(game->GetStage(), 0) << "nothing broke";
    EXPECT_FALSE(game->IsSoundPlaying("glass"));
}

// However slowly the frames come, the blink after a click on a later ring
// draws all of its phases (dark, light, dark, light), each for at least
// 0.2 s of the frames' time and for no more than a frame beyond, counted
// from the frame that first draws it; then the due ring stays light.
TEST_F(Glass, TheWholeBlinkIsDrawnHoweverSlowlyTheFramesCome)
{
    for (const float frame : {PuzzleRig::kStep, 1.0f / 24, 0.1f, 0.25f}) {
        SCOPED_TRACE("frames of " + std::to_string(frame) + " s");
        rig.SetFrameTime(frame);
        rig.Open(game);
        // The due ring's shade each frame draws from the press on, and
        // whether it was still blinking.
        std::vector<std::pair<float, bool>> drawn;
        rig.Play(game, Events("press 0.5 " + kRing3 + "\nrelease 0.55 " + kRing3), 2.0f, [&](float) {
            if (!drawn.empty() || game->IsBlinking())
                drawn.emplace_back(Shade(1), game->IsBlinking());
        });
        // Runs of one shade while blinking: dark or not, and how long they were shown.
        std::vector<std::pair<bool, float>> runs;
        for (const auto& [shade, blinking] : drawn) {
            if (!blinking)
                break;
            const bool dark = shade < 0.5f;
            if (runs.empty() || runs.back().first != dark)
                runs.emplace_back(dark, 0.0f);
            runs.back().second += frame;
        }
        ASSERT_EQ(runs.size(), 4u) << "dark, light, dark, light";
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].first, i % 2 == 0) << i;
            EXPECT_GE(runs[i].second, cGlassGame::kBlinkPhase - 1e-4f) << i;
            EXPECT_LT(runs[i].second, cGlassGame::kBlinkPhase + frame + 1e-4f) << i;
        }
        EXPECT_FALSE(game->IsBlinking());
        EXPECT_NEAR(Shade(1), 1.0f, 1e-6f);
    }
    rig.SetFrameTime(PuzzleRig::kStep);
}

TEST_F(Glass, TheNineRingsInOrderWinASecondAfterTheLastHasFallen)
{
    const std::vector<kit::PuzzleEvent> events = rig.SolutionEvents("glass");
    float fallen = -1, won = -1;
    const kit::PuzzleOutcome outcome = rig.Play(game, events, 15, [&](float t) {
        if (game->GetStage() == 9 && fallen < 0 && !game->IsAnimating())
            fallen = t;
        if (won < 0 && game->GetResult() == "win")
            won = t;
    });
    EXPECT_TRUE(outcome.victory);
    EXPECT_EQ(outcome.result, "win");
    EXPECT_TRUE(outcome.closed);
    ASSERT_GT(fallen, 0);
    EXPECT_NEAR(won - fallen, 1.0f, 2.5f * PuzzleRig::kStep);

    // Opened again: ring 1 is due, every pane whole and in its place.
    rig.Open(game);
    rig.Idle(0.1f);
    EXPECT_EQ(game->GetStage(), 0);
    EXPECT_EQ(game->GetResult(), "");
    for (int ring = 1; ring <= cGlassGame::kRings; ++ring)
        for (cObject* pane : game->GetRing(ring)) {
            EXPECT_FLOAT_EQ(pane->GetTransform().GetLocalColor().a, 1.0f);
            EXPECT_FLOAT_EQ(pane->GetTransform().GetLocal().m[3][1], 0.0f);
        }
}

}
