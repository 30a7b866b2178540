// location1 with the panel on the real window: clicks pushed through SDL's
// event queue take the key from the bench (it flies into the first slot and
// is read back there), pick it up from its slot onto the cursor (read back
// beside the cursor over the door) and use it on the door, which opens; the
// key is used up and the objectives "find_key" and "open_door" are solved.
// The frames are kept in the build tree (frames/panel_location1_*.png).
#include <gtest/gtest.h>

#include "game/location/cLocationForm.h"
#include "game/panel/cGamePanel.h"
#include "tests/game/panel/panel_gl_support.h"
#include "platform/input/InputEventScript.h"

namespace {

using namespace paneltest;
using platform::gpu::Image;

class Location1WithPanel : public PanelGlTest {
protected:
    Location1WithPanel() : PanelGlTest("Location1PanelGlTest", {"location1_texts"}) {}
};

TEST_F(Location1WithPanel, TheKeyFliesIntoASlotIsPickedUpAndOpensTheDoor)
{
    // As the game goes: the panel built first, then the location entered
    // and both shown, the panel in front.
    auto* panel = new cGamePanel(nullptr);
    auto* location = new cLocationForm("location1", nullptr);
    location->SetParent(scene->GetRoot(), false);
    cObject* key = location->FindObject("key");
    cObject* door = location->FindObject("door");
    ASSERT_TRUE(key && door);
    int keyX, keyY, doorX, doorY;
    WindowCentre(key, keyX, keyY);
    WindowCentre(door, doorX, doorY);
    EXPECT_EQ(progress->aims["find_key"], 1) << "the first objective is given at the start";

    platform::InputEventScript sdl(platform::InputEventScript::Target::SdlQueue);
    sdl.MouseMove(20, 20);
    ASSERT_TRUE(sdl.Ok());
    Image landed, carried, opened;
    int at = 0, waited = 0;
    auto click = [&](int x, int y) {
        sdl.MouseMove(x, y);
        sdl.MouseButton(0, true);
    };
    RunFrames(600, [&] {
        switch (at) {
        case 0:
            location->Show();
            panel->Show();
            panel->ShowClothes("location1");
            panel->SetFormWorldZ(-1000.0f);
            ++at;
            return true;
        case 1:  // both at work: the key on the bench is clicked
            if (location->GetState() != cForm::Working || panel->GetState() != cForm::Working)
                return true;
            click(keyX, keyY);
            ++at;
            return true;
        case 2:
            sdl.MouseButton(0, false);
            ++at;
            return true;
        case 3:  // it has flown into the first slot
            if (panel->GetUsedSlots().empty() || panel->IsAnySlotFlying())
                return true;
            landed = Frame("location1_landed");
            click(282, 706);
            ++at;
            return true;
        case 4:
            sdl.MouseButton(0, false);
            sdl.MouseMove(doorX, doorY);
            ++at;
            return true;
        case 5:  // carried over the door
            if (++waited < 3)
                return true;
            EXPECT_EQ(panel->GetCursorItem(), "key");
            carried = Frame("location1_carried");
            sdl.MouseButton(0, true);
            ++at;
            return true;
        case 6:
            sdl.MouseButton(0, false);
            ++at;
            return true;
        case 7:  // the door opens and stands open
            if (location->GetCurrentStateName() != "door_open")
                return true;
            opened = Frame("location1_opened");
            return false;
        }
        return false;
    });
    ASSERT_EQ(at, 7) << "the flow stopped early";
    ASSERT_EQ(opened.width, 1024u) << "the door never opened; the state is " << location->GetCurrentStateName()
                                   << ", the cursor carries \"" << panel->GetCursorItem() << "\"";

    // The key lies in slot 0 (window x 246..318, y 670..742) and is gone
    // from the bench.
    EXPECT_GT(Count(landed, 250, 676, 314, 736, IsBrass), 300) << "the key in its slot";
    EXPECT_LT(Count(landed, keyX - 20, keyY - 8, keyX + 20, keyY + 8, IsBrass), 20) << "and not on the bench";
    EXPECT_EQ(progress->aims["find_key"], 2);
    // Carried: centred 30 right of and 40 below the cursor, over the door.
    EXPECT_GT(Count(carried, doorX + 2, doorY + 12, doorX + 58, doorY + 68, IsBrass), 300) << "the key at the cursor";
    // Used on the door: it opened, the key is used up and its slot is empty.
    EXPECT_FALSE(location->FindObject("door.knob")->IsVisible());
    EXPECT_TRUE(panel->GetUsedSlots().empty());
    EXPECT_EQ(panel->GetCursorItem(), "");
    EXPECT_LT(Count(opened, 250, 676, 314, 736, IsBrass), 20) << "the slot is empty";
    EXPECT_EQ(progress->aims["open_door"], 2);
    EXPECT_TRUE(progress->inventory.empty());
    // The door's picture changed where it stands.
    int changed = 0;
    for (int y = doorY - 60; y < doorY + 60; ++y)
        for (int x = doorX - 40; x < doorX + 40; ++x)
            changed += landed.At(uint32_t(x), uint32_t(y)) != opened.At(uint32_t(x), uint32_t(y));
    EXPECT_GT(changed, 1000) << "the door is drawn open";
    delete panel;
}

}
