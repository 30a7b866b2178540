#include "game/minigames/glass/cGlassGame.h"

#include <algorithm>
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
    m_blink = 0;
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
        m_blink = 0;
        return false;
    }
    if (!over && IsLeftPressed())
        for (int later = m_stage + 1; later < kRings; ++later)
            if (IsOver(later)) {
                m_blink = kBlinkTime;
                break;
            }
    if (over != m_hovered) {
        m_hovered = over;
        Shade();
    }
    return false;
}

void cGlassGame::Update(float dt)
{
    cMiniGame::Update(dt);
    if (m_blink <= 0)
        return;
    m_blink = std::max(0.0f, m_blink - dt);
    Shade();
}

void cGlassGame::Shade()
{
    if (m_stage >= kRings)
        return;
    // The blink starts dark: halves counted from its start.
    const bool blinkDark = m_blink > 0 && int((kBlinkTime - m_blink) / kBlinkHalf) % 2 == 0;
    const float shade = m_hovered || blinkDark ? kDark : 1.0f;
    for (cObject* piece : m_rings[size_t(m_stage)])
        SetLocalColour(piece, 1, shade, shade, shade);
}

void RegisterGlassGame()
{
    cMiniGameFactory::Provide("glass", &Create);
}
