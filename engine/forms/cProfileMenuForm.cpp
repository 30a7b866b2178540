/*
 * Shows the profile names in the scene's fixed text slots and lets the player select, create,
 * rename and delete profiles. Slot i stands for name i in the manager's order, so clicks and
 * drawing both fetch the names afresh and match by index. OnCreate, OnRename and OnDelete each
 * work in two passes: a non-null argument asks the question in a message box, a null one carries
 * out the answer. The manager holds all profile data, and RefreshList must follow each change to
 * bring the slots up to date.
 */
#include "engine/forms/cProfileMenuForm.h"

#include <algorithm>

#include "engine/app/cWin32Application.h"
#include "engine/core/StringFunctions.h"
#include "engine/forms/cMessageBoxes.h"
#include "engine/forms/cProfileManager.h"
#include "engine/text/cTextManager.h"


cProfileMenuForm::cProfileMenuForm() : cModalForm("Profile Menu", nullptr, false)
{
    LoadScene("profile_menu", true);

    if (cObject* users = FindChild("window_users")) {
        // Slots are numbered from 0 without gaps: if "user_text_3" is missing, "user_text_4" is
        // never looked for.
        for (int n = 0;; ++n) {
            cObject* item = users->FindChild("user_text_" + std::to_string(n));
            if (!item)
                break;
            m_items.emplace_back(item);
            item->SetEventHandler("on_click", ObjectHandler([this](cObject* o) { OnItemClicked(o); }));
        }
    }
    BindChild("window_users/create", "on_click", [this](cObject* o) { OnCreate(o); });
    BindChild("window_users/rename", "on_click", [this](cObject* o) { OnRename(o); });
    BindChild("window_users/delete", "on_click", [this](cObject* o) { OnDelete(o); });
    BindChild("window_users/ok", "on_click", [this](cObject*) { Hide(); });
    AttachLater();
}

void cProfileMenuForm::Show()
{
    // The list is filled at each showing, since profiles may have changed while the form was
    // hidden.
    cModalForm::Show();
    RefreshList();
}

// Keeps slot order and may hold nulls, for slots whose object is gone.
std::vector<cObject*> cProfileMenuForm::GetItems() const
{
    std::vector<cObject*> items;
    for (const cObjectWatch<cObject>& item : m_items)
        items.push_back(item.Get());
    return items;
}

void cProfileMenuForm::RefreshList()
{
    cProfileManager* profiles = cProfileManager::GetInstance();
    std::vector<std::u16string> names;
    profiles->GetProfileNames(names);
    const std::u16string current = profiles->GetCurrentProfileName();
    for (size_t i = 0; i < m_items.size(); ++i) {
        cObject* item = m_items[i].Get();
        if (!item)
            continue;
        // With three names and five slots, slots 0 to 2 get names and slots 3 and 4 are blanked,
        // which also wipes the text of a deleted profile.
        if (i < names.size()) {
            item->SetProperty("text", ToUtf8String(names[i]));
            if (names[i] == current)
                item->SetProperty("checked", "true");
        } else {
            item->SetProperty("text", "");
        }
    }
    // A name beyond the last slot could not be shown or clicked, so creation stops once all slots
    // are taken.
    if (cObject* create = FindByPath("window_users/create"))
        create->SetEnabled(names.size() < m_items.size());
}

void cProfileMenuForm::OnItemClicked(cObject* sender)
{
    // A null sender matches no slot, not even one whose watched object is gone.
    const auto it = std::find_if(m_items.begin(), m_items.end(),
                                 [sender](const cObjectWatch<cObject>& item) { return sender && item == sender; });
    if (it == m_items.end())
        return;
    const size_t index = size_t(it - m_items.begin());
    cProfileManager* profiles = cProfileManager::GetInstance();
    std::vector<std::u16string> names;
    profiles->GetProfileNames(names);
    if (index >= names.size())
        return; // an empty slot
    // This saves the previous profile, reads the chosen one's file and writes the list.
    profiles->SelectProfile(names[index]);
    RefreshList();
}

void cProfileMenuForm::AskForNewName(const std::string& initialText)
{
    cMessageBoxes::ShowEditBox(LocalText("enter_title"), LocalText("enter_your_name"), initialText,
                               ObjectHandler([this](cObject* o) { OnCreate(o); }),
                               ObjectHandler([this](cObject* o) { OnCreateCancelled(o); }), cObjectHandler());
}

void cProfileMenuForm::AskForNewNameAgain(cObject*)
{
    // The refused name is offered again for editing instead of an empty box.
    AskForNewName(cMessageBoxes::GetEditBoxText());
}

void cProfileMenuForm::OnCreate(cObject* argument)
{
    if (argument) {
        AskForNewName("");
        return;
    }
    const std::u16string name = ToWideString(cMessageBoxes::GetEditBoxText());
    cProfileManager* profiles = cProfileManager::GetInstance();
    if (profiles->CreateProfile(name)) {
        // CreateProfile only adds the name to the list; selecting it makes it current and reads a
        // file that already existed under that name.
        profiles->SelectProfile(name);
        RefreshList();
        return;
    }
    // The same message answers a name already listed and one whose file name would be too long.
    cMessageBoxes::ShowOk(LocalText("name_conflict_title"), LocalText("name_conflict_text"),
                          ObjectHandler([this](cObject* o) { AskForNewNameAgain(o); }));
}

// Cancelling is harmless while a profile exists. With none, the player must either quit or return
// to the name box.
void cProfileMenuForm::OnCreateCancelled(cObject*)
{
    std::vector<std::u16string> names;
    cProfileManager::GetInstance()->GetProfileNames(names);
    if (!names.empty())
        return;
    // No profile and none named: the game cannot go on without one.
    cMessageBoxes::ShowYesNo(LocalText("exit_title"), LocalText("quit_game"),
                             ObjectHandler([](cObject*) { cWin32Application::GetInstance()->Quit(); }),
                             ObjectHandler([this](cObject* o) { AskForNewNameAgain(o); }));
}

void cProfileMenuForm::AskForRenameAgain(cObject*)
{
    cMessageBoxes::ShowEditBox(LocalText("enter_title"), LocalText("enter_your_name"), cMessageBoxes::GetEditBoxText(),
                               ObjectHandler([this](cObject* o) { OnRename(o); }), cObjectHandler(), cObjectHandler());
}

void cProfileMenuForm::OnRename(cObject* argument)
{
    cProfileManager* profiles = cProfileManager::GetInstance();
    // This must be a copy: the manager returns a reference to the profile's own name, which
    // RenameProfile changes before it erases the old name from its map. Through a reference the
    // old entry would stay.
    const std::u16string current = profiles->GetCurrentProfileName();
    // Nothing to rename without a current profile.
    if (current.empty())
        return;
    if (argument) {
        cMessageBoxes::ShowEditBox(LocalText("enter_title"), LocalText("enter_your_name"), ToUtf8String(current),
                                   ObjectHandler([this](cObject* o) { OnRename(o); }), cObjectHandler(), cObjectHandler());
        return;
    }
    const std::u16string name = ToWideString(cMessageBoxes::GetEditBoxText());
    // An unchanged name ends here quietly; RenameProfile would refuse it as existing and bring up
    // the conflict message.
    if (name == current)
        return;
    if (profiles->RenameProfile(current, name)) {
        // The renamed profile is still current, so nothing is reloaded; the list is just written
        // again.
        profiles->SelectProfile(name);
        RefreshList();
        return;
    }
    cMessageBoxes::ShowOk(LocalText("name_conflict_title"), LocalText("name_conflict_text"),
                          ObjectHandler([this](cObject* o) { AskForRenameAgain(o); }));
}

void cProfileMenuForm::OnDelete(cObject* argument)
{
    cProfileManager* profiles = cProfileManager::GetInstance();
    const std::u16string current = profiles->GetCurrentProfileName();
    std::vector<std::u16string> names;
    profiles->GetProfileNames(names);
    const auto it = std::find(names.begin(), names.end(), current);
    // Nothing to delete without a current profile.
    if (current.empty() || it == names.end())
        return;
    if (argument) {
        // Yes calls back with null for the second pass, which looks up the current profile and its
        // position again.
        cMessageBoxes::ShowYesNo(LocalText("delete_profile_title"),
                                 LocalText("delete_profile_text_0") + current + LocalText("delete_profile_text_1"),
                                 ObjectHandler([this](cObject*) { OnDelete(nullptr); }), cObjectHandler());
        return;
    }
    // The position is taken before deletion so that a neighbour can be selected after it. With A,
    // B, C, deleting B (index 1) selects C, now at 1; deleting C (index 2) leaves two names, so
    // the last one, B, is selected.
    const size_t index = size_t(it - names.begin());
    // The manager clears the current pointer here, so the selection below does not save the
    // deleted profile and bring its file back.
    profiles->DeleteProfile(names[index]);
    profiles->GetProfileNames(names);
    if (names.empty()) {
        RefreshList();
        // Any non-null argument opens the name box; cancelling it with no profiles left leads to
        // the quit question.
        OnCreate(this);
        return;
    }
    profiles->SelectProfile(index < names.size() ? names[index] : names.back());
    RefreshList();
}
