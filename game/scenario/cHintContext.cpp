#include "game/scenario/cHintContext.h"

cHintContext& HintContext()
{
    static cHintContext context;
    return context;
}

void ResetHintContext()
{
    HintContext() = cHintContext();
}

void AddHintRecord(std::vector<cHintRecord>& out, int type, const std::string& object, const std::string& item)
{
    cHintRecord record;
    record.type = type;
    record.object = object;
    record.item = item;
    const cHintContext& context = HintContext();
    for (int i = 0; i < 3; ++i)
        record.position[i] = context.position[i];
    out.push_back(std::move(record));
}
