// "click_but": done when this frame's click was on one of the listed objects
// (its result stays empty, and the click is not counted as used).
#include <algorithm>

#include "game/core/cLocationInterface.h"
#include "game/scenario/cCommandFactory.h"
#include "game/scenario/commands/cObjectListCommand.h"

namespace {

class cClickBut : public cObjectListCommand {
public:
    using cObjectListCommand::cObjectListCommand;

    void Start() override { m_result.clear(); }
    int Update() override
    {
        const std::string& clicked = m_owner->GetLastClick();
        return std::find(m_names.begin(), m_names.end(), clicked) != m_names.end() ? kDone : kNotApplicable;
    }
    const char* GetName() const override { return "click_but"; }
};

} // namespace

RQX_SCENARIO_COMMAND("click_but", cClickBut);
