#pragma once
// "platens": a memory game on a row of musical rollers. The game plays a
// random melody, one roller and one note at a time ("wal1", "melody<n>");
// the player repeats it. A repeated melody lights the next green lamp and
// the next melody is a note longer; a wrong roller sounds "error", lights
// the red lamps from the current level on, and a new melody of the same
// length is played. Five melodies (2 to 6 notes) win.

#include <vector>

#include "game/minigames/cMiniGame.h"

class cPlatensGame : public cMiniGame {
public:
    static constexpr int kLevels = 5;
    // Seconds before each demonstration.
    static constexpr float kDelay = 1.2f;

    explicit cPlatensGame(cObject* owner);

    // The base, then level 0 and a demonstration after the delay.
    void Show() override;
    bool ProcessInput() override;
    // The base, then the demonstration note by note, and the victory.
    void Update(float dt) override;

    const std::vector<int>& GetMelody() const { return m_melody; }
    int GetLevel() const { return m_level; }
    bool IsDemonstrating() const { return m_demonstrating; }
    const std::vector<cObject*>& GetRollers() const { return m_rollers; }

private:
    void DrawMelody();
    // The lamp's "fadeon", when the scene has that lamp.
    static void Light(const std::vector<cObject*>& lamps, int index);

    std::vector<cObject*> m_rollers;
    std::vector<cObject*> m_redLamps;
    std::vector<cObject*> m_greenLamps;
    std::vector<int> m_melody;
    int m_played = 0;
    int m_entered = 0;
    bool m_demonstrating = true;
    int m_level = 0;
    float m_delay = kDelay;
};

// Gives the factory's name "platens" this class.
void RegisterPlatensGame();
