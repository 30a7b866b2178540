// The globe puzzle: the globe's and the ruler's drags in window pixels with
// the clip's wrap and clamp, a clip without length, a prick out of turn,
// input ignored while a clip plays, the win by the sample's solution
// (the opening played before the victory), and a fresh start when reopened.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/math/Random.h"
#include "engine/resources/cResourceManager.h"
#include "game/minigames/globe/cGlobeGame.h"
#include "minigame_support.h"
#include "support/log_catcher.h"
#include "support/temp_dir.h"

namespace {

using namespace minigametest;

// The window point where the sample's solution takes the globe (its left
// side, clear of the ruler), and the ruler near its pivot at rest.
constexpr int kGlobeX = 260, kGlobeY = 298;
constexpr int kRulerX = 660, kRulerY = 348;

std::string Drag(float t, int x, int y, int dx, int dy)
{
    std::string out = "press " + std::to_string(t) + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
    for (int i = 1; i <= 10; ++i)
        out += "move " + std::to_string(t + 0.03f * float(i)) + " " + std::to_string(x + dx * i / 10) + " " +
               std::to_string(y + dy * i / 10) + "\n";
    return out + "release " + std::to_string(t + 0.4f) + " " + std::to_string(x + dx) + " " + std::to_string(y + dy) +
           "\n";
}

// The sample's globe, made and shown at the start its solution was written for.
class Globe : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(rig.Ok());
        game = dynamic_cast<cGlobeGame*>(rig.Make("globe"));
        ASSERT_NE(game, nullptr);
        unsigned seed = 0;
        ASSERT_TRUE(SolutionSeed(rig.ReadSolution("globe"), seed));
        SeedRandom(seed);
        rig.Open(game);
        solution = rig.SolutionEvents("globe");
    }
    // The solution's events up to the k-th click's release (k from 1).
    std::vector<kit::PuzzleEvent> UpToClick(int k) const
    {
        std::vector<kit::PuzzleEvent> out;
        int presses = 0;
        for (size_t i = 0; i < solution.size(); ++i) {
            out.push_back(solution[i]);
            // A click is a press without a move before its release.
            if (solution[i].kind == kit::PuzzleEvent::Kind::Release && i >= 1 &&
                solution[i - 1].kind == kit::PuzzleEvent::Kind::Press && ++presses == k)
                break;
        }
        return out;
    }
    // The sounds besides the puzzle's own: the button's click, the roll, the keys.
    PuzzleRig rig{PuzzleRig::Device::Null};
    cGlobeGame* game = nullptr;
    std::vector<kit::PuzzleEvent> solution;
};

TEST(GlobeTime, WrapsIntoTheClipAndNeverGivesNaN)
{
    const struct {
        float time, length, wrapped;
    } cases[] = {
        {2.0f, 1.5f, 0.5f},   // 600 pixels to the right from 0
        {-0.25f, 1.5f, 1.25f}, // leftwards past 0: from the end
        {0.7f, 1.5f, 0.7f},
        {1.5f, 1.5f, 1.5f},
        {-3.0f, 1.5f, 1.5f},
        {2.0f, 0.0f, 0.0f}, // a clip without length
        {-2.0f, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        const float wrapped = cGlobeGame::WrapGlobeTime(c.time, c.length);
        EXPECT_FALSE(std::isnan(wrapped)) << c.time << " at " << c.length;
        EXPECT_NEAR(wrapped, c.wrapped, 1e-5f) << c.time << " at " << c.length;
    }
}

TEST_F(Globe, DragsInWindowPixelsTurnTheGlobeAndSwingTheRuler)
{
    ASSERT_FLOAT_EQ(game->GetGlobeLength(), 1.5f);
    ASSERT_FLOAT_EQ(game->GetRulerLength(), 1.0f);
    const float start = game->GetGlobeTime();
    cObject* body = game->FindByPath("glob_stoika/south_bottom");
    cObject* ruler = game->FindByPath("glob_stoika/ruller");
    // 600 pixels right: two seconds of a 1.5 s clip.
    rig.Play(game, Events(Drag(0.5f, kGlobeX, kGlobeY, 600, 0)), 1.0f);
    EXPECT_NEAR(game->GetGlobeTime(), cGlobeGame::WrapGlobeTime(start + 2.0f, 1.5f), 1e-4f);
    EXPECT_NEAR(body->GetMotionControl().GetTime("globroot1"), game->GetGlobeTime(), 1e-4f) << "the clip follows";
    // The ruler taken near its pivot, wherever it has swung to: 100 pixels
    // down is half its swing, 300 further holds it at its end, 500 back up at 0.
    const struct {
        int dy;
        float time;
    } swings[] = {{100, 0.5f}, {300, 1.0f}, {-500, 0.0f}};
    for (const auto& swing : swings) {
        const float grip[3] = {-60, 0, 0};
        vector3 world;
        Vec3TransformCoord(world, grip, ruler->GetTransform().GetWorld());
        rig.Play(game, Events(Drag(0.2f, int(std::lround(world.x)), int(std::lround(768 - world.y)), 0, swing.dy)), 0.7f);
        EXPECT_NEAR(game->GetRulerTime(), swing.time, 1e-4f) << swing.dy;
        EXPECT_NEAR(ruler->GetMotionControl().GetTime("rule_on"), swing.time, 1e-4f) << swing.dy;
    }
}

TEST_F(Globe, APrickOutOfTurnPlaysOnlyTheMiss)
{
    // The white house pricked, then pricked again once everything is still:
    // now the octopus is the one to prick.
    std::vector<kit::PuzzleEvent> input = UpToClick(1);
    const kit::PuzzleEvent press = input[input.size() - 2];
    const float again = press.time + 1.5f;
    input.push_back({again, kit::PuzzleEvent::Kind::Press, press.x, press.y});
    input.push_back({again + 0.1f, kit::PuzzleEvent::Kind::Release, press.x, press.y});
    cObject* nail = game->GetNail();
    cObject* sprut = game->GetPlaque(0);
    int stepBefore = -1;
    bool clicked = false, rolled = true, missed = false;
    float sprutAlpha = -1, alifantAlpha = -1;
    bool wasMissing = false;
    rig.Play(game, input, again + 1.0f, [&](float t) {
        // The frame of the second press: the nail's bob has just started.
        const bool missing = nail->GetMotionControl().IsPlaying("nail_miss");
        if (t > again - 0.05f && missing && !wasMissing) {
            stepBefore = game->GetStep();
            clicked = game->IsSoundPlaying("button_click");
            rolled = game->IsSoundPlaying("roll");
            missed = true;
        }
        wasMissing = missing;
    });
    sprutAlpha = Alpha(sprut);
    alifantAlpha = Alpha(game->GetPlaque(1));
    EXPECT_EQ(stepBefore, 1) << "the white house counted first";
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(missed);
    EXPECT_FALSE(rolled);
    EXPECT_EQ(game->GetStep(), 1);
    EXPECT_EQ(game->GetTarget(), 2);
    EXPECT_FLOAT_EQ(sprutAlpha, 1.0f) << "the octopus still named";
    EXPECT_FLOAT_EQ(alifantAlpha, 0.0f);
}

TEST_F(Globe, AFigureClickedItselfIsAnsweredByTheNailWithoutAPrick)
{
    // The white house clicked where it lies: no prick counts, but the nail
    // bobs with its click, so the player sees what pricks. Turned by a drag
    // that starts on it, the globe turns and the nail stays still.
    cObject* house = game->GetFigure(0);
    ASSERT_NE(house, nullptr);
    const vector3 at = TranslationOf(house->GetTransform().GetWorld());
    const int x = int(std::lround(at.x)), y = int(std::lround(768 - at.y));
    bool bobbed = false, clicked = false;
    rig.Play(game, Events("press 0.5 " + std::to_string(x) + " " + std::to_string(y) + "\nrelease 0.6 " +
                          std::to_string(x) + " " + std::to_string(y)),
             0.9f, [&](float) {
                 bobbed |= game->GetNail()->GetMotionControl().IsPlaying("nail_miss");
                 clicked |= game->IsSoundPlaying("button_click");
             });
    EXPECT_TRUE(bobbed);
    EXPECT_TRUE(clicked);
    EXPECT_EQ(game->GetStep(), 0) << "no prick counted";
    bobbed = false;
    const float before = game->GetGlobeTime();
    // Once the first bob is over (0.4 s from the release).
    rig.Play(game, Events(Drag(0.6f, x, y, 90, 0)), 1.2f,
             [&](float t) { bobbed |= t > 0.55f && game->GetNail()->GetMotionControl().IsPlaying("nail_miss"); });
    EXPECT_FALSE(bobbed);
    EXPECT_NE(game->GetGlobeTime(), before) << "the drag turned the globe";
}

TEST_F(Globe, PressesAndDragsAreIgnoredWhileAClipPlays)
{
    // The first prick starts the nail's bob and the plaque's fade (0.4 s);
    // 0.15 s after its release the nail is pressed again and the globe dragged.
    std::vector<kit::PuzzleEvent> input = UpToClick(1);
    const kit::PuzzleEvent release = input.back();
    const float t = release.time + 0.05f;
    input.push_back({t, kit::PuzzleEvent::Kind::Press, release.x, release.y});
    input.push_back({t + 0.05f, kit::PuzzleEvent::Kind::Release, release.x, release.y});
    for (const kit::PuzzleEvent& e : Events(Drag(t + 0.1f, kGlobeX, kGlobeY, 200, 0)))
        input.push_back({e.time, e.kind, e.x, e.y});
    float globeBefore = -1;
    bool clickedDuringClip = false;
    rig.Play(game, input, t + 1.0f, [&](float now) {
        if (globeBefore < 0 && now >= release.time)
            globeBefore = game->GetGlobeTime();
        if (now >= t - 0.02f && now < t + 0.1f)
            clickedDuringClip |= game->IsSoundPlaying("button_click");
    });
    EXPECT_FALSE(clickedDuringClip);
    EXPECT_EQ(game->GetStep(), 1);
    EXPECT_FLOAT_EQ(game->GetGlobeTime(), globeBefore) << "a drag started during the clip never takes hold";
}

TEST_F(Globe, AGameClosedHalfWayReopensAtTheFirstFigureWithNoPlaqueLit)
{
    rig.Play(game, UpToClick(1), UpToClick(1).back().time + 1.0f);
    ASSERT_EQ(game->GetStep(), 1);
    ASSERT_FLOAT_EQ(Alpha(game->GetPlaque(0)), 1.0f);
    game->Hide();
    rig.Run({}, 2, [&](float) { return !game->IsVisible(); });
    ASSERT_FALSE(game->IsVisible());
    rig.Open(game);
    EXPECT_EQ(game->GetStep(), 0);
    EXPECT_EQ(game->GetTarget(), 0);
    EXPECT_FLOAT_EQ(game->GetRulerTime(), 0.0f);
    for (int i = 0; i < cGlobeGame::kPlaques; ++i)
        EXPECT_FLOAT_EQ(Alpha(game->GetPlaque(i)), 0.0f) << cGlobeGame::kPlaqueNames[i];
}

TEST_F(Globe, TheFifthPrickOpensTheGlobeThenWins)
{
    float opened = -1, won = -1;
    bool keysWithOpening = false;
    const kit::PuzzleOutcome outcome = rig.Play(game, solution, 30, [&](float t) {
        if (opened < 0 && game->IsOpened()) {
            opened = t;
            keysWithOpening = game->IsSoundPlaying("keys");
        }
        if (won < 0 && game->IsVictory())
            won = t;
    });
    EXPECT_TRUE(outcome.victory);
    EXPECT_EQ(outcome.result, "win");
    EXPECT_TRUE(game->IsDone());
    ASSERT_GT(opened, 0);
    EXPECT_TRUE(keysWithOpening);
    EXPECT_GT(won - opened, 1.4f) << "the victory waited for the opening";
}

TEST(GlobeWithoutLength, AClipWithoutLengthLeavesTheTimesAtZero)
{
    PuzzleRig rig(PuzzleRig::Device::Null);
    ASSERT_TRUE(rig.Ok());
    // The sample's scene with both clips made zero seconds long.
    std::string scene = kit::ReadText(std::string(RQX_CONTENT_DIR) + "/data/minigames/globe/globe.resource");
    for (const char* clip : {"name=\"globroot1\" first=\"0\" last=\"12\" length=\"1.5\"",
                             "name=\"rule_on\" first=\"0\" last=\"1\" length=\"1\""}) {
        const size_t at = scene.find(clip);
        ASSERT_NE(at, std::string::npos) << clip;
        std::string zero = clip;
        zero.replace(zero.rfind("length=\""), std::string::npos, "length=\"0\"");
        scene.replace(at, std::string(clip).size(), zero);
    }
    kit::TempDir folder("rqx-globe-zero");
    folder.Write("globe.resource", scene);
    cResourceManager::GetInstance()->Mount(folder.Path());
    kit::LogCatcher log;
    auto* game = dynamic_cast<cGlobeGame*>(rig.Make("globe"));
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(log.Contains("globroot1")) << log.Text();
    rig.Open(game);
    EXPECT_FLOAT_EQ(game->GetGlobeLength(), 0.0f);
    rig.Play(game, Events(Drag(0.5f, kGlobeX, kGlobeY, 600, 0) + Drag(1.2f, kRulerX, kRulerY, 0, 100)), 2.0f);
    EXPECT_FALSE(std::isnan(game->GetGlobeTime()));
    EXPECT_FLOAT_EQ(game->GetGlobeTime(), 0.0f);
    EXPECT_FLOAT_EQ(game->GetRulerTime(), 0.0f);
}

}
