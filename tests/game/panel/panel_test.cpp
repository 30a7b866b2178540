// The game panel built from the sample's "gamepanel" on the CPU-only device,
// driven frame by frame with an injected clock and scripted input: its
// states and buttons, the decorations per room, the slots and the carried
// item, combining, the objects on the cursor, the objectives and the
// tooltip; and the panel built on another thread, and deleted.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <thread>

#include "engine/core/StringFunctions.h"
#include "engine/core/cXmlDocument.h"
#include "engine/core/cXmlNode.h"
#include "engine/graphics/cFontResource.h"
#include "engine/graphics/cGraphicsText.h"
#include "engine/forms/cOptionsForm.h"
#include "engine/gui/cFlash.h"
#include "engine/gui/cTextObject.h"
#include "engine/gui/cTextVisual.h"
#include "game/core/cGameServices.h"
#include "game/core/cLocationInterface.h"
#include "support/log_catcher.h"
#include "support/temp_dir.h"
#include "tests/game/panel/panel_support.h"

namespace {

using namespace paneltest;

// A missing object and one of another type both give the marker text, because dynamic_cast of null
// is null. A wrong path therefore shows up as a readable mismatch in EXPECT_EQ rather than a
// crash. The wide text is turned into UTF-8 so that tests can compare it with plain literals.
std::string TextOf(cObject* o)
{
    auto* text = dynamic_cast<cTextObject*>(o);
    return text ? ToUtf8String(text->GetTextVisual()->GetText()) : "(no text object)";
}

// A map screen that is a form, counting how it was shown.
class FakeMap : public cForm, public cMapFormInterface {
public:
    FakeMap() : cForm("map", nullptr, true) {}
    cForm* GetForm() override { return this; }
    // Keeps the flag until the next Show, which copies it. The two are held apart so that a test
    // can tell what was set when the map appeared from what was left behind afterwards.
    void SetNextShowIsLoading(bool loading) override { this->loading = loading; }
    // Goes straight to Working with no appearing phase, so the panel sees a working map at once
    // and the test needs no frames in between.
    void Show() override
    {
        ++shown;
        shownLoading = loading;
        SetState(Working);
    }
    // Both flags start as true, so a false in shownLoading can come only from a
    // SetNextShowIsLoading(false) made before Show.
    bool loading = true;
    bool shownLoading = true;
    int shown = 0;
};

using Panel = PanelTest;

// The tests of tooltips and of the options window (every fixture has the
// whole sample, fonts and the menus' pictures included).
using PanelWithFonts = PanelTest;
using PanelWithOptions = PanelTest;

// Checks the panel as the fixture built it, then deletes it to see what outlives it: the options
// window stays in the scene, and GamePanel() still answers with an empty cursor item. The
// fixture's TearDown does not use the panel pointer, so a test may delete the panel itself.
TEST_F(Panel, IsBuiltFromItsSceneAndRegisteredUntilItIsDeleted)
{
    EXPECT_EQ(GamePanel().GetForm(), panel);
    EXPECT_TRUE(cGamePanel::Exists());
    EXPECT_EQ(panel->GetName(), "game_panel");
    EXPECT_EQ(panel->GetParent(), scene->GetRoot());
    EXPECT_EQ(panel->GetLayer(), 100);
    EXPECT_TRUE(panel->GetCollectFlag());
    EXPECT_EQ(panel->GetFreeSlots().size(), 7u);
    ASSERT_NE(panel->GetOptionsForm(), nullptr);
    EXPECT_EQ(panel->GetOptionsForm()->GetName(), "in_game_options");
    EXPECT_EQ(panel->GetOptionsForm()->GetLayer(), 90);
    EXPECT_EQ(panel->GetOptionsForm()->GetParent(), scene->GetRoot());
    EXPECT_FALSE(Find("hint_fx")->IsEnabled());
    EXPECT_EQ(Find("hint_fx")->GetLayer(), 100);
    EXPECT_FALSE(panel->IsVisible());

    cForm menu("main_menu", nullptr, false);
    cGameServices::SetMainMenu(&menu);
    // Fetched before the delete, since afterwards the panel can no longer be asked for its options
    // window.
    cOptionsForm* options = panel->GetOptionsForm();
    delete panel;
    EXPECT_EQ(cGameServices::Panel().Find(), nullptr) << "callers find the do-nothing panel";
    EXPECT_FALSE(cGamePanel::Exists());
    EXPECT_EQ(GamePanel().GetCursorItem(), "");
    // The options window stays, and no longer calls into the panel.
    options->RaiseEvent(options->GetEventHandler("back_to_mmenu"));
    EXPECT_EQ(menu.GetState(), cForm::Hidden) << "nothing leaves for the main menu";
    // The menu is a local of this test, so its registration is taken back before it goes out of
    // scope.
    cGameServices::SetMainMenu(nullptr);
}

// Covers both places a panel can end up: with an effect form that holds "rt/target" it hangs under
// that target, and with one that lacks the path it falls back to the scene's root and the path is
// logged. In both cases the options window or the panel itself reaches the scene in an update, not
// in the constructor.
TEST_F(Panel, BuiltOnAnotherThreadItGoesUnderTheEffectFormsTargetOrTheRoot)
{
    cForm effect("effect", nullptr, true);
    // Parents are given in the constructors, which builds the path effect/rt/target that the panel
    // looks for.
    cObject* rt = new cObject("rt", &effect);
    cObject* target = new cObject("target", rt);
    // The fixture's panel goes first, so that the one built on the thread is the one GamePanel()
    // finds.
    delete panel;
    cGamePanel* built = nullptr;
    std::thread loading([&] { built = new cGamePanel(&effect); });
    // The join comes before any look at the new panel: it ends the thread's work and makes its
    // write to "built" visible here.
    loading.join();
    EXPECT_EQ(built->GetParent(), nullptr) << "handed over by the next update";
    EXPECT_EQ(GamePanel().GetForm(), built);
    Frame();
    EXPECT_EQ(built->GetParent(), target);
    EXPECT_EQ(built->GetOptionsForm()->GetParent(), scene->GetRoot());
    delete built;

    // This form has no children, so the lookup of the target fails and the fallback is taken.
    cForm bare("effect", nullptr, true);
    kit::LogCatcher log;
    // Stored in the fixture's member again, replacing the pointer to the panel deleted above.
    panel = new cGamePanel(&bare);
    Frame();
    EXPECT_EQ(panel->GetParent(), scene->GetRoot());
    EXPECT_TRUE(log.Contains("rt/target")) << log.Text();
}

// Tries the same menu button in three states: Appear, Working and Disappear. It opens the options
// in Working alone, though the panel can be seen in all three.
TEST_F(Panel, ButtonsAreDeadWhileAppearingAndDisappearingAndLiveWhileWorking)
{
    cOptionsForm* options = panel->GetOptionsForm();
    panel->Show();
    ASSERT_EQ(panel->GetState(), cForm::Appear);
    ClickAt(MenuButton());
    EXPECT_EQ(panel->GetState(), cForm::Appear) << "the clicks above took less than the appear";
    EXPECT_FALSE(options->IsVisible());
    EXPECT_FALSE(panel->IsBusy());

    ASSERT_NO_FATAL_FAILURE(ShowWorking());
    ClickAt(MenuButton());
    EXPECT_TRUE(options->IsVisible());
    EXPECT_FLOAT_EQ(options->GetTransform().GetWorld().m[3][2], -1500.0f);
    EXPECT_TRUE(panel->IsBusy());
    EXPECT_TRUE(panel->IsPointerTaken());

    panel->Hide();
    EXPECT_EQ(panel->GetState(), cForm::Disappear);
    EXPECT_EQ(options->GetState(), cForm::Disappear) << "hiding the panel hides its options";
    // Five frames of 0.1 s, enough for the options window to finish disappearing.
    Run(0.5f);
    EXPECT_FALSE(options->IsVisible());
    // The state is set directly, because by now the first disappearing may be over. The click that
    // follows thus surely meets a panel in Disappear.
    panel->SetState(cForm::Disappear);  // disappearing again, visible
    ClickAt(MenuButton());
    EXPECT_FALSE(options->IsVisible());
}

TEST_F(PanelWithOptions, TheOptionsMainMenuButtonLeavesForTheMainMenuWithThePageEffect)
{
    // The game's main menu, hidden while the location is played.
    cForm menuForm("main_menu", nullptr, false);
    cForm* menu = &menuForm;
    cGameServices::SetMainMenu(menu);
    // Set to true beforehand, so that finding it false after the click proves that leaving through
    // this button cleared it.
    cLocationInterface::sHideAtOnce = true;
    ASSERT_NO_FATAL_FAILURE(ShowWorking());
    ClickAt(MenuButton());
    // The options window gets four frames to appear before its own button is clicked.
    Run(0.4f);
    cObject* toMenu = panel->GetOptionsForm()->FindByPath("window_options/to_main_menu");
    ASSERT_NE(toMenu, nullptr);
    const matrix& w = toMenu->GetTransform().GetWorld();
    const float* box = toMenu->GetBoundingBox();
    // The button's centre is its world position plus the middle of its model's box. The box is not
    // scaled here, so the sum is right for a button drawn at scale 1. The base class is named
    // because PanelTest's ClickAt, which takes a vector, hides the one with two numbers.
    WidgetTest::ClickAt(w.m[3][0] + (box[0] + box[3]) / 2, w.m[3][1] + (box[1] + box[4]) / 2);
    EXPECT_NE(menu->GetState(), cForm::Hidden) << "the main menu shows";
    EXPECT_FALSE(cLocationInterface::sHideAtOnce) << "the location leaves behind the page effect";
    EXPECT_EQ(panel->GetOptionsForm()->GetState(), cForm::Disappear);
    // The static registration would otherwise keep pointing at menuForm, a local of this test.
    cGameServices::SetMainMenu(nullptr);
}

TEST_F(Panel, TheMapButtonOpensTheMapForBrowsingUnlessTheOptionsOrTheMapAreOpen)
{
    auto* map = new FakeMap;
    cGameServices::Map().Set(map);
    ASSERT_NO_FATAL_FAILURE(ShowWorking());
    // Some text is put in the tooltip first, so that the check after the click can see the map
    // button clear it.
    panel->SetTooltip(u"door");

    ClickAt(RoomButton());
    EXPECT_EQ(map->shown, 1);
    EXPECT_FALSE(map->shownLoading) << "the panel's map is not a loading screen";
    EXPECT_TRUE(map->loading) << "the next map shown by a location change is";
    EXPECT_EQ(panel->GetTooltipText(), u"");
    EXPECT_TRUE(panel->IsBusy()) << "the map works";
    // The handler is called directly, past the pointer and the hit test, so what refuses here is
    // the handler's own check and not a covered button.
    panel->OnRoomClick(nullptr);
    EXPECT_EQ(map->shown, 1) << "nothing while the map works";

    // With the map hidden again, the options window opened next is the one thing left that can
    // refuse the room button.
    map->SetState(cForm::Hidden);
    panel->OnMenuClick(nullptr);
    panel->OnRoomClick(nullptr);
    EXPECT_EQ(map->shown, 1) << "nothing while the options are open";
}

TEST_F(Panel, ShowHidesEveryRoomsPlaqueAndShowClothesShowsExactlyTheMarkedOnes)
{
    cObject* clothes = Find("clothes");
    ASSERT_NE(clothes, nullptr);
    // Every plaque is made visible first. Otherwise the check after Show would also pass if Show
    // left them alone.
    for (cObject* c : clothes->GetHierarchy().GetChildren())
        c->SetVisible(true);
    panel->Show();
    for (cObject* c : clothes->GetHierarchy().GetChildren())
        EXPECT_FALSE(c->IsVisible()) << c->GetName();
    // A plaque is chosen by a property that bears the location's name and holds the text "true".
    // For "location3" the sample marks the observatory alone, so the other plaques must stay
    // hidden.
    panel->ShowClothes("location3");
    for (cObject* c : clothes->GetHierarchy().GetChildren())
        EXPECT_EQ(c->IsVisible(), c->GetName() == "observatory") << c->GetName();
    // Only the text "true" counts.
    Find("clothes/library")->SetProperty("location3", "1");
    panel->ShowClothes("location3");
    EXPECT_FALSE(Find("clothes/library")->IsVisible());
}

TEST_F(Panel, ThePointerRestingOnTheHintButtonIsTakenWithoutAClick)
{
    ASSERT_NO_FATAL_FAILURE(ShowWorking());
    // Moving the pointer is not enough by itself: the panel works out what lies under it in the
    // frame that follows.
    MoveTo(HintButton().x, HintButton().y);
    Frame();
    EXPECT_TRUE(panel->IsPointerTaken());
    EXPECT_TRUE(panel->IsPointerOverPanel());
    MoveTo(600, 500);
    Frame();
    EXPECT_FALSE(panel->IsPointerTaken());
    EXPECT_FALSE(panel->IsPointerOverPanel());
}

TEST_F(Panel, ASlotClickCarriesItsItemAndARightPressOverASlotDropsIt)
{
    ASSERT_NO_FATAL_FAILURE(ShowWorking());
    Give("key");
    Give("gear");
    ClickAt(SlotPlace(0));
    EXPECT_EQ(panel->GetCursorItem(), "key");
    ASSERT_NE(panel->GetCarriedModel(), nullptr);
    EXPECT_EQ(Held("key"), 1u) << "carrying changes nothing in the progress";
    // A click on another slot neither swaps nor drops the carried item.
    ClickAt(SlotPlace(1));
    EXPECT_EQ(panel->GetCursorItem(), "key") << "a carried item stays while others are clicked";

    // The pointer stands over the gear's slot, not the key's own, so the right press drops the
    // item over a slot other than the one it came from.
    MoveTo(SlotPlace(1).x, SlotPlace(1).y);
    Frame();
    RightPress();
    EXPECT_EQ(panel->GetCursorItem(), "");
    EXPECT_EQ(panel->GetCarriedModel(), nullptr);
}

// Plays the location's part by hand. A location calls DropCarriedItem after its own step, so the
// call must spare an item picked up in that same frame, yet drop it once a later click has been
// seen. Without the first rule an item could never leave its slot; without the second it would
// stay on the cursor after a click on the room.
TEST_F(Panel, ACarriedItemSurvivesItsOwnClickAndIsDroppedAfterALaterLocationClick)
{
    ASSERT_NO_FATAL_FAILURE(ShowWorking());
    Give("key");
    MoveTo(SlotPlace(0).x, SlotPlace(0).y);
    Frame();
    // The press alone picks the item up; the button is still down when the drop is tried.
    Button(true);
    Frame();
    panel->DropCarriedItem();  // the location's step in the frame of the slot's click
    EXPECT_EQ(panel->GetCursorItem(), "key");
    Button(false);
    MoveTo(500, 500);
    Frame();
    // The second press lands at (500, 500), outside the panel. The item is still there after the
    // frame, so the scenario can use it, and goes with the explicit drop after that.
    Button(true);
    Frame();
    EXPECT_EQ(panel->GetCursorItem(), "key") << "the scenario sees it in the frame of the location click";
    panel->DropCarriedItem();
    EXPECT_EQ(panel->GetCursorItem(), "");
}

// Follows the list of used slots through filling, adding, emptying and refilling. An item's index
// in the list is also its place on the bar, so when one goes the later ones move up by one: C
// starts at x = 282 + 2 * 84 = 450 and ends at 366.
TEST_F(Panel, SlotsTakePlacesInOrderAndSlideForwardWhenOneEmpties)
{
    ASSERT_NO_FATAL_FAILURE(ShowWorking());
    Give("A");
    Give("B");
    Give("C");
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(SlotItem(size_t(k)), std::string(1, char('A' + k)));
        const vector3 at = panel->GetUsedSlots()[size_t(k)]->GetWorldPosition();
        EXPECT_NEAR(at.x, SlotPlace(k).x, 1e-3f) << k;
        EXPECT_NEAR(at.y, SlotPlace(k).y, 1e-3f) << k;
    }
    // B held one, so two more make three in the same slot.
    Give("B", 2);
    EXPECT_EQ(panel->GetUsedSlots().size(), 3u) << "adding to a shown item uses no new slot";
    EXPECT_EQ(panel->GetUsedSlots()[1]->GetCount(), 3);

    // Taking all three empties the slot. It leaves the used list at once, giving 7 - 2 = 5 free
    // slots, while C's slide still needs frames to finish.
    panel->RemoveInventoryItem("B", 3);
    EXPECT_EQ(Held("B"), 0u);
    ASSERT_EQ(panel->GetUsedSlots().size(), 2u) << "drop freed the slot once";
    EXPECT_EQ(panel->GetFreeSlots().size(), 5u);
    EXPECT_TRUE(panel->IsAnySlotMoving());
    Run(0.6f);
    EXPECT_FALSE(panel->IsAnySlotMoving());
    EXPECT_EQ(SlotItem(1), "C");
    EXPECT_NEAR(panel->GetUsedSlots()[1]->GetWorldPosition().x, SlotPlace(1).x, 1e-2f);
    // The new item takes the place after C, at x = 450, which shows that the next free place is
    // counted from the slots now in use.
    Give("D");
    EXPECT_EQ(SlotItem(2), "D");
    EXPECT_NEAR(panel->GetUsedSlots()[2]->GetWorldPosition().x, SlotPlace(2).x, 1e-3f);
    EXPECT_TRUE(panel->HasInventoryItem("C", 1));
    EXPECT_FALSE(panel->HasInventoryItem("C", 2));
    // Asking for a count of zero still needs a slot that shows the item, so an item used up gives
    // false.
    EXPECT_FALSE(panel->HasInventoryItem("B", 0));
}

// The progress and the slots are two separate records. An eighth kind of item goes into the
// progress, but HasInventoryItem answers from the slots and does not find it, not even for a count
// of zero.
TEST_F(Panel, WithEverySlotUsedANewItemIsCountedButShownNowhere)
{
    // A to G, one item for each of the seven slots.
    for (char c = 'A'; c < 'A' + 7; ++c)
        Give(std::string(1, c));
    Give("H", 2);
    EXPECT_EQ(Held("H"), 2u);
    EXPECT_FALSE(panel->HasInventoryItem("H", 0));
    EXPECT_EQ(panel->GetUsedSlots().size(), 7u);
    // Nothing given, nothing spent: no slot for an item of which none is held.
    panel->ResetForLocation();
    Give("Z", 0);
    EXPECT_TRUE(panel->GetUsedSlots().empty());
    EXPECT_EQ(Held("Z"), 0u);
    EXPECT_EQ(panel->GetFreeSlots().size(), 7u);
}

// Three combinations one after another, differing in how many ingredients run out: one, both, or
// neither. An emptied slot is reused for the result; when none is emptied the result needs a slot
// of its own. The progress changes at once in each case, while the slots catch up over the
// following frames.
TEST_F(Panel, CombiningRAAndBConsumesOneOfEachAndTheLeftmostEmptiedSlotBecomesR)
{
    ASSERT_NO_FATAL_FAILURE(ShowWorking());
    Give("A");
    Give("B", 2);
    Give("C");
    // "name" is the result and "first" and "second" are the ingredients. A has one and B two, so
    // A's slot at place 0 empties and turns into R, while B stays at place 1 with one left.
    panel->CombineItems({{"name", "R"}, {"first", "A"}, {"second", "B"}});
    EXPECT_EQ(Held("A"), 0u);
    EXPECT_EQ(Held("B"), 1u) << "one B used, the other kept";
    EXPECT_EQ(Held("R"), 1u);
    EXPECT_EQ(Held("C"), 1u);
    EXPECT_TRUE(panel->IsAnySlotMoving());
    Run(0.6f);
    EXPECT_EQ(SlotItem(0), "R") << "the leftmost became the result";
    Run(0.9f);
    ASSERT_EQ(panel->GetUsedSlots().size(), 3u);
    EXPECT_EQ(SlotItem(0), "R");
    EXPECT_EQ(panel->GetUsedSlots()[0]->GetCount(), 1);
    EXPECT_EQ(SlotItem(1), "B");
    EXPECT_EQ(panel->GetUsedSlots()[1]->GetCount(), 1);
    EXPECT_EQ(SlotItem(2), "C");
    EXPECT_NEAR(panel->GetUsedSlots()[2]->GetWorldPosition().x, SlotPlace(2).x, 1e-2f);
    // B and C combined: B's last one goes, C's slot becomes nothing but
    // where the result lands; then C slides forward.
    panel->CombineItems({{"name", "Q"}, {"first", "B"}, {"second", "C"}});
    // The slots were R, B, C. B and C both run out, so Q takes place 1, the left one of the two,
    // and the other slot is freed: 3 - 1 = 2 remain.
    Run(1.5f);
    ASSERT_EQ(panel->GetUsedSlots().size(), 2u);
    EXPECT_EQ(SlotItem(1), "Q");
    EXPECT_EQ(Held("B"), 0u);
    EXPECT_EQ(Held("C"), 0u);
    EXPECT_NEAR(panel->GetUsedSlots()[1]->GetWorldPosition().x, SlotPlace(1).x, 1e-2f);
    // Two of each held: both slots keep one, and the result flies in.
    Give("D", 2);
    Give("E", 2);
    // One D and one E remain, so neither slot can become F. The slots then hold R, Q, D, E and F,
    // five of the seven.
    panel->CombineItems({{"name", "F"}, {"first", "D"}, {"second", "E"}});
    EXPECT_EQ(Held("D"), 1u);
    EXPECT_EQ(Held("E"), 1u);
    EXPECT_EQ(Held("F"), 1u);
    // The slots are checked after this wait, the progress before it: F is counted as held while it
    // is still on its way.
    Run(2.0f);
    EXPECT_TRUE(panel->HasInventoryItem("D", 1));
    EXPECT_TRUE(panel->HasInventoryItem("E", 1));
    EXPECT_TRUE(panel->HasInventoryItem("F", 1));
}

TEST_F(Panel, ACombinationsResultWrittenWithACountGivesThatMany)
{
    ASSERT_NO_FATAL_FAILURE(ShowWorking());
    Give("R");
    // A result written with a count gives that many, in the slot as in the progress.
    panel->CombineItems({{"name", "S#3"}, {"first", "R"}});
    Run(0.6f);
    // R was the single ingredient and ran out, so its slot at place 0 takes the result. The "#3"
    // is split off as a count before anything is stored, which is why no item called "S#3" is
    // held.
    EXPECT_EQ(SlotItem(0), "S");
    EXPECT_EQ(panel->GetUsedSlots()[0]->GetCount(), 3);
    EXPECT_EQ(Held("S"), 3u);
    EXPECT_EQ(Held("S#3"), 0u);
    // Naming nothing held moves nothing and adds nothing.
    panel->CombineItems({{"name", "T"}, {"first", "nothing"}});
    EXPECT_FALSE(panel->IsAnySlotMoving());
    EXPECT_EQ(Held("T"), 0u);
}

// A room built while a combination's slots still slide: the slots it gives
// new items stay at their own places, not riding on to the old target.
TEST_F(Panel, ASlotGivenANewItemInTheMiddleOfACombinationsSlideStaysAtItsPlace)
{
    // Stops a combination halfway by resetting the slots, then reuses one for a new item. Any
    // target or timing left in the slot from the broken-off slide would carry it away from place 0
    // or change its count.
    ASSERT_NO_FATAL_FAILURE(ShowWorking());
    Give("A");
    Give("B");
    Give("C");
    // B and C slide to B's place; C is the slot the next item takes.
    panel->CombineItems({{"name", "R"}, {"first", "B"}, {"second", "C"}});
    // Two frames of 0.1 s, so that the slide has begun and is not yet over; the next line makes
    // sure of it.
    Run(0.2f);
    ASSERT_TRUE(panel->IsAnySlotMoving());
    panel->ResetForLocation();
    EXPECT_FALSE(panel->IsAnySlotMoving()) << "no slot moves in an emptied inventory";
    Give("D");
    ASSERT_EQ(SlotItem(0), "D");
    // The slot itself is kept, so the checks after the wait look at the same object even if the
    // list of used slots were to change.
    cInventory* slot = panel->GetUsedSlots()[0];
    EXPECT_FALSE(panel->IsAnySlotMoving());
    // Longer than the 0.6 s the other tests allow for a slide, so a movement left over would have
    // shown itself by then.
    Run(1.0f);
    EXPECT_NEAR(slot->GetWorldPosition().x, SlotPlace(0).x, 1e-3f);
    EXPECT_EQ(slot->GetCount(), 1);
    EXPECT_TRUE(slot->IsShown());
}

// Out of sight the panel and its slots are not updated: what flies or
// slides there lands at once, so that nothing waits for it for ever.
TEST_F(Panel, FlightsAndSlidesOfAHiddenPanelLandAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(ShowWorking());
    matrix from;
    MatrixTranslation(from, vector3(500, 500, 0));
    // Given while shown: it flies; the panel hidden at once, it lands.
    panel->StartFlyEffect(from, "key", 1, true);
    ASSERT_TRUE(panel->IsAnySlotFlying());
    // No frame runs between hiding the panel and the checks below, so the flight has to end
    // without an update.
    panel->SetVisible(false);
    EXPECT_FALSE(panel->IsAnySlotFlying());
    // at() throws when the slot is missing, which fails the test, where operator[] would be
    // undefined.
    cInventory* key = panel->GetUsedSlots().at(0);
    EXPECT_TRUE(key->IsShown());
    // Given while hidden: no flight at all.
    panel->StartFlyEffect(from, "gear", 2, true);
    EXPECT_TRUE(panel->GetUsedSlots().at(1)->GetFlights().empty());
    EXPECT_TRUE(panel->GetUsedSlots().at(1)->IsShown());
    // Combined while hidden: the slides and the fade end at once, the result
    // in the leftmost slot (one of the two gears used).
    panel->CombineItems({{"name", "clockwork"}, {"first", "key"}, {"second", "gear"}});
    // The single key runs out and its slot at place 0 becomes the clockwork; one of the two gears
    // is left at place 1. Again no frame has run since the combination.
    EXPECT_FALSE(panel->IsAnySlotMoving());
    ASSERT_EQ(panel->GetUsedSlots().size(), 2u);
    EXPECT_EQ(SlotItem(0), "clockwork");
    EXPECT_EQ(SlotItem(1), "gear");
    EXPECT_EQ(Held("gear"), 1u);
    EXPECT_EQ(Held("clockwork"), 1u);
    EXPECT_NEAR(panel->GetUsedSlots()[0]->GetWorldPosition().x, SlotPlace(0).x, 1e-3f);
}

// Two ways for an item to vanish from under the cursor: its last piece is removed, or the slots
// are emptied for a new location. Both must end the carrying, or the cursor would name an item
// that no slot shows.
TEST_F(Panel, AnItemThatLeavesTheInventoryIsNoLongerCarried)
{
    ASSERT_NO_FATAL_FAILURE(ShowWorking());
    Give("key");
    ClickAt(SlotPlace(0));
    ASSERT_EQ(panel->GetCursorItem(), "key");
    panel->RemoveInventoryItem("key", 1);
    EXPECT_EQ(panel->GetCursorItem(), "");
    Give("gear");
    ClickAt(SlotPlace(0));
    ASSERT_EQ(panel->GetCursorItem(), "gear");
    panel->ResetForLocation();
    EXPECT_EQ(panel->GetCursorItem(), "");
    EXPECT_TRUE(panel->GetUsedSlots().empty());
    EXPECT_EQ(Held("gear"), 1u) << "a new location empties the slots, not the progress";
}

// The matrix remembered when an object is first put on the cursor is the one it returns to.
// Objects can be sent back one at a time, or all together by passing null, and one that is deleted
// while carried has to drop out of the panel's list.
TEST_F(Panel, ACursorObjectKeepsTheMatrixOfItsFirstTimeAndAllGoBackLastFirst)
{
    ASSERT_NO_FATAL_FAILURE(ShowWorking());
    cObject* lamp = new cObject("lamp", scene->GetRoot());
    cObject* cup = new cObject("cup", scene->GetRoot());
    Place(lamp, 10, 20, 5);
    Place(cup, 30, 40, 6);
    panel->AddCursorObject(lamp);
    MoveTo(400, 300);
    Frame();
    EXPECT_FLOAT_EQ(lamp->GetTransform().GetWorld().m[3][0], 400.0f) << "it follows the cursor";
    EXPECT_FLOAT_EQ(lamp->GetTransform().GetWorld().m[3][1], 300.0f);
    EXPECT_FLOAT_EQ(lamp->GetTransform().GetWorld().m[3][2], 5.0f) << "its depth stays";
    // The lamp now stands at (400, 300). If this second call stored its matrix again, the restore
    // below would leave it there and not at x = 10.
    panel->AddCursorObject(lamp);  // again, from the cursor
    panel->AddCursorObject(cup);
    // Outside the screen on both axes: x = 2000 is held to 1024 and y = -50 to 0.
    MoveTo(2000, -50);
    Frame();
    EXPECT_FLOAT_EQ(cup->GetTransform().GetWorld().m[3][0], 1024.0f) << "the cursor is clamped to the screen";
    EXPECT_FLOAT_EQ(cup->GetTransform().GetWorld().m[3][1], 0.0f);

    panel->RestoreObject(lamp);
    EXPECT_FLOAT_EQ(lamp->GetTransform().GetWorld().m[3][0], 10.0f) << "back where it was the first time";
    // Put back on the cursor so that the restore of everything has a live object to return beside
    // the deleted one.
    panel->AddCursorObject(lamp);
    // The panel did not put the cup back before this, so it must notice the deletion itself; the
    // next frame would otherwise move a freed object.
    delete cup;  // gone while carried: forgotten, never touched again
    MoveTo(100, 100);
    Frame();
    panel->RestoreObject(nullptr);
    EXPECT_FLOAT_EQ(lamp->GetTransform().GetWorld().m[3][1], 20.0f);
    // A further move after the restore shows that the lamp has left the cursor's list, and was not
    // merely put in place for one frame.
    MoveTo(200, 200);
    Frame();
    EXPECT_FLOAT_EQ(lamp->GetTransform().GetWorld().m[3][0], 10.0f) << "no longer on the cursor";
}

// ---- Objectives ----

class Objectives : public PanelTest {
protected:
    // Clicks the button and runs three frames for the list to appear. It checks nothing itself,
    // because some tests use it where the list must stay closed.
    void Open()
    {
        ClickAt(AimsButton());
        Run(0.3f);
    }
    cObject* Background(const char* name) { return Find(std::string("objectives/") + name); }
};

// An order is stored as a prefix of the text, "2#Oil the hinges", and the list is sorted by that
// text. "1#" comes before "10#" because '#' sorts before '0', and "10#" before "2#" because '1'
// sorts before '2'. The prefix is cut off when the text is shown.
TEST_F(Objectives, OrdersCompareAsTextSoTwoTenAndOneListAsOneTenTwo)
{
    ASSERT_NO_FATAL_FAILURE(ShowWorking());
    panel->AddAim("a", u"Oil the hinges", 2);
    panel->AddAim("b", u"Wind the clock", 10);
    panel->AddAim("c", u"Find the key", 1);
    EXPECT_EQ(progress->aimTexts["a"], u"2#Oil the hinges");
    EXPECT_EQ(TextOf(Find("text_aim")), "Find the key") << "the newest, without its prefix";
    Open();
    EXPECT_TRUE(panel->IsObjectivesOpen());
    // While the list is open the panel holds the scene's capture, and so receives presses made
    // anywhere on the screen.
    EXPECT_EQ(scene->GetCapture(), panel);
    cObject* board = Background("objectives_03");
    ASSERT_TRUE(board->IsVisible());
    EXPECT_EQ(TextOf(board->FindChild("text_aim_0")), "Find the key");
    EXPECT_EQ(TextOf(board->FindChild("text_aim_1")), "Wind the clock");
    EXPECT_EQ(TextOf(board->FindChild("text_aim_2")), "Oil the hinges");
    for (const char* other : {"objectives_00", "objectives_01", "objectives_02", "objectives_04"})
        EXPECT_FALSE(Background(other)->IsVisible()) << other;
}

// Every objective the sample's rooms give, in the sample's fonts: on the
// panel's line (the newest) and on a line of the board it fits whole, so
// nothing of it is cut off at the bottom or the side.
class SampleObjectives : public Objectives {};

TEST_F(SampleObjectives, EveryRoomsObjectivesFitThePanelsLineAndTheBoardsWhole)
{
    cGraphicsText* text = cGraphicsText::GetInstance();
    // The bench's SetUp gives only the tooltip its font. These two are loaded as well, so that the
    // lines are measured in real letters.
    for (const auto& [id, name] : {std::pair{0, "sans_16"}, {2, "sans_20"}})
        text->SetFont(id, cResourceHandle<cFontResource>(name));
    ASSERT_NO_FATAL_FAILURE(ShowWorking());
    // The objectives of the rooms' text files: "aims\<room>\<name>".
    std::vector<std::pair<std::string, std::u16string>> aims;
    for (int room = 1; room <= 5; ++room) {
        const std::string location = "location" + std::to_string(room);
        cXmlDocument doc;
        ASSERT_TRUE(doc.ParseText(kit::ReadText(std::string(RQX_CONTENT_DIR) + "/localization/" + location + "/" +
                                                location + "_texts.xml")))
            << location;
        // Walks the whole tree and collects phrases once it is inside a group called "aims"; the
        // flag is handed down, so it holds for all levels below. It is a std::function because a
        // lambda stored in auto cannot call itself by name. It captures "location" by reference
        // and is used within the same turn of the loop.
        std::function<void(const cXmlNode*, bool)> walk = [&](const cXmlNode* node, bool inAims) {
            for (const cXmlNode* c = node->GetFirstChild(); c; c = c->GetNext()) {
                const std::string name = XmlGetAttribute(c, "name", "");
                if (c->name == "phrase" && inAims)
                    aims.push_back({location + "/" + name, XmlGetAttributeW(c, "text", u"")});
                walk(c, inAims || (c->name == "group" && (name == "aims" || (inAims && name == location))));
            }
        };
        walk(&doc.root, false);
    }
    // With no objectives found the loops below would pass without testing anything, so a walk that
    // finds too few fails here.
    ASSERT_GE(aims.size(), 15u) << "the rooms give their goals and steps";
    cObject* line = Find("text_aim");
    cObject* boardLine = Find("objectives/objectives_02/text_aim_0");
    ASSERT_TRUE(line && boardLine);
    for (const auto& [name, words] : aims)
        for (cObject* shown : {line, boardLine}) {
            // The text is set through the object's property, on the panel's line and on the
            // board's line in turn, so each phrase is laid out in both areas.
            shown->SetProperty("text", ToUtf8String(words));
            cTextVisual* visual = dynamic_cast<cTextObject*>(shown)->GetTextVisual();
            const cBoundingBox& area = visual->GetLayoutArea();
            const cBoundingBox& laid = visual->GetBlock().bounds;
            // An empty layout would fit any area, so there must be letters before the sizes mean
            // anything.
            ASSERT_GT(visual->GetBlock().vertexCount, 0u) << name;
            // Compares the height of the laid out text with that of its area; half a unit is
            // allowed for rounding.
            EXPECT_LE(laid.maximum.y - laid.minimum.y, area.maximum.y - area.minimum.y + 0.5f)
                << name << " is cut at the bottom of " << shown->GetName();
            EXPECT_LE(laid.maximum.x - laid.minimum.x, area.maximum.x - area.minimum.x + 0.5f)
                << name << " runs over the side of " << shown->GetName();
        }
}

TEST_F(Objectives, SixObjectivesUseTheFifthBackgroundWithFiveLines)
{
    ASSERT_NO_FATAL_FAILURE(ShowWorking());
    for (int i = 1; i <= 6; ++i)
        panel->AddAim("aim" + std::to_string(i), u"Task " + ToWideString(std::to_string(i)), 0);
    Open();
    cObject* board = Background("objectives_04");
    ASSERT_TRUE(board->IsVisible());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(TextOf(board->FindChild("text_aim_" + std::to_string(i))), "Task " + std::to_string(i + 1));
    EXPECT_EQ(board->FindChild("text_aim_5"), nullptr);
}

// An objective's number in the progress is 1 once given and 2 once solved, and it does not go
// back. Giving one a second time changes neither its text nor its state, and solving one that was
// never given writes the 2 that makes a later AddAim do nothing.
TEST_F(Objectives, AnObjectiveIsGivenOnceAndSolvingFirstBlocksItForGood)
{
    ASSERT_NO_FATAL_FAILURE(ShowWorking());
    auto* flash = dynamic_cast<cFlash*>(Find("velinda_get_aim"));
    auto* solved = dynamic_cast<cFlash*>(Find("velinda_solve_aim"));
    ASSERT_TRUE(flash && solved);
    panel->AddAim("find_key", u"Find the key", 0);
    EXPECT_TRUE(flash->IsShown());
    // The flash is left to play out first. Otherwise the check after the second AddAim could not
    // tell a new flash from the old one.
    Run(2.5f);
    ASSERT_FALSE(flash->IsShown());
    panel->AddAim("find_key", u"Something else", 0);
    EXPECT_FALSE(flash->IsShown()) << "no second announcement";
    EXPECT_EQ(TextOf(Find("text_aim")), "Find the key");

    panel->SolveAim("find_key");
    EXPECT_TRUE(solved->IsShown());
    EXPECT_EQ(progress->aims["find_key"], 2);
    Run(2.5f);
    panel->SolveAim("never_given");
    EXPECT_FALSE(solved->IsShown()) << "an objective never given is solved without a flash";
    EXPECT_EQ(progress->aims["never_given"], 2);
    panel->AddAim("never_given", u"Too late", 0);
    EXPECT_EQ(progress->aims["never_given"], 2);
    EXPECT_FALSE(flash->IsShown());

    kit::LogCatcher log;
    // An empty text is logged as not found, yet the objective still counts as given.
    panel->AddAim("untold", u"", 0);
    EXPECT_TRUE(log.Contains("Aim 'untold' not found.")) << log.Text();
    EXPECT_EQ(progress->aims["untold"], 1);
}

// The press that closes the list may fall on the very button that opens it, so the button stays
// dead for a short while after a close. The capture is given back at the press, before the closing
// has played out, so the room is not blocked meanwhile.
TEST_F(Objectives, APressAnywhereClosesTheListAndTheButtonIsDeadForAThirdOfASecond)
{
    ASSERT_NO_FATAL_FAILURE(ShowWorking());
    panel->AddAim("find_key", u"Find the key", 0);
    Open();
    ASSERT_TRUE(panel->IsObjectivesOpen());
    ClickAt(vector3(500, 500, 0));
    EXPECT_EQ(scene->GetCaptureCount(), 0u);
    EXPECT_GT(panel->GetObjectivesCloseDelay(), 0.0f);
    ClickAt(AimsButton());  // within 0.3 s of the close
    Run(0.5f);
    EXPECT_FALSE(panel->IsObjectivesOpen()) << "hidden once its closing played out";
    EXPECT_EQ(scene->GetCaptureCount(), 0u);
    Open();
    EXPECT_TRUE(panel->IsObjectivesOpen()) << "after the dead time the button opens it again";
    // A press on the button while open closes it; its release does not reopen it.
    ClickAt(AimsButton());
    Run(0.5f);
    EXPECT_FALSE(panel->IsObjectivesOpen());
}

TEST_F(Objectives, WithNoActiveObjectiveTheButtonOpensNothingAndTakesNoCapture)
{
    ASSERT_NO_FATAL_FAILURE(ShowWorking());
    // Leaves an entry in the progress that is already solved, so the button must look for active
    // objectives and not merely for a list that is not empty.
    panel->SolveAim("done");
    Open();
    EXPECT_FALSE(panel->IsObjectivesOpen());
    EXPECT_EQ(scene->GetCaptureCount(), 0u);
}

// The objectives exist before the panel is shown, as when a saved game is continued. Show goes
// through them by name, and each one replaces the last on the panel's line: "a_first", then
// "b_second", which stays. "c_done" would come last but is solved, so it is passed over.
TEST_F(Objectives, ShowAnnouncesTheActiveObjectivesAgainTheLastNameLast)
{
    panel->AddAim("b_second", u"Wind the clock", 0);
    panel->AddAim("a_first", u"1#Find the key", 0);
    panel->SolveAim("c_done");
    ASSERT_NO_FATAL_FAILURE(ShowWorking());
    EXPECT_EQ(TextOf(Find("text_aim")), "Wind the clock");
    EXPECT_EQ(progress->aims["a_first"], 1);
    EXPECT_EQ(progress->aimTexts["a_first"], u"1#Find the key") << "the stored text keeps its prefix";
    EXPECT_EQ(progress->aims["c_done"], 2);
}

// ---- Tooltip ----

TEST(PanelTooltip, IsPlacedBesideTheCursorAndKeptOnTheScreen)
{
    struct Case {
        float x, y, width;
        vector3 at;
    };
    // Near the top the tooltip moves 40 right and 50 down: (500, 740) gives (540, 690), while y =
    // 730 is still left alone. On the right it is pushed back to end at x = 1000: a width of 300
    // at 900 starts at 1000 - 300 = 700. In the fourth case both apply: 900 + 40 = 940 would end
    // at 1040, so x returns to 900.
    for (const Case& c : {Case{500, 740, 100, {540, 690, 0}}, Case{500, 730, 100, {500, 730, 0}},
                          Case{900, 400, 300, {700, 400, 0}}, Case{900, 750, 100, {900, 700, 0}},
                          Case{10, 10, 50, {10, 10, 0}}}) {
        const vector3 at = cGamePanel::TooltipPlace(c.x, c.y, c.width);
        EXPECT_EQ(at, c.at) << c.x << ", " << c.y << " width " << c.width;
    }
}

TEST_F(PanelWithFonts, ATooltipIsLaidOutOnlyWhenItsTextChanges)
{
    panel->SetTooltip(u"Workshop door");
    const int layouts = panel->GetTooltipLayoutCount();
    EXPECT_EQ(layouts, 1);
    EXPECT_GT(panel->GetTooltipBlock().vertexCount, 0u);
    const float width = panel->GetTooltipBlock().bounds.maximum.x - panel->GetTooltipBlock().bounds.minimum.x;
    EXPECT_GT(width, 100.0f);
    // The same text again must reuse the finished block. Tooltips may be set over and over while
    // the pointer rests, so a layout each time would be wasted work.
    panel->SetTooltip(u"Workshop door");
    EXPECT_EQ(panel->GetTooltipLayoutCount(), 1);
    panel->SetTooltip(u"");
    EXPECT_EQ(panel->GetTooltipBlock().vertexCount, 0u);
    EXPECT_EQ(panel->GetTooltipLayoutCount(), 1) << "nothing to lay out";
}

// A tooltip set during a conversation is dropped, not kept for later, so the text has to be set
// again once the talking ends.
TEST_F(Panel, DuringAConversationEveryTooltipIsEmptyAndTheFirstAfterItShows)
{
    dialogs.talking = true;
    panel->SetTooltip(u"Door");
    EXPECT_EQ(panel->GetTooltipText(), u"");
    dialogs.talking = false;
    panel->SetTooltip(u"Door");
    EXPECT_EQ(panel->GetTooltipText(), u"Door");
}

TEST_F(Panel, ASlotsTooltipIsItsItemsNameAndAnEmptySlotLeavesTheTooltip)
{
    ASSERT_NO_FATAL_FAILURE(ShowWorking());
    Give("key");
    MoveTo(SlotPlace(0).x, SlotPlace(0).y);
    Frame();
    // The name comes from the panel's texts, looked up by the item's id "key".
    EXPECT_EQ(panel->GetTooltipText(), u"Brass key");
    EXPECT_TRUE(panel->IsPointerTaken());
    panel->SetTooltip(u"Door");
    // A free slot passed straight to the handler has no name to show, and must not wipe the text
    // set by someone else.
    panel->OnInventorySelect(panel->GetFreeSlots().front());
    EXPECT_EQ(panel->GetTooltipText(), u"Door");
    MoveTo(SlotPlace(3).x, SlotPlace(3).y);  // a place no item stands in
    Frame();
    EXPECT_EQ(panel->GetTooltipText(), u"Door");
}

// The model's box need not be centred on its origin, so the middle of the box is sent through the
// matrix and its landing place checked. World y points up, so 40 below the cursor is 300 - 40 =
// 260, and 30 to the right is 430. The model is drawn at 0.8 of its size.
TEST_F(Panel, TheCarriedItemIsDrawnCentredThirtyRightAndFortyBelowTheCursor)
{
    Give("key");
    const cModelController* model = panel->GetUsedSlots()[0]->GetItemModel();
    ASSERT_NE(model, nullptr);
    const matrix m = cGamePanel::CarriedModelMatrix(*model, 400, 300);
    const cBoundingBox& box = model->GetModel()->GetBoundingBox();
    vector3 centre = (box.minimum + box.maximum) * 0.5f, drawn;
    Vec3TransformCoord(drawn, centre, m);
    EXPECT_NEAR(drawn.x, 430.0f, 1e-3f);
    EXPECT_NEAR(drawn.y, 260.0f, 1e-3f);
    EXPECT_FLOAT_EQ(m.m[0][0], 0.8f);
    EXPECT_FLOAT_EQ(m.m[3][2], 0.0f);
}

TEST_F(Panel, AnItemWithoutAModelIsCarriedAndShownWithoutOne)
{
    ASSERT_NO_FATAL_FAILURE(ShowWorking());
    kit::LogCatcher log;
    panel->StartFlyEffect(IdentityMatrix, "ghost", 1, true);
    // Given with a flight, so the missing model is met in flight, in the slot and on the cursor;
    // 1.3 s lets the flight end before the click.
    Run(1.3f);
    ClickAt(SlotPlace(0));
    EXPECT_EQ(panel->GetCursorItem(), "ghost");
    // Drawn by hand while "ghost" is on the cursor, so that the path for a carried item without a
    // model is really run.
    panel->DrawSelf();
    EXPECT_TRUE(log.Contains("ghost"));
}

}

namespace {

// The current location as the hint button sees it (a form, so that it can be
// held as the current one): counts the hints asked.
class HintedLocation : public cForm, public cLocationInterface {
public:
    HintedLocation() : cForm("room", nullptr, false) {}
    cForm* GetForm() override { return this; }
    int asked = 0;
    // Counts the request and reports success, so the panel takes the hint as given.
    bool UseHint() override
    {
        ++asked;
        return true;
    }
};

// Adds a current location that can be asked for hints, and a way to count how often the panel's
// clips start. Tests set the charge directly in the progress and let frames move it on.
class HintCharge : public PanelTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PanelTest::SetUp());
        location = new HintedLocation;
        location->SetParent(scene->GetRoot(), false);
        // The location is made current before the panel is shown, so the panel has it from its
        // first working frame.
        cLocationInterface::sCurrent = location;
        ASSERT_NO_FATAL_FAILURE(ShowWorking());
        button = Find("hint_button");
        ASSERT_NE(button, nullptr);
    }
    void TearDown() override
    {
        // The location hangs in the scene, so the static pointer to it is cleared before the base
        // class takes the bench down.
        cLocationInterface::sCurrent = nullptr;
        PanelTest::TearDown();
    }
    // One update of dt, counting the panel's clips "hint" (seen on the hint
    // mark) and "glow" (on the button's glow) started in it: the clip made
    // current, or gone back in time.
    void Step(float dt, bool count = true)
    {
        // Without counting no frame is run at all: the call only records where the clips stand, as
        // a starting point for later steps.
        if (count)
            Frame(dt);
        for (auto& [clip, path] : {std::pair<std::string, std::string>{"hint", "hint_fx"}, {"glow", "hint_button/glow"}}) {
            cMotionControl& motion = Find(path)->GetMotionControl();
            const float time = motion.IsCurrent(clip) ? motion.GetTime(clip) : -1.0f;
            // A start is a clip that was not current before, or whose time went backwards. From
            // 0.9 to 0.1 counts as a restart; from 0.1 to 0.2 is the same run going on.
            if (count && time >= 0.0f && (lastTime[clip] < 0.0f || time < lastTime[clip]))
                ++started[clip];
            lastTime[clip] = time;
        }
    }
    static vector3 Where(cObject* o)
    {
        const matrix& w = o->GetTransform().GetWorld();
        return {w.m[3][0], w.m[3][1], w.m[3][2]};
    }

    HintedLocation* location = nullptr;
    cObject* button = nullptr;
    std::map<std::string, int> started;
    // -1 stands for a clip that is not current, which no real time can equal.
    std::map<std::string, float> lastTime{{"hint", -1.0f}, {"glow", -1.0f}};
};

TEST_F(HintCharge, AnEmptyChargeFillsInFiftySecondsWithHintAtTheStartAndHintFullAndGlowOnceAtTheEnd)
{
    Step(0.0f, false);  // where the clips stand now
    progress->hintCharge = 0.0f;
    panel->SetHintEnabled(true);
    kit::PlayedSounds().clear();
    int frames = 0;
    // The limit of 600 frames ends the loop if the charge never fills; the check of the frame
    // count then fails.
    for (; frames < 600 && progress->hintCharge < 1.0f; ++frames) {
        Step(0.1f);
        if (frames == 0) {
            EXPECT_EQ(started["hint"], 1) << "the first update after a hint plays \"hint\"";
        }
        if (progress->hintCharge < 1.0f) {
            EXPECT_FALSE(button->IsEnabled()) << "charging at " << progress->hintCharge;
            EXPECT_EQ(started["glow"], 0);
        }
    }
    // Each frame adds 0.1 * 0.02 = 0.002, so 500 frames make 1. One frame either way is allowed
    // for rounding in the sum.
    EXPECT_NEAR(frames, 500, 1) << "0.02 a second: full after fifty seconds";
    // Two more seconds at full charge, to show that the glow and the sound come once and are not
    // repeated in each full frame.
    for (int i = 0; i < 20; ++i)
        Step(0.1f);
    EXPECT_EQ(started["hint"], 1);
    EXPECT_EQ(started["glow"], 1);
    EXPECT_EQ(std::count(kit::PlayedSounds().begin(), kit::PlayedSounds().end(), "hint_full"), 1);
    EXPECT_TRUE(button->IsEnabled());
}

// The recharge time is one setting, read as the panel is built; without a
// usable number the built-in fifty seconds hold.
TEST_F(HintCharge, OneSettingSetsTheRechargeTime)
{
    struct Case {
        const char* setting;
        int frames; // of 0.1 s until full
        bool logged;
    };
    // A setting of "10" fills 0.1 / 10 = 0.01 a frame, so 100 frames. Zero and a word that is no
    // number both fall back to fifty seconds and are logged, while having no setting falls back
    // silently.
    const Case cases[] = {{nullptr, 500, false}, {"10", 100, false}, {"0", 500, true}, {"soon", 500, true}};
    cConfigManager* config = cConfigManager::GetInstance();
    // The setting goes back to none however the test ends.
    struct Unset {
        // A failed ASSERT returns from the test at once, so the clean-up sits in a destructor,
        // which runs on that way out too.
        ~Unset() { cConfigManager::GetInstance()->SetValue(cGamePanel::kHintRechargeSetting, ""); }
    } unset;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "(none)");
        config->SetValue(cGamePanel::kHintRechargeSetting, c.setting ? c.setting : "");
        kit::LogCatcher log;
        // The setting is read in the constructor, so each case needs a new panel. The log catcher
        // is made before it, or the constructor's message would be missed.
        delete panel;
        panel = new cGamePanel(nullptr);
        EXPECT_EQ(log.Contains(cGamePanel::kHintRechargeSetting), c.logged);
        ASSERT_NO_FATAL_FAILURE(ShowWorking());
        progress->hintCharge = 0.0f;
        int frames = 0;
        for (; frames < 1000 && progress->hintCharge < 1.0f; ++frames)
            Frame(0.1f);
        EXPECT_NEAR(frames, c.frames, 1);
    }
}

TEST_F(HintCharge, TheButtonIsLiveOnlyWhenFullAndAllowedAndAsksTheLocationUnlessAConversationRuns)
{
    struct Case {
        float charge;
        bool allowed;
        bool talking;
        bool enabled;
        int asked;
    };
    // The third row differs from the rest: during a conversation the button stays enabled, but a
    // click on it does not reach the location.
    const Case cases[] = {
        {0.5f, true, false, false, 0},
        {1.0f, false, false, false, 0},
        {1.0f, true, true, true, 0},
        {1.0f, true, false, true, 1},
    };
    for (const Case& c : cases) {
        progress->hintCharge = c.charge;
        panel->SetHintEnabled(c.allowed);
        dialogs.talking = c.talking;
        location->asked = 0;
        // A frame of no length lets the button take on its new state without adding to the charge
        // just set.
        Frame(0.0f);
        EXPECT_EQ(button->IsEnabled(), c.enabled) << c.charge << " " << c.allowed;
        ClickAt(HintButton());
        EXPECT_EQ(location->asked, c.asked) << c.charge << " " << c.allowed << " " << c.talking;
        // The pointer leaves the button so that the next case starts without it resting there.
        MoveTo(600, 500);
        Frame(0.0f);
    }
    dialogs.talking = false;
}

// The three calls build on each other: the second mark is placed on the gear's slot, stays there
// when the next item is in no slot, and is moved away only when no item is named. Both marks take
// x and y from what they point at and stand at z = -1600.
TEST_F(HintCharge, ShowHintMarksTheTargetAndTheNeededItemsSlotOrSendsTheSecondMarkAway)
{
    cObject* fx = Find("hint_fx");
    cObject* fx2 = Find("hint_fx_2");
    Give("key");
    Give("gear");
    Frame(0.1f);
    ASSERT_EQ(SlotItem(1), "gear");
    // Taken before the first hint, as the place the second mark is expected to reach.
    const vector3 slot = Where(panel->GetUsedSlots()[1]);
    const float target[3] = {500.0f, 400.0f, -1200.0f};
    kit::PlayedSounds().clear();

    // The item held in the second slot: both marks, the second on the slot.
    panel->ShowHint(target, "gear");
    EXPECT_EQ(Where(fx), (vector3{500, 400, -1600}));
    EXPECT_EQ(Where(fx2), (vector3{slot.x, slot.y, -1600}));
    EXPECT_TRUE(fx->GetMotionControl().IsPlaying("hint"));
    // One sound for the whole hint, although two marks were placed.
    EXPECT_EQ(kit::PlayedSounds(), std::vector<std::string>{"hint"});

    // An item no slot holds: only the first mark moves.
    const float other[3] = {100.0f, 200.0f, -1200.0f};
    panel->ShowHint(other, "spring");
    EXPECT_EQ(Where(fx), (vector3{100, 200, -1600}));
    EXPECT_EQ(Where(fx2), (vector3{slot.x, slot.y, -1600}));

    // No item: the second mark waits off screen.
    panel->ShowHint(target, "");
    EXPECT_EQ(Where(fx2), (vector3{-1000, -1000, 100}));
}

}
