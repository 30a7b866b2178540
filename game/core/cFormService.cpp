/*
 * Each helper asks the virtual GetForm again on every call and passes the request on to what it
 * returns, so no form pointer is cached here and a form replaced between two calls is picked up by
 * the next one.
 */
#include "game/core/cFormService.h"

#include "engine/forms/cForm.h"

bool cFormService::IsFormVisible()
{
    cForm* form = GetForm();
    return form && form->IsVisible();
}

int cFormService::GetFormState()
{
    cForm* form = GetForm();
    // 0 is also the state of a hidden form, so a caller that must tell the two apart needs
    // FormExists.
    return form ? form->GetState() : 0;
}

void cFormService::ShowForm()
{
    if (cForm* form = GetForm())
        form->Show();
}

void cFormService::HideForm()
{
    if (cForm* form = GetForm())
        form->Hide();
}

void cFormService::HideFormAtOnce()
{
    if (cForm* form = GetForm())
        form->SetVisible(false);
}

void cFormService::PlayFormClip(const std::string& name)
{
    if (cForm* form = GetForm()) {
        form->GetMotionControl().Play(name);
        form->GetAnimationControl().Play(name);
    }
}

bool cFormService::IsFormMotionPlaying(const std::string& name)
{
    cForm* form = GetForm();
    return form && form->GetMotionControl().IsPlaying(name);
}

bool cFormService::IsFormAnimationPlaying(const std::string& name)
{
    cForm* form = GetForm();
    return form && form->GetAnimationControl().IsPlaying(name);
}

bool cFormService::IsFormPicked()
{
    // A hidden form (the panel between rooms) takes no clicks, however its
    // children's own flags stand.
    cForm* form = GetForm();
    return form && form->IsVisible() && form->IsPicked();
}

cObject* cFormService::FindInForm(const std::string& path)
{
    cForm* form = GetForm();
    return form ? form->FindByPath(path) : nullptr;
}

void cFormService::MoveFormToBack()
{
    if (cForm* form = GetForm())
        form->MoveInParent(false);
}

void cFormService::SetFormWorldZ(float z)
{
    if (cForm* form = GetForm()) {
        // The translation sits in row 3 of the matrix, so [3][2] is its z. The whole world matrix
        // is read, changed and set back.
        matrix world = form->GetTransform().GetWorld();
        world.m[3][2] = z;
        form->GetTransform().SetWorldMatrix(world);
    }
}
