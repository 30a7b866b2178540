// The mini-game base on the sample's "wire" scene (its frame, buttons and
// fill bar) without the wire's own rules: when a press outside the frame
// closes the game, the skip button's fill, reopening, the cheat key, the
// victory with and without the overlay, the need-code conversation, the
// cameras the frame and the game are drawn with, and a game without a scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "engine/forms/cProfileManager.h"
#include "engine/gui/cGeometry.h"
#include "engine/render/cGraphics.h"
#include "engine/scene/cCameraObject.h"
#include "engine/scene/cSceneManager.h"
#include "game/minigames/cSpecialEffect.h"
#include "minigame_support.h"
#include "platform/input/KeyCodes.h"
#include "support/log_catcher.h"

namespace {

using namespace minigametest;

class MiniGameBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here also keeps the test body from running, so no test meets a null
        // game.
        ASSERT_TRUE(rig.Ok());
        // The panel's form over the screen's lower left corner (world 0..480 x 0..240).
        cSceneManager* scene = cSceneManager::GetInstance();
        auto* panel = new cForm("game_panel", scene->GetRoot(), false);
        panel->SetVisible(true);
        scene->CreateObject("geometry", "panel", panel)->SetModel("box_panel");
        standIns.panel.form = panel;
        standIns.Register();
        game = new ProbeGame("wire", rig.GetLocation());
    }

    // Opens the game and plays the input; the outcome after at most seconds.
    kit::PuzzleOutcome Run(const std::string& input, float seconds)
    {
        rig.Open(game);
        return rig.Play(game, Events(input), seconds);
    }

    PuzzleRig rig{PuzzleRig::Device::Null};
    StandIns standIns;
    // Made in SetUp under the rig's location; the fixture itself never deletes it.
    ProbeGame* game = nullptr;
};

// Window pixels: right of the frame (outside it, off the panel), on the
// panel left of the frame, inside the frame.
constexpr const char* kOutside = "980 20";
// Window y runs down and world y runs up, adding to 768: y 700 is world 68, inside the panel's
// 0..240, and x 50 is left of the frame's edge at 96.
constexpr const char* kOnPanel = "50 700";
// World 300, 468: within the frame's 96..928 x 48..720 and above the panel's top at 240.
constexpr const char* kInside = "300 300";

TEST_F(MiniGameBase, APressOutsideTheFrameClosesOnlyAfterTheDelay)
{
    // The run lasts 0.6 s past the press, longer than the 0.25 s disappearing, so a close started
    // by this press would be seen.
    const kit::PuzzleOutcome early = Run(std::string("click 0.3 ") + kOutside, 0.9f);
    EXPECT_FALSE(early.closed);
    EXPECT_FALSE(game->IsClosed());
    // Hidden and left for 0.5 s, so the first run has fully ended before the game opens again.
    game->Hide();
    rig.Idle(0.5f);

    // Together with the press at 0.3 s this brackets the delay: it is over by 0.5 s, but not yet
    // at 0.3 s.
    const kit::PuzzleOutcome late = Run(std::string("click 0.5 ") + kOutside, 2);
    EXPECT_TRUE(late.closed);
    EXPECT_EQ(late.result, "");
    EXPECT_NEAR(late.seconds, 0.5f + 0.25f, 0.1f) << "closed at the press, then its disappearing";
    EXPECT_TRUE(standIns.panel.hintEnabled) << "the hint button is allowed again";
}

TEST_F(MiniGameBase, PressesThatNeverCloseTheGame)
{
    struct Case {
        const char* what;
        const char* where;
        // Runs after the game opens and before any input; it sets up the one condition under test.
        std::function<void()> before;
    };
    // Only the first two cases move the press. The others press at a point that would close the
    // game, so the condition alone must hold it open. The quiet win gets 100 s so that its own
    // countdown cannot close the game during the run.
    const Case cases[] = {
        {"inside the frame", kInside, [] {}},
        {"on the panel", kOnPanel, [] {}},
        {"while the objectives are open", kOutside, [&] { standIns.panel.objectivesOpen = true; }},
        {"over the hint button", kOutside, [&] { standIns.panel.pointerOverHint = true; }},
        {"during a conversation", kOutside, [&] { standIns.dialogs.active = true; }},
        {"once solved", kOutside, [&] { game->WinQuietly(100); }},
        {"without a panel", kOutside, [&] { cGameServices::Panel().Clear(&standIns.panel); }},
    };
    for (const Case& c : cases) {
        // The game is opened before the condition is set because opening clears an earlier
        // victory.
        rig.Open(game);
        c.before();
        // The press at 0.6 s is past the opening delay, so the delay cannot be what keeps the game
        // open.
        const kit::PuzzleOutcome outcome = rig.Play(game, Events(std::string("click 0.6 ") + c.where), 1.2f);
        EXPECT_FALSE(outcome.closed) << c.what;
        EXPECT_FALSE(game->IsClosed()) << c.what;
        // Back to the plain situation.
        standIns.panel.objectivesOpen = false;
        standIns.panel.pointerOverHint = false;
        standIns.dialogs.active = false;
        // Put back after every case, since one of them clears the panel service.
        cGameServices::Panel().Set(&standIns.panel);
        game->Hide();
        rig.Idle(0.5f);
    }
}

TEST_F(MiniGameBase, APressOnTheCloseButtonIsLeftToTheButton)
{
    // The button moved out of the frame, over empty screen (world 36..84 x 652..700).
    cObject* close = game->FindByPath("border/close");
    ASSERT_NE(close, nullptr);
    // Row 3 of the matrix holds the translation. The frame's left edge is at 96, so -60 puts the
    // button's left edge at 36.
    close->GetTransform().GetLocalMatrix().m[3][0] = -60;
    // The local matrix was written directly, so the transforms are refreshed before the game is
    // opened and clicked.
    game->RefreshTransforms();
    rig.Open(game);
    // Starts false, so the test also fails if the callback never samples the held button.
    bool openWhileHeld = false;
    const kit::PuzzleOutcome outcome =
        rig.Play(game, Events("press 0.6 60 92\nrelease 1.5 60 92"), 3, [&](float t) {
            // Sampled 0.8 s after the press and before the release at 1.5 s. A close begun by the
            // press would have finished by about 0.85 s.
            if (t > 1.4f && t < 1.45f)
                openWhileHeld = !game->IsClosed();
        });
    EXPECT_TRUE(openWhileHeld) << "the press itself closes nothing";
    EXPECT_TRUE(outcome.closed) << "the button's click does";
    EXPECT_EQ(outcome.result, "");
}

TEST_F(MiniGameBase, SkipIsUsableOnlyOnceFilledThenWinsWithoutTheOverlay)
{
    cObject* skip = game->FindByPath("border/skip");
    ASSERT_NE(skip, nullptr);
    // Both flags start at the opposite of what is expected, so a sample that is never taken fails
    // the test.
    bool enabledEarly = true, enabledLate = false;
    rig.Open(game);
    EXPECT_FLOAT_EQ(game->GetFillLength(), 4.0f);
    // The fill takes 4 s. The click at 2.0 s must do nothing, and the one at 4.5 s wins. The
    // button is sampled 0.1 s either side of the 4 s mark.
    const kit::PuzzleOutcome outcome = rig.Play(game, Events("click 2.0 848 666\nclick 4.5 848 666"), 8, [&](float t) {
        if (std::fabs(t - 3.9f) < 0.01f)
            enabledEarly = skip->IsEnabled();
        if (std::fabs(t - 4.1f) < 0.01f)
            enabledLate = skip->IsEnabled();
    });
    EXPECT_FALSE(enabledEarly);
    EXPECT_TRUE(enabledLate);
    EXPECT_TRUE(outcome.closed);
    EXPECT_EQ(outcome.result, "win");
    // A skip gives the result "win" without counting as a victory, and the overlay stays hidden.
    EXPECT_FALSE(outcome.victory);
    EXPECT_NEAR(outcome.seconds, 4.6f + 0.25f, 0.1f) << "closed at the release, then its disappearing";
    ASSERT_NE(cSpecialEffect::Get(), nullptr);
    EXPECT_FALSE(cSpecialEffect::Get()->IsVisible());

    // Reopened: nothing of the last run is left.
    rig.Open(game);
    EXPECT_EQ(game->GetResult(), "");
    EXPECT_FALSE(game->IsVictory());
    EXPECT_FALSE(game->IsClosed());
    EXPECT_FALSE(game->IsSkipComplete());
    EXPECT_FALSE(skip->IsEnabled());
    EXPECT_FLOAT_EQ(game->GetMotionControl().GetTime("fill"), 0.0f);
    EXPECT_FALSE(standIns.panel.hintEnabled);
    EXPECT_EQ(cSceneManager::GetInstance()->GetCapture(), game);
}

TEST_F(MiniGameBase, F3WinsOnlyInCheatMode)
{
    rig.Open(game);
    rig.Idle(0.5f);
    rig.TapKey(platform::key::F3);
    EXPECT_FALSE(game->IsVictory());
    EXPECT_TRUE(game->IsVisible());

    cProfileManager::GetInstance()->cheatMode = true;
    rig.TapKey(platform::key::F3);
    EXPECT_TRUE(game->IsVictory());
    // With no input at all, the win closes the game by itself within 2 s.
    const kit::PuzzleOutcome outcome = rig.Play(game, {}, 2);
    EXPECT_TRUE(outcome.closed);
    EXPECT_EQ(outcome.result, "win");
}

TEST_F(MiniGameBase, AVictoryShowsTheOverlayAndACloseHidesIt)
{
    rig.Open(game);
    rig.Idle(0.5f);
    game->WinWithSound();
    EXPECT_EQ(game->GetResult(), "win") << "at once";
    EXPECT_NEAR(game->GetVictoryCountdown(), 1.3f, 0.01f) << "the victory sound's length";
    cForm* overlay = cSpecialEffect::Get();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->IsVisible());
    // The click lands on the frame's close button at world 886, 676. The game starts closing at
    // about 0.3 s, while the overlay would run for 1.95 s if left alone.
    const kit::PuzzleOutcome outcome = rig.Play(game, Events("click 0.2 886 92"), 2);
    EXPECT_TRUE(outcome.closed);
    EXPECT_EQ(outcome.result, "win");
    // Long before its own clips would have ended.
    rig.Idle(0.5f);
    EXPECT_FALSE(overlay->IsVisible()) << "the overlay goes with the game";
}

TEST_F(MiniGameBase, TheCountdownWaitsForTheOverlay)
{
    rig.Open(game);
    rig.Idle(0.5f);
    game->WinWithSound();
    // Stays -1 until the first step at which the overlay is no longer busy; later steps leave it
    // alone.
    float overlayGone = -1;
    const kit::PuzzleOutcome outcome = rig.Play(game, {}, 5, [&](float t) {
        if (overlayGone < 0 && !cSpecialEffect::IsBusy())
            overlayGone = t;
    });
    // appear 0.35 s, working 1.2 s, disappear 0.4 s: longer than the sound's 1.3 s.
    EXPECT_NEAR(overlayGone, 1.95f, 0.1f);
    EXPECT_TRUE(outcome.closed);
    EXPECT_EQ(outcome.result, "win");
    // The sound's countdown alone would end at 1.3 s. The close waits for the overlay instead, so
    // the game is gone at about 1.95 + 0.25 = 2.2 s.
    EXPECT_NEAR(outcome.seconds, overlayGone + 0.25f, 0.1f);
}

TEST_F(MiniGameBase, AQuietVictoryClosedEarlyKeepsItsEmptyResult)
{
    rig.Open(game);
    rig.Idle(0.5f);
    // Unlike the win with sound, a quiet win shows no overlay and sets its result only when the
    // countdown runs out.
    game->WinQuietly(1.0f);
    EXPECT_FALSE(cSpecialEffect::Get()->IsVisible());
    const kit::PuzzleOutcome outcome = rig.Play(game, Events("click 0.5 886 92"), 3);
    EXPECT_TRUE(outcome.closed);
    EXPECT_EQ(outcome.result, "") << "closed before its countdown ran out";
    // The release at 0.6 s closes the game, giving 0.85 s. A close by the 1 s countdown would give
    // about 1.25 s, outside the tolerance.
    EXPECT_NEAR(outcome.seconds, 0.6f + 0.25f, 0.1f) << "and the countdown does not close it again";
}

TEST_F(MiniGameBase, TheNeedCodeConversationTakesTheInputUntilItEnds)
{
    rig.Open(game);
    game->ShowNeedCode("location4");
    ASSERT_EQ(standIns.dialogs.started.size(), 1u);
    EXPECT_EQ(standIns.dialogs.started[0], std::make_pair(std::string("location4"), std::string("need_code")));
    rig.Idle(0.5f);
    EXPECT_TRUE(game->IsVisible());
    // During the conversation the game stays visible but is disabled and gives up the input
    // capture.
    EXPECT_FALSE(game->IsEnabled());
    EXPECT_NE(cSceneManager::GetInstance()->GetCapture(), game);
    standIns.dialogs.active = false;
    // One step is enough for the game to notice that the conversation has ended and take the
    // capture back.
    rig.Idle(PuzzleRig::kStep);
    EXPECT_TRUE(game->IsEnabled());
    EXPECT_EQ(cSceneManager::GetInstance()->GetCapture(), game);
    EXPECT_EQ(standIns.panel.tooltip, u"");
}

TEST_F(MiniGameBase, TheFrameIsDrawnWithTheOuterCameraOverTheGame)
{
    cSceneManager* scene = cSceneManager::GetInstance();
    rig.Open(game);
    // Created after the game in the same location, so it shows that the outer camera is in use
    // again once the game's own objects are listed.
    cObject* after = scene->CreateObject("geometry", "after", rig.GetLocation());
    after->SetModel("box_panel");
    rig.Idle(0.5f);
    cObject* border = game->GetBorder();
    ASSERT_NE(border, nullptr);
    EXPECT_FLOAT_EQ(border->GetTransform().GetLocal().m[3][2], -1000.0f);
    EXPECT_EQ(border->GetLayer(), 10);
    EXPECT_EQ(border->FindChild("close")->GetLayer(), 10);

    const cCamera* outer = &static_cast<cCameraObject*>(scene->GetRoot()->FindChild("camera"))->GetCamera();
    const cCamera* inner = &game->GetGameCamera()->GetCamera();
    const cObject* background = game->FindChild("background");
    // Maps each listed object to its camera; an object missing from the render list reads as null
    // and fails the comparisons below.
    std::map<const cObject*, const cCamera*> drawnWith;
    for (const auto& [object, camera] : scene->GetRenderList())
        drawnWith[object] = camera;
    EXPECT_EQ(drawnWith[background], inner);
    EXPECT_EQ(drawnWith[border], outer);
    EXPECT_EQ(drawnWith[game->FindByPath("border/close")], outer);
    EXPECT_EQ(drawnWith[after], outer) << "what follows the game in the location";
    // The frame on its layer after every object of the game.
    const cRenderList& list = scene->GetRenderList();
    // Gives an object's index in the list, or the list's length if it is absent. The camera checks
    // above have already shown that both objects compared here are listed.
    auto at = [&](const cObject* o) {
        return std::find_if(list.begin(), list.end(), [o](const auto& e) { return e.first == o; }) - list.begin();
    };
    EXPECT_GT(at(border), at(background));
    // The play rectangle is the frame's box in the world, z 0 to 1.
    const float* rect = game->GetPlayRect();
    EXPECT_FLOAT_EQ(rect[0], 96);
    EXPECT_FLOAT_EQ(rect[1], 48);
    EXPECT_FLOAT_EQ(rect[3], 928);
    EXPECT_FLOAT_EQ(rect[4], 720);
    EXPECT_FLOAT_EQ(rect[2], 0);
    EXPECT_FLOAT_EQ(rect[5], 1);
}

TEST_F(MiniGameBase, AGameWithoutASceneHasOnlyItsCameraAndNeverClosesOnAPress)
{
    // The catcher must exist before the game does, because the missing scene is logged during
    // construction.
    kit::LogCatcher log;
    auto* bare = new ProbeGame("no_such_game", rig.GetLocation());
    EXPECT_TRUE(log.Contains("no_such_game")) << log.Text();
    ASSERT_EQ(bare->GetHierarchy().GetChildCount(), 1u);
    EXPECT_EQ(bare->GetHierarchy().GetChild(0), bare->GetGameCamera());
    EXPECT_EQ(bare->GetBorder(), nullptr);
    EXPECT_FALSE(bare->ClosesOnOutsideClick());
    float viewport[6];
    // With no frame to measure, the play rectangle falls back to the whole viewport.
    cGraphics::GetViewportBounds(viewport);
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(bare->GetPlayRect()[i], viewport[i]);
    rig.Open(bare);
    // The same press, at the same time and place, closes a game that has a frame.
    const kit::PuzzleOutcome outcome = rig.Play(bare, Events(std::string("click 0.6 ") + kOutside), 1.5f);
    EXPECT_FALSE(outcome.closed);
    EXPECT_TRUE(bare->IsSkipComplete()) << "no fill clip: the skip completes in the first update";
    // A sound that cannot be found reports a length of 0.
    EXPECT_EQ(bare->PlaySound("no_such_sound", false, true), 0.0f);
}

}
