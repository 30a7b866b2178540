#pragma once
// "l10_terminal": a row of latching keys of which at most the two last
// pressed stay down (a key is drawn up while visible, down while hidden).
// Pressing a down key raises it; a third key raises the oldest. The lock
// opens one second after the two keys of the solution pair are down
// together, in either order; no victory sound.

#include <vector>

#include "game/minigames/cMiniGame.h"

class cL10TerminalGame : public cMiniGame {
public:
    // The solution pair: positions in the key list ("button_2" and "button_7").
    static constexpr int kFirstKey = 2;
    static constexpr int kSecondKey = 7;

    explicit cL10TerminalGame(cObject* owner);

    // The base, then nothing latched (keys still down stay down).
    void Show() override;
    bool ProcessInput() override;

    // "button_0", "button_1", ... then "button_in" and "button_number".
    const std::vector<cObject*>& GetKeys() const { return m_keys; }
    cObject* GetOlder() const { return m_older; }
    cObject* GetNewer() const { return m_newer; }

private:
    std::vector<cObject*> m_keys;
    cObject* m_older = nullptr;
    cObject* m_newer = nullptr;
};

// Gives the factory's name "l10_terminal" this class.
void RegisterL10TerminalGame();
