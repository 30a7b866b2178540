// "disable": the listed objects take no input.
#include "engine/scene/cObject.h"
#include "game/scenario/cCommandFactory.h"
#include "game/scenario/commands/cObjectListCommand.h"

namespace {

// Start switches off only the enabled state of the listed objects, not their visibility; the hint
// walk of "click" then skips their branches, and "isenabled" answers "false" for them.
class cDisable : public cObjectListCommand {
public:
    using cObjectListCommand::cObjectListCommand;

    void Start() override
    {
        ForEachListed(__FILE__, __LINE__, [](cObject* o) { o->SetEnabled(false); });
    }
    const char* GetName() const override { return "disable"; }
};

} // namespace

RQX_SCENARIO_COMMAND("disable", cDisable);
