// "hint": a remark conversation of the owner's group (named like the owner
// location), the last item's "name"; the owner takes no input while it runs
// and the scenario waits for its end.
#include "engine/forms/cForm.h"
#include "game/core/cGameServices.h"
#include "game/core/cLocationInterface.h"
#include "engine/core/cXmlNode.h"
#include "game/scenario/cCommand.h"
#include "game/scenario/cCommandFactory.h"

namespace {

class cHint : public cCommand {
public:
    using cCommand::cCommand;

    void ParseItem(const cXmlNode& item) override { m_conversation = Attribute(item, "name"); }
    void Start() override
    {
        if (cForm* form = m_owner->GetForm())
            form->SetEnabled(false);
        DialogManager().StartDialog(m_owner->GetLocationName(), m_conversation);
        GamePanel().SetTooltip(std::u16string());
    }
    int Update() override
    {
        if (DialogManager().IsActive())
            return kRunning;
        if (cForm* form = m_owner->GetForm())
            form->SetEnabled(true);
        return kDone;
    }
    const char* GetName() const override { return "hint"; }

private:
    std::string m_conversation;
};

} // namespace

RQX_SCENARIO_COMMAND("hint", cHint);
