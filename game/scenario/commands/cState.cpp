// "state": makes the state named by the element's "name" current and ends the
// pass; the next frame steps the new state. Its children never run.
#include "game/core/cLocationInterface.h"
#include "game/scenario/cCommandFactory.h"
#include "game/scenario/commands/cNamedCommand.h"

namespace {

class cState : public cNamedCommand {
public:
    using cNamedCommand::cNamedCommand;

    void Start() override { m_owner->SetScenarioState(m_elementName); }
    int Update() override { return kEndOfPass; }
    const char* GetName() const override { return "state"; }
};

} // namespace

RQX_SCENARIO_COMMAND("state", cState);
