// "hide_but": every clickable object not listed is hidden.
#include "game/scenario/cCommandFactory.h"
#include "game/scenario/commands/cObjectListCommand.h"

namespace {

class cHideBut : public cObjectListCommand {
public:
    using cObjectListCommand::cObjectListCommand;

    void Start() override
    {
        ForEachOtherClickable(scenario::Hide);
    }
    const char* GetName() const override { return "hide_but"; }
};

} // namespace

RQX_SCENARIO_COMMAND("hide_but", cHideBut);
