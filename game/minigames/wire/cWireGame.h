#pragma once
// "wire": each click strikes the wire (anywhere on the screen); half way
// through a strike the metal gives with a cut and a break. One second after
// the third break has ended the game is won, without the victory sound.
// Clips "hit1".."hit3" and "break1".."break3" (motions or animations on the
// whole game); the sound "metal_cut".

#include "game/minigames/cMiniGame.h"

class cWireGame : public cMiniGame {
public:
    explicit cWireGame(cObject* owner);

    void Show() override;
    // A press starts the next strike, unless a clip plays or the game is won.
    bool ProcessInput() override;
    // The base, then the break half way through a strike, then the victory.
    void Update(float dt) override;

    int GetStrikes() const { return m_strikes; }
    bool IsCutting() const { return m_cutting; }

private:
    int m_strikes = 0;
    bool m_cutting = false;
};

// Gives the factory's name "wire" this class.
void RegisterWireGame();
