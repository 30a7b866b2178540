#pragma once
// The conversation form as the rest of the game calls it (the location, the
// "hint" and "changedialog" commands, the puzzles). The real one lives in
// game/dialogs; this class is the do-nothing form that stands in while there
// is none: no conversation ever runs.

#include <string>

#include "game/core/cFormService.h"

class cDialogManagerInterface : public cFormService {
public:
    // Starts the conversation of the group (a location's or sublocation's
    // name, or "special"), or keeps it until the form is next shown.
    virtual void StartDialog(const std::string& /*group*/, const std::string& /*name*/) {}
    // Lines remain, or a speaker of the last conversation is still visible.
    virtual bool IsActive() { return false; }
    // From now on, starting name plays replacement instead.
    virtual void ChangeDialog(const std::string& /*name*/, const std::string& /*replacement*/) {}
    // Hides the speakers at once and forgets them (a location change).
    virtual void HideSpeakers() {}
    // The lines not shown yet, and a conversation kept for the next showing,
    // are dropped: the player leaves the location they belong to.
    virtual void EndConversation() {}
};
