#pragma once
// Placement and colour of one scene object: a local matrix relative to the
// parent, the world matrix (local x parent world, row vectors), a cached
// inverse of the world matrix, a local colour and the combined colour that
// the object's visual draws with (per component the minimum of the parent's
// combined colour and the local colour).

#include "engine/math/Math.h"

class cTransform {
public:
    cTransform() = default;

    // world = local (no parent) or local x parent world; combined colour =
    // local colour or the component-wise minimum with the parent's combined
    // colour. The inverse cache becomes invalid.
    void Refresh();

    // Stores world and derives the local matrix from it, so that the object
    // keeps this world placement under its parent.
    void SetWorldMatrix(const matrix& world);
    // The inverse of the world matrix, computed when the cache is invalid. A
    // world matrix that cannot be inverted (a scale of 0) gives the identity.
    const matrix& GetInverseWorld();

    // Sets the local colour (alpha, red, green, blue); the combined colour
    // follows at the next refresh.
    void SetColor(const float argb[4]);
    const colour& GetLocalColor() const { return m_localColor; }
    const colour& GetCombinedColor() const { return m_combinedColor; }

    const matrix& GetWorld() const { return m_world; }
    const matrix& GetLocal() const { return m_local; }
    // The local matrix may be written directly (scene data, motions, game
    // code); the world matrix follows at the next refresh.
    matrix& GetLocalMatrix() { return m_local; }
    void SetLocal(const matrix& local) { m_local = local; }
    // The world position's z: the second key of the render order.
    float GetWorldZ() const { return m_world.m[3][2]; }

    cTransform* GetParent() const { return m_parent; }
    void SetParent(cTransform* parent) { m_parent = parent; }
    bool IsInverseValid() const { return m_inverseValid; }

private:
    cTransform* m_parent = nullptr;
    matrix m_world;
    matrix m_local;
    matrix m_inverseWorld;
    bool m_inverseValid = false;
    colour m_localColor{1, 1, 1, 1};
    colour m_combinedColor{1, 1, 1, 1};
};
