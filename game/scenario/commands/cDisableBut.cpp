// "disable_but": every clickable object not listed takes no input.
#include "engine/scene/cObject.h"
#include "game/scenario/cCommandFactory.h"
#include "game/scenario/commands/cObjectListCommand.h"

namespace {

class cDisableBut : public cObjectListCommand {
public:
    using cObjectListCommand::cObjectListCommand;

    void Start() override
    {
        ForEachOtherClickable([](cObject* o) { o->SetEnabled(false); });
    }
    const char* GetName() const override { return "disable_but"; }
};

} // namespace

RQX_SCENARIO_COMMAND("disable_but", cDisableBut);
