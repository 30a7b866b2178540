#pragma once
// "l6_box": a number pad that opens on the four digits "9473". A key goes
// down while pressed (hidden over its pressed look) and comes up on release
// or at the next press; the digits typed show left-aligned in the four
// display cells "code1".."code4". A fifth digit after a wrong entry clears
// the display instead of being shown. The lock opens one second after the
// answer; no victory sound.

#include <string>
#include <vector>

#include "game/minigames/cMiniGame.h"

class cL6BoxGame : public cMiniGame {
public:
    static constexpr const char* kAnswer = "9473";
    static constexpr size_t kCells = 4;

    explicit cL6BoxGame(cObject* owner);

    // The base; nothing pressed or typed, the display blank, every key up.
    void Show() override;
    bool ProcessInput() override;

    // "button_0".."button_9" (the digits), then "button_p" and "button_on".
    const std::vector<cObject*>& GetKeys() const { return m_keys; }
    const std::vector<cObject*>& GetCells() const { return m_cells; }
    cObject* GetPressed() const { return m_pressed; }
    const std::string& GetEntry() const { return m_entry; }

private:
    void RefreshDisplay();

    std::vector<cObject*> m_keys;
    std::vector<cObject*> m_cells;
    cObject* m_pressed = nullptr;
    std::string m_entry;
};

// Gives the factory's name "l6_box" this class.
void RegisterL6BoxGame();
