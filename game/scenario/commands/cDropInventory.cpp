// "dropinventory": count of an item leaves the inventory.
#include "game/core/cGameServices.h"
#include "game/scenario/cCommandFactory.h"
#include "game/scenario/commands/cInventoryItemCommand.h"

namespace {

// The base class parses the item, and Start passes it straight to the panel without needing the
// owner: "key#2" removes 2, "key" removes 1.
class cDropInventory : public cInventoryItemCommand {
public:
    explicit cDropInventory(cLocationInterface* owner) : cInventoryItemCommand(owner) {}

    void Start() override
    {
        // The name stays empty when the command had no item.
        if (!m_item.name.empty())
            GamePanel().RemoveInventoryItem(m_item.name, m_item.count);
    }
    const char* GetName() const override { return "dropinventory"; }
};

} // namespace

RQX_SCENARIO_COMMAND("dropinventory", cDropInventory);
