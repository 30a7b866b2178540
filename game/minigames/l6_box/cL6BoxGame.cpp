/*
 * Builds an entry digit by digit from pressed keys, shows it in the display cells and starts the
 * victory when it equals kAnswer. ProcessInput hides a key while it is held and takes its digit
 * from its place in m_keys. RefreshDisplay copies m_entry to the cells, so it has to follow each
 * change to the entry.
 */
#include "game/minigames/l6_box/cL6BoxGame.h"

#include "engine/core/cLog.h"
#include "engine/gui/cPressTracker.h"
#include "game/minigames/cMiniGameFactory.h"

namespace {

constexpr float kWinDelay = 1.0f;
constexpr size_t kDigits = 10;

cMiniGame* Create(const std::string&, cObject* owner)
{
    return new cL6BoxGame(owner);
}

} // namespace

cL6BoxGame::cL6BoxGame(cObject* owner) : cMiniGame("l6_box", owner)
{
    m_keys = CollectNumbered("button_", 0);
    // The named keys follow the digits; with fewer than ten digit keys they
    // would take digit places, so they are left out then.
    if (m_keys.size() < kDigits)
        LOG_ERROR("Mini-game \"l6_box\" has %zu of its %zu digit keys", m_keys.size(), kDigits);
    else
        for (const char* name : {"button_p", "button_on"})
            if (cObject* key = FindChild(name))
                m_keys.push_back(key);
    m_cells = CollectNumbered("code", 1);
    if (m_cells.size() < kCells)
        LOG_ERROR("Mini-game \"l6_box\" has %zu of its %zu display cells", m_cells.size(), kCells);
    GetSoundHandle("button").Assign("button_click");
}

void cL6BoxGame::Show()
{
    cMiniGame::Show();
    m_pressed = nullptr;
    m_entry.clear();
    RefreshDisplay();
    for (cObject* key : m_keys)
        SetShown(key, true);
}

bool cL6BoxGame::ProcessInput()
{
    if (IsVictory())
        return false;
    if (!IsLeftPressed()) {
        if (m_pressed && !IsLeftDown()) {
            SetShown(m_pressed, true);
            m_pressed = nullptr;
        }
        return false;
    }
    // A press can come before the last release was seen here; the earlier key is raised first, or
    // it would stay hidden.
    SetShown(m_pressed, true);
    m_pressed = nullptr;
    for (size_t i = 0; i < m_keys.size(); ++i) {
        cObject* key = m_keys[i];
        if (!IsHitByPickRay(key))
            continue;
        SetShown(key, false);
        m_pressed = key;
        PlaySound("button", false, true);
        // Only the first ten places type: place 7 adds '7'. The named keys click and go down but
        // leave the entry alone.
        if (i < kDigits) {
            m_entry += char('0' + i);
            // A wrong entry that fills the cells stays until the next digit, which clears it and
            // is itself dropped.
            if (m_entry == kAnswer)
                StartVictory(kWinDelay);
            else if (m_entry.size() > kCells)
                m_entry.clear();
        }
        RefreshDisplay();
    }
    return false;
}

void cL6BoxGame::RefreshDisplay()
{
    std::string text = m_entry;
    // Without the padding, text[k] would run past a short entry; the spaces also wipe old digits
    // once the entry is cleared.
    if (text.size() < kCells)
        text.append(kCells - text.size(), ' ');
    for (size_t k = 0; k < kCells && k < m_cells.size(); ++k)
        m_cells[k]->SetProperty("text", std::string(1, text[k]));
}

void RegisterL6BoxGame()
{
    cMiniGameFactory::Provide("l6_box", &Create);
}
