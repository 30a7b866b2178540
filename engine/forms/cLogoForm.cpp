/*
 * Runs a start-up logo that a click can cut short, and passes its progress on to its owner. Update
 * runs the skip delay down, ProcessInput tests it and turns a click into Hide plus a jump into the
 * clips, and SetState informs the owner whether the logo was clicked away or ended by itself.
 */
#include "engine/forms/cLogoForm.h"

#include <algorithm>
#include <cmath>

#include "engine/core/cLog.h"
#include "engine/forms/cMessageBoxes.h"
#include "engine/input/cInputManager.h"
#include "engine/math/Math.h"

cLogoForm::cLogoForm(const std::string& sceneName, cObject* owner) : cForm(sceneName, nullptr, true), m_owner(owner)
{
    LoadScene(sceneName, false);
    if (owner)
        owner->SetProperty("logo_end", "false");
    matrix place;
    const float z[3] = {0, 0, -1000};
    MatrixTranslation(place, z);
    GetTransform().SetLocal(place);
    RefreshTransforms();
}

void cLogoForm::Update(float dt)
{
    cForm::Update(dt);
    m_skipDelay -= dt;
}

bool cLogoForm::ProcessInput()
{
    if (!(m_skipDelay < 0.0f))
        return false;
    if (!cInputManager::GetInstance()->IsPressed(cInputManager::kMouseSlot, 0))
        return false;
    if (m_state == Disappear || m_state == Closing)
        return false;

    cAnimationControl& animations = GetAnimationControl();
    cMotionControl& motions = GetMotionControl();
    // Both values are read before Hide changes what is playing. A logo 0.5 s into 2 s gives 1 -
    // 0.25 = 0.75, so a "disappear" motion of 1 s starts at 0.75 s; a logo at its end starts it at
    // 0.
    const float t = std::max(animations.GetPlayingTime(), motions.GetPlayingTime());
    const float length = std::max(animations.GetPlayingLength(), motions.GetPlayingLength());
    Hide();
    // Nothing playing (or a length of 0): the whole "disappear".
    float fraction = length > 0.0f ? 1.0f - t / length : 0.0f;
    if (!std::isfinite(fraction))
        fraction = 0.0f;
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    animations.SetPosition(fraction);
    const float disappearLength = std::max(animations.GetPlayingLength(), motions.GetPlayingLength());
    motions.SetTime("disappear", disappearLength * fraction);
    return false;
}

void cLogoForm::SetState(int state)
{
    cForm::SetState(state);
    // Null once the owner has been deleted; the states then pass without it, and Closing still
    // hides the message boxes.
    cObject* owner = m_owner.Get();
    if (state == Disappear) {
        if (auto* form = dynamic_cast<cForm*>(owner))
            form->Show();
        else if (owner)
            LOG_WARNING("The owner \"%s\" of logo \"%s\" is not a form and cannot be shown", owner->GetName().c_str(),
                        GetName().c_str());
    } else if (state == Closing) {
        if (owner)
            owner->SetProperty("logo_end", "true");
        cMessageBoxes::HideAll();
    }
}
