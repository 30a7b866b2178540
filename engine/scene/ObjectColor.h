#pragma once
// The colour a scene object's transform hands to what it draws, set in one call.

#include "engine/scene/cObject.h"

inline void SetColor(cObject* object, float a, float r, float g, float b)
{
    const float color[4] = {a, r, g, b};
    object->GetTransform().SetColor(color);
}

// White at that alpha.
inline void SetAlpha(cObject* object, float alpha)
{
    SetColor(object, alpha, 1.0f, 1.0f, 1.0f);
}
