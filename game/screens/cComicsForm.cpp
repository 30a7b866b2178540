/*
 * Runs the story as a small sequence of flags. Show arms a pending start, Update plays the clips
 * once the form is Working, then waits until both motion and animation are still before fading the
 * prompt in. ProcessInput moves the motion forward until then; afterwards a click clears m_isOpen,
 * and Update does the actual hiding.
 */
#include "game/screens/cComicsForm.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/cLog.h"
#include "engine/forms/cMessageBoxes.h"
#include "engine/gui/cTextObject.h"
#include "engine/input/cInputManager.h"
#include "engine/math/Math.h"
#include "engine/scene/cSceneResource.h"

cComicsForm::cComicsForm(const std::string& name, cObject* parent) : cGameForm(name, parent)
{
    LoadScene(name, false);
    cObject* root = FindChild("root");
    if (!root)
        LOG_WARNING("Comics \"%s\" has no \"root\": its prompt sits on the screen itself", name.c_str());
    m_prompt = new cTextObject("press_key", root ? root : this);
    m_prompt->SetProperty("alignment", "cb");
    m_prompt->SetProperty("font_id", "22");
    m_prompt->SetProperty("text_id", "press_any_key");
    matrix place;
    const float at[3] = {0, 10, -500};
    MatrixTranslation(place, at);
    m_prompt->GetTransform().SetLocal(place);
    m_prompt->RefreshTransforms();

    // Without a number of parts a click skips the whole rest of the story.
    const int parts = root ? std::atoi(root->GetProperty("parts").c_str()) : 0;
    // A "show" of 12 seconds with 4 parts gives 3 seconds a part; a missing or non-numeric "parts"
    // reads as 0 and leaves the part length 0.
    const float length = GetMotionControl().GetLength("show");
    m_partLength = parts >= 1 ? length / float(parts) : 0.0f;
    SetLayer(40);
}

void cComicsForm::Show()
{
    cMessageBoxes::HideAll();
    cGameForm::Show();
    const float clear[4] = {0, 1, 1, 1};
    m_prompt->GetTransform().SetColor(clear);
    m_promptShown = false;
    m_startPending = true;
    SetFormWorldZ(-1100.0f);
}

void cComicsForm::Update(float dt)
{
    cGameForm::Update(dt);
    // Hiding waits for Working, so a cleared flag takes effect only in that state.
    if (!m_isOpen && m_state == Working)
        Hide();
    if (m_startPending && m_state == Working) {
        m_startPending = false;
        GetMotionControl().Play("show");
        GetAnimationControl().Play("show");
        return;
    }
    // Nothing has started yet (an appear with no clips of its own lasts one
    // update): the story must not count as ended before it began.
    if (m_startPending)
        return;
    if (m_promptShown) {
        m_promptTime -= dt;
        // The time left counts down from 0.8: at 0.6 alpha is 0.25. The clamp holds alpha at 1
        // once the time drops below zero.
        const float argb[4] = {1.0f - std::clamp(m_promptTime / kPromptFade, 0.0f, 1.0f), 1, 1, 1};
        m_prompt->GetTransform().SetColor(argb);
    } else if (!GetAnimationControl().IsAnyPlaying() && !GetMotionControl().IsAnyPlaying()) {
        m_promptShown = true;
        m_promptTime = kPromptFade;
    }
}

bool cComicsForm::ProcessInput()
{
    if (!cInputManager::GetInstance()->IsPressed(cInputManager::kMouseSlot, 0))
        return false;
    if (m_promptShown) {
        m_isOpen = false;
        return false;
    }
    cMotionControl& motion = GetMotionControl();
    if (m_partLength > 0.0f) {
        // With 3-second parts, a click at 4 seconds gives trunc(1.33) + 1 = 2 and moves to 6; in
        // the last part it lands on the clip's end.
        const float n = std::trunc(motion.GetPlayingTime() / m_partLength) + 1.0f;
        motion.SetTime("show", n * m_partLength);
    } else {
        motion.SetTime("show", motion.GetLength("show"));
    }
    return false;
}
