// "enable": the listed objects take input.
#include "engine/scene/cObject.h"
#include "game/scenario/cCommandFactory.h"
#include "game/scenario/commands/cObjectListCommand.h"

namespace {

// Start sets the enabled state and does not show anything: a listed object that is hidden still
// stays out of the hint walk of "click", which needs both.
class cEnable : public cObjectListCommand {
public:
    using cObjectListCommand::cObjectListCommand;

    void Start() override
    {
        ForEachListed(__FILE__, __LINE__, [](cObject* o) { o->SetEnabled(true); });
    }
    const char* GetName() const override { return "enable"; }
};

} // namespace

RQX_SCENARIO_COMMAND("enable", cEnable);
