// "addinventory": count of an item ("name#count", 1 without a count) flies
// from the object clicked last into the inventory. Every item read keeps its
// model loaded for the location's life; the last one is the one given.
#include <string>

#include "engine/core/cXmlNode.h"
#include "game/core/ItemNames.h"
#include "game/core/cLocationInterface.h"
#include "game/scenario/cCommand.h"
#include "game/scenario/cCommandFactory.h"

namespace {

class cAddInventory : public cCommand {
public:
    explicit cAddInventory(cLocationInterface* owner) : cCommand(owner) {}

    void Start() override
    {
        if (m_owner && !m_item.name.empty())
            m_owner->StartPickupFly(m_item.name, m_item.count);
    }
    int Update() override { return kDone; }
    void ParseItem(const cXmlNode& item) override
    {
        m_item = ParseItemCount(Attribute(item, "name"), cItemSplit::FirstHash, 1);
        if (m_owner)
            m_owner->PreloadModel(m_item.name);
    }
    const char* GetName() const override { return "addinventory"; }

private:
    cItemCount m_item;
};

} // namespace

RQX_SCENARIO_COMMAND("addinventory", cAddInventory);
