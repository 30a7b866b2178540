#pragma once
// What "addinventory" and "dropinventory" share: their item, "name#count"
// (split at the first "#"; 1 without a count). Every item read keeps the
// model of that inventory item loaded for the location's life; the last one
// is the one the command acts on. Both finish in the frame they run.

#include <string>

#include "engine/core/cXmlNode.h"
#include "game/core/ItemNames.h"
#include "game/core/cLocationInterface.h"
#include "game/scenario/cCommand.h"

class cInventoryItemCommand : public cCommand {
public:
    explicit cInventoryItemCommand(cLocationInterface* owner) : cCommand(owner) {}

    int Update() override { return kDone; }
    void ParseItem(const cXmlNode& item) override
    {
        m_item = ParseItemCount(Attribute(item, "name"), cItemSplit::FirstHash, 1);
        if (m_owner)
            m_owner->PreloadModel(m_item.name);
    }

protected:
    cItemCount m_item{std::string(), 1};
};
