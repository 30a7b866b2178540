#include "game/minigames/glass/cGlassGame.h"

#include <string>

#include "engine/gui/cPressTracker.h"
#include "game/minigames/cMiniGameFactory.h"

namespace {

constexpr float kWinDelay = 1.0f;
constexpr float kDark = 0.2f;

cMiniGame* Create(const std::string&, cObject* owner)
{
    return new cGlassGame(owner);
}

} // namespace

cGlassGame::cGlassGame(cObject* owner) : cMiniGame("glass", owner)
{
    for (int k = 1; k <= kRings; ++k)
        GetHierarchy().CollectByProperty(m_rings[size_t(k - 1)], "ring", std::to_string(k));
    GetSoundHandle("glass").Assign("glass_crash");
}

void cGlassGame::Show()
{
    cMiniGame::Show();
    for (const std::vector<cObject*>& ring : m_rings)
        for (cObject* piece : ring)
            SetLocalColour(piece, 1, 1, 1, 1);
    m_stage = 0;
    m_hovered = false;
    m_blinkPhase = kBlinkPhases;
}

bool cGlassGame::IsOver(int index) const
{
    for (cObject* piece : m_rings[size_t(index)])
        if (IsHitByPickRay(piece))
            return true;
    return false;
}

bool cGlassGame::ProcessInput()
{
    if (IsVictory() || IsClipPlaying())
        return false;
    if (m_stage >= kRings) {
        StartVictory(kWinDelay);
        return false;
    }
    const bool over = IsOver(m_stage);
    if (over && IsLeftPressed()) {
        // The broken ring keeps the shade it had; the next starts afresh.
        PlayClip("brake" + std::to_string(m_stage + 1));
        PlaySound("glass", false, true);
        ++m_stage;
        m_hovered = false;
        m_blinkPhase = kBlinkPhases;
        return false;
    }
    bool blinkStarts = false;
    if (!over && IsLeftPressed())
        for (int later = m_stage + 1; later < kRings && !blinkStarts; ++later)
            blinkStarts = IsOver(later);
    if (blinkStarts) {
        // Dark from this frame on; its time counts once it has been drawn.
        m_blinkPhase = 0;
        m_phaseShown = 0;
        m_phaseNew = true;
    }
    if (over != m_hovered || blinkStarts) {
        m_hovered = over;
        Shade();
    }
    return false;
}

void cGlassGame::Update(float dt)
{
    cMiniGame::Update(dt);
    if (!IsBlinking())
        return;
    // A phase counts the frames' time from the frame that first draws it
    // (the click's frame had passed before the click), and however long a
    // frame took, the blink goes on by one phase at most: none is skipped
    // when the frames come slowly.
    if (m_phaseNew) {
        m_phaseNew = false;
        return;
    }
    m_phaseShown += dt;
    if (m_phaseShown < kBlinkPhase)
        return;
    ++m_blinkPhase;
    m_phaseShown = 0;
    Shade();
}

void cGlassGame::Shade()
{
    if (m_stage >= kRings)
        return;
    const bool blinkDark = IsBlinking() && m_blinkPhase % 2 == 0;
    const float shade = m_hovered || blinkDark ? kDark : 1.0f;
    for (cObject* piece : m_rings[size_t(m_stage)])
        SetLocalColour(piece, 1, shade, shade, shade);
}

void RegisterGlassGame()
{
    cMiniGameFactory::Provide("glass", &Create);
}
