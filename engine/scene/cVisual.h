#pragma once
// The drawable of a scene object: a model, a text, a vertex buffer or a
// particle system. The object owns at most one visual, updates it every
// frame, draws it when the render pass reaches the object and asks it for
// hits; the animation control plays and queries named animations through it.
//
// Every kind draws in its own way; the other operations have bodies for a
// visual that has no animations, no content by name or no texture offset.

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

    // Drawing is each kind's own.
    virtual void Draw() = 0;

    // What a visual without clips answers; kinds with animations override
    // what they have. Length of the current animation, and the current time
    // in it (0).
    virtual float GetLength() { return 0.0f; }
    virtual float GetTime() { return 0.0f; }
    virtual void Play(const std::string&) {}
    virtual void SetLoop(const std::string&, bool) {}
    virtual void SetTime(float) {}
    // Time = length x fraction.
    virtual void SetPosition(float) {}
    virtual void Stop() {}
    virtual bool IsPlaying() { return false; }
    virtual bool IsPlayingNamed(const std::string&) { return false; }
    virtual bool IsCurrent(const std::string&) { return false; }
    // The current animation's name (empty).
    virtual const std::string& GetCurrentName();
    virtual bool IsLooping() { return false; }
    // ray: start point and delta in the owner's local space. True when the
    // segment crosses the bounding box.
    virtual bool HitTest(const float ray[6]);
    virtual cModelController* GetModelController() { return nullptr; }
    virtual cModelController* GetModelInstance() { return nullptr; }
    virtual cParticleSystem* GetParticleSystem() { return nullptr; }
    virtual ~cVisual() = default;
    virtual void Update(float) {}
    virtual void UpdateBounds() {}
    // Loads the visual's content by resource name.
    virtual void SetModel(const std::string&) {}
    // A per-animation value from scene data (an animation's "speed").
    virtual void AddAnimation(const std::string&, float) {}
    virtual void SetTextureOffset(float, float) {}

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
