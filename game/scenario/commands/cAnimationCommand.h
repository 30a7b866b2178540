#pragma once
// The commands that play, loop or stop a named animation over the whole
// location: each item's "name" replaces the one before (the last counts);
// done in the frame they run.

#include <string>

#include "engine/forms/cForm.h"
#include "game/core/cLocationInterface.h"
#include "game/scenario/cCommand.h"

class cAnimationCommand : public cCommand {
public:
    using cCommand::cCommand;

    void ParseItem(const cXmlNode& item) override { m_animation = Attribute(item, "name"); }
    int Update() override { return kDone; }

protected:
    // Calls action with the location's animation control, then with its
    // motion control (both reach the location's whole tree); nothing without
    // a location form.
    template <class Action>
    void OnBothControls(Action action)
    {
        if (cForm* location = m_owner->GetForm()) {
            action(location->GetAnimationControl());
            action(location->GetMotionControl());
        }
    }

    std::string m_animation;
};
