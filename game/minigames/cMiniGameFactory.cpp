/*
 * Makes puzzles by name from a fixed table of names and a static array of creators beside it.
 * Provide fills the array, which the constructor copies into the inner factory; a factory that
 * already lives gets the new creator directly. Creation turns the name into a number first, so an
 * unknown name and a known one that yields no game are logged differently.
 */
#include "game/minigames/cMiniGameFactory.h"

#include "engine/core/cLog.h"
#include "engine/forms/cForm.h"
#include "game/core/cGameServices.h"
#include "game/core/cLocationInterface.h"
#include "game/minigames/cMiniGame.h"

namespace {

constexpr std::array<const char*, cMiniGameFactory::kGameCount> kNames = {
    "hammer", "statue", "bag",      "connectors",  "wire",        "key",         "periscope",
    "platens", "glass",  "globe",    "faces",       "tower",       "triangles",   "picture",
    "skull",   "device", "tube",     "fingers",     "terminal",    "l6_box",      "computer",
    "code_enter1", "code_enter2", "l10_terminal", "phone", "safe", "fan", "lock"};

// The creators provided so far, by table index (filled before or after the
// factory is made).
std::mutex sProvidedLock;
// Shares its index with kNames; a slot stays empty until Provide fills it.
std::array<cMiniGameFactory::Creator, cMiniGameFactory::kGameCount> sProvided{};

int IndexOf(const std::string& name)
{
    for (int i = 0; i < cMiniGameFactory::kGameCount; ++i)
        if (name == kNames[size_t(i)])
            return i;
    return -1;
}

} // namespace

const std::array<const char*, cMiniGameFactory::kGameCount>& cMiniGameFactory::GameNames()
{
    return kNames;
}

cMiniGameFactory::cMiniGameFactory()
{
    std::lock_guard<std::mutex> lock(sProvidedLock);
    // Names without a creator are registered too, so that Provide can later replace the creator
    // under a name already there.
    for (size_t i = 0; i < kNames.size(); ++i)
        m_factory.Register(kNames[i], sProvided[i]);
}

cMiniGameFactory::~cMiniGameFactory()
{
    cGameServices::MiniGames().Clear(this);
}

bool cMiniGameFactory::Provide(const std::string& name, Creator creator)
{
    const int index = IndexOf(name);
    if (index < 0) {
        LOG_ERROR("Mini-game \"%s\" is not one of the game's puzzles; its class is not registered", name.c_str());
        return false;
    }
    {
        // Held only for the array write; the block ends before the living factory is touched.
        std::lock_guard<std::mutex> lock(sProvidedLock);
        sProvided[size_t(index)] = creator;
    }
    if (HasInstance())
        GetInstance()->m_factory.ReplaceCreator(name, creator);
    return true;
}

cMiniGame* cMiniGameFactory::Create(cObject* location, const std::string& name) const
{
    const int number = m_factory.GetTypeNumber(name);
    if (number < 0) {
        LOG_ERROR("Mini-game \"%s\" is unknown; no game is made", name.c_str());
        return nullptr;
    }
    cMiniGame* game = m_factory.CreateByNumber(number, name, location);
    if (!game)
        LOG_ERROR("Mini-game \"%s\" has no puzzle; no game is made", name.c_str());
    return game;
}

cMiniGameInterface* cMiniGameFactory::CreateMiniGame(cLocationInterface* owner, const std::string& name)
{
    // Without an owner the game is created with a null parent instead of reading the form through
    // a null pointer.
    return Create(owner ? owner->GetForm() : nullptr, name);
}

cMiniGame* CreateMiniGame(cObject* location, const std::string& name)
{
    return cMiniGameFactory::GetInstance()->Create(location, name);
}
