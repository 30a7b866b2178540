// The profile menu with the shared boxes on the CPU-only device: the slots,
// the create button, the create and rename flows with their name-conflict
// loop, delete with the next selection, the quit question on an empty list,
// and the flows with no current profile.
#include "menu_support.h"

#include "engine/app/cWin32Application.h"
#include "engine/core/StringFunctions.h"
#include "engine/forms/cProfileMenuForm.h"
#include "engine/gui/cMenuItem.h"
#include "engine/gui/cTextVisual.h"

namespace {

using namespace menutest;

// Plays the profile menu as a user would, clicking through the menu and the shared boxes while a
// real cProfileManager keeps its files in a temporary folder. A test creates its profiles, shows
// the menu, and then alternates clicks with Frame() calls, because a box opens or closes in an
// update. Results are read from both sides, the manager's names and current profile and the menu's
// slots, since the two have to stay in step. The boxes and the menu are created only after all
// their scenes are mounted.
class ProfileMenu : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        // Only writes the boxes' scenes and starts the manager; the boxes themselves have to wait
        // for MountScenes().
        SetUpBoxesAndProfiles();
        // Slots with a font: a slot is clicked where its text is laid out.
        WriteScene("profile_menu", R"(<object name="window_users">
            <menu_item name="user_text_0" model="knob" font_id="0" local="1 0 0 0 1 0 0 0 1 100 600 0">
              <geometry name="selection" model="knob"/></menu_item>
            <menu_item name="user_text_1" model="knob" font_id="0" local="1 0 0 0 1 0 0 0 1 100 550 0">
              <geometry name="selection" model="knob"/></menu_item>
            <menu_item name="user_text_2" model="knob" font_id="0" local="1 0 0 0 1 0 0 0 1 100 500 0">
              <geometry name="selection" model="knob"/></menu_item>
            <menu_item name="user_text_4" model="knob" local="1 0 0 0 1 0 0 0 1 100 450 0"/>
            <button name="create" model="knob" local="1 0 0 0 1 0 0 0 1 100 300 0"/>
            <button name="rename" model="knob" local="1 0 0 0 1 0 0 0 1 200 300 0"/>
            <button name="delete" model="knob" local="1 0 0 0 1 0 0 0 1 300 300 0"/>
            <button name="ok" model="knob" local="1 0 0 0 1 0 0 0 1 400 300 0"/></object>)");
        MountScenes();
        CreateBoxes();
        menu = new cProfileMenuForm();
        Frame();
        ASSERT_EQ(menu->GetParent(), scene->GetRoot());
    }

    cObject* Button(const std::string& name) { return menu->FindByPath("window_users/" + name); }
    // "?" stands for a place that holds no menu item, a deleted slot's null included, and so
    // differs from the "" of an empty slot.
    std::string Slot(size_t i)
    {
        auto* item = dynamic_cast<cMenuItem*>(menu->GetItems()[i]);
        return item ? ToUtf8String(item->GetTextVisual()->GetText()) : "?";
    }
    // Only for slots that still exist: unlike Slot(), it does not check for null.
    std::string Checked(size_t i) { return menu->GetItems()[i]->GetProperty("checked"); }
    // The current name has to be among those created, or selecting it fails. A failed ASSERT
    // leaves this helper only, not the test that called it.
    void Make(std::initializer_list<const char16_t*> names, const char16_t* current)
    {
        for (const char16_t* n : names)
            ASSERT_TRUE(cProfileManager::GetInstance()->CreateProfile(n));
        ASSERT_TRUE(cProfileManager::GetInstance()->SelectProfile(current));
    }
    // Types a name into the open entry and accepts it.
    void Enter(const std::string& name)
    {
        // Without an open entry the click below would test nothing.
        ASSERT_EQ(OpenBoxes(), "e");
        cMessageBoxes::GetEditBox()->SetEditText(name);
        Click(EditBoxControl("ok"));
        // Gives the entry its update to close, and whatever the answer leads to the chance to
        // open.
        Frame();
    }

    cProfileMenuForm* menu = nullptr;
};

TEST_F(ProfileMenu, SlotsUpToTheFirstMissingNumberShowTheNamesAndTheCurrentOne)
{
    ASSERT_EQ(menu->GetItems().size(), 3u) << "user_text_3 is missing, so user_text_4 is no slot";
    Make({u"Ann", u"Bob"}, u"Bob");
    menu->Show();
    EXPECT_EQ(Slot(0), "Ann");
    EXPECT_EQ(Slot(1), "Bob");
    EXPECT_EQ(Slot(2), "");
    EXPECT_EQ(Checked(0), "false");
    EXPECT_EQ(Checked(1), "true");
    // Two names in three slots leave one free, which is what keeps the button enabled.
    EXPECT_TRUE(Button("create")->IsEnabled());

    // An empty slot does nothing; a named one selects.
    Click(menu->GetItems()[2]);
    EXPECT_EQ(Current(), u"Bob");
    Click(menu->GetItems()[0]);
    EXPECT_EQ(Current(), u"Ann");
    EXPECT_EQ(Checked(0), "true");
    EXPECT_EQ(Checked(1), "false");

    ASSERT_TRUE(cProfileManager::GetInstance()->CreateProfile(u"Cy"));
    // The profile was created directly in the manager, so the menu is told to read the list again.
    menu->RefreshList();
    EXPECT_EQ(Slot(2), "Cy");
    EXPECT_FALSE(Button("create")->IsEnabled()) << "every slot is taken";

    // A slot the tree deletes is left out; the others keep their places.
    delete menu->GetItems()[1];
    // The place stays in the list as a null instead of closing up, so an index keeps meaning the
    // same slot.
    EXPECT_EQ(menu->GetItems()[1], nullptr);
    menu->RefreshList();
    // Cy is the third name and still goes to the third place; Bob, whose slot is gone, is skipped
    // rather than moved along.
    EXPECT_EQ(Slot(2), "Cy");
    Click(menu->GetItems()[2]);
    EXPECT_EQ(Current(), u"Cy");

    Click(Button("ok"));
    EXPECT_FALSE(menu->IsVisible()) << "closed by its button";
}

TEST_F(ProfileMenu, CreateSelectsTheNewNameAndATakenOneLoopsWithTheTypedTextKept)
{
    Make({u"Bob"}, u"Bob");
    menu->Show();
    Frame();
    Click(Button("create"));
    Frame();
    // The spaces are trimmed before the name is compared, so this is the existing Bob and not a
    // new profile.
    Enter("  Bob ");
    EXPECT_EQ(OpenBoxes(), "o") << "the name is taken";
    Click(OkControl("ok"));
    // Two updates: the message has to close and the entry has to open again.
    Frame();
    Frame();
    ASSERT_EQ(OpenBoxes(), "e") << "asked again";
    EXPECT_EQ(EditText(), "Bob") << "with the typed name still there";

    Enter("Ann");
    EXPECT_EQ(OpenBoxes(), "");
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Ann", u"Bob"}));
    EXPECT_EQ(Current(), u"Ann");
    // Names are kept sorted, so Ann goes in front of Bob and the mark has to follow her to slot 0.
    EXPECT_EQ(Slot(0), "Ann");
    EXPECT_EQ(Checked(0), "true");
}

TEST_F(ProfileMenu, RenameToTheSameNameDoesNothingAndToATakenOneLoops)
{
    Make({u"Ann", u"Bob"}, u"Ann");
    menu->Show();
    Frame();
    Click(Button("rename"));
    Frame();
    EXPECT_EQ(EditText(), "Ann") << "the entry holds the current name";
    // Ann is in the list, but as the profile being renamed; her own name must not be reported as
    // taken.
    Enter("Ann");
    EXPECT_EQ(OpenBoxes(), "");
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Ann", u"Bob"}));

    Click(Button("rename"));
    Frame();
    Enter("Bob");
    ASSERT_EQ(OpenBoxes(), "o");
    Click(OkControl("ok"));
    Frame();
    Frame();
    ASSERT_EQ(OpenBoxes(), "e");
    // The entry keeps the refused name, not the current name it started with.
    EXPECT_EQ(EditText(), "Bob");
    Enter("Ada");
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Ada", u"Bob"}));
    // The renamed profile stays the current one under its new name.
    EXPECT_EQ(Current(), u"Ada");
    EXPECT_EQ(Slot(0), "Ada");
}

TEST_F(ProfileMenu, DeleteSelectsTheFollowingProfileOrTheLastOne)
{
    Make({u"Ann", u"Bob", u"Cy"}, u"Bob");
    menu->Show();
    Frame();
    Click(Button("delete"));
    Frame();
    ASSERT_EQ(OpenBoxes(), "y");
    // The click on Delete only opens the question; nothing is removed until Yes.
    Click(YesNoControl("no"));
    Frame();
    EXPECT_EQ(Names().size(), 3u) << "No deletes nothing";

    Click(Button("delete"));
    Frame();
    Click(YesNoControl("yes"));
    Frame();
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Ann", u"Cy"}));
    // Bob was at index 1, and after his removal Cy has moved to that index, so the same position
    // gives the next profile.
    EXPECT_EQ(Current(), u"Cy") << "the one that followed";
    EXPECT_EQ(Slot(1), "Cy");
    EXPECT_EQ(Slot(2), "");
    // All three slots were taken before; the deletion frees one.
    EXPECT_TRUE(Button("create")->IsEnabled());

    Frame();
    Click(Button("delete"));
    Frame();
    Click(YesNoControl("yes"));
    Frame();
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Ann"}));
    // Cy was at index 1 with nobody after, so the selection falls back to the last remaining name.
    EXPECT_EQ(Current(), u"Ann") << "the new last";
}

TEST_F(ProfileMenu, DeletingTheOnlyProfileAsksForANameAndCancelAsksWhetherToQuit)
{
    Make({u"Ann"}, u"Ann");
    menu->Show();
    Frame();
    Click(Button("delete"));
    Frame();
    Click(YesNoControl("yes"));
    Frame();
    EXPECT_TRUE(Names().empty());
    EXPECT_EQ(Slot(0), "");
    ASSERT_EQ(OpenBoxes(), "e") << "a name is asked for at once";
    // Cancelling leads to the quit question only because the list is empty; the last test cancels
    // with a profile present and is asked nothing.
    Click(EditBoxControl("cancel"));
    Frame();
    // The delete question uses the same box, so "y" alone does not tell them apart; the list is
    // already empty here, which leaves nothing to delete.
    ASSERT_EQ(OpenBoxes(), "y") << "the quit question";
    Click(YesNoControl("no"));
    Frame();
    Frame();
    ASSERT_EQ(OpenBoxes(), "e") << "No asks for the name again";
    Click(EditBoxControl("cancel"));
    Frame();
    Click(YesNoControl("yes"));
    EXPECT_TRUE(cWin32Application::GetInstance()->IsQuit());
}

TEST_F(ProfileMenu, RenameAndDeleteWithNoCurrentProfileDoNothing)
{
    // Make() is not used because it also selects; creating a profile on its own leaves none
    // current, as the next line confirms.
    ASSERT_TRUE(cProfileManager::GetInstance()->CreateProfile(u"Ann"));
    ASSERT_TRUE(Current().empty());
    menu->Show();
    Frame();
    Click(Button("rename"));
    Click(Button("delete"));
    Frame();
    EXPECT_EQ(OpenBoxes(), "");
    // The answer of a box shown before also finds nothing to change.
    menu->OnDelete(nullptr);
    menu->OnRename(nullptr);
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Ann"}));
    // Cancelling a new name while profiles exist asks nothing more.
    Click(Button("create"));
    Frame();
    Click(EditBoxControl("cancel"));
    Frame();
    EXPECT_EQ(OpenBoxes(), "");
}

}
