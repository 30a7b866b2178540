#pragma once
// Scene-object type "light": the glow of the clickable object that is its
// parent, a model of its own drawn while the pointer is over the parent and
// fading out over 0.1 s after it leaves. One light of the game is lit at a
// time; of several hovered objects the one with the light nearest to the
// viewer (smallest world z) wins. The location empties the lit light at the
// start of its input pass (ClearLit); the lights claim it again in the same
// pass. Setting the property "light" lights a light by hand (the help
// window). Main thread only.

#include <memory>
#include <string>

#include "engine/scene/cObject.h"

class cParticleSystem;

class cLight : public cObject {
public:
    static constexpr float kFadeTime = 0.1f;

    cLight(const std::string& name, cObject* parent);
    ~cLight() override;

    const char* GetTypeName() const override { return "light"; }
    bool ProcessInput() override;
    void DrawSelf() override;
    void Update(float dt) override;

    // Makes this light the lit one.
    void SetLit();
    bool IsLit() const { return GetLit() == this; }
    float GetFadeTime() const { return m_fadeTime; }
    cParticleSystem* GetParticles() const { return m_particles.get(); }

    // The lit light, or null.
    static cLight* GetLit();
    static void ClearLit();

private:
    std::unique_ptr<cParticleSystem> m_particles;
    float m_fadeTime = -1.0f;
};

// The scene manager's creator of "light".
cObject* CreateLight(const std::string& name, cObject* parent);
