// location1 with the panel on the real window: clicks pushed through SDL's
// event queue open the satchel's close-up, win its lock (no puzzle is
// linked in, so the lock opens at its click) and take the door's key from
// it (it flies into the first slot and is read back there), pick it up from
// its slot onto the cursor (read back beside the cursor over the door) and
// use it on the door, which opens; the key is used up and the steps "find
// the key" and "open the door" are done. After a restart, an item carried
// from its slot is used on the room by a click that comes with the pointer.
// The frames are kept in the build tree (frames/panel_location1_*.png).
#include <gtest/gtest.h>

#include <algorithm>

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

TEST_F(Location1WithPanel, TheSatchelsKeyFliesIntoASlotIsPickedUpAndOpensTheDoor)
{
    // As the game goes: the panel built first, then the location entered
    // and both shown, the panel in front.
    auto* panel = new cGamePanel(nullptr);
    auto* location = new cLocationForm("location1", nullptr);
    location->SetParent(scene->GetRoot(), false);
    cObject* satchel = location->FindObject("satchel");
    cObject* door = location->FindObject("door");
    ASSERT_TRUE(satchel && door);
    auto* bag = dynamic_cast<cLocationForm*>(location->GetSublocation("location1_bag")->GetForm());
    ASSERT_NE(bag, nullptr);
    cObject* clasp = bag->FindObject("clasp");
    cObject* key = bag->FindObject("key");
    int satchelX, satchelY, doorX, doorY;
    WindowCentre(satchel, satchelX, satchelY);
    WindowCentre(door, doorX, doorY);
    EXPECT_EQ(progress->aims["location1/step_key"], 1) << "the first step is given at the start";

    platform::InputEventScript sdl(platform::InputEventScript::Target::SdlQueue);
    sdl.MouseMove(20, 20);
    ASSERT_TRUE(sdl.Ok());
    Image inBag, landed, carried, opened;
    int at = 0, waited = 0, settle = 0;
    auto click = [&](int x, int y) {
        sdl.MouseMove(x, y);
        sdl.MouseButton(0, true);
    };
    auto clickOn = [&](cObject* o) {
        int x, y;
        WindowCentre(o, x, y);
        click(x, y);
    };
    RunFrames(900, [&] {
        if (at % 2 == 1 && at < 13) {  // every press is let go a frame later
            sdl.MouseButton(0, false);
            ++at;
            return true;
        }
        switch (at) {
        case 0:
            location->Show();
            panel->Show();
            panel->ShowClothes("location1");
            panel->SetFormWorldZ(-1000.0f);
            ++at;
            ++at;
            return true;
        case 2:  // both at work: the satchel is clicked
            if (location->GetState() != cForm::Working || panel->GetState() != cForm::Working)
                return true;
            click(satchelX, satchelY);
            ++at;
            return true;
        case 4:  // its close-up open: the lock
            if (location->GetOpenSublocation() != bag || bag->GetState() != cForm::Working)
                return true;
            clickOn(clasp);
            ++at;
            return true;
        case 6:  // the satchel stands open on the key, which is taken
            if (!key->IsVisible() || !key->IsEnabled() || bag->GetCurrentStateName() != "open" || bag->AreEffectsBusy())
                return true;
            if (++settle < 20)  // a second for the room to settle, as a player looks
                return true;
            inBag = Frame("location1_satchel");
            clickOn(key);
            ++at;
            return true;
        case 8:  // it has flown into the first slot; the close-up is left
            if (panel->GetUsedSlots().empty() || panel->IsAnySlotFlying())
                return true;
            landed = Frame("location1_landed");
            click(4, 20);
            ++at;
            return true;
        case 10:  // the key picked up from its slot
            if (location->GetOpenSublocation())
                return true;
            click(282, 706);
            ++at;
            return true;
        case 12:  // carried over the door
            sdl.MouseMove(doorX, doorY);
            if (++waited < 3)
                return true;
            EXPECT_EQ(panel->GetCursorItem(), "key");
            carried = Frame("location1_carried");
            sdl.MouseButton(0, true);
            ++at;
            return true;
        case 13:
            sdl.MouseButton(0, false);
            ++at;
            return true;
        case 14:  // the door opens and stands open; the room settles its step
            if (location->FindObject("door.knob")->IsVisible() || location->GetCurrentStateName() != "main" ||
                location->AreEffectsBusy())
                return true;
            if (++settle < 40)
                return true;
            opened = Frame("location1_opened");
            return false;
        }
        return false;
    });
    ASSERT_EQ(at, 14) << "the flow stopped early";
    ASSERT_EQ(opened.width, 1024u) << "the door never opened; the state is " << location->GetCurrentStateName()
                                   << ", the cursor carries \"" << panel->GetCursorItem() << "\"";

    // The key lay brass in the open satchel.
    int keyX, keyY;
    WindowCentre(key, keyX, keyY);
    EXPECT_GT(Count(inBag, keyX - 30, keyY - 8, keyX + 30, keyY + 8, IsBrass), 100) << "the key in the satchel";
    // The key lies in slot 0 (window x 246..318, y 670..742).
    EXPECT_GT(Count(landed, 250, 676, 314, 736, IsBrass), 300) << "the key in its slot";
    EXPECT_EQ(progress->aims["location1/step_key"], 2);
    // Carried: centred 30 right of and 40 below the cursor, over the door.
    EXPECT_GT(Count(carried, doorX + 2, doorY + 12, doorX + 58, doorY + 68, IsBrass), 300) << "the key at the cursor";
    // Used on the door: it opened, the key is used up and its slot is empty.
    EXPECT_TRUE(panel->GetUsedSlots().empty());
    EXPECT_EQ(panel->GetCursorItem(), "");
    EXPECT_LT(Count(opened, 250, 676, 314, 736, IsBrass), 20) << "the slot is empty";
    EXPECT_EQ(progress->aims["location1/step_door"], 2);
    EXPECT_TRUE(progress->inventory.empty());
    // The door's picture changed where it stands.
    int changed = 0;
    for (int y = doorY - 60; y < doorY + 60; ++y)
        for (int x = doorX - 40; x < doorX + 40; ++x)
            changed += landed.At(uint32_t(x), uint32_t(y)) != opened.At(uint32_t(x), uint32_t(y));
    EXPECT_GT(changed, 1000) << "the door is drawn open";
    delete panel;
}

// As after a quit and a restart: the workshop left with the gear and the
// spring held comes back from the saved progress, and a new panel, hidden
// until the room shows it, takes them back into its slots. The spring is
// picked up from its slot and used on the vice with one click whose pointer
// comes from the slot in the same frame (as a quick hand does on a slow
// machine): the room takes it, and the two become the clockwork, read back
// alone in the first slot with nothing left at the cursor.
TEST_F(Location1WithPanel, AfterARestartAnItemCarriedFromItsSlotIsUsedOnTheRoomAtOnce)
{
    auto* panel = new cGamePanel(nullptr);
    auto* location = new cLocationForm("location1", nullptr);
    location->SetParent(scene->GetRoot(), false);
    int viceX = 0, viceY = 0;
    platform::InputEventScript sdl(platform::InputEventScript::Target::SdlQueue);
    sdl.MouseMove(20, 20);
    ASSERT_TRUE(sdl.Ok());
    Image made;
    int at = 0, waited = 0;
    RunFrames(400, [&] {
        switch (at) {
        case 0:  // the panel in place, the room left holding the gear and the spring, and saved
            for (const char* item : {"gear", "spring"})
                panel->StartFlyEffect(IdentityMatrix, item, 1, false);
            delete location;
            delete panel;
            EXPECT_TRUE(progress->panelShown);
            EXPECT_EQ(progress->inventory.size(), 2u);
            // Started again: the panel is built first (by the loading
            // screen), then the room from the saved progress, which shows
            // the panel.
            panel = new cGamePanel(nullptr);
            ++at;
            return true;
        case 1:
            location = new cLocationForm("location1", nullptr);
            location->SetParent(scene->GetRoot(), false);
            EXPECT_EQ(location->GetCurrentStateName(), "main") << "restored";
            WindowCentre(location->FindObject("vice"), viceX, viceY);
            location->Show();
            ++at;
            return true;
        case 2:  // both at work: the spring (second slot) picked up
            if (location->GetState() != cForm::Working || panel->GetState() != cForm::Working ||
                panel->GetUsedSlots().size() != 2)
                return true;
            sdl.MouseMove(366, 706);
            sdl.MouseButton(0, true);
            ++at;
            return true;
        case 3:
            sdl.MouseButton(0, false);
            ++at;
            return true;
        case 4:  // resting over its slot a moment, then at the vice and pressed in one frame
            if (++waited < 10)
                return true;
            EXPECT_EQ(panel->GetCursorItem(), "spring");
            Frame("location1_restored_carried");
            sdl.MouseMove(viceX, viceY);
            sdl.MouseButton(0, true);
            ++at;
            return true;
        case 5:
            sdl.MouseButton(0, false);
            waited = 0;
            ++at;
            return true;
        case 6:  // the combination's slots settle (not at all when the click went to nothing)
            if (panel->GetUsedSlots().size() != 1 || panel->IsAnySlotMoving())
                return ++waited < 80;
            sdl.MouseMove(20, 20);
            waited = 0;
            ++at;
            return true;
        case 7:
            if (++waited < 4)
                return true;
            made = Frame("location1_restored_clockwork");
            return false;
        }
        return false;
    });
    EXPECT_EQ(panel->GetCursorItem(), "") << "the click on the vice went to nothing";
    ASSERT_EQ(made.width, 1024u) << "no clockwork was made (the flow stopped at step " << at << ")";
    ASSERT_EQ(panel->GetUsedSlots().size(), 1u);
    EXPECT_EQ(panel->GetUsedSlots()[0]->GetItem(), "clockwork");
    EXPECT_EQ(progress->inventory, (std::vector<cInventoryItem>{{"clockwork", 1}}));
    // The first slot shows the clockwork: the gear's brass round the
    // spring's steel (the gear alone has none); the second slot, where the
    // spring lay, is empty.
    auto isSteel = [](uint32_t c) {
        const uint32_t low = std::min({Red(c), Green(c), Blue(c)}), high = std::max({Red(c), Green(c), Blue(c)});
        return low > 0x90 && high < low + 0x30;
    };
    EXPECT_GT(Count(made, 250, 676, 314, 736, IsBrass), 300) << "the clockwork's gear";
    EXPECT_GT(Count(made, 250, 676, 314, 736, isSteel), 150) << "the clockwork's spring";
    EXPECT_LT(Count(made, 334, 676, 398, 736, isSteel), 20) << "no spring left in the second slot";
    delete panel;
}

}
