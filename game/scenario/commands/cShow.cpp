// "show": the listed objects become visible, each with its own alpha 1.
#include "game/scenario/cCommandFactory.h"
#include "game/scenario/commands/cObjectListCommand.h"

namespace {

class cShow : public cObjectListCommand {
public:
    using cObjectListCommand::cObjectListCommand;

    void Start() override
    {
        ForEachListed(__FILE__, __LINE__, scenario::ShowOpaque);
    }
    const char* GetName() const override { return "show"; }
};

} // namespace

RQX_SCENARIO_COMMAND("show", cShow);
