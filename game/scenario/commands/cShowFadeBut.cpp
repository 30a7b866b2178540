// "showfade_but": every hidden clickable object not listed fades in; the location tracks only
// these fades from now on.
#include "engine/scene/cObject.h"
#include "game/core/cLocationInterface.h"
#include "game/scenario/cCommandFactory.h"
#include "game/scenario/commands/cObjectListCommand.h"

namespace {

class cShowFadeBut : public cObjectListCommand {
public:
    using cObjectListCommand::cObjectListCommand;

    void Start() override
    {
        m_owner->ResetEffects();
        ForEachOtherClickable([this](cObject* o) {
            if (!o->IsVisible())
                m_owner->StartFade(o, true);
        });
    }
    const char* GetName() const override { return "showfade_but"; }
};

} // namespace

RQX_SCENARIO_COMMAND("showfade_but", cShowFadeBut);
