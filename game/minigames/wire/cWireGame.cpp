/*
 * Each press counts as a strike: ProcessInput plays its clip and arms m_cutting, and Update waits
 * for the half way point to start the break, then starts the victory once the strikes are complete
 * and no clip plays.
 */
#include "game/minigames/wire/cWireGame.h"

#include <algorithm>
#include <string>

#include "game/minigames/cMiniGameFactory.h"

namespace {

constexpr float kWinDelay = 1.0f;

cMiniGame* Create(const std::string&, cObject* owner)
{
    return new cWireGame(owner);
}

} // namespace

cWireGame::cWireGame(cObject* owner) : cMiniGame("wire", owner)
{
    GetSoundHandle("metal_cut").Assign("metal_cut");
}

void cWireGame::Show()
{
    cMiniGame::Show();
    m_strikes = 0;
    m_cutting = false;
}

bool cWireGame::ProcessInput()
{
    if (IsVictory() || IsClipPlaying() || !IsLeftPressed())
        return false;
    // Raised before the clip name is built, so the first press plays "hit1" and Update later finds
    // the same number for "break1".
    ++m_strikes;
    PlayClip("hit" + std::to_string(m_strikes));
    m_cutting = true;
    return false;
}

void cWireGame::Update(float dt)
{
    cMiniGame::Update(dt);
    if (m_cutting) {
        // With an animation of 0.8 s and a motion of 0.5 s the longer counts: the break comes once
        // 0.4 s have passed.
        const float length = std::max(GetAnimationControl().GetPlayingLength(), GetMotionControl().GetPlayingLength());
        const float time = std::max(GetAnimationControl().GetPlayingTime(), GetMotionControl().GetPlayingTime());
        // Nothing playing (a strike without clips) has no half way: no break.
        if (length > 0 && time / length > 0.5f) {
            PlaySound("metal_cut", false, true);
            PlayClip("break" + std::to_string(m_strikes));
            // Disarmed here so that the break starts once per strike.
            m_cutting = false;
        }
    }
    if (m_strikes >= kStrikesToWin && !IsClipPlaying() && !IsVictory())
        StartVictory(kWinDelay);
}

void RegisterWireGame()
{
    cMiniGameFactory::Provide("wire", &Create);
}
