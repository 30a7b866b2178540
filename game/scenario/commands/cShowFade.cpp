// "showfade": the listed objects that are hidden fade in over half a second; the location
// tracks only these fades from now on, so a "delay" waits for them.
#include "engine/scene/cObject.h"
#include "game/core/cLocationInterface.h"
#include "game/scenario/cCommandFactory.h"
#include "game/scenario/commands/cObjectListCommand.h"

namespace {

class cShowFade : public cObjectListCommand {
public:
    using cObjectListCommand::cObjectListCommand;

    void Start() override
    {
        m_owner->ResetEffects();
        ForEachListed(__FILE__, __LINE__, [this](cObject* o) {
            if (!o->IsVisible())
                m_owner->StartFade(o, true);
        });
    }
    const char* GetName() const override { return "showfade"; }
};

} // namespace

RQX_SCENARIO_COMMAND("showfade", cShowFade);
