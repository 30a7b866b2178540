/*
 * Fades scene objects and tells whether what the scenario started is still going on. The location
 * calls Step on each fade and, once that returns true, Finish, then drops it from its list. The
 * tracker reads that same list by reference, so a dropped fade stops counting at once.
 */
#include "game/location/cLocationEffects.h"

#include <algorithm>

#include "engine/math/Math.h"
#include "engine/scene/ObjectColor.h"
#include "engine/scene/cObject.h"
#include "game/core/cGameServices.h"

namespace {

// What is left of the half second below this counts as none: five steps of
// 0.1 s end a fade, whatever the float sums give.
constexpr float kTimeEpsilon = 1e-5f;

} // namespace

void cObjectFade::Start(cObject* object, bool fadeIn)
{
    m_object.Reset(object);
    m_fadeIn = fadeIn;
    m_time = kLength;
    if (!object)
        return;
    object->SetVisible(true);
    SetAlpha(object, fadeIn ? 0.0f : 1.0f);
}

bool cObjectFade::Step(float dt)
{
    cObject* object = m_object.Get();
    if (!object)
        return false;
    m_time -= dt;
    if (m_time < kTimeEpsilon)
        m_time = 0.0f;
    // The factor 2 maps the 0.5 s length onto 1 to 0: with 0.125 s left t is 0.25, so a fade in
    // stands at alpha 0.75.
    const float t = Clamp(2.0f * m_time, 0.0f, 1.0f);
    SetAlpha(object, m_fadeIn ? 1.0f - t : t);
    return t == 0.0f;
}

void cObjectFade::Finish()
{
    cObject* object = m_object.Get();
    if (!object)
        return;
    // Step leaves a faded-out object visible at alpha 0; it is hidden here.
    object->SetVisible(m_fadeIn);
    SetAlpha(object, m_fadeIn ? 1.0f : 0.0f);
}

cLocationEffects::cLocationEffects(const cFadeList& fades, cObject& owner) : m_fades(fades), m_owner(owner) {}

void cLocationEffects::Reset()
{
    m_trackedAnimations.clear();
    m_trackedFades.clear();
    m_trackedSound.Reset();
}

void cLocationEffects::AddAnimation(const std::string& name)
{
    if (std::find(m_trackedAnimations.begin(), m_trackedAnimations.end(), name) == m_trackedAnimations.end())
        m_trackedAnimations.push_back(name);
}

bool cLocationEffects::IsBusy() const
{
    cGamePanelInterface& panel = GamePanel();
    if (panel.HasCollectFlights() || panel.IsAnySlotFlying() || panel.IsAnySlotMoving())
        return true;
    // A weak pointer still locks while another holder keeps the fade, so presence in the
    // location's list decides.
    for (const std::weak_ptr<cObjectFade>& tracked : m_trackedFades)
        if (const std::shared_ptr<cObjectFade> fade = tracked.lock())
            if (std::find(m_fades.begin(), m_fades.end(), fade) != m_fades.end())
                return true;
    for (const std::string& name : m_trackedAnimations)
        if (m_owner.GetMotionControl().IsPlaying(name) || m_owner.GetAnimationControl().IsPlaying(name))
            return true;
    return m_trackedSound && cSoundPlayer::GetInstance()->HasSound(m_trackedSound);
}
