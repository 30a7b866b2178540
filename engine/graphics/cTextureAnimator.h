#pragma once
// Steps a model instance through a grid of texture frames by moving the
// texture offset of all its materials: frame f shows column f mod columns,
// row f / columns of the grid.

#include "engine/graphics/cAnimator.h"

struct TextureFrameTable;

class cTextureAnimator : public cAnimator {
public:
    // Frame 0, not playing. The table is the model's (shared).
    cTextureAnimator(cModelControllerBase* owner, const TextureFrameTable* frames);

    bool IsLooping() const override { return m_loop; }
    // The frame of the time's fraction of the clip (0 for a clip without
    // duration), without clamping.
    void SetTime(float t) override;
    // Advances a playing clip. At its end a looping clip wraps; another stops
    // on its last frame, as does a clip without duration. Frames past the
    // grid show its last frame.
    void Update(float dt) override;
    // Starts the named clip from its first frame, even when it is playing;
    // the clip's loop flag and duration give way to the parameters of its
    // name. An unknown name does nothing.
    void Play(uint32_t track, const AnimationRequest& request) override;
    void SetLoop(bool loop) override { m_loop = loop; }
    void ReservedSlot12(uint32_t) override {}
    void ReservedSlot13(uint32_t) override {}
    void Stop(uint32_t) override { m_playing = false; }
    void ApplyToEffect(cShaderEffect*) override {}
    // The same table for another owner, in the constructed state.
    cAnimator* Clone(cModelControllerBase* owner) const override;

    // The owner's texture offset for the current frame (a grid of 0 columns
    // keeps every frame in the first row).
    void ApplyFrame();

    int32_t GetFrame() const { return m_frame; }
    float GetFrom() const { return m_from; }
    float GetTo() const { return m_to; }
    float GetDuration() const { return m_duration; }

private:
    void SetFrame(float fraction, bool clamp);

    const TextureFrameTable* m_frames;
    float m_from = 0;
    float m_to = 0;
    float m_duration = 0;
    bool m_loop = false;
    int32_t m_frame = 0;
};
