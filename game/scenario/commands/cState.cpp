// "state": makes the state named by the element's "name" current and ends the
// pass; the next frame steps the new state. Its children never run. A state
// reached is the player's progress: the game saves it when the frame ends.
#include "game/core/cGameProgress.h"
#include "game/core/cLocationInterface.h"
#include "game/scenario/cCommandFactory.h"
#include "game/scenario/cHintContext.h"
#include "game/scenario/commands/cNamedCommand.h"

namespace {

class cState : public cNamedCommand {
public:
    using cNamedCommand::cNamedCommand;

    void Start() override
    {
        m_owner->SetScenarioState(m_elementName);
        cGameProgress::RequestSave();
    }
    int Update() override { return kEndOfPass; }
    const char* GetName() const override { return "state"; }

    // A record for the state change, then the state it leads to, unless that
    // state is the current one or is already being walked.
    void CollectHints(std::vector<cHintRecord>& out, bool oneObject) override
    {
        AddHintRecord(out, 6, std::string(), std::string());
        cCommand::CollectHints(out, oneObject);
        m_busy = true;
        // A state the scenario lacks is reported once: the walk runs every
        // frame an object is hovered, and the states never change.
        cCommand* root = m_missing ? nullptr : m_owner->GetScenarioState(m_elementName);
        m_missing = !root;
        if (root && !root->IsBusy() && root != m_owner->GetScenarioState(std::string()))
            root->CollectHints(out, oneObject);
        m_busy = false;
    }

private:
    bool m_missing = false;
};

} // namespace

RQX_SCENARIO_COMMAND("state", cState);
