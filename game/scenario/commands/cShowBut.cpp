// "show_but": every clickable object not listed becomes visible (its colour stays).
#include "game/scenario/cCommandFactory.h"
#include "game/scenario/commands/cObjectListCommand.h"

namespace {

class cShowBut : public cObjectListCommand {
public:
    using cObjectListCommand::cObjectListCommand;

    void Start() override
    {
        ForEachOtherClickable(scenario::Show);
    }
    const char* GetName() const override { return "show_but"; }
};

} // namespace

RQX_SCENARIO_COMMAND("show_but", cShowBut);
