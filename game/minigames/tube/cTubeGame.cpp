/*
 * Runs a puzzle in which valves must be pressed in a random order that the player finds by trial.
 * m_order holds the valves as zero-based indexes and m_progress counts how many have been found.
 * ProcessInput puts a valve down and remembers it in m_pressed; Update waits for all clips to stop
 * and has Judge compare it with the next one in m_order. After the last right valve, Update wins
 * once the "key" clip and the "keys" sound are over.
 */
#include "game/minigames/tube/cTubeGame.h"

#include <string>

#include "engine/gui/cPressTracker.h"
#include "engine/math/Random.h"
#include "game/minigames/cMiniGameFactory.h"

namespace {

cMiniGame* Create(const std::string&, cObject* owner)
{
    return new cTubeGame(owner);
}

std::string Valve(int n, const char* clip)
{
    // Clip names count from 1 and indexes from 0, so callers add one: index 0 with "_on_fadein" is
    // "klapan_1_on_fadein".
    return "klapan_" + std::to_string(n) + clip;
}

std::string Stage(int s, const char* clip)
{
    return "open_" + std::to_string(s) + clip;
}

// Starts the clip on the object and puts it at its end at once.
void Settle(cObject* object, const std::string& clip)
{
    cMotionControl& motion = object->GetMotionControl();
    motion.Play(clip);
    motion.SetTime(clip, motion.GetLength(clip));
}

} // namespace

cTubeGame::cTubeGame(cObject* owner) : cMiniGame("tube", owner)
{
    m_stages = CollectNumbered("open_", 1);
    m_valvesDown = CollectNumbered("kapan_on_", 1);
    m_valvesUp = CollectNumbered("kapan_off_", 1);
    for (int n = 1; n <= kValves; ++n)
        GetSoundHandle("flute" + std::to_string(n)).Assign(("flute" + std::to_string(n)).c_str());
    GetSoundHandle("keys").Assign("keys");
}

void cTubeGame::Show()
{
    cMiniGame::Show();
    PlayClip(Stage(1, "_on"));
    // Jumps to the end of the clip, so the first stage is there at once.
    if (!m_stages.empty())
        GetMotionControl().SetTime(Stage(1, "_on"), m_stages[0]->GetMotionControl().GetPlayingLength());
    // Every other stage and every pressed look put away, every valve up
    // usable: a game closed half way would otherwise reopen with valves
    // that can never be pressed again.
    for (size_t s = 1; s < m_stages.size(); ++s)
        Settle(m_stages[s], Stage(int(s) + 1, "_off"));
    for (size_t i = 0; i < m_valvesDown.size(); ++i)
        Settle(m_valvesDown[i], Valve(int(i) + 1, "_on_fadeout"));
    for (size_t i = 0; i < m_valvesUp.size(); ++i)
        Settle(m_valvesUp[i], Valve(int(i) + 1, "_off_fadein"));
    ReleaseAllValves();

    std::vector<int> pool;
    for (int i = 0; i < kValves; ++i)
        pool.push_back(i);
    m_order.clear();
    while (!pool.empty()) {
        // Each pick leaves the pool, so no valve comes twice. From {0, 1, 2}, a random 4 gives
        // position 1: valve 1 goes into the order and {0, 2} remains.
        const size_t at = size_t(Random()) % pool.size();
        m_order.push_back(pool[at]);
        pool.erase(pool.begin() + long(at));
    }
    m_progress = 0;
    m_pressed = nullptr;
}

void cTubeGame::ReleaseAllValves()
{
    for (cObject* valve : m_valvesUp) {
        // ProcessInput refuses a disabled valve, so this is what makes a pressed one usable again.
        valve->SetEnabled(true);
        SetShown(valve, true);
    }
}

bool cTubeGame::ProcessInput()
{
    if (IsVictory() || m_pressed || m_progress == int(m_order.size()) || IsAnimating() || !IsLeftPressed())
        return false;
    cObject* valve = nullptr;
    // Only the first valve under the pointer counts; if it is already down, the press is dropped.
    for (cObject* candidate : m_valvesUp)
        if (IsHitByPickRay(candidate)) {
            valve = candidate;
            break;
        }
    if (!valve || !valve->IsEnabled())
        return false;
    m_pressed = valve;
    // A right valve stays disabled until a mistake or the next Show, so it cannot be pressed twice
    // in one run.
    valve->SetEnabled(false);
    const int i = IndexOfValve(valve);
    // A scene may have fewer pressed looks than valves.
    if (size_t(i) < m_valvesDown.size())
        SetShown(m_valvesDown[size_t(i)], true);
    const int n = i + 1;
    PlaySound("flute" + std::to_string(n), false, true);
    GetMotionControl().Play(Valve(n, "_off_fadeout"));
    GetMotionControl().Play(Valve(n, "_on_fadein"));
    return false;
}

void cTubeGame::Update(float dt)
{
    cMiniGame::Update(dt);
    const bool still = !GetAnimationControl().IsAnyPlaying() && !GetMotionControl().IsAnyPlaying();
    if (m_pressed) {
        if (still)
            Judge();
        // A judged press ends this call, so the victory test waits for a later one.
        return;
    }
    if (m_progress == int(m_order.size()) && still && !IsVictory() && !IsSoundPlaying("keys"))
        StartVictoryWithSound();
}

void cTubeGame::Judge()
{
    const int i = IndexOfValve(m_pressed);
    const int p = m_progress;
    m_pressed = nullptr;
    cMotionControl& motion = GetMotionControl();
    // p is in range because ProcessInput takes no press once the whole order is found. The first
    // right valve has p = 0 and changes "open_1" for "open_2".
    if (m_order[size_t(p)] == i) {
        motion.Play(Stage(p + 1, "_off"));
        motion.Play(Stage(p + 2, "_on"));
        m_progress = p + 1;
        if (m_progress == int(m_order.size())) {
            motion.Play("key");
            PlaySound("keys", false, true);
        }
        return;
    }
    if (p > 0) {
        motion.Play(Stage(p + 1, "_off"));
        motion.Play(Stage(p, "_on"));
    }
    // The valves now down are the wrong one and the first p of the order. If the order starts 2, 0
    // and valve 1 is pressed third, valves 1, 2 and 0 come up again.
    std::vector<int> lifted = {i};
    lifted.insert(lifted.end(), m_order.begin(), m_order.begin() + p);
    for (int valve : lifted) {
        motion.Play(Valve(valve + 1, "_off_fadein"));
        motion.Play(Valve(valve + 1, "_on_fadeout"));
    }
    // Only the progress is lost; m_order stays, so what the player has learnt still holds until
    // the next Show.
    m_progress = 0;
    ReleaseAllValves();
}

int cTubeGame::IndexOfValve(const cObject* valve) const
{
    for (size_t i = 0; i < m_valvesUp.size(); ++i)
        if (m_valvesUp[i] == valve)
            return int(i);
    return -1;
}

void RegisterTubeGame()
{
    cMiniGameFactory::Provide("tube", &Create);
}
