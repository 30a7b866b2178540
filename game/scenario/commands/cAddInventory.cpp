// "addinventory": count of an item flies from the object clicked last into
// the inventory; an empty item gives nothing.
#include "game/scenario/cCommandFactory.h"
#include "game/scenario/cHintContext.h"
#include "game/scenario/commands/cInventoryItemCommand.h"

namespace {

class cAddInventory : public cInventoryItemCommand {
public:
    explicit cAddInventory(cLocationInterface* owner) : cInventoryItemCommand(owner) {}

    void Start() override
    {
        if (m_owner && !m_item.name.empty())
            m_owner->StartPickupFly(m_item.name, m_item.count);
    }
    const char* GetName() const override { return "addinventory"; }
    // Something to pick up (1), or to use the context's item on (2).
    void CollectHints(std::vector<cHintRecord>& out, bool oneObject) override
    {
        const cHintContext& context = HintContext();
        AddHintRecord(out, context.item.empty() ? 1 : 2, context.object, context.item);
        cCommand::CollectHints(out, oneObject);
    }
};

} // namespace

RQX_SCENARIO_COMMAND("addinventory", cAddInventory);
