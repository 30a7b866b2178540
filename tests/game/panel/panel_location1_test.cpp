// location1 with the real panel on the CPU-only device, with an injected
// clock and scripted input: the objectives it gives, the drawer's gear
// flying from its close-up into a slot once, and the satchel's key taken
// and used from the cursor on the door (no puzzle is linked in, so a
// close-up's lock is won as soon as it is clicked).
#include <gtest/gtest.h>

#include "engine/gui/cTextObject.h"
#include "game/location/cLocationForm.h"
#include "tests/game/location/layout_support.h"
#include "tests/game/panel/panel_support.h"

namespace {

using namespace paneltest;

class Location1Panel : public PanelTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PanelTest::SetUp());
        cTextManager::GetInstance()->ImportXml(cResourceHandle<cXmlResource>("location1_texts"));
        location = new cLocationForm("location1", nullptr);
        location->SetParent(scene->GetRoot(), false);
        location->Show();
        ASSERT_NO_FATAL_FAILURE(ShowWorking());
        Step(0.1f);
        ASSERT_EQ(location->GetState(), cForm::Working);
    }
    // Frames move the application's clock, which the scenario's delays read.
    void Step(float dt) { Frame(dt); }
    void Settle(float seconds)
    {
        for (float t = 0; t < seconds; t += 0.1f)
            Step(0.1f);
    }
    // The middle of an object's box, in world units (the room shows its
    // close-ups' things scaled down): where a thing taken starts its flight.
    static vector3 Centre(cObject* o)
    {
        const float* box = o->GetBoundingBox();
        const matrix& w = o->GetTransform().GetWorld();
        return {(box[0] + box[3]) / 2 * w.m[0][0] + w.m[3][0], (box[1] + box[4]) / 2 * w.m[1][1] + w.m[3][1],
                (box[2] + box[5]) / 2 * w.m[2][2] + w.m[3][2]};
    }
    // The middle of what a player sees of an object's picture: where a
    // click on it lands (the middle of a gear's box is its hole).
    static vector3 Seen(cObject* o)
    {
        vector3 p = Centre(o);
        layouttest::SeenMiddle(o, p.x, p.y);
        return p;
    }
    void ClickOn(const vector3& p)
    {
        MoveTo(p.x, p.y);
        Step(1.0f / 60);
        Button(true);
        Step(1.0f / 60);
        Button(false);
        Step(1.0f / 60);
        Step(1.0f / 60);
    }

    // The close-up of that name, once it is open.
    cLocationForm* OpenCloseUp(const char* thing, const char* name)
    {
        ClickOn(Seen(location->FindObject(thing)));
        Settle(0.4f);
        cLocationInterface* closeUp = location->GetSublocation(name);
        auto* form = closeUp ? dynamic_cast<cLocationForm*>(closeUp->GetForm()) : nullptr;
        EXPECT_EQ(location->GetOpenSublocation(), form) << name;
        return form;
    }
    // A click beside the close-up's picture closes it.
    void CloseCloseUp()
    {
        ClickOn({4, 760, 0});
        Settle(0.5f);
    }

    // The objective the panel's line shows.
    std::u16string AimLine()
    {
        auto* line = dynamic_cast<cTextObject*>(panel->FindChild("text_aim"));
        return line ? line->GetTextVisual()->GetText() : u"(no line)";
    }

    cLocationForm* location = nullptr;
};

TEST_F(Location1Panel, TheObjectivesAreTheRoomsGoalAndTheStepShownOnThePanel)
{
    EXPECT_EQ(progress->aims["location1/goal"], 1);
    EXPECT_EQ(progress->aimTexts["location1/goal"], u"1#Build the clockwork, then leave");
    EXPECT_EQ(progress->aims["location1/step_key"], 1);
    EXPECT_EQ(progress->aimTexts["location1/step_key"], u"2#Find the key to the door");
    // The panel's line shows the step, without its order.
    EXPECT_EQ(AimLine(), u"Find the key to the door");
}

TEST_F(Location1Panel, TheDrawersGearFliesFromItsCloseUpIntoASlotOnce)
{
    cObject* drawer = location->FindObject("drawer");
    ClickOn(Seen(location->FindObject("drawer_front")));
    Settle(0.8f);
    ASSERT_TRUE(drawer->IsVisible());
    cLocationForm* closeUp = OpenCloseUp("drawer", "location1_drawer");
    ASSERT_NE(closeUp, nullptr);
    cObject* gear = closeUp->FindObject("gear");
    const vector3 from = Centre(gear);
    ClickOn(Seen(gear));
    ASSERT_EQ(panel->GetUsedSlots().size(), 1u);
    cInventory* slot = panel->GetUsedSlots()[0];
    EXPECT_EQ(slot->GetItem(), "gear");
    ASSERT_EQ(slot->GetFlights().size(), 1u) << "it flies from the close-up";
    const matrix& start = slot->GetFlights()[0].start;
    EXPECT_NEAR(start.m[3][0], from.x, 1e-3f);
    EXPECT_NEAR(start.m[3][1], from.y, 1e-3f);
    Settle(cInventory::kEffectTime + 0.2f);
    EXPECT_TRUE(slot->IsShown());
    EXPECT_EQ(Held("gear"), 1u);
    EXPECT_FALSE(gear->IsVisible());
    EXPECT_FALSE(location->FindObject("drawer.gear")->IsVisible()) << "gone from the drawer in the room too";
    // Where it lay, nothing more to take.
    ClickOn(Seen(gear));
    Settle(0.5f);
    EXPECT_EQ(Held("gear"), 1u);
    EXPECT_EQ(panel->GetUsedSlots().size(), 1u);
}

TEST_F(Location1Panel, TheSatchelsKeyFromItsSlotOpensTheDoorAndIsUsedUp)
{
    cObject* door = location->FindObject("door");
    ClickOn(Seen(door));
    Settle(1.2f);
    EXPECT_TRUE(location->FindObject("door.knob")->IsVisible()) << "without the key the door stays shut";
    cLocationForm* satchel = OpenCloseUp("satchel", "location1_bag");
    ASSERT_NE(satchel, nullptr);
    ClickOn(Seen(satchel->FindObject("clasp")));
    Settle(0.3f);
    cObject* key = satchel->FindObject("key");
    ASSERT_TRUE(key->IsVisible()) << "the satchel stands open on its key";
    ClickOn(Seen(key));
    Settle(1.8f);
    EXPECT_EQ(Held("key"), 1u);
    EXPECT_TRUE(location->FindObject("lamp_satchel")->IsVisible());
    CloseCloseUp();
    EXPECT_EQ(progress->aims["location1/step_key"], 2);
    EXPECT_EQ(progress->aims["location1/step_door"], 1);
    ClickOn(SlotPlace(0));
    ASSERT_EQ(panel->GetCursorItem(), "key");
    ClickOn(Seen(door));
    EXPECT_TRUE(panel->GetUsedSlots().empty());
    EXPECT_EQ(panel->GetCursorItem(), "");
    EXPECT_EQ(Held("key"), 0u);
    Settle(1.2f);
    EXPECT_FALSE(location->FindObject("door.knob")->IsVisible());
    // Open, but the clockwork is not built: that is the step now.
    EXPECT_EQ(progress->aims["location1/step_door"], 2);
    EXPECT_EQ(progress->aims["location1/step_clockwork"], 1);
    EXPECT_EQ(AimLine(), u"Fit the spring to the gear at the vice");
}

// The door opened first and the clockwork built after: once its slot has
// taken the clockwork the step is done and the way out is the step shown.
TEST_F(Location1Panel, TheClockworkBuiltAfterTheDoorOpensMovesTheObjectiveOnToTheWayOut)
{
    // The gear, the spring and the key as their close-ups give them.
    for (const char* item : {"gear", "spring", "key"})
        Give(item);
    Settle(0.3f);
    ClickOn(SlotPlace(2));
    ASSERT_EQ(panel->GetCursorItem(), "key");
    ClickOn(Centre(location->FindObject("door")));
    Settle(1.2f);
    ASSERT_FALSE(location->FindObject("door.knob")->IsVisible());
    EXPECT_EQ(progress->aims["location1/step_clockwork"], 1);
    ClickOn(SlotPlace(1));
    ASSERT_EQ(panel->GetCursorItem(), "spring");
    ClickOn(Centre(location->FindObject("vice")));
    Settle(1.5f);
    EXPECT_EQ(Held("clockwork"), 1u);
    EXPECT_EQ(progress->aims["location1/step_clockwork"], 2);
    EXPECT_EQ(progress->aims["location1/step_leave"], 1);
    EXPECT_EQ(AimLine(), u"Go through the door to the library");
}

}
