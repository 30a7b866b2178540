/*
 * Wraps a particle visual as a scene object on a fixed layer and forwards two write-only
 * properties to it.
 */
#include "engine/gui/cPSystem.h"

#include "engine/gui/WidgetSupport.h"

cPSystem::cPSystem(const std::string& name, cObject* parent)
    : cObject(name, parent), m_particles(new cParticleVisual(this))
{
    SetVisual(m_particles);
    SetLayer(kLayer);
    PropertyMap& map = GetProperties().GetValues();
    BindStringProperty(map, "particles", {}, Accessor<std::string>([this](std::string* name) { SetModel(*name); }));
    // The match is exact: any value other than "parent" switches emission from the parent off.
    BindStringProperty(map, "mode", {},
                       Accessor<std::string>([this](std::string* mode) { m_particles->SetEmitFromParent(*mode == "parent"); }));
}
