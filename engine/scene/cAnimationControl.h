#pragma once
// Walks the visuals of an object's subtree: the owner first, then the
// children in list order, depth first.

#include <string>

class cObject;

class cAnimationControl {
public:
    explicit cAnimationControl(cObject* owner) : m_owner(owner) {}
    virtual ~cAnimationControl() = default;
    cAnimationControl(const cAnimationControl&) = delete;
    cAnimationControl& operator=(const cAnimationControl&) = delete;

    // True when the visual of the owner or of a visible descendant plays
    // (invisible subtrees count as not playing); stops at the first.
    bool IsAnyPlaying() const;
    // Starts the named animation on every visual of the subtree.
    void Play(const std::string& name);

    cObject* GetOwner() const { return m_owner; }

private:
    cObject* m_owner;
};
