// location1 on the real window with the panel, as the game shows it: drawn
// on the OpenGL device from the sample's art; clicks pushed through SDL's
// event queue open the satchel's close-up and its lock (no puzzle is linked
// in, so the lock opens at its click), and the key it holds, clicked, fades
// out over half a second: frames read back show the key, then the satchel
// showing through it more and more, then the satchel alone. The first frame,
// the workshop with its panel, is written to build/location1.png to look at
// (the README's picture comes from it). Then the library and the
// observatory, changed between on the loader thread, and the rooms' lamps
// lit by opened locks, read back.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>

#include "engine/app/cWin32Application.h"
#include "engine/core/cConfigManager.h"
#include "engine/input/cInputManager.h"
#include "engine/resources/cXmlResource.h"
#include "engine/sound/cSoundResource.h"
#include "engine/text/cTextManager.h"
#include "game/core/cGameProgress.h"
#include "game/location/cLocationForm.h"
#include "game/objects/cCharacter.h"
#include "game/location/cLocationLoader.h"
#include "game/objects/GameObjectTypes.h"
#include "game/panel/cGamePanel.h"
#include "platform/input/InputEventScript.h"
#include "support/sample_content.h"
#include "support/scene_readback.h"
#include "support/temp_dir.h"
#include "tests/game/location/rooms_gl_support.h"

namespace {

using platform::gpu::Image;

void Save(const Image& image, const std::string& file)
{
    kit::SavePng(image, RQX_BINARY_DIR "/" + file);
}

class Location1Gl : public paneltest::PanelGlTest {
protected:
    Location1Gl()
        : PanelGlTest("Location1GlTest", {"location1_texts"})
    {
    }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PanelGlTest::SetUp());
        RegisterGameObjectTypes(); // the rooms' lamps, slots and characters
        RegisterSoundKind(cResourceManager::GetInstance());
    }
};

int Channel(uint32_t argb, int shift)
{
    return int((argb >> shift) & 0xFF);
}

// How far apart two colours are: the largest channel difference.
int Distance(uint32_t a, uint32_t b)
{
    int d = 0;
    for (int shift : {16, 8, 0})
        d = std::max(d, std::abs(Channel(a, shift) - Channel(b, shift)));
    return d;
}

TEST_F(Location1Gl, AClickOnTheKeyPushedThroughSdlFadesItOut)
{
    auto* panel = new cGamePanel(nullptr);
    auto* location = new cLocationForm("location1", nullptr);
    location->SetParent(scene->GetRoot(), false);
    auto* bag = dynamic_cast<cLocationForm*>(location->GetSublocation("location1_bag")->GetForm());
    ASSERT_NE(bag, nullptr);
    cObject* key = bag->FindObject("key");
    int satchelX, satchelY, claspX, claspY;
    paneltest::WindowCentre(location->FindObject("satchel"), satchelX, satchelY);
    paneltest::WindowCentre(bag->FindObject("clasp"), claspX, claspY);

    platform::InputEventScript sdl(platform::InputEventScript::Target::SdlQueue);
    sdl.MouseMove(20, 20);
    ASSERT_TRUE(sdl.Ok());
    Image room, first, faded, half, gone;
    int x = 0, y = 0;
    int at = 0, frames = 0;
    RunFrames(600, [&] {
        switch (at) {
        case 0:
            location->Show();
            ++at;
            return true;
        case 1:  // the room and its panel at work: the picture, then the satchel
            if (location->GetState() != cForm::Working || panel->GetState() != cForm::Working ||
                panel->IsFormMotionPlaying("start"))
                return true;
            room = RenderFrame();
            sdl.MouseMove(satchelX, satchelY);
            sdl.MouseButton(0, true);
            ++at;
            return true;
        case 2:
            sdl.MouseButton(0, false);
            ++at;
            return true;
        case 3:  // its close-up: the lock
            if (location->GetOpenSublocation() != bag || bag->GetState() != cForm::Working)
                return true;
            sdl.MouseMove(claspX, claspY);
            sdl.MouseButton(0, true);
            ++at;
            return true;
        case 4:
            sdl.MouseButton(0, false);
            ++at;
            return true;
        case 5:  // the satchel open on the key: the key is clicked
            if (!key->IsVisible() || !key->IsEnabled() || bag->GetCurrentStateName() != "open" || bag->AreEffectsBusy())
                return true;
            if (++frames < 20)  // a second for the room to settle, as a player looks
                return true;
            frames = 0;
            {
                // The middle of the key's box, on its shaft, where the flight
                // into the panel starts (and hides nothing of the key).
                const float* box = key->GetBoundingBox();
                const matrix& w = key->GetTransform().GetWorld();
                x = int((box[0] + box[3]) / 2 * w.m[0][0] + w.m[3][0]);
                y = int(768 - ((box[1] + box[4]) / 2 * w.m[1][1] + w.m[3][1]));
            }
            sdl.MouseMove(x, y);
            first = RenderFrame();
            sdl.MouseButton(0, true);
            ++at;
            return true;
        case 6:  // the press frame stepped the fade once (0.05 s): alpha 0.9
            faded = RenderFrame();
            sdl.MouseButton(0, false);
            ++at;
            return true;
        case 7:
            if (++frames < 4)
                return true;
            half = RenderFrame();  // 0.25 s: alpha 0.5
            ++at;
            return true;
        case 8:
            if (key->IsVisible() || bag->AreEffectsBusy())
                return true;
            gone = RenderFrame();
            return false;
        }
        return false;
    });
    ASSERT_EQ(at, 8) << "the flow stopped early";
    ASSERT_EQ(room.width, 1024u);
    ASSERT_EQ(gone.width, 1024u);
    // scripts/readme-pictures copies it into docs/ for the README.
    Save(room, "location1.png");
    // The workshop is drawn with its panel: the hint lamp's brass and the
    // bench's wood.
    EXPECT_TRUE(paneltest::IsBrass(room.At(178, 690))) << std::hex << room.At(178, 690);
    EXPECT_NE(room.At(720, 768 - 258), 0xFF000000u);

    // Before the click the key is brass: red over green over blue.
    const uint32_t brass = first.At(uint32_t(x), uint32_t(y));
    EXPECT_GT(Channel(brass, 16), 0xA0) << std::hex << brass;
    EXPECT_GT(Channel(brass, 16), Channel(brass, 8));
    EXPECT_GT(Channel(brass, 8), Channel(brass, 0) + 0x30);
    // Then the satchel shows through more and more, and at last alone.
    EXPECT_FALSE(key->IsVisible());
    const uint32_t satchel = gone.At(uint32_t(x), uint32_t(y));
    const int full = Distance(brass, satchel);
    EXPECT_GT(full, 0x40) << std::hex << brass << " " << satchel;
    EXPECT_NEAR(Distance(faded.At(uint32_t(x), uint32_t(y)), satchel), full * 0.9, full * 0.1 + 3);
    EXPECT_NEAR(Distance(half.At(uint32_t(x), uint32_t(y)), satchel), full * 0.5, full * 0.1 + 3);
    // What surrounds the key is unchanged.
    EXPECT_EQ(first.At(300, 100), gone.At(300, 100));
    delete panel;
}

} // namespace

namespace {

// A room's things whose close-ups each hold a lock: the thing in the room,
// its close-up, the lock in the close-up.
struct Lock {
    const char* thing;
    const char* closeUp;
    const char* lock;
};

// What a room showed before its locks were opened and after, and where
// the watched objects are drawn on the window (y downwards).
struct LocksOpened {
    Image before, after;
    std::vector<std::array<int, 2>> points;
};

// The library and the observatory on the real window, changed between by
// the loader thread: clicks pushed through SDL's queue go through the
// library's door (opened, as its five locks would open it), carry the crank
// to the telescope and raise it, go back and come again, and the frames
// read back show the telescope still raised. The frames are written
// to build/location2.png and build/location3.png to look at.
// The rooms come up with the panel, as the game shows them.
class RoomsGl : public locationtest::RoomsGlTest {
protected:
    RoomsGl()
        : RoomsGlTest("RoomsGlTest", {"location1_texts", "location2_texts", "location3_texts", "location5_texts"})
    {
    }

    // Clicks through SDL's queue, each held for one frame. A room or a
    // close-up that has just come to what is awaited still steps its
    // scenario into the click it waits for: a player's pause of a few
    // frames (Paused) comes before each click.
    struct Clicks {
        static constexpr int kPauseFrames = 3;
        platform::InputEventScript sdl{platform::InputEventScript::Target::SdlQueue};
        bool held = false;
        int paused = 0;

        // True for the pause's frames, then false once (and the pause starts over).
        bool Paused()
        {
            if (++paused < kPauseFrames)
                return true;
            paused = 0;
            return false;
        }

        void Press(const int* at) { Press(std::array<int, 2>{at[0], at[1]}); }
        void Press(const std::array<int, 2>& at)
        {
            sdl.MouseMove(at[0], at[1]);
            sdl.MouseButton(0, true);
            held = true;
        }
        // Lets go of a button pressed the frame before (true then).
        bool Release()
        {
            if (!held)
                return false;
            sdl.MouseButton(0, false);
            held = false;
            return true;
        }
    };

    LocksOpened OpenLocksInRoom(const std::string& name, const std::vector<Lock>& locks,
                                const std::vector<const char*>& watched, const char* awaited = nullptr);
};

bool IsBrass(uint32_t argb)
{
    return Channel(argb, 16) > 0x90 && Channel(argb, 16) > Channel(argb, 8) &&
           Channel(argb, 8) > Channel(argb, 0) + 0x30;
}

TEST_F(RoomsGl, TheObservatoryIsFoundAsItWasLeft)
{
    loader->StartLoader("location2", false);
    loader->Wait();
    // Window points (y downwards): the library's door, the observatory's
    // door, the crank on its floor, the lowered telescope's tube, and where
    // the raised tube stands.
    const int libraryDoor[2] = {400, 368}, observatoryDoor[2] = {890, 438}, crank[2] = {608, 602};
    const int lowered[2] = {470, 450}, raised[2] = {520, 380};
    Clicks clicks;
    Image library, first, aimed, again;
    std::vector<std::string> rooms;
    std::u16string birdName;
    int at = 0;
    RunFrames(400, [&] {
        loader->Wait();
        cLocationInterface* current = cLocationInterface::sCurrent.Get();
        if (current)
            if (rooms.empty() || rooms.back() != current->GetLocationName())
                rooms.push_back(current->GetLocationName());
        if (clicks.Release())
            return true;
        cLocationForm* room = nullptr;
        switch (at) {
        case 0:  // the library: its door opened, as its five locks would open it
            if (!(room = Shown("location2")))
                return true;
            if (clicks.Paused())
                return true;
            library = RenderFrame();
            if (cObject* open = room->FindObject("door.open"))
                open->SetVisible(true);
            clicks.Press(libraryDoor);
            break;
        case 1:  // the observatory: the crank taken from its floor
            if (!Shown("location3"))
                return true;
            if (clicks.Paused())
                return true;
            first = RenderFrame();
            clicks.Press(crank);
            break;
        case 2:  // the crank on the cursor, fitted to the telescope
            if (!(room = Shown("location3")) || room->FindObject("crank")->IsEnabled())
                return true;
            if (clicks.Paused())
                return true;
            clicks.Press(lowered);
            break;
        case 3:  // the telescope raised; the pointer on Pip, drawn in his corner
            if (!(room = Shown("location3")) || !room->FindObject("telescope_up")->IsVisible())
                return true;
            if (auto* set = dynamic_cast<cCharacterSet*>(room->FindObject("parrot")))
                for (const auto& pose : set->GetCharacters())
                    if (cCharacter* bird = pose.Get(); bird && bird->IsVisible()) {
                        const float* box = bird->GetBoundingBox();
                        const matrix& w = bird->GetTransform().GetWorld();
                        clicks.sdl.MouseMove(int(w.m[3][0] + (box[0] + box[3]) / 2 * w.m[0][0]),
                                             768 - int(w.m[3][1] + (box[1] + box[4]) / 2 * w.m[1][1]));
                    }
            break;
        case 4:  // his name under the pointer; then back to the library
            if (panel->GetTooltipText().empty())
                return true;
            birdName = panel->GetTooltipText();
            aimed = RenderFrame();
            clicks.Press(observatoryDoor);
            break;
        case 5:  // and up again
            if (!Shown("location2"))
                return true;
            if (clicks.Paused())
                return true;
            clicks.Press(libraryDoor);
            break;
        case 6:
            if (!Shown("location3"))
                return true;
            again = RenderFrame();
            ++at;
            return false;
        }
        ++at;
        return true;
    }, 0.1f);
    ASSERT_EQ(at, 7) << "the flow stopped early";
    ASSERT_EQ(again.width, 1024u);
    Save(library, "location2.png");
    Save(aimed, "location3.png");
    EXPECT_EQ(rooms, (std::vector<std::string>{"location2", "location3", "location2", "location3"}));
    // The telescope lowered at first, raised after the click, and raised
    // again on the second visit.
    EXPECT_TRUE(IsBrass(first.At(lowered[0], lowered[1]))) << std::hex << first.At(lowered[0], lowered[1]);
    EXPECT_FALSE(IsBrass(first.At(raised[0], raised[1])));
    EXPECT_TRUE(IsBrass(aimed.At(raised[0], raised[1]))) << std::hex << aimed.At(raised[0], raised[1]);
    EXPECT_TRUE(IsBrass(again.At(raised[0], raised[1])));
    EXPECT_FALSE(IsBrass(again.At(lowered[0], lowered[1])));
    EXPECT_EQ(progress->GetLocationStateName("location3"), "aimed");
    // Pip names himself under the pointer, not the door beside him.
    EXPECT_EQ(birdName, u"Pip the parrot");
}

} // namespace

// The music room on the real window, with the panel: a click on the skull
// on the piano, pushed through SDL's queue, opens the skull's close-up over
// the room. The close-up takes the pointer where it covers the room: the
// coloured rings behind it neither name themselves nor open on a click
// there. The frames are written to build/location5.png and
// build/location5_skull.png.
TEST_F(RoomsGl, TheMusicRoomsSkullOpensItsCloseUp)
{
    loader->StartLoader("location5", false);
    loader->Wait();
    // Window points (y downwards): the skull on the piano, the close-up's
    // frame at its left edge, and the skull near in its middle.
    const int skull[2] = {310, 338}, frameEdge[2] = {134, 384}, near[2] = {544, 360};
    // The rings' target on the wall, under the close-up's picture.
    const int rings[2] = {740, 268};
    Clicks clicks;
    Image room, closeUp;
    std::u16string roomName, coveredName;
    std::string openAfter;
    int at = 0, frames = 0;
    RunFrames(300, [&] {
        loader->Wait();
        if (clicks.Release())
            return true;
        cLocationForm* current = Shown("location5");
        if (!current)
            return true;
        cLocationForm* open = current->GetOpenSublocation();
        switch (at) {
        case 0:  // the room and its panel faded in: the rings name themselves while nothing covers them
            clicks.sdl.MouseMove(rings[0], rings[1]);
            break;
        case 1:
            if (panel->GetTooltipText().empty())
                return true;
            if (clicks.Paused())
                return true;
            roomName = panel->GetTooltipText();
            room = RenderFrame();
            clicks.Press(skull);
            break;
        case 2:  // the close-up open over the room, the pointer over the rings behind it
            if (!open || open->GetName() != "location5_skull" || open->GetState() != cForm::Working ||
                !open->GetFades().empty())
                return true;
            closeUp = RenderFrame();
            clicks.sdl.MouseMove(rings[0], rings[1]);
            break;
        case 3:  // three input frames for a name to come there, then a click
            if (++frames < 3)
                return true;
            frames = 0;
            coveredName = panel->GetTooltipText();
            clicks.Press(rings);
            break;
        case 4:  // a second for the click to take effect
            if (++frames < 10)
                return true;
            openAfter = open ? open->GetName() : "none";
            ++at;
            return false;
        }
        ++at;
        return true;
    }, 0.1f);
    ASSERT_EQ(at, 5) << "the flow stopped early";
    ASSERT_EQ(closeUp.width, 1024u);
    EXPECT_FALSE(roomName.empty()) << "the rings' name in the open room";
    EXPECT_TRUE(coveredName.empty()) << "the close-up covers the rings";
    EXPECT_EQ(openAfter, "location5_skull") << "the click on the close-up stays the close-up's";
    Save(room, "location5.png");
    Save(closeUp, "location5_skull.png");
    auto bone = [](uint32_t c) { return Channel(c, 16) > 0xC0 && Channel(c, 8) > 0xB0 && Channel(c, 0) > 0x90; };
    auto frameWood = [](uint32_t c) {
        return Channel(c, 16) > 0x58 && Channel(c, 16) < 0x7C && Channel(c, 8) > 0x38 && Channel(c, 0) < 0x30;
    };
    EXPECT_TRUE(bone(room.At(skull[0], skull[1] - 20))) << std::hex << room.At(skull[0], skull[1] - 20);
    EXPECT_FALSE(frameWood(room.At(frameEdge[0], frameEdge[1])));
    EXPECT_TRUE(frameWood(closeUp.At(frameEdge[0], frameEdge[1]))) << std::hex << closeUp.At(frameEdge[0], frameEdge[1]);
    EXPECT_TRUE(bone(closeUp.At(near[0], near[1]))) << std::hex << closeUp.At(near[0], near[1]);
}

namespace {

// The window point (y downwards) of the middle of an object's picture as a
// player sees it.
std::array<int, 2> WindowPoint(cObject* o)
{
    std::array<int, 2> at{};
    paneltest::WindowCentre(o, at[0], at[1]);
    return at;
}

// The lit lamp's amber, as the room's light draws it.
bool IsAmber(uint32_t c)
{
    return Channel(c, 16) > 0x78 && Channel(c, 16) > Channel(c, 8) + 0x18 && Channel(c, 8) > Channel(c, 0) + 0x30;
}

// The room (loaded through the loader) shown; each lock opened through
// SDL's queue as a player does it: the thing clicked, the lock in its
// close-up clicked (no puzzle is linked in here, so it is won at its
// click), the close-up closed by its close button or a click beside its
// picture. Each step waits for what comes before it: the room shown, the
// close-up open, the lock's lamp lit (the watched objects' first ones, in
// the locks' order), the close-up gone, and at last the awaited object
// shown, when one is named; the frames before and after are read back.
LocksOpened RoomsGl::OpenLocksInRoom(const std::string& name, const std::vector<Lock>& locks,
                                     const std::vector<const char*>& watched, const char* awaited)
{
    LocksOpened result;
    Clicks clicks;
    const int steps = int(locks.size()) * 4;
    bool started = false;
    int at = 0;
    RunFrames(1500, [&] {
        loader->Wait();
        if (clicks.Release())
            return true;
        cLocationForm* room = Shown(name);
        if (!room)
            return true;
        if (!started) {
            started = true;
            result.before = RenderFrame();
            for (const char* object : watched) {
                cObject* found = room->FindObject(object);
                EXPECT_NE(found, nullptr) << object;
                result.points.push_back(found ? WindowPoint(found) : std::array<int, 2>{0, 0});
            }
        }
        if (at == steps) {
            if (awaited && !room->FindObject(awaited)->IsVisible())
                return true;
            result.after = RenderFrame();
            ++at;
            return false;
        }
        const Lock& lock = locks[size_t(at / 4)];
        cLocationForm* open = room->GetOpenSublocation();
        const bool closeUpWorks = open && open->GetName() == lock.closeUp && open->GetState() == cForm::Working &&
                                  open->GetFades().empty();
        switch (at % 4) {
        case 0:
            if (open || clicks.Paused())
                return true;
            clicks.Press(WindowPoint(room->FindObject(lock.thing)));
            break;
        case 1:
            if (!closeUpWorks || !open->FindObject(lock.lock) || clicks.Paused())
                return true;
            clicks.Press(WindowPoint(open->FindObject(lock.lock)));
            break;
        case 2: {
            cObject* lamp = size_t(at / 4) < watched.size() ? room->FindObject(watched[size_t(at / 4)]) : nullptr;
            if (!closeUpWorks || !lamp || !lamp->IsVisible() || clicks.Paused())
                return true;
            if (cObject* close = open->FindObject("border.close"))
                clicks.Press(WindowPoint(close));
            else
                clicks.Press({20, 20});  // beside the close-up's picture: it closes
            break;
        }
        case 3:
            if (open)
                return true;
            break;
        }
        ++at;
        return true;
    }, 0.1f);
    EXPECT_EQ(at, steps + 1) << "the flow stopped early";
    return result;
}

// The watched lamps (the first of run's points) all dark before; after,
// the first lit of them drawn lit and the rest still dark.
void ExpectLampsLit(const LocksOpened& run, const std::vector<const char*>& lamps, size_t lit)
{
    ASSERT_GE(run.points.size(), lamps.size());
    for (size_t i = 0; i < lamps.size(); ++i) {
        const auto& p = run.points[i];
        EXPECT_FALSE(IsAmber(run.before.At(p[0], p[1]))) << lamps[i] << " " << std::hex << run.before.At(p[0], p[1]);
        EXPECT_EQ(IsAmber(run.after.At(p[0], p[1])), i < lit) << lamps[i] << " " << std::hex << run.after.At(p[0], p[1]);
        // Each lamp at a place of its own: two never share one spot.
        for (size_t j = 0; j < i; ++j)
            EXPECT_GT(std::abs(p[0] - run.points[j][0]) + std::abs(p[1] - run.points[j][1]), 24)
                << lamps[i] << " on " << lamps[j];
    }
}

} // namespace

// The library's story on the real window: each of its five locks opened in
// its close-up (no puzzle is linked in here, so a close-up's lock is won as
// soon as it is clicked) lights its amber lamp in the room; with all five
// lit the door opens by itself onto the stairs. Every click goes through
// SDL's queue; the frame read back shows the lamps and the open doorway and
// is written to build/location2_story.png.
TEST_F(RoomsGl, TheLibrarysLocksLightItsLampsAndOpenItsDoor)
{
    loader->StartLoader("location2", false);
    loader->Wait();
    const std::vector<const char*> lamps = {"lamp_wall_safe", "lamp_archive_terminal", "lamp_monitor",
                                            "lamp_reading_case", "lamp_organ"};
    std::vector<const char*> watched = lamps;
    watched.push_back("door");
    const LocksOpened run = OpenLocksInRoom("location2",
                                            {{"wall_safe", "location2_safe", "dial"},
                                             {"archive_terminal", "location2_terminal", "display"},
                                             {"monitor", "location2_computer", "screen"},
                                             {"reading_case", "location2_reading_case", "dials"},
                                             {"organ", "location2_organ", "keys"}},
                                            watched, "door.open");
    const Image& before = run.before;
    const Image& after = run.after;
    ASSERT_EQ(after.width, 1024u);
    ASSERT_EQ(run.points.size(), 6u);
    Save(after, "location2_story.png");
    ExpectLampsLit(run, lamps, 5);
    // The door's purple wood by its left edge, beside its panels, gives way
    // to the dark doorway (beside the stairs).
    const std::array<int, 2> doorPanel = {run.points[5][0] - 70, run.points[5][1] - 30};
    auto dark = [](uint32_t c) { return Channel(c, 16) < 0x40 && Channel(c, 8) < 0x40 && Channel(c, 0) < 0x40; };
    EXPECT_FALSE(dark(before.At(doorPanel[0], doorPanel[1]))) << std::hex << before.At(doorPanel[0], doorPanel[1]);
    EXPECT_TRUE(dark(after.At(doorPanel[0], doorPanel[1]))) << std::hex << after.At(doorPanel[0], doorPanel[1]);
}

// The music room's lamps on the real window: three of its five puzzles won
// in their close-ups (clicks through SDL's queue) light exactly their three
// lamps, each drawn lit on the frame read back (build/location5_lamps.png);
// the other two stay dark.
TEST_F(RoomsGl, TheMusicRoomsThreeSolvedPuzzlesLightThreeLamps)
{
    loader->StartLoader("location5", false);
    loader->Wait();
    const std::vector<const char*> lamps = {"lamp_skull", "lamp_platens", "lamp_glass", "lamp_flute", "lamp_globe"};
    const LocksOpened run = OpenLocksInRoom("location5",
                                            {{"skull", "location5_skull", "skull_stand"},
                                             {"platens", "location5_platens", "music_box"},
                                             {"glass", "location5_glass", "window"}},
                                            lamps);
    ASSERT_EQ(run.after.width, 1024u);
    Save(run.after, "location5_lamps.png");
    ExpectLampsLit(run, lamps, 3);
}

// The workshop's satchel opened in its close-up (clicks through SDL's
// queue) lights its lamp in the room, drawn lit on the frame read back
// (build/location1_satchel_lamp.png); the other locks' lamps stay dark.
TEST_F(RoomsGl, TheWorkshopsOpenedSatchelLightsItsLamp)
{
    loader->StartLoader("location1", false);
    loader->Wait();
    const std::vector<const char*> lamps = {"lamp_satchel", "lamp_strongbox", "lamp_chest"};
    const LocksOpened run = OpenLocksInRoom("location1",
                                            {{"satchel", "location1_bag", "clasp"}}, lamps);
    ASSERT_EQ(run.after.width, 1024u);
    Save(run.after, "location1_satchel_lamp.png");
    ExpectLampsLit(run, lamps, 1);
}

namespace {

// A thing a close-up gives the player: the room, the close-up, the object
// whose click plays its puzzle first (none: it lies there from the start),
// and the thing.
struct ThingToTake {
    const char* room;
    const char* closeUp;
    const char* puzzle;
    const char* thing;
};

// How a thing to take shows in its close-up: its drawn pixels' box on the
// window and its mean luminance against that of what lies under it there.
struct Showing {
    int width = 0, height = 0;
    double contrast = 0;
};

Showing Measure(const Image& with, const Image& without)
{
    Showing s;
    int x0 = int(with.width), y0 = int(with.height), x1 = -1, y1 = -1;
    double thing = 0, under = 0;
    int count = 0;
    for (uint32_t y = 0; y < with.height; ++y)
        for (uint32_t x = 0; x < with.width; ++x) {
            const uint32_t a = with.At(x, y), b = without.At(x, y);
            bool differs = false;
            for (int shift : {16, 8, 0})
                differs |= std::abs(int(Channel(a, shift)) - int(Channel(b, shift))) > 24;
            if (!differs)
                continue;
            ++count;
            thing += contentgen::Luminance(a | 0xFF000000u);
            under += contentgen::Luminance(b | 0xFF000000u);
            x0 = std::min(x0, int(x)), y0 = std::min(y0, int(y));
            x1 = std::max(x1, int(x)), y1 = std::max(y1, int(y));
        }
    if (count == 0)
        return s;
    s.width = x1 - x0 + 1;
    s.height = y1 - y0 + 1;
    thing /= count, under /= count;
    s.contrast = (std::max(thing, under) + 0.05) / (std::min(thing, under) + 0.05);
    return s;
}

} // namespace

// Every thing a close-up gives the player stands out in it on the real
// window, as the workshop's gear, mainspring and key do: at least 90
// pixels across, and at 3:1 or more against what lies under it (its pixels'
// mean luminance against theirs without it). Each close-up is opened over
// its room, its puzzle won where it has one (a click through SDL's queue on
// the puzzle's object: no puzzle is linked in here, so it is won at once),
// the pointer taken aside, and its frame read back with the thing and, for
// that frame alone, without it (build/take_<thing>.png).
TEST_F(RoomsGl, EveryThingToTakeInACloseUpStandsOut)
{
    const ThingToTake things[] = {
        {"location1", "location1_drawer", "", "gear"},
        {"location1", "location1_strongbox", "wheels", "spring"},
        {"location1", "location1_bag", "clasp", "key"},
        {"location5", "location5_globe", "globe_stand", "hands"},
        {"location5", "location5_tube", "flute", "winding_key"},
    };
    constexpr size_t kThings = std::size(things);
    std::vector<Image> with(kThings), without(kThings);
    Clicks clicks;
    size_t at = 0;
    int step = 0;
    cLocationForm* closeUp = nullptr;
    RunFrames(3000, [&] {
        loader->Wait();
        if (clicks.Release())
            return true;
        if (at == kThings)
            return false;
        const ThingToTake& t = things[at];
        auto* current = dynamic_cast<cLocationForm*>(cLocationInterface::sCurrent.Get());
        if (step == 0 && current && current->GetLocationName() != t.room) {
            delete current;
            return true;
        }
        if (step == 0 && !current && !loader->IsBusy()) {
            loader->StartLoader(t.room, false);
            return true;
        }
        cLocationForm* room = Shown(t.room);
        if (!room)
            return true;
        switch (step) {
        case 0:  // the close-up opened over its room
            closeUp = nullptr;
            for (const auto& watch : room->GetSublocations())
                if (watch.Get() && watch->GetName() == t.closeUp)
                    closeUp = watch.Get();
            EXPECT_NE(closeUp, nullptr) << t.closeUp;
            if (!closeUp)
                return false;
            room->OpenSublocation(closeUp);
            step = *t.puzzle ? 1 : 2;
            return true;
        case 1:  // its puzzle played (and so won)
            if (closeUp->GetState() != cForm::Working || !closeUp->GetFades().empty() || clicks.Paused())
                return true;
            clicks.Press(WindowPoint(closeUp->FindObject(t.puzzle)));
            step = 2;
            return true;
        case 2:
        case 3: {  // the thing shown, the pointer aside: read with it and without it
            cObject* thing = closeUp->FindObject(t.thing);
            if (!thing || closeUp->GetState() != cForm::Working || !closeUp->GetFades().empty() ||
                !thing->IsVisible() || thing->GetTransform().GetCombinedColor().a < 1.0f)
                return true;
            if (step == 2) {
                clicks.sdl.MouseMove(4, 4);
                step = 3;
                return true;
            }
            with[at] = RenderFrame();
            thing->SetVisible(false);
            without[at] = RenderFrame();
            thing->SetVisible(true);
            room->CloseSublocation();
            step = 4;
            return true;
        }
        default:  // closed again
            if (room->GetOpenSublocation())
                return true;
            ++at;
            step = 0;
            return true;
        }
    });
    EXPECT_EQ(at, kThings) << "the flow stopped early";
    for (size_t i = 0; i < at; ++i) {
        const ThingToTake& t = things[i];
        Save(with[i], std::string("take_") + t.thing + ".png");
        const Showing s = Measure(with[i], without[i]);
        EXPECT_GE(std::max(s.width, s.height), 90) << t.thing << " is " << s.width << " x " << s.height << " pixels";
        EXPECT_GE(s.contrast, 3.0) << t.thing << " stands out at " << s.contrast << ":1";
    }
}
