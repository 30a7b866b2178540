#pragma once
// Holds an object's motion player and walks the players of its subtree: the
// owner first, then the children in list order, depth first.

#include <memory>
#include <string>

#include "engine/scene/cMotionPlayer.h"

class cObject;

class cMotionControl {
public:
    explicit cMotionControl(cObject* owner) : m_owner(owner) {}
    // Deletes the motion player.
    virtual ~cMotionControl() = default;
    cMotionControl(const cMotionControl&) = delete;
    cMotionControl& operator=(const cMotionControl&) = delete;

    // The object's own player (null until the object is given a motion).
    cMotionPlayer* GetPlayer() const { return m_player.get(); }
    // Replaces the player (the previous one is deleted); the control owns it.
    void SetPlayer(cMotionPlayer* player) { m_player.reset(player); }

    // True when the owner's player or one of a visible descendant plays;
    // stops at the first.
    bool IsAnyPlaying() const;
    // Starts the named clip on every motion player of the subtree (players
    // without that clip ignore it).
    void Play(const std::string& name);
    // The owner's current clip name, "" without a player.
    std::string GetCurrentClipName() const;

    cObject* GetOwner() const { return m_owner; }

private:
    cObject* m_owner;
    std::unique_ptr<cMotionPlayer> m_player;
};
