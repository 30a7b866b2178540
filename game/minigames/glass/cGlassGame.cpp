#include "game/minigames/glass/cGlassGame.h"

#include <string>

#include "engine/gui/cPressTracker.h"
#include "game/minigames/cMiniGameFactory.h"

namespace {

constexpr float kWinDelay = 1.0f;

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
}

bool cGlassGame::ProcessInput()
{
    if (IsVictory() || IsClipPlaying())
        return false;
    if (m_stage >= kRings) {
        StartVictory(kWinDelay);
        return false;
    }
    bool over = false;
    for (cObject* piece : m_rings[size_t(m_stage)])
        if (IsHitByPickRay(piece)) {
            over = true;
            break;
        }
    if (over && IsLeftPressed()) {
        PlayClip("brake" + std::to_string(m_stage + 1));
        PlaySound("glass", false, true);
        ++m_stage;
        m_hovered = false;
        return false;
    }
    if (over != m_hovered) {
        m_hovered = over;
        Darken(over);
    }
    return false;
}

void cGlassGame::Darken(bool dark)
{
    const float shade = dark ? 0.2f : 1.0f;
    for (cObject* piece : m_rings[size_t(m_stage)])
        SetLocalColour(piece, 1, shade, shade, shade);
}

void RegisterGlassGame()
{
    cMiniGameFactory::Provide("glass", &Create);
}
