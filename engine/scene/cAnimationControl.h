#pragma once
// Plays, stops, positions and queries the named animations of the visuals of
// an object's subtree. A walk visits the owner first, then the children in
// list order, depth first; an object without a visual adds false, 0 or
// nothing.
//
// Queries that look at visible children only count an invisible child's
// subtree as not playing; lengths and times come from every child, visible
// or not, and so do all commands: a hidden subtree is played, stopped and
// positioned like a visible one. Maxima are 0 when nothing counts. Names are
// compared byte for byte.

#include <string>

class cObject;

class cAnimationControl {
public:
    explicit cAnimationControl(cObject* owner) : m_owner(owner) {}
    virtual ~cAnimationControl() = default;
    cAnimationControl(const cAnimationControl&) = delete;
    cAnimationControl& operator=(const cAnimationControl&) = delete;

    // A visual plays that animation and loops (visible subtree, every child
    // visited).
    bool IsLooping(const std::string& name) const;
    // A visual plays that animation (visible subtree; stops at the first).
    bool IsPlaying(const std::string& name) const;
    // A visual plays (visible subtree; stops at the first).
    bool IsAnyPlaying() const;
    // The longest length among the playing visuals (whole subtree).
    float GetPlayingLength() const;
    // The longest length among the visuals whose current animation has that
    // name, playing or not (whole subtree).
    float GetLength(const std::string& name) const;
    // The latest time among the playing visuals (whole subtree).
    float GetPlayingTime() const;

    // Commands, whole subtree.
    void Play(const std::string& name);
    void SetLoop(const std::string& name, bool loop);
    void StopAll();
    // Stops the visuals whose current animation has that name.
    void Stop(const std::string& name);
    void SetPosition(float fraction);
    // Positions the visuals whose current animation has that name.
    void SetPositionOf(const std::string& name, float fraction);

    cObject* GetOwner() const { return m_owner; }

private:
    cObject* m_owner;
};
