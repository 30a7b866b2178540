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
    // The current clip's name ("" before any clip was played).
    virtual const std::string& GetCurrentName() const = 0;
};
