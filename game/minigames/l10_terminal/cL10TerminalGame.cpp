/*
 * Keeps the latched keys as a queue of two, m_older and m_newer, and starts the victory when they
 * are the solution pair. ProcessInput does the work on a press, over the key list built once in
 * the constructor; Show only empties the queue.
 */
#include "game/minigames/l10_terminal/cL10TerminalGame.h"

#include <string>

#include "engine/core/cLog.h"
#include "engine/gui/cPressTracker.h"
#include "game/minigames/cMiniGameFactory.h"

namespace {

constexpr float kWinDelay = 1.0f;

cMiniGame* Create(const std::string&, cObject* owner)
{
    return new cL10TerminalGame(owner);
}

} // namespace

cL10TerminalGame::cL10TerminalGame(cObject* owner) : cMiniGame("l10_terminal", owner)
{
    m_keys = CollectNumbered("button_", 0);
    if (m_keys.size() <= size_t(kSecondKey))
        LOG_ERROR("Mini-game \"l10_terminal\" has %zu digit keys; its solution pair needs %d", m_keys.size(),
                  kSecondKey + 1);
    for (const char* name : {"button_in", "button_number"})
        if (cObject* key = FindChild(name))
            m_keys.push_back(key);
    GetSoundHandle("click").Assign("click");
}

void cL10TerminalGame::Show()
{
    cMiniGame::Show();
    m_older = m_newer = nullptr;
}

bool cL10TerminalGame::ProcessInput()
{
    if (IsVictory() || !IsLeftPressed())
        return false;
    for (cObject* key : m_keys) {
        if (!IsHitByPickRay(key))
            continue;
        PlaySound("click", false, true);
        // m_older is set only while m_newer is: raising the newer key moves the older into its
        // place, so the next press pushes none out.
        if (key == m_older) {
            SetShown(m_older, true);
            m_older = nullptr;
        } else if (key == m_newer) {
            SetShown(m_newer, true);
            m_newer = m_older;
            m_older = nullptr;
        } else {
            // With keys 4, 2 and 7 pressed in turn, 7 finds 4 older and 2 newer, raises 4 and
            // leaves the solution down.
            if (m_older)
                SetShown(m_older, true);
            m_older = m_newer;
            m_newer = key;
            SetShown(key, false);
        }
    }
    // The size test guards the indexing below, as a short key list is only logged.
    if (m_keys.size() > size_t(kSecondKey) && m_older && m_newer) {
        cObject* a = m_keys[size_t(kFirstKey)];
        cObject* b = m_keys[size_t(kSecondKey)];
        if ((m_older == a && m_newer == b) || (m_older == b && m_newer == a))
            StartVictory(kWinDelay);
    }
    return false;
}

void RegisterL10TerminalGame()
{
    cMiniGameFactory::Provide("l10_terminal", &Create);
}
