#pragma once
// What the carry-and-drag puzzles share about the pointer and their
// objects: the world point under the cursor, whether the pointer's ray
// crosses a box, an object's box in world space, an object moved in x and y
// only, and the game camera's drawing clipped to a box.

#include <cstring>

#include "engine/math/cBoundingBox.h"
#include "engine/render/cCamera.h"
#include "engine/scene/cCameraObject.h"
#include "engine/scene/cObject.h"
#include "engine/scene/cSceneManager.h"

namespace puzzle {

// The origin of the current pick ray: the world point under the cursor.
inline vector3 PointerPoint()
{
    return cSceneManager::GetInstance()->GetPickRay().origin;
}

// The pick ray, taken as a segment, crosses the box (x, y against the box
// for boxes spanning z 0 to 1).
inline bool PointerCrosses(const float* box)
{
    float segment[6];
    std::memcpy(segment, &cSceneManager::GetInstance()->GetPickRay(), sizeof segment);
    return SegmentIntersectsBox(box, segment);
}

// The object's visual box in world space, its depth replaced by 0 to 1;
// false (box empty) without the object.
inline bool WorldBox(cObject* object, float out[6])
{
    BoxSetEmpty(out);
    if (!object)
        return false;
    CopyBox(out, object->GetBoundingBox());
    BoxTransform(out, object->GetTransform().GetWorld());
    out[2] = 0.0f;
    out[5] = 1.0f;
    return true;
}

// The object's world matrix with its translation's x and y replaced.
inline void SetWorldXY(cObject* object, float x, float y)
{
    matrix world = object->GetTransform().GetWorld();
    world.m[3][0] = x;
    world.m[3][1] = y;
    object->GetTransform().SetWorldMatrix(world);
}

// The camera draws only inside the box; nothing without the object.
inline void ClipCameraTo(cCameraObject* camera, cObject* object)
{
    float box[6];
    if (camera && WorldBox(object, box))
        camera->GetCamera().SetClipRect(true, box);
}

}
