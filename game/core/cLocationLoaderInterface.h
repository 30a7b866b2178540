#pragma once
// Building a main location on a loader thread, as the location change and the
// game start ask for it, and leaving the game for the main menu. The real loader lives in game/location; this class
// is the do-nothing one that stands in while there is none: nothing loads and
// no loader is ever busy.

#include <string>

class cMapFormInterface;
class cObject;

class cLocationLoaderInterface {
public:
    virtual ~cLocationLoaderInterface() = default;

    // Builds the location of that name on a thread of its own and hands it to
    // the scene; withMap first opens the map in its loading mode.
    virtual void StartLoader(const std::string& /*name*/, bool /*withMap*/) {}
    // A loader is running (no second one may start).
    virtual bool IsBusy() { return false; }
    // The map that loaders open as their loading screen (set once, by the
    // loading screen's thread, after the map is built).
    virtual void SetMapForm(cMapFormInterface* /*map*/) {}
    // The player left this location for the main menu: once it is gone (and
    // no build runs, no location came since) what the rooms left behind is
    // given back to the system.
    virtual void ReleaseAfterLeaving(cObject* /*location*/) {}
};
