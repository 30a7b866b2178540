#pragma once
// The map and diary screen as the location, its loader and the scenario's
// "map" action call it. The real one lives in game/screens; this class is
// the do-nothing map that stands in while there is none: it never opens.
// Showing it, its working state and the form itself come from cFormService.

#include "game/core/cFormService.h"

class cMapFormInterface : public cFormService {
public:
    // The screen is open until the player dismisses it.
    virtual bool IsOpen() { return false; }
    // Whether the next Show is a loading transition (a location is being
    // built behind the map) rather than browsing.
    virtual void SetNextShowIsLoading(bool /*loading*/) {}
    // The page the next Show opens at: the location of that number (from
    // 1), when the player has reached it; else the newest page, as always.
    virtual void SetNextShowPage(int /*number*/) {}
};
