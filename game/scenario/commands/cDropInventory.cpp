// "dropinventory": count of an item ("name#count", 1 without a count) leaves
// the inventory. Every item read keeps its model loaded for the location's
// life; the last one is the one taken.
#include <string>

#include "engine/core/cXmlNode.h"
#include "game/core/ItemNames.h"
#include "game/core/cGameServices.h"
#include "game/core/cLocationInterface.h"
#include "game/scenario/cCommand.h"
#include "game/scenario/cCommandFactory.h"

namespace {

class cDropInventory : public cCommand {
public:
    explicit cDropInventory(cLocationInterface* owner) : cCommand(owner) {}

    void Start() override
    {
        if (!m_item.name.empty())
            GamePanel().RemoveInventoryItem(m_item.name, m_item.count);
    }
    int Update() override { return kDone; }
    void ParseItem(const cXmlNode& item) override
    {
        m_item = ParseItemCount(Attribute(item, "name"), cItemSplit::FirstHash, 1);
        if (m_owner)
            m_owner->PreloadModel(m_item.name);
    }
    const char* GetName() const override { return "dropinventory"; }

private:
    cItemCount m_item{std::string(), 1};
};

} // namespace

RQX_SCENARIO_COMMAND("dropinventory", cDropInventory);
