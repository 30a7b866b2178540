/*
 * Collects typed digits in m_entered and judges them once the display is full. Each click goes
 * through OnButtonClick, which adds the digit, starts the clip for a right or wrong code and
 * redraws. A wrong code stays on the display until Update finds no motion playing and clears it.
 */
#include "game/minigames/terminal/cTerminalGame.h"

#include <algorithm>

#include "engine/core/cLog.h"
#include "engine/gui/WidgetSupport.h"
#include "game/minigames/cMiniGameFactory.h"

namespace {

cMiniGame* Create(const std::string&, cObject* owner)
{
    return new cTerminalGame(owner);
}

} // namespace

cTerminalGame::cTerminalGame(cObject* owner) : cMiniGame("terminal", owner)
{
    m_cells = CollectNumbered("code", 0);
    m_buttons = CollectNumbered("button", 0);
    if (m_cells.size() < kCells)
        LOG_ERROR("Mini-game \"terminal\" has %zu of its %zu display cells", m_cells.size(), kCells);
    if (m_buttons.size() < 10)
        LOG_ERROR("Mini-game \"terminal\" has %zu of its 10 digit buttons", m_buttons.size());
    // The handler holds a plain pointer to this game, so the game has to outlive the clicks its
    // buttons can send.
    for (cObject* button : m_buttons)
        button->SetEventHandler("on_click", ObjectHandler([this](cObject* sender) { OnButtonClick(sender); }));
    GetSoundHandle("metal_cut").Assign("metal_cut");
}

void cTerminalGame::Show()
{
    cMiniGame::Show();
    m_entered.clear();
    RefreshDisplay();
}

void cTerminalGame::Update(float dt)
{
    cMiniGame::Update(dt);
    if (!IsVictory() && !GetMotionControl().IsAnyPlaying() && m_entered.size() >= kCells) {
        m_entered.clear();
        RefreshDisplay();
    }
}

void cTerminalGame::OnButtonClick(cObject* button)
{
    const auto found = std::find(m_buttons.begin(), m_buttons.end(), button);
    if (found == m_buttons.end() || GetMotionControl().IsPlaying("mistake"))
        return;
    // Only the digit buttons are collected; a scene with more than ten
    // numbered buttons types their numbers as they are.
    m_entered += std::to_string(found - m_buttons.begin());
    // An index above nine adds two characters, so the length can pass kCells without ever
    // equalling it: five characters and "10" make seven.
    if (m_entered.size() >= kCells) {
        if (m_entered != kAnswer) {
            GetMotionControl().Play("mistake");
        } else {
            GetMotionControl().Play("correct");
            StartVictory(GetMotionControl().GetLength("correct"));
        }
    }
    RefreshDisplay();
}

void cTerminalGame::RefreshDisplay()
{
    std::string text = m_entered;
    // "41" is shown as "410000"; a typed 0 therefore looks the same as a cell not yet filled.
    if (text.size() < kCells)
        text.append(kCells - text.size(), '0');
    for (size_t k = 0; k < kCells && k < m_cells.size(); ++k)
        m_cells[k]->SetProperty("text", std::string(1, text[k]));
}

void RegisterTerminalGame()
{
    cMiniGameFactory::Provide("terminal", &Create);
}
