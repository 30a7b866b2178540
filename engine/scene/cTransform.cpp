/*
 * Derives world matrices and combined colours from the parent chain. Refresh reads the parent's
 * values as they stand, so a parent must be refreshed before its children.
 */
#include "engine/scene/cTransform.h"

#include <algorithm>

void cTransform::Refresh()
{
    if (m_parent) {
        MatrixMultiply(m_world, m_local, m_parent->m_world);
        const colour& p = m_parent->m_combinedColor;
        m_combinedColor = colour(std::min(p.a, m_localColor.a), std::min(p.r, m_localColor.r),
                                 std::min(p.g, m_localColor.g), std::min(p.b, m_localColor.b));
    } else {
        m_world = m_local;
        m_combinedColor = m_localColor;
    }
    m_inverseValid = false;
}

void cTransform::SetWorldMatrix(const matrix& world)
{
    m_inverseValid = false;
    m_world = world;
    // Undoes world = local x parent world: under an unrotated, unscaled parent at x 10, a world x
    // of 15 gives a local x of 5.
    if (m_parent)
        MatrixMultiply(m_local, world, m_parent->GetInverseWorld());
    else
        m_local = world;
}

const matrix& cTransform::GetInverseWorld()
{
    if (!m_inverseValid) {
        if (!MatrixInverse(m_inverseWorld, nullptr, m_world))
            m_inverseWorld = IdentityMatrix;
        m_inverseValid = true;
    }
    return m_inverseWorld;
}

void cTransform::SetColor(const float argb[4])
{
    m_localColor = colour(argb[0], argb[1], argb[2], argb[3]);
}
