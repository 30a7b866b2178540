#pragma once
// A model instance as a scene object's visual: named animations play on the
// instance's animator (track 0), hits are tested against the bounding box and
// then the model's triangles, and the model is drawn with the owner's world
// matrix and combined colour. Without an animator the animation slots answer
// 0, false or "" and do nothing.

#include "engine/graphics/cModelController.h"
#include "engine/scene/cVisual.h"

class cAnimator;

class cModelVisual : public cVisual {
public:
    explicit cModelVisual(cObject* owner);
    ~cModelVisual() override;

    float GetLength() override;
    float GetTime() override;
    // Plays the clip (speed 1, no fade, no loop flag) on track 0.
    void Play(const std::string& name) override;
    // The clip's loop flag, kept by the animator for its next start.
    void SetLoop(const std::string& name, bool loop) override;
    void SetTime(float t) override;
    // Time = the animator's length x fraction.
    void SetPosition(float fraction) override;
    void Stop() override;
    bool IsPlaying() override;
    bool IsPlayingNamed(const std::string& name) override;
    bool IsCurrent(const std::string& name) override;
    const std::string& GetCurrentName() override;
    bool IsLooping() override;
    // The bounding box first, then the model's triangles.
    bool HitTest(const float ray[6]) override;
    cModelController* GetModelController() override { return &m_instance; }
    cModelController* GetModelInstance() override { return &m_instance; }
    // With a model: the owner's world matrix, then the instance drawn with
    // the owner's combined colour.
    void Draw() override;
    // Advances the animator.
    void Update(float dt) override;
    // The model's box (empty without a model).
    void UpdateBounds() override;
    // The "model" resource of that name (none for a name that finds none),
    // then the bounds.
    void SetModel(const std::string& name) override;
    // The clip's duration, from scene data.
    void AddAnimation(const std::string& name, float value) override;
    void SetTextureOffset(float u, float v) override;

    cModelController& GetInstance() { return m_instance; }

protected:
    cAnimator* Animator() const { return m_instance.GetAnimator(); }
    bool HasModel() const { return m_instance.GetModel() != nullptr; }
    // Takes the model of that name into the instance.
    void LoadModel(const std::string& name);

    cModelController m_instance;
};
