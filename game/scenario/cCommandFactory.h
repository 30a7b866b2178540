#pragma once
// The registry of scenario commands: element name -> command class. The 38
// names have fixed numbers (kCommandNames, in their order); each command class
// registers its creator from its own source file (RQX_SCENARIO_COMMAND), and
// the factory, when it is made, gives each name of the table the creator
// registered for it, so the numbers never depend on which classes exist or
// in which order they registered. A name without a class yet keeps its
// number and creates nothing; a name outside the table is refused (logged);
// the first class registered for a name wins.
//
// Game main makes the factory before any location is loaded: it is read from
// loader threads afterwards, never changed.

#include <new>
#include <string>

#include "engine/core/Singletone.h"
#include "engine/core/cFactory.h"

class cCommand;
class cLocationInterface;

class cCommandFactory : public Singletone<cCommandFactory> {
public:
    using Factory = cFactory<cCommand, cLocationInterface*>;
    using Creator = Factory::Creator;

    static constexpr int kCommandCount = 38;
    static const char* const kCommandNames[kCommandCount];
    // The actions of the command "command", named by its item.
    static constexpr int kActionCount = 16;
    static const char* const kActionNames[kActionCount];

    cCommandFactory();

    // A new command of the element name owned by owner; null for a name
    // that is not registered or has no class.
    cCommand* Create(const std::string& name, cLocationInterface* owner) const;
    const Factory& GetFactory() const { return m_factory; }

private:
    Factory m_factory;
};

// Records a command class's creator for its element name (at start-up).
bool RegisterCommandClass(const char* name, cCommandFactory::Creator creator);

// In a command's source file: registers Class under the element name.
#define RQX_SCENARIO_COMMAND(name, Class)                                                                 \
    static const bool rqx_command_registered_##Class =                                                    \
        ::RegisterCommandClass(name, [](cLocationInterface* owner) -> cCommand* { return new (std::nothrow) Class(owner); })
