#pragma once
// "wire": live wires across a junction box, each in two halves
// ("wire_1_left" and "wire_1_right", ...) that meet half way between their
// terminals. A press on a wire not yet cut sends the cutters to it ("hit"
// and its number); half way through the strike the metal gives with a cut
// and its halves droop ("break" and the number). A press off the wires, on
// a wire already cut or while a clip plays does nothing. One second after
// the last wire's break has ended the game is won, without the victory
// sound. The sound "metal_cut".

#include <vector>

#include "game/minigames/cMiniGame.h"

class cWireGame : public cMiniGame {
public:
    // How far from a wire's line (world units) a press still takes it.
    static constexpr float kReach = 28.0f;

    explicit cWireGame(cObject* owner);

    void Show() override;
    // A press on a wire still whole strikes it, unless a clip plays or the
    // game is won.
    bool ProcessInput() override;
    // The base, then the break half way through a strike, then the victory.
    void Update(float dt) override;

    int GetStrikes() const { return m_strikes; }
    bool IsCutting() const { return m_cutting; }
    int GetWireCount() const { return int(m_wires.size()); }
    // Wire 1, 2, ... has been struck.
    bool IsCut(int wire) const { return m_cut[size_t(wire - 1)]; }
    // The wire under the pointer that is still whole (the nearest within
    // reach), 0 when none.
    int WireUnderPointer() const;

private:
    struct Wire {
        cObject* left;
        cObject* right;
    };

    std::vector<Wire> m_wires;
    std::vector<bool> m_cut;
    int m_strikes = 0;
    // The wire the cutters are on.
    int m_wire = 0;
    bool m_cutting = false;
};

// Gives the factory's name "wire" this class.
void RegisterWireGame();
