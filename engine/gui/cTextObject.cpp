/*
 * Creates the text visual, installs it on the object and binds its text properties.
 */
#include "engine/gui/cTextObject.h"

#include "engine/gui/WidgetSupport.h"

cTextObject::cTextObject(const std::string& name, cObject* parent) : cObject(name, parent), m_text(new cTextVisual(this))
{
    SetVisual(m_text);
    BindTextProperties(this, m_text);
}
