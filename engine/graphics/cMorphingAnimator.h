#pragma once
// Interpolates vertex positions, normals or texture coordinates between the
// morph key frames of a model and writes them into the instance's private
// vertex buffer.

#include <cstdint>
#include <vector>

#include "engine/graphics/cAnimator.h"

class cModel;

class cMorphingAnimator : public cAnimator {
public:
    // Component kinds: three floats (position, normal), a colour (never
    // written), two floats (texture coordinates).
    enum Kind { kThreeFloats = 0, kColour = 1, kTwoFloats = 2, kSkipped = 3 };

    // One layout per morph channel: where its values go in a vertex of the
    // owner's format. A component the format lacks (or above 10) is skipped.
    // The deformed vertices start as a copy of the model's.
    cMorphingAnimator(cModelControllerBase* owner, const cModel* model);

    bool DeformsVertices() const override { return true; }
    const uint8_t* GetVertices() const override { return m_vertices.data(); }
    bool IsLooping() const override { return m_loop; }
    // Shows the time's place in the clip (wrapped or held at the end), even
    // while stopped.
    void SetTime(float t) override;
    // Advances a playing clip and writes the blend of the two keys around
    // its time into the private vertex buffer. At its end a looping clip
    // wraps; another (and a clip without duration) stops on its last key.
    void Update(float dt) override;
    // Starts the named clip unless it is the current one, playing and
    // looping. A clip whose start lies past every key time does not play.
    void Play(uint32_t track, const AnimationRequest& request) override;
    // Stores the parameter; the clip playing follows a new loop flag at once.
    void SetBoolParam(const std::string& name, bool value) override;
    void SetLoop(bool loop) override { m_loop = loop; }
    void ReservedSlot12(uint32_t) override {}
    void ReservedSlot13(uint32_t) override {}
    void Stop(uint32_t) override { m_playing = false; }
    void ApplyToEffect(cShaderEffect*) override {}
    // The same morph data for another owner, in the constructed state.
    cAnimator* Clone(cModelControllerBase* owner) const override;

    struct ChannelLayout {
        uint32_t offset = 0;
        Kind kind = kSkipped;
    };
    const std::vector<ChannelLayout>& GetLayouts() const { return m_layouts; }
    int32_t GetCurrentKey() const { return m_currentKey; }
    int32_t GetNextKey() const { return m_nextKey; }
    float GetWeight() const { return m_weight; }
    float GetDuration() const { return m_duration; }

private:
    float KeyTime(float fraction) const;
    // Moves the cursor forward to the key time; returns the steps taken.
    int32_t Advance(float keyTime);
    void Rewind();
    void Blend();

    const cModel* m_model;
    float m_from = 0;
    float m_to = 0;
    float m_duration = 100.0f;
    bool m_loop = false;
    int32_t m_firstKey = -1;  // -1: no key window
    int32_t m_lastKey = -1;
    int32_t m_currentKey = -1;
    int32_t m_nextKey = -1;
    float m_weight = 0;
    std::vector<int32_t> m_firstArray;
    std::vector<int32_t> m_nextArray;
    std::vector<int32_t> m_previousArray;
    std::vector<ChannelLayout> m_layouts;
    uint32_t m_vertexSize = 0;
    std::vector<uint8_t> m_vertices;
};
