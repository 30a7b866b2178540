// "enable_but": every clickable object not listed takes input.
#include "engine/scene/cObject.h"
#include "game/scenario/cCommandFactory.h"
#include "game/scenario/commands/cObjectListCommand.h"

namespace {

// The list names the exceptions: Start leaves those objects in the state they had and does not
// disable them, so turning them off takes a separate "disable".
class cEnableBut : public cObjectListCommand {
public:
    using cObjectListCommand::cObjectListCommand;

    void Start() override
    {
        ForEachOtherClickable([](cObject* o) { o->SetEnabled(true); });
    }
    const char* GetName() const override { return "enable_but"; }
};

} // namespace

RQX_SCENARIO_COMMAND("enable_but", cEnableBut);
