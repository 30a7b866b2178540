#pragma once
// Base of the full-screen game screens (comics, map, movie): a modal form
// with an "open" flag, set when the screen is shown and cleared when the
// player dismisses it. The screen hides itself once the flag is clear; the
// scenario's action that opened it waits on the flag.

#include <string>

#include "engine/forms/cModalForm.h"

class cGameForm : public cModalForm {
public:
    // Under parent, or under the scene root when there is none.
    cGameForm(const std::string& name, cObject* parent) : cModalForm(name, parent, true) {}

    // The modal form's Show (show sound, appear, input capture), then open.
    void Show() override;

    bool IsScreenOpen() const { return m_isOpen; }

protected:
    bool m_isOpen = false;
};
