#pragma once
// What a location's scenario started and a "delay" may wait for: object
// fades (cObjectFade, stepped by the location's update), and since the last
// Reset the fades started, the animations and motions played by name and the
// last sound played.
//
// The location owns each fade through a shared pointer and the tracker only
// watches it, so a fade that finishes (or a list that grows) never leaves a
// dangling reference behind.

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/cObjectWatch.h"
#include "engine/sound/cSoundPlayer.h"

class cObject;

// A half-second alpha fade of one scene object, in or out.
class cObjectFade {
public:
    static constexpr float kLength = 0.5f;

    virtual ~cObjectFade() = default;

    // Visible (just shown when it was hidden) at alpha 0 for a fade in, 1 for
    // a fade out; half a second to go.
    void Start(cObject* object, bool fadeIn);
    // Moves the alpha on by dt; true once the half second is over. False
    // without an object (or once it is gone).
    bool Step(float dt);
    // Visible (fade in, alpha 1) or hidden (fade out, alpha 0) for good.
    void Finish();

    cObject* GetObject() const { return m_object.Get(); }
    bool IsFadeIn() const { return m_fadeIn; }
    float GetTime() const { return m_time; }

private:
    cObjectWatch<cObject> m_object;
    bool m_fadeIn = false;
    float m_time = 0.0f;
};

using cFadeList = std::vector<std::shared_ptr<cObjectFade>>;

class cLocationEffects {
public:
    // fades: the location's running fades; owner: the location, whose
    // animations and motions are asked.
    cLocationEffects(const cFadeList& fades, cObject& owner);
    virtual ~cLocationEffects() = default;

    // Forgets everything tracked.
    void Reset();
    // Tracks a fade of the location's list.
    void AddFade(const std::shared_ptr<cObjectFade>& fade) { m_trackedFades.push_back(fade); }
    // Tracks an animation or motion name (once).
    void AddAnimation(const std::string& name);
    // Tracks a sound (the last one replaces the one before).
    void SetSound(const cSoundHandle& sound) { m_trackedSound = sound; }
    // True while the panel's items fly or move, a tracked fade runs, a
    // tracked name plays in the location's visible subtree, or the tracked
    // sound still plays.
    bool IsBusy() const;

private:
    const cFadeList& m_fades;
    std::vector<std::weak_ptr<cObjectFade>> m_trackedFades;
    std::vector<std::string> m_trackedAnimations;
    cSoundHandle m_trackedSound;
    cObject& m_owner;
};
