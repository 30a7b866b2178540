// location1 with the real panel on the CPU-only device, with an injected
// clock and scripted input: the objectives it gives, the key flying from
// its place on the bench into a slot, the drawer's gear and mainspring taken
// once, and the key used from the cursor on the door.
#include <gtest/gtest.h>

#include "game/location/cLocationForm.h"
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
    // The middle of an object's picture in world units.
    static vector3 Centre(cObject* o)
    {
        const float* box = o->GetBoundingBox();
        const matrix& w = o->GetTransform().GetWorld();
        return {(box[0] + box[3]) / 2 + w.m[3][0], (box[1] + box[4]) / 2 + w.m[3][1], (box[2] + box[5]) / 2 + w.m[3][2]};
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

    cLocationForm* location = nullptr;
};

TEST_F(Location1Panel, TheKeyFliesFromTheBenchIntoASlotAndTheObjectivesMoveOn)
{
    EXPECT_EQ(progress->aims["find_key"], 1);
    EXPECT_EQ(progress->aimTexts["find_key"], u"Find the key to the workshop door");
    cObject* key = location->FindObject("key");
    const vector3 bench = Centre(key);
    ClickOn(bench);
    ASSERT_EQ(panel->GetUsedSlots().size(), 1u);
    cInventory* slot = panel->GetUsedSlots()[0];
    EXPECT_EQ(slot->GetItem(), "key");
    ASSERT_EQ(slot->GetFlights().size(), 1u) << "it flies from the bench";
    const matrix& start = slot->GetFlights()[0].start;
    EXPECT_NEAR(start.m[3][0], bench.x, 1e-3f);
    EXPECT_NEAR(start.m[3][1], bench.y, 1e-3f);
    EXPECT_EQ(progress->aims["find_key"], 2);
    EXPECT_EQ(progress->aims["open_door"], 1);
    // The slot shows the key once its flight's sparks ("fly_effect") are out.
    Settle(cInventory::kEffectTime + 0.2f);
    EXPECT_TRUE(slot->IsShown());
    EXPECT_EQ(Held("key"), 1u);
    EXPECT_EQ(location->GetCurrentStateName(), "has_key");
}

TEST_F(Location1Panel, TheDrawerGivesItsGearAndMainspringOnce)
{
    cObject* drawer = location->FindObject("drawer");
    ClickOn(Centre(location->FindObject("toolbox")));
    Settle(0.6f);
    ASSERT_TRUE(drawer->IsVisible());
    ClickOn(Centre(drawer));
    EXPECT_EQ(Held("gear"), 1u);
    EXPECT_EQ(Held("spring"), 1u);
    EXPECT_EQ(progress->aims["build_clockwork"], 1);
    EXPECT_FALSE(location->FindObject("drawer.gear")->IsVisible());
    EXPECT_TRUE(drawer->IsVisible()) << "the first click takes the parts";
    Settle(1.8f);
    ClickOn(Centre(drawer));
    EXPECT_FALSE(drawer->IsVisible()) << "the next one shuts it";
    EXPECT_EQ(Held("gear"), 1u) << "nothing more to take";
    EXPECT_EQ(panel->GetUsedSlots().size(), 2u);
}

TEST_F(Location1Panel, TheKeyFromItsSlotOpensTheDoorAndIsUsedUp)
{
    ClickOn(Centre(location->FindObject("key")));
    Settle(1.8f);
    cObject* door = location->FindObject("door");
    ClickOn(Centre(door));
    Settle(1.2f);
    EXPECT_EQ(location->GetCurrentStateName(), "has_key") << "without the key the door stays shut";
    ClickOn(SlotPlace(0));
    ASSERT_EQ(panel->GetCursorItem(), "key");
    ClickOn(Centre(door));
    EXPECT_TRUE(panel->GetUsedSlots().empty());
    EXPECT_EQ(panel->GetCursorItem(), "");
    EXPECT_EQ(Held("key"), 0u);
    EXPECT_EQ(progress->aims["open_door"], 2);
    Settle(1.2f);
    EXPECT_EQ(location->GetCurrentStateName(), "door_open");
}

}
