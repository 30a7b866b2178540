#pragma once
// The help window as the location and the scenario's "help" action call it.
// The real one lives in game/screens; this class is the do-nothing window
// that stands in while there is none: it never opens.

#include <string>

#include "game/core/cFormService.h"

class cObject;

class cHelpManagerInterface : public cFormService {
public:
    // The anchors a help has an arrow for: its window's "arrow_<anchor>".
    static constexpr const char* kAnchors[] = {"d", "lt", "rt"};

    // Opens the window with its arrow of anchor ("d", "lt", "rt") beside
    // object (null: where it last stood); a help with a key shows once per
    // saved game; with a highlight, only a click on it closes the window.
    virtual void ShowHelp(const std::string& /*anchor*/, const std::string& /*key*/, cObject* /*object*/,
                          cObject* /*highlight*/)
    {
    }
    // A help window is open.
    virtual bool IsActive() { return false; }
    // The click that closed the window is being handed on to the scene.
    virtual bool IsPassingClick() { return false; }
};
