#pragma once
// The animator interface of model instances. An instance owns at most one
// animator, chosen from its model's tables when the model is set (skeletal,
// else morphing, else texture frames), advanced by the instance's Update
// every frame and driven by the model visual with named clips.
//
// The visual reads the current clip name, the playing flag, the time and the
// length directly.

#include <cstdint>
#include <map>
#include <string>

#include "engine/math/Math.h"

class cModelControllerBase;
class cShaderEffect;

// What Play receives. The model visual plays a clip with the defaults and
// the clip's name, on track 0.
struct AnimationRequest {
    float weight = 1.0f;   // skeletal clips
    std::string name;      // looked up in the model's clip table
    float fadeTime = 0.0f; // skeletal clips
    float spare = 0.0f;    // stored by the skeletal animator, used by none
    uint32_t loop = 0;     // skeletal clips store it
};

class cAnimator {
public:
    explicit cAnimator(cModelControllerBase* owner) : m_owner(owner) {}
    cAnimator(const cAnimator&) = default;
    cAnimator& operator=(const cAnimator&) = default;
    virtual ~cAnimator() = default;

    // True for animators that move vertices: their instance then draws from
    // a private vertex buffer that the animator rewrites.
    virtual bool DeformsVertices() const { return false; }
    // The deformed vertex bytes, or null.
    virtual const uint8_t* GetVertices() const { return nullptr; }
    virtual bool IsLooping() const = 0;
    virtual bool IsTrackPlaying(uint32_t /*track*/) const { return false; }
    virtual float GetTrackTime(uint32_t /*track*/) const { return 0.0f; }
    // The shared identity unless the animator has bones.
    virtual const matrix& GetBoneMatrix(const std::string& /*bone*/) const { return IdentityMatrix; }
    virtual void SetTime(float t) = 0;
    virtual void Update(float dt) = 0;
    virtual void Play(uint32_t track, const AnimationRequest& request) = 0;
    // Per-clip loop override.
    virtual void SetBoolParam(const std::string& name, bool value) { m_boolParams[name] = value; }
    virtual void SetLoop(bool /*loop*/) {}
    virtual void Stop(uint32_t track) = 0;
    // Per-clip duration override.
    virtual void SetFloatParam(const std::string& name, float value) { m_floatParams[name] = value; }
    // Hands what the effect needs of the animation to it before a draw.
    virtual void ApplyToEffect(cShaderEffect* effect) = 0;
    // A copy of this animator for another instance.
    virtual cAnimator* Clone(cModelControllerBase* owner) const = 0;

    cModelControllerBase* GetOwner() const { return m_owner; }
    const std::string& GetCurrentName() const { return m_currentName; }
    bool IsPlaying() const { return m_playing; }
    float GetTime() const { return m_time; }
    float GetLength() const { return m_length; }

protected:
    cModelControllerBase* m_owner;
    std::map<std::string, float> m_floatParams;
    std::map<std::string, bool> m_boolParams;
    std::string m_currentName;
    bool m_playing = false;
    float m_time = 0.0f;
    float m_length = 0.0f;
};
