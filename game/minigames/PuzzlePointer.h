#pragma once
// What the carry-and-drag puzzles share about the pointer and their
// objects: the world point under the cursor, whether the pointer's ray
// crosses a box, an object's box in world space, an object moved in x and y
// only, and the game camera's drawing clipped to a box.

#include <cstring>

#include "engine/math/Math.h"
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

// Within this distance of a turning part's centre the pointer turns
// nothing: there one pixel sweeps many degrees.
constexpr float kTurnDeadZone = 24.0f;

// One step of a drag that turns a part (a dial, a pin) about its centre:
// the part follows the pointer's angle about the centre, so the step gives
// the angle the pointer swept from last to now, in turns (a whole circle of
// the pointer is 1), positive clockwise on the screen (x right, y up). It is
// measured flat, in the screen's plane: the pointer's point lies far in
// front of the part. A pointer near the centre turns nothing: a step that
// ends there leaves last where it was (the part catches up once the pointer
// is out again); a step that starts there only moves last.
inline float SweptTurns(const vector3& centre, vector3& last, const vector3& now)
{
    const vector3 a(last.x - centre.x, last.y - centre.y, 0);
    const vector3 b(now.x - centre.x, now.y - centre.y, 0);
    if (Vec3Length(b) < kTurnDeadZone)
        return 0.0f;
    last = now;
    if (Vec3Length(a) < kTurnDeadZone)
        return 0.0f;
    const float angle = Vec3AngleBetween(b, a);
    const float z = a.x * b.y - a.y * b.x;
    return Sign(-z) * angle / (2.0f * kPi);
}

// The camera draws only inside the box; nothing without the object.
inline void ClipCameraTo(cCameraObject* camera, cObject* object)
{
    float box[6];
    if (camera && WorldBox(object, box))
        camera->GetCamera().SetClipRect(true, box);
}

}
