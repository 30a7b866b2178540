// "addinventory": count of an item flies from the object clicked last into
// the inventory; an empty item gives nothing.
#include "game/scenario/cCommandFactory.h"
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
};

} // namespace

RQX_SCENARIO_COMMAND("addinventory", cAddInventory);
