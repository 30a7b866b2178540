#include "game/minigames/lock/cLockGame.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/gui/cPressTracker.h"
#include "engine/math/Random.h"
#include "game/minigames/PuzzlePointer.h"
#include "game/minigames/cMiniGameFactory.h"

namespace {

// The pin's turning sound stops when the cursor has rested this long.
constexpr float kTurnSoundRest = 0.2f;

cMiniGame* Create(const std::string&, cObject* owner)
{
    return new cLockGame(owner);
}

// Back into 0..1 around the circle.
float Wrap(float position)
{
    if (position > 1)
        return std::fmod(position, 1.0f);
    if (position < 0)
        return 1 - std::fmod(-position, 1.0f);
    return position;
}

} // namespace

cLockGame::cLockGame(cObject* owner) : cMiniGame("lock", owner)
{
    m_pin = FindChild("shpilka");
    m_lock = FindByPath("lock_parent/lock");
    for (int n = 1;; ++n) {
        cObject* lamp = FindByPath("lock_parent/lamp_" + std::to_string(n));
        if (!lamp)
            break;
        m_lamps.push_back(lamp);
    }
    if (m_pin) {
        float box[6];
        CopyBox(box, m_pin->GetBoundingBox());
        BoxTransform(box, m_pin->GetTransform().GetWorld());
        m_pinCentre = vector3((box[0] + box[3]) * 0.5f, (box[1] + box[4]) * 0.5f, (box[2] + box[5]) * 0.5f);
    }
    GetSoundHandle("rotate").Assign("shpilka_loop");
    GetSoundHandle("use").Assign("key_use");
}

float cLockGame::CircleDistance(float x, float target)
{
    return std::min({std::fabs(x - target), std::fabs(1 - x + target), x + 1 - target});
}

void cLockGame::Show()
{
    cMiniGame::Show();
    m_pinPosition = 0;
    m_dragging = false;
    m_state = kIdle;
    // The pin's and the plug's clips made current at their start. Only they
    // are stopped: stopping every clip would also stop the frame's fade-in,
    // which Show has started, and leave the frame with its close and skip
    // buttons unseen.
    GetAnimationControl().Play("rotate");
    GetMotionControl().Play("rotate");
    GetMotionControl().Play("rotate_lock");
    GetAnimationControl().Stop("rotate");
    GetMotionControl().Stop("rotate");
    GetMotionControl().Stop("rotate_lock");
    m_target = RandomUnit();
    m_soundTimer = 0;
    LightLamps(0);
}

int cLockGame::LampsFor(float turn) const
{
    const int n = int(m_lamps.size());
    if (turn < 0 || n == 0)
        return 0;
    // The first lamp at any turn, the last at the opening turn, those
    // between at even steps of the turn.
    if (n == 1 || turn >= kReach - kOpenWithin)
        return n;
    const float step = (kReach - kOpenWithin) / float(n - 1);
    return std::min(n - 1, 1 + int(turn / step));
}

void cLockGame::LightLamps(int count)
{
    for (size_t i = 0; i < m_lamps.size(); ++i)
        SetShown(m_lamps[i], int(i) < count);
}

void cLockGame::Hide()
{
    cMiniGame::Hide();
    StopTurnSound();
}

void cLockGame::StopTurnSound()
{
    if (cSoundHandle& sound = GetSoundHandle("rotate"))
        cSoundPlayer::GetInstance()->StopSound(sound);
}

bool cLockGame::ProcessInput()
{
    if (IsVictory() && m_state != kIdle)
        return false;
    if (m_dragging) {
        Drag();
        return false;
    }
    if (!IsLeftPressed())
        return false;
    if (IsHitByPickRay(m_pin)) {
        m_dragging = true;
        m_lastPoint = puzzle::PointerPoint();
    } else if (IsHitByPickRay(m_lock)) {
        Try();
    }
    return false;
}

void cLockGame::Try()
{
    PlayClip("push");
    PlaySound("use", false, true);
    cMotionControl& motion = GetMotionControl();
    const float length = motion.GetLength("rotate");
    // Without a "rotate" clip the pin has no position to measure and no
    // distance from the target: the try opens the lock.
    const float distance = length > 0 ? CircleDistance(motion.GetTime("rotate") / length, m_target) : 0.0f;
    m_turn = kReach - distance;
    LightLamps(LampsFor(m_turn));
    if (m_turn < 0) {
        motion.Play("shake");
        m_state = kShaking;
        return;
    }
    motion.SetForward("rotate_lock", true);
    motion.Resume("rotate_lock");
    if (m_turn < kReach - kOpenWithin) {
        m_state = kPartial;
    } else {
        m_state = kOpening;
        m_turn = kReach;
    }
}

void cLockGame::Drag()
{
    cSoundPlayer* player = cSoundPlayer::GetInstance();
    if (!IsLeftDown()) {
        m_dragging = false;
        StopTurnSound();
        return;
    }
    const vector3 p = puzzle::PointerPoint();
    if (p.x == m_lastPoint.x && p.y == m_lastPoint.y && p.z == m_lastPoint.z) {
        if (m_soundTimer < 0)
            StopTurnSound();
        return;
    }
    // The pin follows the pointer's angle about its middle: a whole circle
    // of the pointer is one turn of the pin, the whole clip.
    const float turns = puzzle::SweptTurns(m_pinCentre, m_lastPoint, p);
    cSoundHandle& sound = GetSoundHandle("rotate");
    if (turns != 0 && sound && !player->HasSound(sound))
        PlaySound("rotate", true, true);
    if (turns != 0)
        LightLamps(0);
    m_pinPosition = Wrap(m_pinPosition + turns);
    GetAnimationControl().SetPositionOf("rotate", m_pinPosition);
    GetMotionControl().SetTime("rotate", GetMotionControl().GetLength("rotate") * m_pinPosition);
    m_soundTimer = kTurnSoundRest;
}

void cLockGame::Update(float dt)
{
    cMiniGame::Update(dt);
    m_soundTimer -= dt;
    cMotionControl& motion = GetMotionControl();
    const float length = motion.GetLength("rotate_lock");
    if (m_state != kTurningBack && motion.IsPlaying("rotate_lock") && length > 0 &&
        motion.GetTime("rotate_lock") / length >= (m_turn / kReach) * 0.25f)
        motion.Stop("rotate_lock");
    switch (m_state) {
    case kPartial:
        if (!motion.IsPlaying("rotate_lock")) {
            motion.Play("shake");
            m_state = kShaking;
        }
        break;
    case kShaking:
        if (!motion.IsPlaying("shake")) {
            motion.SetForward("rotate_lock", false);
            motion.Resume("rotate_lock");
            m_state = kTurningBack;
        }
        break;
    case kTurningBack:
        if (!motion.IsPlaying("rotate_lock"))
            m_state = kIdle;
        break;
    case kOpening:
        if (!IsVictory() && !motion.IsPlaying("rotate_lock"))
            StartVictoryWithSound();
        break;
    default:
        break;
    }
}

void RegisterLockGame()
{
    cMiniGameFactory::Provide("lock", &Create);
}
