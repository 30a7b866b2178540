// "addaim": gives objectives, each item a "name" with an optional order
// number "arg". The owner looks the objective's text up under its own name
// ("aims" / owner / name) and hands it to the panel, which gives each
// objective once.
#include <string>
#include <vector>

#include "engine/core/cXmlNode.h"
#include "game/core/ItemNames.h"
#include "game/core/cLocationInterface.h"
#include "game/scenario/cCommand.h"
#include "game/scenario/cCommandFactory.h"

namespace {

class cAddAim : public cCommand {
public:
    explicit cAddAim(cLocationInterface* owner) : cCommand(owner) {}

    void Start() override
    {
        if (!m_owner)
            return;
        for (const Objective& objective : m_objectives)
            m_owner->AddAim(objective.name, objective.arg);
    }
    int Update() override { return kDone; }
    void ParseItem(const cXmlNode& item) override
    {
        m_objectives.push_back({Attribute(item, "name"), ParseDecimalInt(Attribute(item, "arg"))});
    }
    const char* GetName() const override { return "addaim"; }

private:
    struct Objective {
        std::string name;
        int arg = 0;
    };
    std::vector<Objective> m_objectives;
};

} // namespace

RQX_SCENARIO_COMMAND("addaim", cAddAim);
