#include "game/minigames/hammer/cHammerGame.h"

#include <algorithm>
#include <string>

#include "engine/app/cWin32Application.h"
#include "engine/input/cInputManager.h"
#include "game/minigames/cMiniGameFactory.h"
#include "engine/render/cCamera.h"
#include "engine/scene/cCameraObject.h"

namespace {

// The hit clip's share after which it lands.
constexpr float kImpactAt = 0.45f;
// The flash is drawn in front of the stone.
constexpr float kFlashZ = -1200.0f;

cMiniGame* Create(const std::string&, cObject* owner)
{
    return new cHammerGame(owner);
}

} // namespace

cHammerGame::cHammerGame(cObject* owner) : cMiniGame("hammer", owner)
{
    m_background = FindChild("bg");
    if (cObject* hammer = FindChild("molotok"))
        m_head = hammer->FindChild("emiter");
    m_flash = FindChild("strike");
    SetShown(m_head, false);
    GetSoundHandle("stone-stroke").Assign("stone_stroke");
    if (cCameraObject* camera = GetGameCamera())
        camera->GetCamera().SetClipRect(true, GetPlayRect());
}

void cHammerGame::Show()
{
    cMiniGame::Show();
    m_cooldown = kShowCooldown;
    m_good = 0;
    m_striking = false;
    m_afterShow = true;
    m_pending = false;
}

std::string cHammerGame::HitClipFor(float holdSeconds, int goodAfter)
{
    if (holdSeconds < kWeakBelow)
        return "hit6";
    if (holdSeconds > kStrongAbove)
        return "hit1";
    return "hit" + std::to_string(std::min(goodAfter / 3 + 2, 5));
}

float cHammerGame::ScaledStep(float dt) const
{
    if (!m_striking && m_cooldown < 0)
        return dt * (float(m_good) / 3.0f + 0.8f);
    return dt;
}

bool cHammerGame::ProcessInput()
{
    if (IsVictory() || m_good > kGoodToWin - 1)
        return false;
    const double now = cWin32Application::GetInstance()->GetTime();
    if (m_striking || !(m_cooldown < 0)) {
        // The hammer is busy: a press after a blow waits for it, timed from
        // when it was made (the press that opened the puzzle is no blow).
        if (!m_afterShow && !m_pending && IsLeftPressed()) {
            m_pending = true;
            m_holdStart = now;
        }
        return false;
    }
    cMotionControl& motion = GetMotionControl();
    if (!m_holding && (m_pending || IsLeftDown())) {
        const bool pending = m_pending;
        m_pending = false;
        if (!pending)
            m_holdStart = now;
        m_holdTime = 0;
        if (!IsLeftDown()) {
            // Pressed and let go while the hammer was busy: a tap, struck now.
            Strike();
            return false;
        }
        m_holding = true;
        motion.Play("down");
        motion.SetTime("down", motion.GetPlayingLength());
        if (cObject* sign = FindChild("indicator_sign"))
            sign->GetMotionControl().StopAll();
        return false;
    }
    const bool released = cInputManager::GetInstance()->IsReleased(cInputManager::kMouseSlot, 0);
    if (m_holding)
        MeasureHold();
    if ((m_holding && m_holdTime >= kForcedAt) || released)
        Strike();
    return false;
}

void cHammerGame::Strike()
{
    cMotionControl& motion = GetMotionControl();
    const float time = motion.GetTime("down");
    motion.Play("down");
    motion.SetTime("down", time);
    m_holding = false;
    m_striking = true;
    m_afterShow = false;
    const bool good = m_holdTime >= kWeakBelow && m_holdTime <= kStrongAbove;
    if (good)
        ++m_good;
    m_missed = !good;
    m_hitClip = HitClipFor(m_holdTime, m_good);
    PlayClip(m_hitClip);
}

void cHammerGame::Update(float dt)
{
    const float t = ScaledStep(dt);
    cMiniGame::Update(t);
    m_cooldown -= t;
    cMotionControl& motion = GetMotionControl();
    if (m_holding) {
        MeasureHold();
        motion.SetTime("down", motion.GetLength("down") * (1 - Clamp(m_holdTime, 0, 1)));
    }
    if (m_good > kGoodToWin - 1 && !IsClipPlaying()) {
        if (!IsVictory())
            StartVictoryWithSound();
        return;
    }
    if (!m_striking)
        return;
    // A strike without a hit clip (or one of no length) lands at once, so
    // the input is never locked waiting for it.
    const float length = motion.GetLength(m_hitClip);
    if (!(length > 0) || !IsClipPlaying() || motion.GetTime(m_hitClip) / length > kImpactAt)
        Impact();
}

void cHammerGame::MeasureHold()
{
    // By the clock, not a sum of frames: a frame that ran long (its step is
    // cut to a tenth of a second) must not shorten the hold the player made.
    const double held = cWin32Application::GetInstance()->GetTime() - m_holdStart;
    m_holdTime = float(std::max(held, 0.0)) * (float(m_good) / 3.0f + 0.8f);
}

void cHammerGame::Impact()
{
    m_cooldown = kImpactCooldown;
    m_striking = false;
    if (!m_missed)
        PlayClip("break" + std::to_string(m_good));
    if (m_background) {
        m_background->GetMotionControl().Play("shake");
        m_background->GetAnimationControl().Play("shake");
    }
    if (m_flash && m_head) {
        // The head is hidden (never refreshed): its place from the hammer's.
        matrix head;
        cObject* hammer = m_head->GetParent();
        MatrixMultiply(head, m_head->GetTransform().GetLocal(), hammer->GetTransform().GetWorld());
        const float at[3] = {head.m[3][0], head.m[3][1], kFlashZ};
        matrix world;
        MatrixTranslation(world, at);
        m_flash->GetTransform().SetWorldMatrix(world);
        m_flash->GetAnimationControl().Play("strike");
        m_flash->GetMotionControl().Play("strike");
    }
    PlaySound("stone-stroke", false, true);
}

void RegisterHammerGame()
{
    cMiniGameFactory::Provide("hammer", &Create);
}
