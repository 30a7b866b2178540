#pragma once
// What the object tree asks of the motion player that moves an object by
// key frames: advance it each frame and tell whether it plays which clip.
// The player that reads motion files implements it.

#include <string>

class cMotionPlayer {
public:
    virtual ~cMotionPlayer() = default;
    // Advances the current clip and writes the object's local matrix and colour.
    virtual void Update(float dt) = 0;
    virtual bool IsPlaying() const = 0;
    // Starts the named clip (from its start, unless that clip already plays
    // looped) and makes it the current one; a name the player has no clip
    // of is ignored.
    virtual void Play(const std::string& name) = 0;
    // The current clip's name ("" before any clip was played).
    virtual const std::string& GetCurrentName() const = 0;
};
