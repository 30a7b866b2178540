#pragma once
// The drawable of a scene object: a model, a text, a vertex buffer or a
// particle system. The object owns at most one visual, updates it every
// frame, draws it when the render pass reaches the object and asks it for
// hits; the animation control plays and queries named animations through it.
//
// Every kind defines the abstract operations; the others answer as below.

#include <cstdint>
#include <string>

#include "engine/math/cBoundingBox.h"

class cObject;
class cModelController;
class cParticleSystem;

class cVisual {
public:
    // The owner stores the visual as its own (cObject::SetVisual) and deletes it.
    explicit cVisual(cObject* owner) : m_owner(owner) {}
    cVisual(const cVisual&) = delete;
    cVisual& operator=(const cVisual&) = delete;

    // Length of the current animation, and the current time in it.
    virtual float GetLength() = 0;
    virtual float GetTime() = 0;
    virtual void Play(const std::string& name) = 0;
    virtual void SetLoop(const std::string& name, bool loop) = 0;
    virtual void SetTime(float t) = 0;
    // Time = length x fraction.
    virtual void SetPosition(float fraction) = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() = 0;
    virtual bool IsPlayingNamed(const std::string& name) = 0;
    virtual bool IsCurrent(const std::string& name) = 0;
    virtual const std::string& GetCurrentName() = 0;
    virtual bool IsLooping() = 0;
    // ray: start point and delta in the owner's local space. True when the
    // segment crosses the bounding box.
    virtual bool HitTest(const float ray[6]);
    virtual cModelController* GetModelController() { return nullptr; }
    virtual cModelController* GetModelInstance() { return nullptr; }
    virtual cParticleSystem* GetParticleSystem() { return nullptr; }
    virtual ~cVisual() = default;
    virtual void Draw() = 0;
    virtual void Update(float dt) = 0;
    virtual void UpdateBounds() = 0;
    // Loads the visual's content by resource name.
    virtual void SetModel(const std::string& name) = 0;
    // A per-animation value from scene data (an animation's "speed").
    virtual void AddAnimation(const std::string& name, float value) = 0;
    virtual void SetTextureOffset(float u, float v) = 0;

    // Packs a colour (alpha, red, green, blue) to ARGB: each component times
    // 255, truncated; alpha in bits 24-31, then red, green, blue. Components
    // outside 0..1 (motion keys may hold them) are clamped first, so none
    // overflows into its neighbour; NaN counts as 0.
    static uint32_t PackColour(const float c[4]);

    cObject* GetOwner() const { return m_owner; }
    // Minimum x, y, z, then maximum, in the owner's local space; empty until
    // the content sets it.
    const cBoundingBox& GetBoundingBox() const { return m_boundingBox; }

protected:
    cObject* m_owner;
    cBoundingBox m_boundingBox;
};
