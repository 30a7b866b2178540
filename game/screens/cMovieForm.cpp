/*
 * Plays one clip named "movie" and closes itself by way of a flag: the timer in Update, a click or
 * Escape in ProcessInput, or a missing clip clears m_isOpen, and Update then calls Hide once the
 * form is in its Working state. Show must run first, since it sets both timers.
 */
#include "game/screens/cMovieForm.h"

#include <algorithm>

#include "engine/core/cLog.h"
#include "engine/core/cProperty.h"
#include "engine/forms/cMessageBoxes.h"
#include "engine/input/cInputManager.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/cSceneResource.h"
#include "platform/input/KeyCodes.h"

cMovieForm::cMovieForm(const std::string& name, cObject* parent) : cGameForm(name, parent)
{
    LoadScene(name, false);
    SetLayer(40);
    BindBoolVariable(GetProperties().GetValues(), "notclicked", &m_notClickable);
    m_notClickable = false;
}

void cMovieForm::OnLoaded()
{
    SetLayer(40);
}

void cMovieForm::Show()
{
    cMessageBoxes::HideAll();
    cGameForm::Show();
    cAnimationControl& animation = GetAnimationControl();
    cMotionControl& motion = GetMotionControl();
    animation.Play("movie");
    motion.Play("movie");
    m_noMovie = !animation.IsPlaying("movie") && !motion.IsPlaying("movie");
    if (m_noMovie)
        LOG_WARNING("Movie \"%s\" has nothing named \"movie\" to play", GetName().c_str());
    // A screen with nothing to play is also made undismissable, which is the pair of conditions
    // Update uses to close it without input.
    m_notClickable = m_notClickable || m_noMovie;
    SetFormWorldZ(-1200.0f);
    m_remaining = std::max(animation.GetPlayingLength(), motion.GetPlayingLength());
    m_inputDelay = kInputDelay;
}

void cMovieForm::Update(float dt)
{
    cGameForm::Update(dt);
    m_remaining -= dt;
    m_inputDelay -= dt;
    if (m_remaining < 0.0f && !m_noMovie)
        m_isOpen = false;
    // Nothing plays and the player may not dismiss it: it would never close.
    if (m_noMovie && m_notClickable)
        m_isOpen = false;
    // A close asked for while the form is still appearing is kept in m_isOpen until the state is
    // Working.
    if (!m_isOpen && m_state == Working)
        Hide();
}

bool cMovieForm::ProcessInput()
{
    // Input waits until the delay is below zero; exactly zero still refuses it.
    if (!(m_inputDelay < 0.0f) || m_notClickable)
        return false;
    cInputManager* input = cInputManager::GetInstance();
    if (input->IsPressed(cInputManager::kKeyboardSlot, platform::key::Escape) ||
        input->IsPressed(cInputManager::kMouseSlot, 0))
        m_isOpen = false;
    return false;
}

void cMovieForm::SetState(int state)
{
    cGameForm::SetState(state);
    if (state == Disappear || state == Closing) {
        m_isOpen = false;
        SetCapture(false);
    }
}

void cMovieForm::Hide()
{
    cMessageBoxes::HideAll();
    cGameForm::Hide();
    m_isOpen = false;
}
