// One inventory slot on the CPU-only device, frame by frame with an injected
// clock and scripted input: what a flight shows when, the count's text, the
// "drop" event, the arrival actions of its own moves, the hover growth, and
// items whose model is missing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/StringFunctions.h"
#include "engine/graphics/cParticleSystem.h"
#include "engine/gui/cTextObject.h"
#include "engine/gui/cTextVisual.h"
#include "tests/engine/gui/widget_support.h"
#include "engine/render/cGraphics.h"
#include "game/objects/cInventory.h"

namespace {

using namespace widgettest;

// A little burst whose clip would run for ever unless the slot cuts it.
ParticleSystemData Burst()
{
    ParticleSystemData d;
    d.burstCount = 2;
    d.emissionPeriod = 0.1f;
    d.windowLength = 100.0f;
    d.lifetimeBase = 0.05f;
    d.sizeBase = 4.0f;
    d.clips = {{"play", 10.0f, true}};
    return d;
}

// The fixture gives each test a fresh slot at (500, 100) with a hidden "count" text as its child,
// and counters hooked to its "drop" and "click" events.
class InventoryTest : public WidgetTest {
protected:
    void SetUp() override
    {
        // The macro leaves SetUp when the base fails, so the lines below never run on a half-built
        // scene.
        ASSERT_NO_FATAL_FAILURE(WidgetTest::SetUp());
        scene->RegisterObjectType("inventory", &CreateInventory);
        slot = Make<cInventory>("inventory", "inventory_0", "quad", 500, 100);
        ASSERT_NE(slot, nullptr);
        count = scene->CreateObject("text", "count", slot);
        count->SetVisible(false);
        slot->SetEventHandler("drop", drops.Handler());
        slot->SetEventHandler("click", clicks.Handler());
        // Called by hand, and last, once the count child and both handlers are in place.
        slot->OnLoaded();
    }

    // Frames of 0.1 s until t seconds have passed since the last call.
    void Run(float seconds)
    {
        // The 0.5 rounds to the nearest frame, so a product a hair under a whole number does not
        // lose one: 0.4 s gives int(4.5) = 4 frames. Times that are not tenths are rounded too, so
        // tests needing shorter steps call Frame directly.
        for (int i = 0; i < int(seconds * 10 + 0.5f); ++i)
            Frame(0.1f);
    }

    // The static cast holds because SetUp creates count with the type "text".
    std::string CountText() { return ToUtf8String(static_cast<cTextObject*>(count)->GetTextVisual()->GetText()); }

    cInventory* slot = nullptr;
    cObject* count = nullptr;
    EventCounter drops, clicks;
    ParticleSystemData burst = Burst();
};

TEST_F(InventoryTest, AFlightShowsOnlyTheFlyingCopyUntilItsParticlesStopThenTheItemAndItsCount)
{
    slot->SetItem("knob");
    matrix start;
    const float from[3] = {100, 600, 0};
    MatrixTranslation(start, from);
    auto effect = std::make_unique<cParticleSystem>(burst);
    effect->Play("play");
    // The flight takes the effect over, so the local pointer must not be used after this; the
    // checks go through flight.effect.
    slot->AddItems(start, true, 1, std::move(effect));
    ASSERT_EQ(slot->GetFlights().size(), 1u);
    // This refers into the slot's own list, so it may be read only while the flight lasts. The
    // last read comes at 1.1 s, before the list empties.
    const cInventoryFlight& flight = slot->GetFlights()[0];
    EXPECT_FALSE(flight.effect->IsLooping());
    // The looping 10 s clip has been cut to a single run of 1.6 s. That is why the flight is still
    // listed at 1.5 s and gone at 1.7 s, well after the copy reached the slot.
    EXPECT_FLOAT_EQ(flight.effect->GetRemaining(), 1.6f);

    Frame(0.1f);
    EXPECT_NEAR(flight.color.a, 1.0f / 3.0f, 1e-4f) << "fading in where it was picked up";
    EXPECT_FLOAT_EQ(flight.current.m[3][0], 100.0f);
    Run(0.2f);
    EXPECT_NEAR(flight.color.a, 1.0f, 1e-4f);
    Run(0.4f);
    EXPECT_NEAR(flight.progress, 0.7f, 1e-4f) << "70 % of the way in the first 0.4 s";
    // From (100, 600) to the slot at (500, 100) is +400 and -500, so 70 % of the way is x 380, y
    // 250.
    EXPECT_NEAR(flight.current.m[3][0], 100.0f + 0.7f * 400.0f, 1e-2f);
    EXPECT_NEAR(flight.current.m[3][1], 600.0f - 0.7f * 500.0f, 1e-2f);
    Run(0.4f);
    EXPECT_NEAR(flight.progress, 1.0f, 1e-4f);
    Run(0.4f);  // 1.5 s: the particles still run
    ASSERT_EQ(slot->GetFlights().size(), 1u);
    EXPECT_FALSE(slot->IsShown());
    EXPECT_FALSE(count->IsVisible());
    Run(0.2f);
    EXPECT_TRUE(slot->GetFlights().empty());
    EXPECT_TRUE(slot->IsShown());
    EXPECT_TRUE(count->IsVisible());
    EXPECT_EQ(CountText(), "") << "one held: no number";
    EXPECT_EQ(count->GetLayer(), 51);
}

TEST_F(InventoryTest, TheCountTextTable)
{
    struct Case {
        int held, added;
        bool flight;
        std::string text;
    };
    for (const Case& c : {Case{1, 2, false, "3"}, Case{0, 1, false, ""}, Case{2, -1, false, ""},
                          Case{1, 2, true, ""} /* written when the flight lands */}) {
        // One slot serves all the rows, so this must also start the count over: the second row
        // expects 0 + 1 = 1 after the first one ended at 3.
        slot->SetItem("knob");
        count->SetProperty("text", "");
        if (c.held)
            slot->AddItems(IdentityMatrix, false, c.held, nullptr);
        slot->AddItems(IdentityMatrix, c.flight, c.added, nullptr);
        EXPECT_EQ(CountText(), c.text) << c.held << " + " << c.added;
        // The count includes flying items at once, only the text waits: the last row already holds
        // 3 here while its text is still empty.
        EXPECT_EQ(slot->GetCount(), c.held + c.added);
    }
    Run(1.2f);
    EXPECT_EQ(CountText(), "3") << "the last flight landed";
}

TEST_F(InventoryTest, TakingTheWholeCountRaisesDropOnceAndAnEmptySlotNeverCountsBelowZero)
{
    slot->SetItem("knob");
    slot->AddItems(IdentityMatrix, false, 2, nullptr);
    slot->AddItems(IdentityMatrix, false, -2, nullptr);
    EXPECT_EQ(drops.count, 1);
    EXPECT_EQ(drops.last, slot);
    EXPECT_EQ(slot->GetItemModel(), nullptr);
    slot->AddItems(IdentityMatrix, false, -1, nullptr);
    EXPECT_EQ(drops.count, 1) << "nothing to take from an empty slot";
    EXPECT_EQ(slot->GetCount(), 0);
}

TEST_F(InventoryTest, ArrivalActionsWhenItsOwnMoveEnds)
{
    struct Case {
        std::string pending;
        std::string item;
        int count;
        int drops;
    };
    for (const Case& c : {Case{"gear#3", "gear", 3, 0}, Case{"gear", "gear", 1, 0}, Case{"gear#0", "gear", 0, 1}}) {
        // The counter outlives a row, so it is cleared to let each row state its own number of
        // drops.
        drops.count = 0;
        slot->SetItem("knob");
        slot->AddItems(IdentityMatrix, false, 1, nullptr);
        slot->StartMove(vector3(300, 100, 0));
        // Set after StartMove, because a pending arrival makes the slot ignore a new move. The
        // text is an item name with an optional count after '#': "gear#3" gives three, "gear" one,
        // and "gear#0" none, which raises "drop".
        slot->SetArrival(cInventory::kArriveTakeItem, c.pending);
        Run(0.4f);
        EXPECT_EQ(slot->GetItem(), "knob") << c.pending << ": still on its way";
        Run(0.2f);
        EXPECT_EQ(slot->GetItem(), c.item) << c.pending;
        EXPECT_EQ(slot->GetCount(), c.count) << c.pending;
        EXPECT_EQ(drops.count, c.drops) << c.pending;
        EXPECT_NEAR(slot->GetWorldPosition().x, 300.0f, 1e-3f);
        // Back to the start for the next row. This move is accepted only because the arrival has
        // been carried out by now.
        slot->StartMove(vector3(500, 100, 0));
        Run(0.6f);
    }
}

TEST_F(InventoryTest, AFadeOutArrivalFadesForAThirdOfASecondThenEmptiesTheSlot)
{
    slot->SetItem("knob");
    slot->AddItems(IdentityMatrix, false, 2, nullptr);
    slot->StartMove(vector3(400, 100, 0));
    slot->SetArrival(cInventory::kArriveFadeOut);
    slot->StartMove(vector3(900, 900, 0));  // ignored: an arrival is pending
    Run(0.6f);
    EXPECT_NEAR(slot->GetWorldPosition().x, 400.0f, 1e-3f);
    EXPECT_EQ(drops.count, 0);
    // Only a range is checked for the alpha, as the frame in which the fade began is not pinned
    // down.
    Frame(0.1f);
    EXPECT_LT(slot->GetTransform().GetLocalColor().a, 1.0f) << "fading";
    EXPECT_GT(slot->GetTransform().GetLocalColor().a, 0.0f);
    Run(0.3f);
    EXPECT_EQ(drops.count, 1);
    EXPECT_EQ(slot->GetCount(), 0);
    EXPECT_NEAR(slot->GetWorldPosition().x, 400.0f, 1e-3f) << "it faded where it stood";
}

TEST_F(InventoryTest, HoverGrowsTheItemTo112PercentAndTheClickAndSelectFollowThePointer)
{
    EventCounter selects;
    slot->SetEventHandler("select", selects.Handler());
    slot->SetItem("knob");
    // This point is 100 and 50 from the slot's corner, the middle of the 200 x 100 quad.
    MoveTo(600, 150);
    Frame(0.1f);
    EXPECT_FALSE(slot->IsHovered()) << "a slot holding nothing ignores the mouse";
    EXPECT_EQ(selects.count, 0);
    slot->AddItems(IdentityMatrix, false, 1, nullptr);
    // Two frames instead of one of 0.12 s: "select" comes once per frame, so two are expected,
    // where an event raised only on entering would give one. Together they are also long enough
    // for the full growth.
    Frame(0.06f);
    Frame(0.06f);
    EXPECT_TRUE(slot->IsHovered());
    EXPECT_NEAR(slot->GetHoverScale(), 1.12f, 1e-5f);
    EXPECT_EQ(selects.count, 2) << "every pass the pointer rests on it";
    Click();
    EXPECT_EQ(clicks.count, 1);
    // The item taken while hovered: the growth ends.
    slot->AddItems(IdentityMatrix, false, -1, nullptr);
    // This holds before another frame runs and with the pointer still in place; the slot, now
    // empty, does not become hovered again in the frames below.
    EXPECT_FALSE(slot->IsHovered());
    Frame(0.06f);
    Frame(0.06f);
    EXPECT_NEAR(slot->GetHoverScale(), 1.0f, 1e-5f);
}

TEST_F(InventoryTest, TheItemIsDrawnCentredOnTheSlotInFrontAtItsHoverScale)
{
    slot->SetItem("knob");  // 50 x 20 from its corner: centre (25, 10)
    slot->AddItems(IdentityMatrix, false, 1, nullptr);
    Frame(0.1f);
    // Drawn by hand so that the world matrix read next is the one left by the slot's own drawing.
    slot->DrawSelf();
    const matrix& world = cGraphics::GetWorldMatrix();
    EXPECT_FLOAT_EQ(world.m[3][0], 500.0f - 25.0f);
    EXPECT_FLOAT_EQ(world.m[3][1], 100.0f - 10.0f);
    EXPECT_FLOAT_EQ(world.m[3][2], -1080.0f);
    EXPECT_FLOAT_EQ(world.m[0][0], 1.0f);
}

TEST_F(InventoryTest, AnItemWithoutAModelIsHeldAndCountedButFliesNothing)
{
    // Made before the item is set, so that a report from any later step is caught.
    kit::LogCatcher log;
    slot->SetItem("ghost");
    auto effect = std::make_unique<cParticleSystem>(burst);
    slot->AddItems(IdentityMatrix, true, 2, std::move(effect));
    EXPECT_TRUE(slot->GetFlights().empty()) << "no model to copy: no flight";
    EXPECT_EQ(slot->GetCount(), 2);
    EXPECT_TRUE(slot->IsShown());
    // With no flight to wait for, the number is written at once, unlike the flying row of the
    // count table.
    EXPECT_EQ(CountText(), "2");
    Frame(0.1f);
    slot->DrawSelf();  // draws nothing, and does not fail
    EXPECT_TRUE(log.Contains("ghost")) << "the missing model is reported";
}

}
