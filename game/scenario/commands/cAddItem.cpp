// "additem": adds words to the location's hidden-object search. Each item is
// a "name": the location's object of that name joins the search under its
// display text; a first name "random" with a number N as the second instead
// lists N groups chosen at random.
#include <string>
#include <vector>

#include "engine/core/cXmlNode.h"
#include "game/core/ItemNames.h"
#include "game/core/cLocationInterface.h"
#include "game/scenario/cCommand.h"
#include "game/scenario/cCommandFactory.h"

namespace {

class cAddItem : public cCommand {
public:
    explicit cAddItem(cLocationInterface* owner) : cCommand(owner) {}

    void Start() override
    {
        if (!m_owner || m_names.empty())
            return;
        if (m_names.front() == "random") {
            m_owner->AddRandomIspyItems(m_names.size() > 1 ? ParseDecimalInt(m_names[1]) : 0);
            return;
        }
        for (const std::string& name : m_names)
            m_owner->AddIspyItem(name);
    }
    int Update() override { return kDone; }
    void ParseItem(const cXmlNode& item) override { m_names.push_back(Attribute(item, "name")); }
    const char* GetName() const override { return "additem"; }

private:
    std::vector<std::string> m_names;
};

} // namespace

RQX_SCENARIO_COMMAND("additem", cAddItem);
