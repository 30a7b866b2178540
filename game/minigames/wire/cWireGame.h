#pragma once
// "wire": live wires across a junction box, each in two halves that meet
// half way between their terminals. Each press, anywhere, sends the
// cutters to the next wire still whole, top to bottom ("hit1", "hit2",
// "hit3"); half way through the strike the metal gives with a cut and the
// wire's halves droop ("break" and the same number). A press while a clip
// plays does nothing. One second after the third break has ended the game
// is won, without the victory sound. The sound "metal_cut".

#include "game/minigames/cMiniGame.h"

class cWireGame : public cMiniGame {
public:
    static constexpr int kStrikesToWin = 3;

    explicit cWireGame(cObject* owner);

    void Show() override;
    // A press starts the next strike, unless a clip plays or the game is won.
    bool ProcessInput() override;
    // The base, then the break half way through a strike, then the victory.
    void Update(float dt) override;

    // Strikes so far: wires 1 to GetStrikes() are cut or being cut.
    int GetStrikes() const { return m_strikes; }
    bool IsCutting() const { return m_cutting; }

private:
    int m_strikes = 0;
    bool m_cutting = false;
};

// Gives the factory's name "wire" this class.
void RegisterWireGame();
