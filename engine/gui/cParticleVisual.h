#pragma once
// A particle system as a scene object's visual: the "particle" resource
// named by SetModel gives the system; named clips play it; each update after
// the first moves the emitter to the owner's world matrix and advances the
// system (the first update after construction only lets the owner's world
// matrix settle). It is drawn without depth test.
//
// With the emit-from-parent flag the system emits from the outline of the
// model instance of the owner's parent's visual; when the parent has no
// visual or its visual has no model instance, it emits from the emitter's
// position. The shape is looked up again at every update, so a parent that
// changes or loses its visual never leaves the system with a stale shape.

#include <memory>

#include "engine/graphics/cParticleResource.h"
#include "engine/graphics/cParticleSystem.h"
#include "engine/resources/cResourceHandle.h"
#include "engine/scene/cVisual.h"

class cParticleVisual : public cVisual {
public:
    explicit cParticleVisual(cObject* owner);
    // The system goes before the resource whose description it reads.
    ~cParticleVisual() override;

    // The system's clip length / its remaining time (0 without a system).
    float GetLength() override;
    float GetTime() override;
    // Sets the emission shape (see above), then plays the clip.
    void Play(const std::string& name) override;
    // The system's loop flag (the name is not looked at).
    void SetLoop(const std::string& name, bool loop) override;
    void Stop() override;
    // The system is active.
    bool IsPlaying() override;
    bool IsLooping() override;
    cParticleSystem* GetParticleSystem() override { return m_system.get(); }
    // Depth test off, the system, depth test on.
    void Draw() override;
    void Update(float dt) override;
    // Empty.
    void UpdateBounds() override;
    // A new system from the "particle" resource of that name (none for a
    // name that finds none); the old system goes.
    void SetModel(const std::string& name) override;
    // The system's clip length and remaining time both become value.
    void AddAnimation(const std::string& name, float value) override;

    void SetEmitFromParent(bool on) { m_emitFromParent = on; }
    bool GetEmitFromParent() const { return m_emitFromParent; }
    bool GetSkipNextUpdate() const { return m_skipNextUpdate; }

private:
    // The model instance of the parent's visual when emitting from the parent, else null.
    cModelController* ParentShape() const;

    cResourceHandle<cParticleResource> m_resource;
    std::unique_ptr<cParticleSystem> m_system;
    bool m_emitFromParent = false;
    bool m_skipNextUpdate = true;
};
