/*
 * Places a local box in the world with a matrix and tests two such boxes for overlap by projecting
 * both on candidate axes. The setters just mark the derived centre and axes as stale, and
 * UpdateDerived recomputes them on demand. Intersects does this for both boxes, so it may write to
 * the other box too.
 */
#include "engine/math/cOrientedBox.h"

#include <cmath>

cOrientedBox::cOrientedBox() : m_box(0, 0, 0, 0, 0, 0)
{
}

void cOrientedBox::SetBox(const float* box)
{
    CopyBox(m_box, box);
    MatrixCopy(m_matrix, IdentityMatrix);
    m_dirty = true;
}

void cOrientedBox::SetMatrix(const float* m)
{
    MatrixCopy(m_matrix, m);
    m_dirty = true;
}

void cOrientedBox::UpdateDerived()
{
    if (!m_dirty)
        return;
    vector3 half = (m_box.maximum - m_box.minimum) * 0.5f;
    vector3 localCentre = (m_box.maximum + m_box.minimum) * 0.5f;
    Vec3TransformNoDivide(m_centre, localCentre, m_matrix);
    for (int i = 0; i < 3; ++i) {
        // Row i of the matrix is local axis i in the world. The extent axis keeps the matrix's
        // scale, as the projected radius needs.
        m_extentAxes[i] = vector3(m_matrix.m[i][0], m_matrix.m[i][1], m_matrix.m[i][2]) * half[i];
        m_unitAxes[i] = m_extentAxes[i];
        Vec3Normalize(m_unitAxes[i]);
    }
    m_dirty = false;
}

namespace {

// Centre and radius of the box's shadow on the axis L.
void Project(const cOrientedBox& box, const vector3& L, float& p, float& r)
{
    p = Vec3Dot(L, box.GetCentre());
    r = std::fabs(Vec3Dot(L, box.GetExtentAxis(0))) + std::fabs(Vec3Dot(L, box.GetExtentAxis(1))) +
        std::fabs(Vec3Dot(L, box.GetExtentAxis(2)));
}

} // namespace

bool cOrientedBox::Intersects(cOrientedBox& other)
{
    UpdateDerived();
    other.UpdateDerived();

    vector3 axes[15];
    int n = 0;
    for (int i = 0; i < 3; ++i)
        axes[n++] = m_unitAxes[i];
    for (int j = 0; j < 3; ++j)
        axes[n++] = other.m_unitAxes[j];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            vector3 c;
            Vec3Cross(m_unitAxes[i], c, other.m_unitAxes[j]);
            axes[n++] = c;
        }

    // Parallel edges give a zero cross product; both shadows are then 0 wide at 0, and the strict
    // comparisons do not separate on it.
    for (const vector3& L : axes) {
        float pA, rA, pB, rB;
        Project(*this, L, pA, rA);
        Project(other, L, pB, rB);
        if (pB + rB < pA - rA || pB - rB > pA + rA)
            return false;
    }
    return true;
}
