// "hidefade_but": every visible clickable object not listed fades out; the location tracks only
// these fades from now on.
#include "engine/scene/cObject.h"
#include "game/core/cLocationInterface.h"
#include "game/scenario/cCommandFactory.h"
#include "game/scenario/commands/cObjectListCommand.h"

namespace {

class cHideFadeBut : public cObjectListCommand {
public:
    using cObjectListCommand::cObjectListCommand;

    void Start() override
    {
        m_owner->ResetEffects();
        ForEachOtherClickable([this](cObject* o) {
            if (o->IsVisible())
                m_owner->StartFade(o, false);
        });
    }
    const char* GetName() const override { return "hidefade_but"; }
};

} // namespace

RQX_SCENARIO_COMMAND("hidefade_but", cHideFadeBut);
