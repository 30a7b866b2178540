#pragma once
// Moves one scene object by the key frames of a motion: plays one named clip
// at a time, forwards or backwards, and writes the object's local matrix and
// local colour every frame.
//
// The pose is composed with the object's starting orientation and scale
// (Rebase, done when the player is made): local = pose x base rotation, where
// the pose is the slerped key rotation with its rows scaled by the base scale
// plus the keyed scale offset and the keyed position as translation. So a
// keyed position is turned by the base rotation, the starting translation
// does not take part, and without position keys the translation becomes 0.
// Channels shorter than the key times apply only while the key being
// approached lies within them.
//
// A player without a motion plays nothing. A motion without data or without
// key times plays its clips' time (so whoever waits for the clip sees it
// end) but never writes a pose.

#include <map>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/MotionClipRecord.h"
#include "engine/scene/cMotionResource.h"

class cTransform;

class cMotionPlayer {
public:
    struct Clip {
        float first = 0;  // window on the key time axis
        float last = 0;
        float length = 0; // seconds one pass lasts
        bool loop = false;
    };

    // No clips, idle, forward, time 0; then Rebase(the target's local matrix).
    cMotionPlayer(cTransform* target, const cMotionHandle& motion);
    virtual ~cMotionPlayer();
    cMotionPlayer(const cMotionPlayer&) = delete;
    cMotionPlayer& operator=(const cMotionPlayer&) = delete;

    // Each record sets the clip of its name (replacing one of that name).
    void AddClips(const std::vector<MotionClipRecord>& clips);
    void AddClip(const std::string& name, const Clip& clip) { m_clips[name] = clip; }

    // Starts the clip forwards from 0. Nothing for an unknown clip or without
    // a motion; nothing either when that clip is the current one, loops and
    // plays (a looping clip is not restarted by playing it again).
    virtual void Play(const std::string& name);
    void Stop() { m_playing = false; }
    // Plays on from where the clip stopped (when there is a current clip name).
    void Resume();
    // Jumps to t seconds of the current clip (wrapped for a looping clip,
    // else at most its length) and shows that pose at once; the playing flag
    // stays as it was unless the jump ends a clip that does not loop.
    void SetTime(float t);
    // Advances the current clip by dt seconds (backwards when not forward)
    // and writes the pose. At the end a looping clip wraps; another stops
    // there (at its length forwards, at 0 backwards) with its last pose.
    virtual void Update(float dt);
    // Takes the base rotation (a pure rotation), translation and scale (the
    // lengths of the first three rows) from a local matrix.
    void Rebase(const matrix& local);

    // The loop flag of a clip; nothing for an unknown name.
    void SetLoop(const std::string& name, bool loop);
    // The clip's length, 0 for an unknown name.
    float GetLength(const std::string& name) const;
    // The time when name is the current clip's, else 0.
    float GetTime(const std::string& name) const { return name == m_currentName ? m_time : 0.0f; }

    bool IsPlaying() const { return m_playing; }
    bool IsForward() const { return m_forward; }
    void SetForward(bool forward) { m_forward = forward; }
    float GetTime() const { return m_time; }
    const std::string& GetCurrentName() const { return m_currentName; }
    const Clip* GetCurrentClip() const { return m_currentClip; }
    const std::map<std::string, Clip>& GetClips() const { return m_clips; }
    cMotionResource* GetMotion() const { return m_motion.Get(); }
    const matrix& GetBaseRotation() const { return m_baseRotation; }
    const vector3& GetBaseScale() const { return m_baseScale; }
    const vector3& GetBaseTranslation() const { return m_baseTranslation; }
    int GetWindowFirst() const { return m_windowFirst; }
    int GetWindowLast() const { return m_windowLast; }
    int GetNextKey() const { return m_next; }
    int GetPreviousKey() const { return m_previous; }

protected:
    // The key data when it can be read: a motion with data and key times.
    const MotionData* Keys() const;
    // Writes the pose between the previous and the next key.
    void WritePose(const MotionData& keys, float weight);

    std::map<std::string, Clip> m_clips;
    cMotionHandle m_motion;
    cTransform* m_target;
    matrix m_baseRotation;
    vector3 m_baseTranslation;
    vector3 m_baseScale{1, 1, 1};
    Clip* m_currentClip = nullptr;
    std::string m_currentName;
    int m_windowFirst = 0;
    int m_windowLast = 0;
    int m_next = 0;
    int m_previous = 0;
    bool m_playing = false;
    bool m_forward = true;
    float m_time = 0;
};
