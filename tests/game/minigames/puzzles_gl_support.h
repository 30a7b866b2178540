#pragma once
// The puzzles on the real window as a player meets them: a room of the
// test's own (a real location with a scenario) whose click opens the puzzle
// through the "game" command, the puzzle's solution input through SDL's
// queue, the scenario going on afterwards; frames read back and counted.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Random.h"
#include "engine/resources/cResourceManager.h"
#include "engine/scene/cSceneManager.h"
#include "game/location/cLocationForm.h"
#include "game/minigames/cMiniGame.h"
#include "minigame_support.h"
#include "support/temp_dir.h"

namespace minigametest {

using platform::gpu::Image;

// The puzzles' shared brass frame, and a plain red.
inline bool FrameBrass(int r, int g, int b)
{
    return r > 150 && g > 100 && b < 110 && r > b + 60;
}
inline bool Red(int r, int g, int b)
{
    return r > 150 && g < 80 && b < 80;
}

// Pixels of the window rectangle [x0, x1) x [y0, y1) (y downwards) that pass.
inline int Count(const Image& frame, int x0, int y0, int x1, int y1, const std::function<bool(int r, int g, int b)>& test)
{
    int n = 0;
    for (int y = y0; y < y1 && y < int(frame.height); ++y)
        for (int x = x0; x < x1 && x < int(frame.width); ++x) {
            const uint32_t c = frame.At(uint32_t(x), uint32_t(y));
            n += test(int(c >> 16 & 0xFF), int(c >> 8 & 0xFF), int(c & 0xFF));
        }
    return n;
}

// A room of the test's own: the sample's desk behind one clickable object
// (a sample picture at a third of its size) whose click plays the puzzle
// through the scenario's "game" command; after the puzzle the scenario goes
// on and hides the object ("win" wanted, or a close for a puzzle without
// one).
inline std::string RoomScene(const std::string& model)
{
    return R"(<resources><resource name="puzzle_room" type="scene_resource">
  <geometry name="desk" model="phone_desk" background="true" ignore="true" local="1 0 0 0 1 0 0 0 1 114 138 100"/>
  <geometry name="thing" model=")" + model + R"(" tooltip="true" local="0.3 0 0 0 0.3 0 0 0 1 300 300 50"/>
</resource></resources>)";
}

inline std::string RoomScenario(const std::string& puzzle, bool wantWin)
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
inline void ScreenCentre(cObject* o, int& x, int& y)
{
    const float* box = o->GetBoundingBox();
    const float middle[3] = {(box[0] + box[3]) / 2, (box[1] + box[4]) / 2, 0};
    vector3 world;
    Vec3TransformCoord(world, middle, o->GetTransform().GetWorld());
    x = int(world.x);
    y = int(768 - world.y);
}

// The window rectangle [x0, x1) x [y0, y1) (y downwards) an object's picture covers.
struct WindowRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Overlaps(const WindowRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

inline WindowRect RectOf(cObject* o)
{
    const float* box = o->GetBoundingBox();
    const float low[3] = {box[0], box[1], 0}, high[3] = {box[3], box[4], 0};
    vector3 a, b;
    Vec3TransformCoord(a, low, o->GetTransform().GetWorld());
    Vec3TransformCoord(b, high, o->GetTransform().GetWorld());
    return {int(std::floor(std::min(a.x, b.x))), int(std::floor(768 - std::max(a.y, b.y))),
            int(std::ceil(std::max(a.x, b.x))), int(std::ceil(768 - std::min(a.y, b.y)))};
}

// The smallest rectangle holding the pixels of r that pass (empty: none).
inline WindowRect Bounds(const Image& frame, const WindowRect& r, const std::function<bool(int r, int g, int b)>& test)
{
    WindowRect found{r.x1, r.y1, r.x0, r.y0};
    for (int y = std::max(r.y0, 0); y < r.y1 && y < int(frame.height); ++y)
        for (int x = std::max(r.x0, 0); x < r.x1 && x < int(frame.width); ++x) {
            const uint32_t c = frame.At(uint32_t(x), uint32_t(y));
            if (test(int(c >> 16 & 0xFF), int(c >> 8 & 0xFF), int(c & 0xFF)))
                found = {std::min(found.x0, x), std::min(found.y0, y), std::max(found.x1, x + 1),
                         std::max(found.y1, y + 1)};
        }
    return found;
}

struct Played {
    kit::PuzzleOutcome outcome;
    // The scenario went on after the puzzle: it hid the object.
    bool scenarioWentOn = false;
    // From a close-up: the room before its thing was clicked, the close-up
    // before its lock was clicked; from a location alone, the location
    // before its thing was clicked.
    Image room;
    Image closeUp;
    Image after;
    const Image& Picture(size_t i) const { return outcome.pictures[i].second; }
};

// Won by its own victory (no skip, no F3) and the scenario went on; true
// when the frames asked for were read back.
inline bool Won(const Played& played, size_t pictures)
{
    EXPECT_EQ(played.outcome.result, "win");
    EXPECT_TRUE(played.outcome.victory) << "its own victory, no skip";
    EXPECT_TRUE(played.scenarioWentOn);
    EXPECT_EQ(played.outcome.pictures.size(), pictures);
    return played.outcome.pictures.size() == pictures;
}

// Clicks the object's middle through SDL's queue (the release delivered
// too) and runs frames until opened answers true; true then. before, when
// given, receives the frame read back just before the click.
inline bool ClickToOpen(PuzzleRig& rig, cObject* object, const std::function<bool()>& opened, Image* before = nullptr)
{
    int x, y;
    ScreenCentre(object, x, y);
    std::vector<std::pair<float, Image>> pictures;
    rig.Run(Events("click 0.6 " + std::to_string(x) + " " + std::to_string(y)), 3,
            [&](float t) { return t > 0.75f && opened(); }, before ? std::vector<float>{0.55f} : std::vector<float>{},
            before ? &pictures : nullptr);
    if (before && !pictures.empty())
        *before = std::move(pictures.front().second);
    return opened();
}

// A puzzle that draws a random start when it opens has its solution put
// into that start's order by arrange (reading the game's test accessors;
// given no sample solution, it makes the whole input);
// one that draws while it plays has feed add the events still to come after
// each frame (with the seconds since the opening).
using Arrange = std::function<std::vector<kit::PuzzleEvent>(cMiniGame*, const std::vector<kit::PuzzleEvent>&)>;
using Feed = std::function<void(cMiniGame*, float, std::vector<kit::PuzzleEvent>&)>;

// The opened puzzle played by its sample solution input, then frames until
// wentOn answers true (the scenario went on); frames at pictureTimes (from
// the puzzle's opening) and one at the end, saved for a look.
inline Played PlayOpened(PuzzleRig& rig, cMiniGame* game, const std::string& puzzle,
                         const std::vector<float>& pictureTimes, const std::function<bool()>& wentOn,
                         const Arrange& arrange = {}, const Feed& feed = {})
{
    Played played;
    // An arrange may make the whole input (a puzzle with no sample solution).
    const bool none = arrange && rig.ReadSolution(puzzle).empty();
    const std::vector<kit::PuzzleEvent> solution = none ? std::vector<kit::PuzzleEvent>{} : rig.SolutionEvents(puzzle);
    std::vector<kit::PuzzleEvent> input = arrange ? arrange(game, solution) : solution;
    std::function<void(float)> after;
    if (feed)
        after = [&](float t) { feed(game, t, input); };
    played.outcome = rig.Play(game, input, 40, after, pictureTimes);
    EXPECT_TRUE(played.outcome.closed);
    rig.Run({}, 1, [&](float) { return wentOn(); });
    played.scenarioWentOn = wentOn();
    played.after = rig.Capture();
    for (size_t i = 0; i < played.outcome.pictures.size(); ++i)
        PuzzleRig::SaveFrame(played.Picture(i), puzzle + "_" + std::to_string(i));
    PuzzleRig::SaveFrame(played.after, puzzle + "_after");
    EXPECT_EQ(played.outcome.pictures.size(), pictureTimes.size());
    return played;
}

// A solution written for a seeded generator names the seed on its first
// line; the puzzle draws its start at its Show, after the click.
inline void SeedFromSolution(const PuzzleRig& rig, const std::string& puzzle)
{
    unsigned seed = 0;
    if (SolutionSeed(rig.ReadSolution(puzzle), seed))
        SeedRandom(seed);
}

// The location shown, its object clicked through SDL's queue, the puzzle
// the scenario opens played by its sample solution input, then a few
// frames for the scenario to go on (wentOn tells; none: the object hidden).
inline Played PlayFromLocation(PuzzleRig& rig, cLocationForm* location, const std::string& puzzle,
                               const std::string& object, const std::vector<float>& pictureTimes,
                               std::function<bool()> wentOn = {},
                               const std::function<void(cMiniGame*)>& prepare = {}, const Arrange& arrange = {},
                               const Feed& feed = {})
{
    location->SetParent(cSceneManager::GetInstance()->GetRoot(), false);
    location->Show();
    cObject* thing = location->FindObject(object);
    auto* game = dynamic_cast<cMiniGame*>(location->FindChild(puzzle));
    EXPECT_NE(thing, nullptr);
    EXPECT_NE(game, nullptr) << "made while the scenario was read";
    if (!thing || !game)
        return {};
    if (!wentOn)
        wentOn = [thing] { return !thing->IsVisible(); };
    if (prepare)
        prepare(game);
    SeedFromSolution(rig, puzzle);
    Image before;
    EXPECT_TRUE(ClickToOpen(rig, thing, [&] { return game->IsVisible(); }, &before)) << "the click opened " << puzzle;
    Played played = PlayOpened(rig, game, puzzle, pictureTimes, wentOn, arrange, feed);
    played.closeUp = std::move(before);
    return played;
}

// The room of the test's own entered on the window; the scenario goes on by
// hiding the object.
inline Played PlayInRoom(const std::string& puzzle, const std::string& model, bool wantWin,
                         const std::vector<float>& pictureTimes, const Arrange& arrange = {}, const Feed& feed = {})
{
    PuzzleRig rig(PuzzleRig::Device::Gl);
    EXPECT_TRUE(rig.Ok());
    if (!rig.Ok())
        return {};
    kit::TempDir room("rqx-puzzle-room");
    room.Write("puzzle_room.resource", RoomScene(model));
    room.Write("puzzle_room.xml", RoomScenario(puzzle, wantWin));
    cResourceManager::GetInstance()->Mount(room.Path());
    return PlayFromLocation(rig, new cLocationForm("puzzle_room", nullptr), puzzle, "thing", pictureTimes, {}, {},
                            arrange, feed);
}

// The sample game's close-up that holds the puzzle, entered on the window;
// the scenario goes on by changing to the state wantedState. prepare, when
// given, sees the game before it is opened.
inline Played PlayInCloseUp(const std::string& puzzle, const std::string& closeUp, const std::string& object,
                            const std::string& wantedState, const std::vector<float>& pictureTimes,
                            const std::function<void(cMiniGame*)>& prepare = {})
{
    PuzzleRig rig(PuzzleRig::Device::Gl);
    EXPECT_TRUE(rig.Ok());
    if (!rig.Ok())
        return {};
    auto* location = new cLocationForm(closeUp, nullptr);
    return PlayFromLocation(rig, location, puzzle, object, pictureTimes,
                            [location, wantedState] { return location->GetCurrentStateName() == wantedState; },
                            prepare);
}

// The same from the sample game's close-up of a room; the scenario goes on
// by hiding the thing.
inline Played PlayInSublocation(const std::string& puzzle, const std::string& sublocation,
                                const std::string& thing, const std::vector<float>& pictureTimes,
                                const Arrange& arrange = {}, const Feed& feed = {})
{
    PuzzleRig rig(PuzzleRig::Device::Gl);
    EXPECT_TRUE(rig.Ok());
    if (!rig.Ok())
        return {};
    return PlayFromLocation(rig, new cLocationForm(sublocation, nullptr), puzzle, thing, pictureTimes, {}, {}, arrange,
                            feed);
}

struct InEngineRoom {
    Played played;
    // The close-up opened from the room's click, the puzzle from the close-up's.
    bool closeUpOpened = false;
    // After the win: what the room shows of it (its lamp lit, or the
    // padlock gone from the hatch).
    bool roomChanged = false;
    // The close-up, open over the room.
    Image closeUp;
};

// location4 on the window with the sample's content, the thing clicked in
// the room, then in its close-up, both through SDL's queue; the puzzle
// played by its solution input and the close-up's scenario going on: its
// lamp lit once the puzzle is won.
inline InEngineRoom PlayInEngineRoom(const std::string& puzzle, const std::string& thing,
                                     const std::vector<float>& pictureTimes, const Feed& feed = {})
{
    InEngineRoom result;
    PuzzleRig rig(PuzzleRig::Device::Gl);
    EXPECT_TRUE(rig.Ok());
    if (!rig.Ok())
        return result;
    auto* room = new cLocationForm("location4", nullptr);
    room->SetParent(cSceneManager::GetInstance()->GetRoot(), false);
    room->Show();
    cObject* inRoom = room->FindObject(thing);
    auto* closeUp = dynamic_cast<cLocationForm*>(room->FindChild("location4_" + puzzle));
    cObject* onCloseUp = closeUp ? closeUp->FindObject(thing) : nullptr;
    cObject* lamp = closeUp ? closeUp->FindObject("lamp") : nullptr;
    auto* game = closeUp ? dynamic_cast<cMiniGame*>(closeUp->FindChild(puzzle)) : nullptr;
    EXPECT_NE(inRoom, nullptr) << thing;
    EXPECT_NE(onCloseUp, nullptr) << "the close-up of " << puzzle << " and its " << thing;
    EXPECT_NE(lamp, nullptr);
    EXPECT_NE(game, nullptr) << "made while the close-up's scenario was read";
    if (!inRoom || !onCloseUp || !lamp || !game)
        return result;
    EXPECT_FALSE(lamp->IsVisible()) << "lit before the puzzle was won";

    PuzzleRig::SaveFrame(rig.Capture(), "location4");
    EXPECT_TRUE(ClickToOpen(rig, inRoom, [&] { return closeUp->IsVisible() && room->GetOpenSublocation() == closeUp; }))
        << "the room's " << thing << " opened its close-up";
    result.closeUp = rig.Capture();
    PuzzleRig::SaveFrame(result.closeUp, "location4_" + puzzle);
    // The close-up's wooden frame down its left side, over the room's iron.
    auto wood = [](int r, int g, int b) { return r > 60 && r < 130 && r > g + 8 && g > b + 4; };
    EXPECT_GT(Count(result.closeUp, 98, 200, 118, 560, wood), 5000) << "the close-up drawn over the room";
    SeedFromSolution(rig, puzzle);
    result.closeUpOpened = ClickToOpen(rig, onCloseUp, [&] { return game->IsVisible(); });
    EXPECT_TRUE(result.closeUpOpened) << "the close-up's " << thing << " opened " << puzzle;
    if (!result.closeUpOpened)
        return result;
    result.played = PlayOpened(rig, game, puzzle, pictureTimes, [&] { return lamp->IsVisible(); }, {}, feed);
    if (cObject* roomLamp = room->FindObject("lamp_" + thing))
        result.roomChanged = roomLamp->IsVisible();
    else
        result.roomChanged = !inRoom->IsVisible();
    return result;
}

// Where the sample game holds a puzzle: the room, its thing whose click
// opens the close-up, and the close-up's object whose click plays the puzzle.
struct CloseUp {
    const char* room;
    const char* thing;
    const char* closeUp;
    const char* lock;
};

// The puzzle met as a player meets it: the sample's room built on the
// window, its thing clicked through SDL's queue, then the lock in the
// close-up that opens, the puzzle played by its sample solution input (put
// in order by arrange when given); then a few frames for the close-up's
// scenario to go on: after a win ("win" wanted) the lock is gone and the
// close-up's state is "open", after a close (a puzzle without a win) the
// close-up stays as it was.
inline Played PlayFromCloseUp(const std::string& puzzle, const CloseUp& at, bool wantWin,
                              const std::vector<float>& pictureTimes, const Arrange& arrange = {})
{
    PuzzleRig rig(PuzzleRig::Device::Gl);
    EXPECT_TRUE(rig.Ok());
    if (!rig.Ok())
        return {};
    auto* room = new cLocationForm(at.room, nullptr);
    room->SetParent(cSceneManager::GetInstance()->GetRoot(), false);
    room->Show();
    cObject* thing = room->FindObject(at.thing);
    cLocationInterface* sublocation = room->GetSublocation(at.closeUp);
    auto* closeUp = sublocation ? dynamic_cast<cLocationForm*>(sublocation->GetForm()) : nullptr;
    cObject* lock = closeUp ? closeUp->FindObject(at.lock) : nullptr;
    auto* game = closeUp ? dynamic_cast<cMiniGame*>(closeUp->FindChild(puzzle)) : nullptr;
    EXPECT_NE(thing, nullptr) << at.thing;
    EXPECT_NE(lock, nullptr) << at.closeUp << "/" << at.lock;
    EXPECT_NE(game, nullptr) << "made while the close-up's scenario was read";
    if (!thing || !lock || !game)
        return {};

    rig.Idle(0.6f);
    const Image roomFrame = rig.Capture();
    EXPECT_TRUE(ClickToOpen(rig, thing, [&] { return room->GetOpenSublocation() == closeUp; }))
        << "the click on " << at.thing << " opened " << at.closeUp;
    const Image closeUpFrame = rig.Capture();
    EXPECT_TRUE(ClickToOpen(rig, lock, [&] { return game->IsVisible(); }))
        << "the click on " << at.lock << " opened " << puzzle;
    auto wentOn = [&] {
        const bool open = room->GetOpenSublocation() == closeUp && closeUp->IsVisible();
        // Won, the lock is gone or stays in sight as it was left, dead.
        const bool lockDone = !lock->IsVisible() || !lock->IsEnabled();
        return wantWin ? open && lockDone && closeUp->GetCurrentStateName() == "open"
                       : open && lock->IsVisible();
    };
    Played played = PlayOpened(rig, game, puzzle, pictureTimes, wentOn, arrange);
    played.room = roomFrame;
    played.closeUp = closeUpFrame;
    PuzzleRig::SaveFrame(played.room, puzzle + "_room");
    PuzzleRig::SaveFrame(played.closeUp, puzzle + "_closeup");
    return played;
}

}
