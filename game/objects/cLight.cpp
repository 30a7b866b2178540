/*
 * Highlights the object under the pointer, with one light lit at a time among all of them.
 * ProcessInput tests the pick ray against the light's parent and claims the shared watch, DrawSelf
 * draws the lit light in full and lets one that has lost the watch fade out, and Update runs down
 * the fade and starts or stops the particles. ProcessInput never gives the watch up; that takes
 * ClearLit.
 */
#include "game/objects/cLight.h"

#include <algorithm>

#include "engine/graphics/cParticleResource.h"
#include "engine/graphics/cParticleSystem.h"
#include "engine/gui/WidgetSupport.h"
#include "engine/gui/cModelVisual.h"
#include "engine/resources/cResourceHandle.h"
#include "engine/scene/cVisual.h"
#include "game/core/cLocationInterface.h"

namespace {

// A watch rather than a plain pointer, so GetLit may return null and callers check for it.
cObjectWatch<cLight>& LitLight()
{
    static cObjectWatch<cLight> lit;
    return lit;
}

void SetColour(cObject* object, float alpha)
{
    const float argb[4] = {alpha, 1.0f, 1.0f, 1.0f};
    object->GetTransform().SetColor(argb);
}

} // namespace

cLight::cLight(const std::string& name, cObject* parent) : cObject(name, parent)
{
    SetVisual(new cModelVisual(this));
    cResourceHandle<cParticleResource> particles("gamepanel.p_selection");
    if (particles)
        m_particles = std::make_unique<cParticleSystem>(particles->GetData());
    BindBoolProperty(GetProperties().GetValues(), "light", {}, Accessor<bool>([this](bool*) { SetLit(); }));
}

cLight::~cLight() = default;

cLight* cLight::GetLit()
{
    return LitLight().Get();
}

void cLight::ClearLit()
{
    LitLight().Reset();
}

void cLight::SetLit()
{
    LitLight().Reset(this);
}

bool cLight::ProcessInput()
{
    cObject* parent = GetParent();
    if (!IsEnabled() || !parent || !parent->IsEnabled() || !parent->GetVisual())
        return false;
    // The ray is taken in the parent's own space because the parent's visual is what gets hit, not
    // the light's.
    float ray[6];
    parent->GetLocalPickRay(ray);
    if (!parent->HitTestVisual(ray))
        return false;
    cLight* lit = GetLit();
    if (!lit) {
        SetColour(this, 1.0f);
        // When several parents lie under the pointer, the light with the smaller world z wins: one
        // at -20 takes over from one at -10, and on a tie the first keeps it.
        SetLit();
    } else if (lit != this && GetTransform().GetWorldZ() < lit->GetTransform().GetWorldZ()) {
        SetLit();
    }
    return false;
}

void cLight::DrawSelf()
{
    if (cLocationInterface::sIspyMode)
        return;
    if (IsLit()) {
        cObject::DrawSelf();
        // Refilled on each lit draw, so the fade starts at full length when the light goes out.
        m_fadeTime = kFadeTime;
        return;
    }
    if (m_fadeTime < 0.0f)
        return;
    // Alpha follows the time left: half of kFadeTime gives 0.5.
    SetColour(this, std::clamp(m_fadeTime / kFadeTime, 0.0f, 1.0f));
    cObject::DrawSelf();
}

void cLight::Update(float dt)
{
    cObject::Update(dt);
    m_fadeTime -= dt;
    if (!m_particles)
        return;
    m_particles->Update(dt);
    if (IsLit() && !m_particles->IsActive()) {
        // Shape and emitter matrix are set before Play so that the particles start on the current
        // model and place.
        m_particles->SetShape(GetVisual() ? GetVisual()->GetModelInstance() : nullptr);
        // The glow sparkles along the highlighted object's outline.
        m_particles->SetRandomPosition(false);
        m_particles->SetEmitterMatrix(GetTransform().GetWorld());
        m_particles->Play("start");
    } else if (!IsLit() && m_particles->IsActive()) {
        m_particles->Stop();
    }
}

cObject* CreateLight(const std::string& name, cObject* parent)
{
    return new cLight(name, parent);
}
