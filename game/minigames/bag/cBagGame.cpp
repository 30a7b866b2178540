/*
 * Turns clicks on the lock's wheels into clip names, and reads a wheel's position back from the
 * name stored for it. ProcessInput judges the whole lock again on each press before victory;
 * Update acts on that result only once the clips are still, first opening the bag, then on a later
 * call starting the victory.
 */
#include "game/minigames/bag/cBagGame.h"

#include <cstdlib>

#include "engine/core/cLog.h"
#include "engine/gui/cPressTracker.h"
#include "game/minigames/cMiniGameFactory.h"

namespace {

cMiniGame* Create(const std::string&, cObject* owner)
{
    return new cBagGame(owner);
}

} // namespace

cBagGame::cBagGame(cObject* owner) : cMiniGame("bag", owner)
{
    for (int i = 0; i < kWheels; ++i) {
        if (cObject* wheel = FindChild(kWheelNames[i])) {
            m_wheels.push_back(wheel);
            // Pushed together with the wheel, so both lists keep the same index when a wheel is
            // missing.
            m_targets.push_back(kTarget[size_t(i)]);
        } else {
            // Without it the lock can never open; the game still opens.
            LOG_ERROR("Mini-game \"bag\" has no wheel \"%s\"", kWheelNames[i]);
        }
    }
    GetSoundHandle("roll").Assign("roll");
}

void cBagGame::Show()
{
    cMiniGame::Show();
    m_states.clear();
    m_solved = false;
    m_opened = false;
}

int cBagGame::GetPosition(cObject* wheel) const
{
    const auto found = m_states.find(wheel->GetName());
    if (found == m_states.end() || found->second.size() <= 3)
        return kPositions;
    // Skips the three letters of "hit": "hit4" gives 4.
    const int position = std::atoi(found->second.c_str() + 3);
    return position >= 1 && position <= kPositions ? position : kPositions;
}

bool cBagGame::ProcessInput()
{
    if (IsVictory() || !IsLeftPressed())
        return false;
    for (cObject* wheel : m_wheels) {
        if (!IsHitByPickRay(wheel))
            continue;
        PlaySound("roll", false, true);
        // An untouched wheel gives 6 + 1 = 7, which wraps to 1 and plays "hit1".
        int position = GetPosition(wheel) + 1;
        if (position > kPositions)
            position = 1;
        const std::string clip = "hit" + std::to_string(position);
        m_states[wheel->GetName()] = clip;
        wheel->GetAnimationControl().Play(clip);
        wheel->GetMotionControl().Play(clip);
        break;
    }
    // Starts false when a wheel is missing, whatever the others show.
    bool solved = m_wheels.size() == size_t(kWheels);
    for (size_t i = 0; i < m_wheels.size(); ++i)
        solved = solved && GetPosition(m_wheels[i]) == m_targets[i];
    m_solved = solved;
    return false;
}

void cBagGame::Update(float dt)
{
    cMiniGame::Update(dt);
    if (!m_solved || IsClipPlaying())
        return;
    if (!m_opened) {
        PlayClip("open");
        m_opened = true;
    } else if (!IsVictory()) {
        StartVictoryWithSound();
    }
}

void RegisterBagGame()
{
    cMiniGameFactory::Provide("bag", &Create);
}
