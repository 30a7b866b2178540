// "click": done when the player clicked an object of the location in this
// frame, with the object's name as its result, so that its children keyed by
// that name run. The item named by the element's "name" must be carried on
// the cursor (none: nothing may be carried), unless the magnifier shows.
#include "game/core/cGameServices.h"
#include "game/core/cLocationInterface.h"
#include "game/scenario/cCommandFactory.h"
#include "game/scenario/commands/cNamedCommand.h"

namespace {

class cClick : public cNamedCommand {
public:
    using cNamedCommand::cNamedCommand;

    void Start() override { m_result.clear(); }
    int Update() override
    {
        if (!m_owner->IsLensCursor() && GamePanel().GetCursorItem() != m_elementName)
            return kNotApplicable;
        m_result = m_owner->GetLastClick();
        return m_result.empty() ? kNotApplicable : kDone;
    }
    // The click is used once one of its branches runs.
    void OnChildRun() override { m_owner->SetClickUsed(); }
    const char* GetName() const override { return "click"; }
};

} // namespace

RQX_SCENARIO_COMMAND("click", cClick);
