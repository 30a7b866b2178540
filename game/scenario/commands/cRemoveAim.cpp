// "removeaim": the listed objectives of the owner's room are solved.
#include <string>
#include <vector>

#include "engine/core/cXmlNode.h"
#include "game/core/cGameServices.h"
#include "game/scenario/cCommand.h"
#include "game/scenario/cCommandFactory.h"

namespace {

class cRemoveAim : public cCommand {
public:
    explicit cRemoveAim(cLocationInterface* owner) : cCommand(owner) {}

    void Start() override
    {
        // A command built with a null owner sends its names straight to the game panel instead of
        // through a location.
        for (const std::string& name : m_names) {
            if (m_owner)
                m_owner->SolveAim(name);
            else
                GamePanel().SolveAim(name);
        }
    }
    int Update() override { return kDone; }
    void ParseItem(const cXmlNode& item) override { m_names.push_back(Attribute(item, "name")); }
    const char* GetName() const override { return "removeaim"; }

private:
    // Filled in item order while parsing and not cleared by Start, so a repeated run goes through
    // the same names again.
    std::vector<std::string> m_names;
};

} // namespace

RQX_SCENARIO_COMMAND("removeaim", cRemoveAim);
