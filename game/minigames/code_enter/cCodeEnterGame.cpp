/*
 * Turns clicked wheels and compares their counted positions with a fixed answer. A press goes
 * through ProcessInput, which steps the first wheel hit and stores its new position; Update
 * compares the stored values on each frame. The positions clicked are kept apart from the clips
 * shown, and the reset in Show clears the former.
 */
#include "game/minigames/code_enter/cCodeEnterGame.h"

#include <cstdlib>

#include "engine/core/cLog.h"
#include "engine/gui/cPressTracker.h"
#include "game/minigames/cMiniGameFactory.h"

namespace {

constexpr float kWinDelay = 1.0f;

cMiniGame* Create1(const std::string&, cObject* owner)
{
    return new cCodeEnter1Game(owner);
}

cMiniGame* Create2(const std::string&, cObject* owner)
{
    return new cCodeEnter2Game(owner);
}

} // namespace

cCodeEnterGame::cCodeEnterGame(const std::string& name, cObject* owner, const std::string& playArea,
                               const Answer& answer)
    : cMiniGame(name, owner), m_answer(answer)
{
    SetPlayRectFrom(FindChild(playArea));
    m_wheels = CollectNumbered("vall_", 1);
    if (m_wheels.size() < size_t(kWheels))
        LOG_ERROR("Mini-game \"%s\" has %zu of its %d wheels; the missing ones cannot be turned", name.c_str(),
                  m_wheels.size(), kWheels);
    GetSoundHandle("roll").Assign("roll");
    SetOutsideClickCloses(true);
}

void cCodeEnterGame::Show()
{
    cMiniGame::Show();
    m_values.fill(-1);
}

int cCodeEnterGame::ShownPosition(cObject* wheel)
{
    // The number is read back from the clip's name: "hit7" gives 7 and "hit10" gives 10, while
    // "hit" or "hit2b" gives 0.
    const std::string clip = wheel->GetMotionControl().GetCurrentClipName();
    if (clip.size() <= 3 || clip.compare(0, 3, "hit") != 0)
        return 0;
    for (size_t i = 3; i < clip.size(); ++i)
        if (clip[i] < '0' || clip[i] > '9')
            return 0;
    return std::atoi(clip.c_str() + 3);
}

bool cCodeEnterGame::ProcessInput()
{
    if (IsVictory() || !IsLeftPressed())
        return false;
    for (size_t i = 0; i < m_wheels.size(); ++i) {
        cObject* wheel = m_wheels[i];
        if (!IsHitByPickRay(wheel))
            continue;
        // A wheel with no "hit" clip reads 0 and so goes to 1; one at 10 reaches 11 and wraps to
        // 1.
        int position = ShownPosition(wheel) + 1;
        if (position > kPositions)
            position = 1;
        PlaySound("roll", false, true);
        wheel->GetMotionControl().Play("hit" + std::to_string(position));
        // A scene with more wheels turns them, but only three are counted.
        if (i < m_values.size())
            m_values[i] = position;
        break;
    }
    return false;
}

void cCodeEnterGame::Update(float dt)
{
    cMiniGame::Update(dt);
    // The values go on matching after the last click, so the victory test keeps the delay from
    // being started over on later frames.
    if (!IsVictory() && m_values == m_answer)
        StartVictory(kWinDelay);
}

cCodeEnter1Game::cCodeEnter1Game(cObject* owner) : cCodeEnterGame("code_enter1", owner, "square", kAnswer) {}

cCodeEnter2Game::cCodeEnter2Game(cObject* owner) : cCodeEnterGame("code_enter2", owner, "okno", kAnswer) {}

void RegisterCodeEnterGames()
{
    cMiniGameFactory::Provide("code_enter1", &Create1);
    cMiniGameFactory::Provide("code_enter2", &Create2);
}
