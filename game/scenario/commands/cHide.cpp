// "hide": the listed objects are hidden.
#include "game/scenario/cCommandFactory.h"
#include "game/scenario/commands/cObjectListCommand.h"

namespace {

// Start applies scenario::Hide, the same action "hide_but" uses, so both hide an object alike; the
// hint walk of "click" passes over hidden objects.
class cHide : public cObjectListCommand {
public:
    using cObjectListCommand::cObjectListCommand;

    void Start() override
    {
        ForEachListed(__FILE__, __LINE__, scenario::Hide);
    }
    const char* GetName() const override { return "hide"; }
};

} // namespace

RQX_SCENARIO_COMMAND("hide", cHide);
