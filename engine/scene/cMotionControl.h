#pragma once
// Holds an object's motion player and plays, stops, positions and queries
// the named motion clips of the players of its subtree. A walk visits the
// owner first, then the children in list order, depth first; an object
// without a player adds false, 0 or nothing. "Current" is a player's current
// clip.
//
// As with the animation control: queries of playing and looping look at
// visible children only, lengths, times and IsCurrent at every child, and
// commands reach the whole subtree, hidden parts included.

#include <memory>
#include <string>

#include "engine/scene/cMotionPlayer.h"

class cObject;

class cMotionControl {
public:
    explicit cMotionControl(cObject* owner) : m_owner(owner) {}
    // Deletes the motion player.
    virtual ~cMotionControl();
    cMotionControl(const cMotionControl&) = delete;
    cMotionControl& operator=(const cMotionControl&) = delete;

    // A new player for the owner's transform and the motion of that name
    // (whose miss is logged: the player then never moves the object); the
    // previous player is deleted.
    void SetMotion(const std::string& motionName);
    // The object's own player (null until the object is given a motion).
    cMotionPlayer* GetPlayer() const { return m_player.get(); }
    // Replaces the player (the previous one is deleted); the control owns it.
    void SetPlayer(cMotionPlayer* player) { m_player.reset(player); }
    // The owner's current clip name, "" without a player.
    std::string GetCurrentClipName() const;

    // A player plays (visible subtree; stops at the first).
    bool IsAnyPlaying() const;
    // A player plays that clip (visible subtree; stops at the first).
    bool IsPlaying(const std::string& name) const;
    // A player's current clip has that name and loops (visible subtree,
    // every child visited).
    bool IsLooping(const std::string& name) const;
    // A player's current clip has that name, playing or not (whole subtree;
    // stops at the first).
    bool IsCurrent(const std::string& name) const;
    // The longest current clip among the playing players.
    float GetPlayingLength() const;
    // The longest clip of that name.
    float GetLength(const std::string& name) const;
    // The latest time among the playing players.
    float GetPlayingTime() const;
    // The latest time among the players whose current clip has that name.
    float GetTime(const std::string& name) const;

    // Commands, whole subtree.
    void Play(const std::string& name);
    // The loop flag of every clip of that name.
    void SetLoop(const std::string& name, bool loop);
    void StopAll();
    // The next four act on the players whose current clip has that name.
    void Stop(const std::string& name);
    void SetTime(const std::string& name, float t);
    void SetForward(const std::string& name, bool forward);
    void Resume(const std::string& name);
    // Every player takes its object's current local matrix as its base.
    void Rebase();

    cObject* GetOwner() const { return m_owner; }

private:
    cObject* m_owner;
    std::unique_ptr<cMotionPlayer> m_player;
};
