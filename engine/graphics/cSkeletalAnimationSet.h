#pragma once
// One skeletal clip as it plays on an animator's tracks: the bone channels
// it drives, its key window over the model's key times, its fade state and
// its time, which wraps at its length.

#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

struct BoneRecord;
struct BoneTrack;
struct SkeletalClip;
class cSkeletalAnimator;

// The model's key times and bone tracks.
struct SkeletalAnimationData {
    const std::vector<float>* keyTimes = nullptr;
    const std::vector<BoneTrack>* tracks = nullptr;
};

class cSkeletalAnimationSet {
public:
    enum State { FadingIn = 0, Playing = 1, FadingOut = 2, Stopped = 3 };

    struct Channel {
        BoneRecord* bone;
        const std::vector<vector3>* scaleKeys;
        const std::vector<quaternion>* rotationKeys;
        const std::vector<vector3>* translationKeys;
    };

    // The owner's channels of the data's bone tracks (one per track whose
    // bone is in the owner's tree, shared by all of the owner's sets);
    // stopped, weight 1, length 1; the key window of the clip's start and end.
    cSkeletalAnimationSet(cSkeletalAnimator* owner, const SkeletalClip* clip, SkeletalAnimationData data);
    virtual ~cSkeletalAnimationSet() = default;
    cSkeletalAnimationSet(const cSkeletalAnimationSet&) = delete;
    cSkeletalAnimationSet& operator=(const cSkeletalAnimationSet&) = delete;

    // Only when stopped: fades in from time 0; the length is the owner's
    // float parameter named by the clip's parameter name, else 1.
    void Start(float weight, float fadeTime, float spare, bool loop);
    // Fading in or playing: fades out.
    void Stop();
    // Time and fade timer forward; the fade states move on when the timer
    // reaches the fade time.
    void Advance(float dt);
    // The cursor for time t from the window's start.
    void SetTime(float t);
    // Wraps the time at the length, finds the keys around it and sets the
    // local matrix of every channel's bone: scale x rotation x translation.
    // A length of 0 (or less) shows the window's last key and stops the set.
    void Evaluate();

    const SkeletalClip* GetClip() const { return m_clip; }
    SkeletalAnimationData GetData() const { return m_data; }
    const std::vector<Channel>& GetChannels() const { return *m_channels; }
    int GetState() const { return m_state; }
    uint32_t GetFirstKey() const { return m_firstKey; }
    uint32_t GetLastKey() const { return m_lastKey; }
    uint32_t GetCurrentKey() const { return m_currentKey; }
    uint32_t GetNextKey() const { return m_nextKey; }
    float GetTime() const { return m_time; }
    float GetLength() const { return m_length; }
    float GetWeight() const { return m_weight; }
    // The key time the last Evaluate reached.
    float GetKeyTime() const { return m_keyTime; }

private:
    const std::vector<float>& KeyTimes() const { return *m_data.keyTimes; }

    const SkeletalClip* m_clip;
    SkeletalAnimationData m_data;
    cSkeletalAnimator* m_owner;
    const std::vector<Channel>* m_channels;
    int m_state = Stopped;
    uint32_t m_firstKey = 0;
    uint32_t m_lastKey = 0;
    uint32_t m_currentKey = 0;
    uint32_t m_nextKey = 0;
    bool m_loop = false;
    float m_weight = 1.0f;
    float m_fadeTime = 0;
    float m_spare = 0;
    float m_time = 0;
    float m_fadeTimer = 0;
    float m_length = 1.0f;
    float m_keyTime = 0;
};

// A set for the same clip and data for another animator.
cSkeletalAnimationSet* CreateSkeletalAnimationSet(const cSkeletalAnimationSet& set, cSkeletalAnimator* owner);
