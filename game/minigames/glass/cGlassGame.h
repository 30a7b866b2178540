#pragma once
// "glass": a pane of nine rings broken one after the other, ring 1 first.
// Only the ring whose turn it is reacts: it darkens under the pointer and
// breaks when clicked (clip "brake<k>", sound "glass_crash"). A click on a
// ring whose turn has not come breaks nothing: the ring whose turn it is
// blinks dark twice to show the player where to start, each dark and light
// phase shown for at least its time and at least one frame, however slowly
// the frames come. One second after the ninth break has ended the game is
// won, without the victory sound. A ring is every direct child whose
// property "ring" is its number.

#include <array>
#include <vector>

#include "game/minigames/cMiniGame.h"

class cGlassGame : public cMiniGame {
public:
    static constexpr int kRings = 9;
    // The due ring's blink after a click on a later ring: dark, light, dark,
    // light, each phase at least this long (0.8 s in all).
    static constexpr int kBlinkPhases = 4;
    static constexpr float kBlinkPhase = 0.2f;

    explicit cGlassGame(cObject* owner);

    // The base, then every ring undarkened and ring 1 due.
    void Show() override;
    bool ProcessInput() override;
    // The base, then the due ring's blink.
    void Update(float dt) override;

    // Rings broken so far; ring GetStage() + 1 is due.
    int GetStage() const { return m_stage; }
    bool IsHovered() const { return m_hovered; }
    // The due ring still blinks after a click on a later one.
    bool IsBlinking() const { return m_blinkPhase < kBlinkPhases; }
    const std::vector<cObject*>& GetRing(int number) const { return m_rings[size_t(number - 1)]; }

private:
    // Some pane of ring index (from 0) under the pointer.
    bool IsOver(int index) const;
    // The due ring dark while hovered or in a dark phase of its blink.
    void Shade();

    std::array<std::vector<cObject*>, kRings> m_rings;
    int m_stage = 0;
    bool m_hovered = false;
    // The blink's phase (even ones dark; kBlinkPhases when not blinking),
    // the seconds it has been shown, and whether it began in this frame's
    // input (before this frame's time had passed).
    int m_blinkPhase = kBlinkPhases;
    float m_phaseShown = 0;
    bool m_phaseNew = false;
};

// Gives the factory's name "glass" this class.
void RegisterGlassGame();
