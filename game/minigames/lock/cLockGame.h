#pragma once
// "lock": a lock picked with a pin ("shpilka"). Dragging around the pin
// turns it: the pin follows the pointer's angle about its middle (a whole
// circle is the whole "rotate" clip; the position wraps around 0..1; near
// the middle the pointer turns nothing); a click on the lock
// ("lock_parent/lock") tries it against a
// hidden target drawn at each Show. The shorter way around the circle to
// the target decides: within 0.05 the lock turns a quarter and opens,
// within 0.15 it turns part of that, shakes and turns back, further it only
// shakes. The lamps on the padlock ("lock_parent/lamp_<n>", from 1) show
// how close a try came: the first lights within 0.15, the last only when
// the lock opens, those between at even steps; they go out when the pin
// turns again. Sounds: "rotate" (the resource "shpilka_loop", looped while
// the pin turns) and "use" ("key_use").

#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "game/minigames/cMiniGame.h"

class cLockGame : public cMiniGame {
public:
    enum State { kIdle = 0, kPartial = 1, kShaking = 2, kTurningBack = 3, kOpening = 4 };
    static constexpr float kReach = 0.15f;
    static constexpr float kOpenWithin = 0.05f;

    explicit cLockGame(cObject* owner);

    // The base, the pin at 0, the clips at their start, the lamps out, a new target.
    void Show() override;
    // The base, then the pin's sound stopped.
    void Hide() override;
    bool ProcessInput() override;
    // The base, then the lock's turn, shake and return.
    void Update(float dt) override;

    // The shorter way around a circle of circumference 1 between x and target.
    static float CircleDistance(float x, float target);

    float GetPinPosition() const { return m_pinPosition; }
    float GetTarget() const { return m_target; }
    // For tests: the target a try is measured against.
    void SetTarget(float target) { m_target = target; }
    int GetState() const { return m_state; }
    float GetTurn() const { return m_turn; }
    bool IsDragging() const { return m_dragging; }
    cObject* GetPin() const { return m_pin; }
    cObject* GetLock() const { return m_lock; }
    const vector3& GetPinCentre() const { return m_pinCentre; }
    const std::vector<cObject*>& GetLamps() const { return m_lamps; }
    // The lamps a try with this turn lights.
    int LampsFor(float turn) const;

private:
    void Try();
    void Drag();
    void StopTurnSound();
    void LightLamps(int count);

    cObject* m_pin = nullptr;
    cObject* m_lock = nullptr;
    std::vector<cObject*> m_lamps;
    vector3 m_lastPoint;
    vector3 m_pinCentre;
    bool m_dragging = false;
    float m_pinPosition = 0;
    float m_target = 0;
    int m_state = kIdle;
    float m_soundTimer = 0;
    float m_turn = 0;
};

// Gives the factory's name "lock" this class.
void RegisterLockGame();
