#pragma once
// "psystem": a particle system object. "particles" names the particle
// resource; "mode" "parent" makes it emit from the model of its parent.

#include "engine/gui/cParticleVisual.h"
#include "engine/scene/cObject.h"

class cPSystem : public cObject {
public:
    static constexpr int kLayer = 100;

    cPSystem(const std::string& name, cObject* parent);
    const char* GetTypeName() const override { return "psystem"; }
    cParticleVisual* GetParticleVisual() const { return m_particles; }

private:
    cParticleVisual* m_particles;
};
