#pragma once
// A box that can be turned: an axis-aligned box in its own space placed in
// the world by a matrix. Two of them are tested against each other by the
// separating-axis test.

#include "engine/math/Math.h"
#include "engine/math/cBoundingBox.h"

class cOrientedBox {
public:
    // The box from (0, 0, 0) to (0, 0, 0) at the identity.
    cOrientedBox();

    // Local box := box, matrix := identity (so the matrix is set afterwards).
    void SetBox(const float* box);
    // World matrix of the box.
    void SetMatrix(const float* m);
    // Recomputes the centre and axes after a change.
    void UpdateDerived();
    // False when one of the 15 candidate axes separates the two boxes;
    // touching counts as intersecting.
    bool Intersects(cOrientedBox& other);

    const matrix& GetMatrix() const { return m_matrix; }
    const cBoundingBox& GetBox() const { return m_box; }
    // Derived values (call UpdateDerived first).
    const vector3& GetCentre() const { return m_centre; }
    const vector3& GetUnitAxis(int i) const { return m_unitAxes[i]; }
    const vector3& GetExtentAxis(int i) const { return m_extentAxes[i]; }
    bool IsDirty() const { return m_dirty; }

private:
    matrix m_matrix;
    cBoundingBox m_box;
    vector3 m_centre;
    vector3 m_unitAxes[3];
    vector3 m_extentAxes[3];
    bool m_dirty = true;
};
