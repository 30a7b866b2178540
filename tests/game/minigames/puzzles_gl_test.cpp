// Each puzzle of the sample game on the real window: a location's click
// opens it through the scenario's "game" command, its solution input
// through SDL's queue wins it (the phone, which has no solution, is closed),
// and the scenario goes on; frames read back where the puzzle draws (saved
// under build/puzzle_frames for a look).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/resources/cResourceManager.h"
#include "engine/scene/cSceneManager.h"
#include "game/location/cLocationForm.h"
#include "game/minigames/cMiniGame.h"
#include "support/temp_dir.h"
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

// A room of the test's own: the sample's desk behind one clickable object
// (a sample picture at a third of its size) whose click plays the puzzle
// through the scenario's "game" command; after the puzzle the scenario goes
// on and hides the object ("win" wanted, or a close for a puzzle without
// one).
std::string RoomScene(const std::string& model)
{
    return R"(<resources><resource name="puzzle_room" type="scene_resource">
  <geometry name="desk" model="phone_desk" background="true" ignore="true" local="1 0 0 0 1 0 0 0 1 114 138 100"/>
  <geometry name="thing" model=")" + model + R"(" tooltip="true" local="0.3 0 0 0 0.3 0 0 0 1 300 300 50"/>
</resource></resources>)";
}

std::string RoomScenario(const std::string& puzzle, bool wantWin)
{
    return R"(<scenario>
  <state name="startup"><state name="main"/></state>
  <state name="main">
    <click>
      <game result="thing"><item name=")" + puzzle + R"("/>
        <hide )" + (wantWin ? std::string("result=\"win\"") : std::string()) + R"(><item name="thing"/></hide>
      </game>
    </click>
  </state>
</scenario>)";
}

// The middle of an object's picture in window pixels.
void ScreenCentre(cObject* o, int& x, int& y)
{
    const float* box = o->GetBoundingBox();
    const float middle[3] = {(box[0] + box[3]) / 2, (box[1] + box[4]) / 2, 0};
    vector3 world;
    Vec3TransformCoord(world, middle, o->GetTransform().GetWorld());
    x = int(world.x);
    y = int(768 - world.y);
}

struct Played {
    kit::PuzzleOutcome outcome;
    // The scenario went on after the puzzle: it hid the object.
    bool scenarioWentOn = false;
    Image after;
    const Image& Picture(size_t i) const { return outcome.pictures[i].second; }
};

// The room entered on the window, its object clicked through SDL's queue, the
// puzzle the scenario opens played by its sample solution input, then a
// few frames for the scenario to go on; frames at pictureTimes (from the
// puzzle's opening) and one at the end, saved for a look.
Played PlayInRoom(const std::string& puzzle, const std::string& model, bool wantWin,
                  const std::vector<float>& pictureTimes)
{
    Played played;
    PuzzleRig rig(PuzzleRig::Device::Gl, {puzzle});
    EXPECT_TRUE(rig.Ok());
    if (!rig.Ok())
        return played;
    kit::TempDir room("rqx-puzzle-room");
    room.Write("puzzle_room.resource", RoomScene(model));
    room.Write("puzzle_room.xml", RoomScenario(puzzle, wantWin));
    cResourceManager::GetInstance()->Mount(room.Path());
    auto* location = new cLocationForm("puzzle_room", nullptr);
    location->SetParent(cSceneManager::GetInstance()->GetRoot(), false);
    location->Show();
    cObject* thing = location->FindObject("thing");
    auto* game = dynamic_cast<cMiniGame*>(location->FindChild(puzzle));
    EXPECT_NE(thing, nullptr);
    EXPECT_NE(game, nullptr) << "made while the scenario was read";
    if (!thing || !game)
        return played;

    // A click on the object opens the puzzle (the click's release delivered too).
    int x, y;
    ScreenCentre(thing, x, y);
    rig.Run(Events("click 0.6 " + std::to_string(x) + " " + std::to_string(y)), 3,
            [&](float t) { return t > 0.75f && game->IsVisible(); });
    EXPECT_TRUE(game->IsVisible()) << "the click opened " << puzzle;
    played.outcome = rig.Play(game, rig.SolutionEvents(puzzle), 30, {}, pictureTimes);
    EXPECT_TRUE(played.outcome.closed);
    rig.Run({}, 1, [&](float) { return !thing->IsVisible(); });
    played.scenarioWentOn = !thing->IsVisible();
    played.after = rig.Capture();
    for (size_t i = 0; i < played.outcome.pictures.size(); ++i)
        PuzzleRig::SaveFrame(played.Picture(i), puzzle + "_" + std::to_string(i));
    PuzzleRig::SaveFrame(played.after, puzzle + "_after");
    EXPECT_EQ(played.outcome.pictures.size(), pictureTimes.size());
    return played;
}

TEST(PuzzlesOnTheWindow, TheWireIsCutThreeTimesAndWon)
{
    const Played played = PlayInRoom("wire", "wire_box", true, {0.4f, 5.0f});
    EXPECT_EQ(played.outcome.result, "win");
    EXPECT_TRUE(played.outcome.victory) << "its own victory, no skip";
    EXPECT_TRUE(played.scenarioWentOn);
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
    const Played played = PlayInRoom("glass", "glass_wall", true, {0.4f, 5.7f});
    EXPECT_EQ(played.outcome.result, "win");
    EXPECT_TRUE(played.outcome.victory) << "its own victory, no skip";
    EXPECT_TRUE(played.scenarioWentOn);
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
    const Played played = PlayInRoom("phone", "phone_body", false, {0.4f, 2.3f});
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
