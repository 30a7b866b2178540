#pragma once
// Shared by the code locks' tests: where an object of a puzzle is on the
// window, and clicks on it written as solution input.

#include <string>
#include <vector>

#include "engine/gui/cTextObject.h"
#include "engine/math/Math.h"
#include "engine/scene/cObject.h"

namespace minigametest {

// "x y": the middle of the object's visual box in window pixels.
inline std::string MiddleAt(cObject* object)
{
    const float* box = object->GetBoundingBox();
    const float middle[3] = {(box[0] + box[3]) / 2, (box[1] + box[4]) / 2, 0};
    vector3 world;
    Vec3TransformCoord(world, middle, object->GetTransform().GetWorld());
    return std::to_string(int(world.x)) + " " + std::to_string(int(768 - world.y));
}

// The text a text object shows (ASCII), empty for another object.
inline std::string Shown(cObject* object)
{
    auto* text = dynamic_cast<cTextObject*>(object);
    std::string shown;
    if (text)
        for (char16_t c : text->GetTextVisual()->GetText())
            shown += char(c);
    return shown;
}

// The texts of the objects one after the other.
inline std::string Shown(const std::vector<cObject*>& objects)
{
    std::string shown;
    for (cObject* object : objects)
        shown += Shown(object);
    return shown;
}

// n clicks on the object from t, gap seconds apart.
inline std::string Clicks(cObject* object, float t, int n = 1, float gap = 0.25f)
{
    std::string text;
    for (int i = 0; i < n; ++i)
        text += "click " + std::to_string(t + gap * float(i)) + " " + MiddleAt(object) + "\n";
    return text;
}

}
