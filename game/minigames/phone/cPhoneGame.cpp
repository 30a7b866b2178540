/*
 * Shows key presses by hiding and showing key objects gathered once in the constructor.
 * ProcessInput finds the key under the pointer and Update counts how long it has been down; the
 * two share m_pressed and m_downFor, and the count decides when a released key may rise.
 */
#include "game/minigames/phone/cPhoneGame.h"

#include <string>

#include "engine/gui/cPressTracker.h"
#include "game/minigames/cMiniGameFactory.h"

namespace {

constexpr const char* kNamedKeys[] = {"button_lt",   "button_t",   "button_rt", "button_b",
                                      "button_talk", "button_end", "button_lb", "button_rb"};

cMiniGame* Create(const std::string&, cObject* owner)
{
    return new cPhoneGame(owner);
}

} // namespace

cPhoneGame::cPhoneGame(cObject* owner) : cMiniGame("phone", owner)
{
    m_keys = CollectNumbered("button_", 0);
    for (const char* name : kNamedKeys)
        if (cObject* key = FindChild(name))
            m_keys.push_back(key);
}

void cPhoneGame::Show()
{
    cMiniGame::Show();
    for (cObject* key : m_keys)
        SetShown(key, true);
    m_pressed = nullptr;
}

bool cPhoneGame::ProcessInput()
{
    if (IsVictory())
        return false;
    if (IsLeftPressed()) {
        // A new press raises the held key at once, even before its least time is over.
        SetShown(m_pressed, true);
        m_pressed = nullptr;
        // Overlapping keys all go down; the last one hit is the one held.
        for (cObject* key : m_keys)
            if (IsHitByPickRay(key)) {
                SetShown(key, false);
                m_pressed = key;
            }
        // The count restarts with each press. A click let go after 0.05 seconds leaves its key
        // down until Update has counted 0.2.
        m_downFor = 0.0f;
    } else if (m_pressed && !IsLeftDown() && m_downFor >= kLeastDown) {
        SetShown(m_pressed, true);
        m_pressed = nullptr;
    }
    return false;
}

void cPhoneGame::Update(float dt)
{
    cMiniGame::Update(dt);
    if (m_pressed)
        m_downFor += dt;
}

void RegisterPhoneGame()
{
    cMiniGameFactory::Provide("phone", &Create);
}
