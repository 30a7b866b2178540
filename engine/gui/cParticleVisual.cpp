/*
 * Runs a particle system that exists only while a resource is loaded, so calls without one do
 * nothing or answer 0 or false. Each update hands the system its shape and emitter matrix before
 * advancing it, and Play hands over the shape as well.
 */
#include "engine/gui/cParticleVisual.h"

#include "engine/render/cGraphics.h"
#include "engine/scene/cObject.h"

cParticleVisual::cParticleVisual(cObject* owner) : cVisual(owner) {}

cParticleVisual::~cParticleVisual()
{
    m_system.reset();
}

float cParticleVisual::GetLength()
{
    return m_system ? m_system->GetClipLength() : 0.0f;
}

float cParticleVisual::GetTime()
{
    return m_system ? m_system->GetRemaining() : 0.0f;
}

cModelController* cParticleVisual::ParentShape() const
{
    if (!m_emitFromParent)
        return nullptr;
    cObject* parent = m_owner->GetParent();
    cVisual* visual = parent ? parent->GetVisual() : nullptr;
    return visual ? visual->GetModelInstance() : nullptr;
}

void cParticleVisual::Play(const std::string& name)
{
    if (!m_system)
        return;
    // Set before the clip starts, so it does not have to wait for an update to get its shape. A
    // null shape is passed when not emitting from the parent.
    m_system->SetShape(ParentShape());
    m_system->Play(name);
}

void cParticleVisual::SetLoop(const std::string&, bool loop)
{
    if (m_system)
        m_system->SetLoop(loop);
}

void cParticleVisual::Stop()
{
    if (m_system)
        m_system->Stop();
}

bool cParticleVisual::IsPlaying()
{
    return m_system && m_system->IsActive();
}

bool cParticleVisual::IsLooping()
{
    return m_system && m_system->IsLooping();
}

void cParticleVisual::Draw()
{
    if (!m_system)
        return;
    cGraphics* graphics = cGraphics::GetInstance();
    graphics->SetDepthTest(false);
    m_system->Draw();
    // Turned on regardless of its state before the call.
    graphics->SetDepthTest(true);
}

void cParticleVisual::Update(float dt)
{
    if (!m_skipNextUpdate && m_system) {
        if (m_emitFromParent)
            m_system->SetShape(ParentShape());
        // The matrix precedes the step, so this step already works from the owner's present place.
        m_system->SetEmitterMatrix(m_owner->GetTransform().GetWorld());
        m_system->Update(dt);
    }
    // Cleared even without a system, so one loaded after the first update is not held back a
    // frame.
    m_skipNextUpdate = false;
}

void cParticleVisual::UpdateBounds()
{
    // Left empty, as the particles' extent is not measured.
    m_boundingBox = cBoundingBox();
}

void cParticleVisual::SetModel(const std::string& name)
{
    cResourceHandle<cParticleResource> resource(name);
    // The old system reads the old description: it goes first.
    m_system.reset();
    m_resource = std::move(resource);
    // A name that finds nothing leaves no system, the old one being gone already.
    if (m_resource)
        m_system = std::make_unique<cParticleSystem>(m_resource->GetData());
}

void cParticleVisual::AddAnimation(const std::string&, float value)
{
    if (m_system)
        m_system->SetLength(value);
}
