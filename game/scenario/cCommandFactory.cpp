/*
 * Collects creators from the command classes' static initialisers in a locked table, then copies
 * them into the factory when it is constructed. The constructor reads the table once, so a class
 * registered afterwards stays unknown to Create.
 */
#include "game/scenario/cCommandFactory.h"

#include <map>
#include <mutex>

#include "engine/core/cLog.h"

const char* const cCommandFactory::kCommandNames[kCommandCount] = {
    "addaim",       "addinventory",  "additem",      "animation",     "animation_loop", "animation_stop",
    "changedialog", "click",         "click_but",    "delay",         "disable",        "disable_but",
    "dropinventory", "enable",       "enable_but",   "hide",          "hide_but",       "hidefade",
    "hidefade_but", "hint",          "isenabled",    "isininventory", "isvisible",      "location",
    "game",         "music",         "removeaim",    "show",          "show_but",       "showfade",
    "showfade_but", "sound",         "sound_effects", "soundloop",    "soundstop",      "sublocation",
    "state",        "command",
};

const char* const cCommandFactory::kActionNames[kActionCount] = {
    "show_panel", "hide_panel", "back_mmenu", "fill_hint", "enable_ispy_help", "restart_game", "fly_start", "add_to_cursor",
    "remove_cursor", "combine", "comics", "movie", "help", "map", "ispy", "onshow",
};

namespace {

struct ClassTable {
    std::mutex lock;
    std::map<std::string, cCommandFactory::Creator> creators;
};

ClassTable& Classes()
{
    // Built on the first call, so a registration during static initialisation finds the table
    // ready whatever order the source files initialise in.
    static ClassTable table;
    return table;
}

} // namespace

bool RegisterCommandClass(const char* name, cCommandFactory::Creator creator)
{
    ClassTable& table = Classes();
    std::lock_guard<std::mutex> guard(table.lock);
    // emplace, not operator[]: an existing entry must survive a second registration.
    table.creators.emplace(name, creator);
    return true;
}

cCommandFactory::cCommandFactory()
{
    ClassTable& table = Classes();
    std::lock_guard<std::mutex> guard(table.lock);
    for (const char* name : kCommandNames) {
        const auto it = table.creators.find(name);
        // Registered even with a null creator, since skipping a name would shift the numbers of
        // those after it.
        m_factory.Register(name, it == table.creators.end() ? nullptr : it->second);
    }
    // These creators were not copied above; the log is the only sign of a misspelt name.
    for (const auto& [name, creator] : table.creators)
        if (m_factory.GetTypeNumber(name) < 0)
            LOG_ERROR("Scenario command class '%s' has a name that is no scenario command", name.c_str());
}

cCommand* cCommandFactory::Create(const std::string& name, cLocationInterface* owner) const
{
    return m_factory.Create(name, owner);
}
