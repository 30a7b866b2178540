/*
 * Draws the buffer's vertices as textured triangles, or nothing when it is empty.
 */
#include "engine/gui/cVertexBufferVisual.h"

#include "engine/render/cGraphics.h"
#include "engine/render/cTexture.h"
#include "engine/scene/cObject.h"

cVertexBufferVisual::cVertexBufferVisual(cObject* owner) : cVisual(owner) {}

cVertexBufferVisual::~cVertexBufferVisual() = default;

void cVertexBufferVisual::Draw()
{
    const uint32_t count = m_vertexBuffer.GetCount();
    if (count == 0)
        return;
    // Without a texture, stage 0 is left as it was.
    if (m_texture)
        if (cTexture* texture = m_texture->GetTexture())
            texture->Apply(0);
    m_vertexBuffer.Bind();
    cGraphics::SetWorldMatrix(m_owner->GetTransform().GetWorld());
    // Integer division: 7 vertices draw 2 triangles.
    cGraphics::DrawTriangles(0, count / 3);
}
