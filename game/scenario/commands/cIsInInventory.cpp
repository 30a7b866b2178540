// "isininventory": "true" when the inventory holds every listed item, each
// at least as many as its count ("name#count", split at the last "#"; any
// number without one), else "false"; its children are chosen by that result.
#include <string>
#include <vector>

#include "engine/core/cXmlNode.h"
#include "game/core/ItemNames.h"
#include "game/core/cGameServices.h"
#include "game/scenario/cCommand.h"
#include "game/scenario/cCommandFactory.h"

namespace {

class cIsInInventory : public cCommand {
public:
    explicit cIsInInventory(cLocationInterface* owner) : cCommand(owner) {}

    void Start() override { m_result = Test(); }
    int Update() override { return kDone; }
    void ParseItem(const cXmlNode& item) override
    {
        m_items.push_back(ParseItemCount(Attribute(item, "name"), cItemSplit::LastHash, 0));
    }
    const char* GetName() const override { return "isininventory"; }
    // The hint walk follows only the branch that would run now.
    void CollectHints(std::vector<cHintRecord>& out, bool oneObject) override
    {
        const std::string value = Test();
        for (size_t i = 0; i < GetChildCount(); ++i)
            if (GetChild(i)->GetResultKey() == value)
                GetChild(i)->CollectHints(out, oneObject);
    }

private:
    std::string Test() const
    {
        for (const cItemCount& item : m_items)
            if (!GamePanel().HasInventoryItem(item.name, item.count))
                return "false";
        return "true";
    }

    std::vector<cItemCount> m_items;
};

} // namespace

RQX_SCENARIO_COMMAND("isininventory", cIsInInventory);
