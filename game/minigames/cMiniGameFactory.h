#pragma once
// Turns a game name from the scenario into a new puzzle game. The 28 names
// are registered in this fixed order (their index is the game's type
// number), matched exactly and case-sensitively; each puzzle gives its name
// a creator (Provide) when its module is registered by the game. A name
// without a creator yet, or an unknown one, gives null. The game registers
// the factory as the "game" command's cMiniGameFactoryInterface.

#include <array>
#include <mutex>
#include <string>

#include "engine/core/Singletone.h"
#include "engine/core/cFactory.h"
#include "game/core/cMiniGameInterface.h"

class cMiniGame;
class cObject;

class cMiniGameFactory : public Singletone<cMiniGameFactory>, public cMiniGameFactoryInterface {
public:
    // (name, owning location) -> a new game; the creator passes its own
    // fixed name to the base.
    using Creator = cMiniGame* (*)(const std::string& name, cObject* owner);
    static constexpr int kGameCount = 28;
    static const std::array<const char*, kGameCount>& GameNames();

    // Registers the 28 names in order, each with the creator provided so far.
    cMiniGameFactory();
    // Leaves the game's services when it is registered there.
    ~cMiniGameFactory() override;

    // Gives a name of the table its creator, now and for factories made
    // later. False (logged) for a name outside the table.
    static bool Provide(const std::string& name, Creator creator);

    // The new game under location, or null (logged) when the name is unknown
    // or its puzzle has no creator. The caller owns it through the location's tree.
    cMiniGame* Create(cObject* location, const std::string& name) const;
    // The same under the owner's form (none when the owner has no form).
    cMiniGameInterface* CreateMiniGame(cLocationInterface* owner, const std::string& name) override;
    // The name's type number, -1 when unknown.
    int GetTypeNumber(const std::string& name) const { return m_factory.GetTypeNumber(name); }

private:
    cFactory<cMiniGame, const std::string&, cObject*> m_factory;
};

// The factory (made on first use) creates the game.
cMiniGame* CreateMiniGame(cObject* location, const std::string& name);
