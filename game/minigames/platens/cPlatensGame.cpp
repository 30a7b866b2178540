/*
 * Plays a melody as roller clips with notes, then checks the player's presses against it one at a
 * time. Update and ProcessInput take turns through m_demonstrating: while it is true, Update draws
 * and plays the melody and presses are ignored; once it is false, ProcessInput moves the game on.
 * A finished melody and a mistake both empty m_melody, so that Update draws a new one after the
 * delay, until the last level is done.
 */
#include "game/minigames/platens/cPlatensGame.h"

#include <string>

#include "engine/core/cLog.h"
#include "engine/gui/cPressTracker.h"
#include "engine/math/Random.h"
#include "game/minigames/cMiniGameFactory.h"

namespace {

constexpr const char* kRollerClip = "wal1";

cMiniGame* Create(const std::string&, cObject* owner)
{
    return new cPlatensGame(owner);
}

// Rollers count from 0 but the sounds from 1, so roller 0 plays "melody1".
std::string Note(int roller)
{
    return "melody" + std::to_string(roller + 1);
}

} // namespace

cPlatensGame::cPlatensGame(cObject* owner) : cMiniGame("platens", owner)
{
    m_rollers = CollectNumbered("walik_", 1);
    m_redLamps = CollectNumbered("lamp_red_", 1);
    m_greenLamps = CollectNumbered("lamp_green_", 1);
    if (m_rollers.empty())
        LOG_ERROR("platens: the scene has no rollers; no melody can be played");
    for (int n = 1; n <= 6; ++n)
        GetSoundHandle("melody" + std::to_string(n)).Assign(("melody" + std::to_string(n)).c_str());
    GetSoundHandle("error").Assign("error");
    GetSoundHandle("bingo").Assign("bingo");
}

void cPlatensGame::Show()
{
    cMiniGame::Show();
    m_melody.clear();
    m_played = 0;
    m_entered = 0;
    m_delay = kDelay;
    m_demonstrating = true;
    m_level = 0;
}

void cPlatensGame::Update(float dt)
{
    cMiniGame::Update(dt);
    m_delay -= dt;
    // After the last level the delay holds nothing back: the victory starts on the next update.
    if ((m_delay > 0 && m_level < kLevels) || !m_demonstrating)
        return;
    if (m_level >= kLevels) {
        // Won while the last lamp lights up (and also when nothing plays,
        // as with a lamp without its clip, which would otherwise never win).
        if (!IsVictory())
            StartVictoryWithSound();
        return;
    }
    if (m_rollers.empty())
        return;
    if (m_melody.empty())
        DrawMelody();
    if (IsClipPlaying())
        return;
    // Tested after the clip check, so the last roller stops moving before input opens.
    if (m_played == int(m_melody.size())) {
        m_demonstrating = false;
        return;
    }
    const int roller = m_melody[size_t(m_played)];
    m_rollers[size_t(roller)]->GetMotionControl().Play(kRollerClip);
    PlaySound(Note(roller), false, true);
    ++m_played;
}

// Needs at least one roller, which Update checks first, because the draw is taken modulo their
// number.
void cPlatensGame::DrawMelody()
{
    const int rollers = int(m_rollers.size());
    for (int k = 0; k < m_level + 2; ++k) {
        int r = Random() % rollers;
        // Keeps a roller from coming twice in a row: with 5 rollers, a 4 drawn after a 4 becomes 5
        // and wraps to 0. A lone roller still repeats.
        if (!m_melody.empty() && r == m_melody.back() && ++r == rollers)
            r = 0;
        m_melody.push_back(r);
    }
    m_played = 0;
    m_entered = 0;
}

bool cPlatensGame::ProcessInput()
{
    if (IsVictory() || m_demonstrating || !IsLeftPressed() || IsClipPlaying())
        return false;
    int i = -1;
    for (size_t r = 0; r < m_rollers.size(); ++r)
        if (IsHitByPickRay(m_rollers[r])) {
            i = int(r);
            break;
        }
    if (i < 0 || m_melody.empty())
        return false;
    // m_entered is a valid index here: completing a melody empties it and closes input until
    // DrawMelody sets the count back to 0.
    if (m_melody[size_t(m_entered)] == i) {
        m_rollers[size_t(i)]->GetMotionControl().Play(kRollerClip);
        PlaySound(Note(i), false, true);
        if (++m_entered == int(m_melody.size())) {
            PlaySound("bingo", false, true);
            m_melody.clear();
            Light(m_greenLamps, m_level);
            ++m_level;
            m_demonstrating = true;
            m_delay = kDelay;
        }
        return false;
    }
    PlaySound("error", false, true);
    // m_level stays as it is, which keeps the next melody the same length. At level 2 the red
    // lamps 2, 3 and 4 play.
    for (int lamp = m_level; lamp < kLevels; ++lamp)
        Light(m_redLamps, lamp);
    m_melody.clear();
    m_entered = 0;
    m_demonstrating = true;
    m_delay = kDelay;
    return false;
}

void cPlatensGame::Light(const std::vector<cObject*>& lamps, int index)
{
    if (size_t(index) < lamps.size())
        lamps[size_t(index)]->GetMotionControl().Play("fadeon");
}

void RegisterPlatensGame()
{
    cMiniGameFactory::Provide("platens", &Create);
}
