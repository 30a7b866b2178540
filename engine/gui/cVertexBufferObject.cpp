/*
 * Gives the object a visual that draws triangles filled in by code.
 */
#include "engine/gui/cVertexBufferObject.h"

cVertexBufferObject::cVertexBufferObject(const std::string& name, cObject* parent)
    : cObject(name, parent), m_vb(new cVertexBufferVisual(this))
{
    SetVisual(m_vb);
}
