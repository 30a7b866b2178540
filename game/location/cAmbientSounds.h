#pragma once
// A location's random ambient sounds: weighted sounds, one of which plays
// once each time a countdown of 0.8 to 1.2 times the period runs out. A
// sound plays only when its weight beats a random fraction of the mean
// weight, so heavier sounds are likelier; when none does, any one plays.

#include <string>
#include <vector>

#include "engine/sound/cSoundPlayer.h"

class cAmbientSounds {
public:
    static constexpr float kDefaultPeriod = 180.0f;

    struct Entry {
        cSoundHandle sound;
        float weight = 0.0f;
    };

    // The sound resource of that name (a missing one plays nothing when chosen).
    void Add(const std::string& name, float weight);
    void SetPeriod(float seconds) { m_period = seconds; }
    float GetPeriod() const { return m_period; }
    void SetOn(bool on) { m_on = on; }
    bool IsOn() const { return m_on; }
    // A new countdown of 0.8 to 1.2 times the period (the location's showing).
    void Restart();
    // One countdown step; when it runs out, a sound is chosen and played
    // (by the player given, the game's sound player by default). The index
    // of the sound played, or -1.
    int Step(float dt);
    float GetTime() const { return m_time; }
    const std::vector<Entry>& GetSounds() const { return m_sounds; }

private:
    int Choose() const;

    std::vector<Entry> m_sounds;
    float m_totalWeight = 0.0f;
    float m_period = kDefaultPeriod;
    float m_time = 0.0f;
    bool m_on = false;
};
