// "changedialog": from now on, starting the conversation of the first item's
// "name" plays the one of the last item's "name". Without items it does
// nothing.
#include <vector>

#include "game/core/cGameServices.h"
#include "engine/core/cXmlNode.h"
#include "game/scenario/cCommand.h"
#include "game/scenario/cCommandFactory.h"

namespace {

class cChangeDialog : public cCommand {
public:
    using cCommand::cCommand;

    void ParseItem(const cXmlNode& item) override { m_names.push_back(Attribute(item, "name")); }
    void Start() override
    {
        if (!m_names.empty())
            DialogManager().ChangeDialog(m_names.front(), m_names.back());
    }
    int Update() override { return kDone; }
    const char* GetName() const override { return "changedialog"; }

private:
    std::vector<std::string> m_names;
};

} // namespace

RQX_SCENARIO_COMMAND("changedialog", cChangeDialog);
