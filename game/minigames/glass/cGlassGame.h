#pragma once
// "glass": a pane of nine rings broken one after the other, ring 1 first.
// Only the ring whose turn it is reacts: it darkens under the pointer and
// breaks when clicked (clip "brake<k>", sound "glass_crash"). One second
// after the ninth break has ended the game is won, without the victory
// sound. A ring is every direct child whose property "ring" is its number.

#include <array>
#include <vector>

#include "game/minigames/cMiniGame.h"

class cGlassGame : public cMiniGame {
public:
    static constexpr int kRings = 9;

    explicit cGlassGame(cObject* owner);

    // The base, then every ring undarkened and ring 1 due.
    void Show() override;
    bool ProcessInput() override;

    // Rings broken so far; ring GetStage() + 1 is due.
    int GetStage() const { return m_stage; }
    bool IsHovered() const { return m_hovered; }
    const std::vector<cObject*>& GetRing(int number) const { return m_rings[size_t(number - 1)]; }

private:
    void Darken(bool dark);

    std::array<std::vector<cObject*>, kRings> m_rings;
    int m_stage = 0;
    bool m_hovered = false;
};

// Gives the factory's name "glass" this class.
void RegisterGlassGame();
