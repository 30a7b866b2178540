#pragma once
// "phone": a telephone keypad whose keys go down while held and come up on
// release, each held down long enough to be seen however short the click.
// It has no solution of its own: it ends by its close or skip
// button, a press outside it, or the cheat key. A key is drawn up while its
// object is visible and down while hidden (the scene shows the pressed key
// underneath).

#include <vector>

#include "game/minigames/cMiniGame.h"

class cPhoneGame : public cMiniGame {
public:
    explicit cPhoneGame(cObject* owner);

    // The base, then every key up.
    void Show() override;
    bool ProcessInput() override;
    // The base, then the time a key pressed has been down.
    void Update(float dt) override;

    // The shortest time a key is drawn down, however short the click.
    static constexpr float kLeastDown = 0.2f;

    // "button_0", "button_1", ... then the named keys that exist.
    const std::vector<cObject*>& GetKeys() const { return m_keys; }
    // The key held down (the last hit of the press), or null.
    cObject* GetPressed() const { return m_pressed; }

private:
    std::vector<cObject*> m_keys;
    cObject* m_pressed = nullptr;
    float m_downFor = 0.0f;
};

// Gives the factory's name "phone" this class.
void RegisterPhoneGame();
