#pragma once
// The full-screen game screens a location prepares while its scenario is read
// (comics and movies) and opens later, and the maker of them. The real ones
// live in game/screens; these classes are the do-nothing ones: a screen that
// is never open, and a maker that makes nothing.

#include <string>

#include "game/core/cFormService.h"

class cObject;

class cGameScreenInterface : public cFormService {
public:
    // Set by the screen's Show, cleared when the player dismisses it.
    virtual bool IsOpen() { return false; }
};

class cGameScreenFactoryInterface {
public:
    virtual ~cGameScreenFactoryInterface() = default;

    // A hidden comics or movie screen of that name under parent (null: none made).
    virtual cGameScreenInterface* CreateComics(const std::string& /*name*/, cObject* /*parent*/) { return nullptr; }
    virtual cGameScreenInterface* CreateMovie(const std::string& /*name*/, cObject* /*parent*/) { return nullptr; }
};
