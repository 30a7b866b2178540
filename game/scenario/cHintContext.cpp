/*
 * Fills hint records from one shared context: the walk sets the context's position, and
 * AddHintRecord copies it into each record, so the position must be set before the record is
 * added.
 */
#include "game/scenario/cHintContext.h"

#include "engine/math/cBoundingBox.h"
#include "engine/scene/cObject.h"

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

void HintPlace(cObject* object, float out[3])
{
    const matrix& world = object->GetTransform().GetWorld();
    const float* box = object->GetBoundingBox();
    // An empty box has its minimum above its maximum.
    if (box[0] > box[3] || box[1] > box[4] || box[2] > box[5]) {
        // Row 3 of the world matrix is its translation.
        for (int i = 0; i < 3; ++i)
            out[i] = world.m[3][i];
        return;
    }
    float worldBox[6];
    // BoxTransform rewrites its argument, so the object's own box is copied first.
    CopyBox(worldBox, box);
    BoxTransform(worldBox, world);
    BoxCenter(worldBox, out);
}
