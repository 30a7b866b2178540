#pragma once
// A puzzle as the scenario's "game" command and its location see it, and the
// factory that makes puzzles by name. The real ones live in game/minigames;
// these classes are the do-nothing ones: a puzzle with no form, and a
// factory that knows no name (the command then counts the game as won).
//
// A puzzle's host is the location that owns it (cLocationInterface: its form
// is the puzzle's parent, its name the conversation group of "need_code");
// the panel and the conversation form it asks about are reached through
// cGameServices.

#include <string>

#include "game/core/cFormService.h"

class cLocationInterface;

class cMiniGameInterface : public cFormService {
public:
    // Starts the "need_code" conversation of the group and leaves the
    // puzzle without input until it ends.
    virtual void ShowNeedCode(const std::string& /*group*/) {}
    // The puzzle has a frame ("border"); the location then draws only it.
    virtual bool HasBorder() { return false; }
    // "win" after a victory or a skip, empty otherwise.
    virtual const std::string& GetResult()
    {
        static const std::string none;
        return none;
    }
};

class cMiniGameFactoryInterface {
public:
    virtual ~cMiniGameFactoryInterface() = default;

    // A new puzzle of that name, a hidden child of owner's form; null for a
    // name no puzzle is registered under.
    virtual cMiniGameInterface* CreateMiniGame(cLocationInterface* /*owner*/, const std::string& /*name*/)
    {
        return nullptr;
    }
};
