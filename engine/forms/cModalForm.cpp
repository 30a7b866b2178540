/*
 * Takes the input capture in Show and releases it in Hide, SetState and the destructor.
 */
#include "engine/forms/cModalForm.h"

#include "engine/scene/cSceneManager.h"

cModalForm::~cModalForm()
{
    // With no scene manager left there is no capture to release.
    if (cSceneManager::HasInstance())
        cSceneManager::GetInstance()->SetCapture(this, false);
}

void cModalForm::SetState(int state)
{
    cForm::SetState(state);
    if (state == Disappear || state == Closing || state == Hidden)
        SetCapture(false);
}

void cModalForm::Show()
{
    cForm::Show();
    SetCapture(true);
}

void cModalForm::Hide()
{
    cForm::Hide();
    SetCapture(false);
}
