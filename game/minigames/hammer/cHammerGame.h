#pragma once
// "hammer": a stone broken with a hammer ("molotok"). Holding the left
// button raises the hammer (clip "down" run backwards over the first
// second); releasing it strikes. Held 0.2 to 0.55 s the strike is good and
// breaks the stone a step further ("break1".."break7"); shorter is too weak
// ("hit6"), longer too strong ("hit1", also forced after 1.6 s). Seven good
// strikes win. The game's clock runs faster with every good strike
// (x good / 3 + 0.8); a hold is timed by the application's clock (at that
// speed), never by adding up frames, whose steps are cut when they run
// long. Input waits 0.4 s after Show and 0.5 s after each
// impact (a press made in the wait after an impact is kept: held on, the
// hammer rises once the wait is over, timed from the press; let go, it is
// struck then as a tap); at an impact the background "bg" shakes, the flash "strike" plays
// at the hammer's head ("molotok/emiter") and "stone-stroke" sounds.

#include <string>

#include "game/minigames/cMiniGame.h"

class cHammerGame : public cMiniGame {
public:
    static constexpr int kGoodToWin = 7;
    static constexpr float kWeakBelow = 0.2f;
    static constexpr float kStrongAbove = 0.55f;
    static constexpr float kForcedAt = 1.6f;
    static constexpr float kShowCooldown = 0.4f;
    static constexpr float kImpactCooldown = 0.5f;

    explicit cHammerGame(cObject* owner);

    // The base, then a 0.4 s wait and no strike counted.
    void Show() override;
    bool ProcessInput() override;
    // The base and every timer on the scaled step, the rising hammer, the
    // impact, the victory.
    void Update(float dt) override;

    // The step the game's clock takes for a frame of dt.
    float ScaledStep(float dt) const;
    // The hit clip for a hold of that many seconds after `good` good strikes
    // (counting this one when it is good).
    static std::string HitClipFor(float holdSeconds, int goodAfter);

    int GetGoodStrikes() const { return m_good; }
    float GetHoldTime() const { return m_holdTime; }
    float GetCooldown() const { return m_cooldown; }
    bool IsHolding() const { return m_holding; }
    bool IsStriking() const { return m_striking; }
    bool IsMissed() const { return m_missed; }
    const std::string& GetHitClip() const { return m_hitClip; }

private:
    void Strike();
    void Impact();
    // The hold so far, in the game's seconds: the application's clock since
    // the press, at the game's speed.
    void MeasureHold();

    cObject* m_head = nullptr;
    cObject* m_background = nullptr;
    cObject* m_flash = nullptr;
    std::string m_hitClip;
    float m_holdTime = 0;
    double m_holdStart = 0;
    // A press made while the hammer was busy after a blow, waiting for it.
    bool m_pending = false;
    // No blow struck since Show: a press in the wait after Show is no blow.
    bool m_afterShow = true;
    float m_cooldown = 0;
    int m_good = 0;
    bool m_holding = false;
    bool m_striking = false;
    bool m_missed = false;
};

// Gives the factory's name "hammer" this class.
void RegisterHammerGame();
