#pragma once
// The window in which the player picks, creates, renames and deletes player
// profiles: the names in a fixed number of list slots (the items
// "window_users/user_text_0", "_1", ... up to the first missing number), the
// current one checked, and the dialogues around each operation in the shared
// boxes. A flow handler called with an object (a button, the menu) starts its
// flow; called with null (a box's answer) it continues it.

#include <string>
#include <vector>

#include "engine/forms/cModalForm.h"

class cProfileMenuForm : public cModalForm {
public:
    // Built from the scene "profile_menu"; queued for attachment to the root.
    cProfileMenuForm();

    // The modal Show, then the list refreshed.
    void Show() override;
    // Names into the slots, the current one checked, "create" enabled while a
    // slot is free.
    void RefreshList();

    // The list slots in order (null for a slot the tree has deleted).
    std::vector<cObject*> GetItems() const;

    void OnItemClicked(cObject* sender);
    void OnCreate(cObject* argument);
    void OnRename(cObject* argument);
    void OnDelete(cObject* argument);

private:
    // The name entry for a new profile, holding initialText.
    void AskForNewName(const std::string& initialText);
    void AskForNewNameAgain(cObject*);
    void AskForRenameAgain(cObject*);
    void OnCreateCancelled(cObject*);

    std::vector<cObjectWatch<cObject>> m_items;
};
