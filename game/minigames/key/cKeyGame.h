#pragma once
// "key": a dirty key cleaned with a cloth ("platok"). The cloth is grabbed
// with a press on it and follows the cursor; every 0.04 s in which it moved,
// the dirt pieces ("dirt_part_1", ...) under a 32 x 32 square at the cursor
// lose 0.1 of their alpha (the tenth touch drops a piece). The indicator
// "fill_ind" fills as the pieces whose property "key" is "true" fade; once
// each of them is down to 0.4 (or the fill passes 0.98) the game is won. A
// released cloth glides home at 1000 units a second; "cloth_rub" plays
// while contacts keep coming within 0.5 s.

#include <vector>

#include "engine/math/Math.h"
#include "game/minigames/cMiniGame.h"

class cKeyGame : public cMiniGame {
public:
    static constexpr float kRubTick = 0.04f;
    static constexpr float kRubHold = 0.5f;
    static constexpr float kCleanAlpha = 0.4f;

    explicit cKeyGame(cObject* owner);

    // The indicator at its start, the base, then every dirt piece opaque
    // and both lists collected again.
    void Show() override;
    // The base, then the cloth home at once.
    void Hide() override;
    bool ProcessInput() override;
    // The base, the timers, the glide home.
    void Update(float dt) override;

    const std::vector<cObject*>& GetDirt() const { return m_dirt; }
    const std::vector<cObject*>& GetKeyPieces() const { return m_keyPieces; }
    cObject* GetCloth() const { return m_cloth; }
    bool IsGrabbed() const { return m_grabbed; }
    bool IsRubbing() const { return m_rubbing; }
    bool IsGliding() const { return m_glideLeft > 0; }
    const matrix& GetHome() const { return m_home; }
    // The indicator's fill of the last evaluation (0 to 1).
    float GetFill() const { return m_fill; }

private:
    void StartGlide();
    void Evaluate(const vector3& point);

    std::vector<cObject*> m_dirt;
    std::vector<cObject*> m_keyPieces;
    float m_rubTick = 0;
    matrix m_home;
    bool m_grabbed = false;
    bool m_rubbing = false;
    float m_rubTimer = 0;
    cObject* m_cloth = nullptr;
    float m_glideLeft = 0;
    float m_glideLength = 0;
    vector3 m_glide;
    float m_fill = 0;
};

// Gives the factory's name "key" this class.
void RegisterKeyGame();
