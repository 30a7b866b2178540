// The game's parts reached through their interfaces: with nothing registered
// every service is its do-nothing one; a registered service is found until
// its form goes (or it is cleared); the shared location references forget a
// destroyed location; item names with counts split at the right "#".
#include <gtest/gtest.h>

#include <memory>

#include "engine/forms/cForm.h"
#include "game/core/ItemNames.h"
#include "game/core/cGameServices.h"
#include "game/core/cLocationInterface.h"

namespace {

// A panel that is a form, as the real one is.
class FormPanel : public cForm, public cGamePanelInterface {
public:
    FormPanel() : cForm("game_panel", nullptr, false) {}
    cForm* GetForm() override { return this; }
    // True here, where the do-nothing panel answers false, so this one query tells a test which of
    // the two it has reached.
    bool IsBusy() override { return true; }
};

// A conversation form a test stands in with: no form of its own.
class TalkingDialogs : public cDialogManagerInterface {
public:
    bool IsActive() override { return true; }
};

// A location that is its own form. Through GetForm the shared references have a form to watch,
// which the plain interface used further down cannot give them.
class FormLocation : public cForm, public cLocationInterface {
public:
    FormLocation() : cForm("location1", nullptr, false) {}
    cForm* GetForm() override { return this; }
};

// Registrations outlive a test in the same process, so this one holds only if nothing run before
// it left a service registered.
TEST(GameServices, WithNothingRegisteredEveryCallDoesNothingAndEveryQueryAnswersNothing)
{
    cGamePanelInterface& panel = GamePanel();
    EXPECT_FALSE(panel.FormExists());
    EXPECT_FALSE(panel.IsBusy());
    EXPECT_FALSE(panel.IsFormVisible());
    EXPECT_FALSE(panel.IsFormPicked());
    EXPECT_EQ(panel.GetCursorItem(), "");
    EXPECT_FALSE(panel.HasInventoryItem("key", 0));
    // Here the answer for "nothing going on" is true, since the question is about idleness.
    EXPECT_TRUE(panel.IsIspyListIdle());
    EXPECT_EQ(panel.FindInForm("help_hint"), nullptr);
    // These calls return nothing to compare; the check is that they can be made at all with no
    // panel registered.
    panel.ShowForm();
    panel.PlayFormClip("glow");
    panel.SetTooltip(u"door");
    EXPECT_FALSE(DialogManager().IsActive());
    EXPECT_FALSE(HelpManager().IsActive());
    EXPECT_FALSE(MapForm().IsFormWorking());
    EXPECT_FALSE(LocationLoader().IsBusy());
    EXPECT_EQ(MiniGameFactory().CreateMiniGame(nullptr, "bag"), nullptr);
    EXPECT_EQ(GameScreenFactory().CreateComics("comics_intro", nullptr), nullptr);
    EXPECT_EQ(cGameServices::GetEffectForm(), nullptr);

    // The interface can be created by itself: its own bodies are the do-nothing answers.
    cLocationInterface none;
    EXPECT_EQ(none.FindObject("door"), nullptr);
    EXPECT_TRUE(none.GetClickables().empty());
    EXPECT_EQ(none.GetScenarioState(""), nullptr);
    EXPECT_FALSE(none.AreEffectsBusy());
    EXPECT_FALSE(none.IsCurrent());
}

TEST(GameServices, AFormServiceIsFoundUntilItsFormIsDestroyed)
{
    // Made with new because its destruction in mid-test is the event being tested. There is no
    // Clear call; the delete alone must end the registration.
    auto* panel = new FormPanel;
    cGameServices::Panel().Set(panel);
    EXPECT_EQ(&GamePanel(), static_cast<cGamePanelInterface*>(panel));
    EXPECT_TRUE(GamePanel().IsBusy());
    EXPECT_EQ(GamePanel().GetForm(), panel);
    delete panel;
    // Find gives null once the panel is gone, while GamePanel() still gives an object that can be
    // called, as the next check shows.
    EXPECT_EQ(cGameServices::Panel().Find(), nullptr);
    EXPECT_FALSE(GamePanel().IsBusy());
}

TEST(GameServices, AStandInWithoutAFormStaysUntilItIsCleared)
{
    // With no form, nothing reports the end of these local objects, so the registered one has to
    // be cleared before the test returns.
    TalkingDialogs talking, other;
    cGameServices::Dialogs().Set(&talking);
    EXPECT_TRUE(DialogManager().IsActive());
    // Clearing a service other than the registered one changes nothing, so an object that clears
    // itself late cannot remove its successor.
    cGameServices::Dialogs().Clear(&other);
    EXPECT_TRUE(DialogManager().IsActive());
    cGameServices::Dialogs().Clear(&talking);
    EXPECT_FALSE(DialogManager().IsActive());
}

TEST(GameServices, SharedLocationReferencesForgetADestroyedLocation)
{
    auto* location = new FormLocation;
    cLocationInterface::sCurrent = location;
    cLocationInterface::sPendingShow = location;
    EXPECT_TRUE(location->IsCurrent());
    EXPECT_EQ(cLocationInterface::sPendingShow.Get(), location);
    delete location;
    EXPECT_EQ(cLocationInterface::sCurrent.Get(), nullptr);
    EXPECT_EQ(cLocationInterface::sPendingShow.Get(), nullptr);

    // A location without a form cannot be watched and is not held.
    cLocationInterface formless;
    // The object is local and the reference is static, so a pointer kept here would outlast the
    // location.
    cLocationInterface::sCurrent = &formless;
    EXPECT_EQ(cLocationInterface::sCurrent.Get(), nullptr);
}

TEST(ItemNames, CountsAfterTheFirstOrTheLastHash)
{
    struct Case {
        const char* text;
        cItemSplit split;
        // The count expected when the text has no "#". A "#" with no digits after it gives 0
        // instead, as "key#" does with 1 passed here.
        int without;
        cItemCount expected;
    };
    // "a#b#2" cut at the first hash leaves "b#2", which has no leading digits, so the count is 0;
    // cut at the last it gives "a#b" and 2. Digits are read up to the first other character, and a
    // number too large for an int stops at 2147483647.
    const Case cases[] = {
        {"key", cItemSplit::FirstHash, 1, {"key", 1}},
        {"key#2", cItemSplit::FirstHash, 1, {"key", 2}},
        {"key#x", cItemSplit::FirstHash, 1, {"key", 0}},
        {"key#", cItemSplit::FirstHash, 1, {"key", 0}},
        {"a#b#2", cItemSplit::FirstHash, 1, {"a", 0}},
        {"key", cItemSplit::LastHash, 0, {"key", 0}},
        {"a#b#2", cItemSplit::LastHash, 0, {"a#b", 2}},
        {"key#3x", cItemSplit::LastHash, 0, {"key", 3}},
        {"key#99999999999", cItemSplit::LastHash, 0, {"key", 2147483647}},
        {"", cItemSplit::FirstHash, 1, {"", 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseItemCount(c.text, c.split, c.without), c.expected) << c.text;
}

} // namespace
