/*
 * Gives a scene object a model visual to draw it.
 */
#include "engine/gui/cGeometry.h"

cGeometry::cGeometry(const std::string& name, cObject* parent) : cObject(name, parent), m_model(new cModelVisual(this))
{
    SetVisual(m_model);
}
