/*
 * Keeps the celebration overlay behind a single watched pointer that Create fills and the two
 * queries read, so asking before it is built gives null or false.
 */
#include "game/minigames/cSpecialEffect.h"

#include "engine/core/cLog.h"
#include "engine/math/Math.h"
#include "engine/scene/cObjectWatch.h"
#include "engine/scene/cSceneResource.h"

namespace {

cObjectWatch<cForm> sForm;

} // namespace

void cSpecialEffect::Create()
{
    if (sForm) {
        LOG_ERROR("%s", "The special-effect form exists already; it is not built twice");
        return;
    }
    auto* form = new cForm("special_effect", nullptr, false);
    BuildSceneInto(*form, "minigame_effect");
    matrix place;
    const float at[3] = {394.0f, 384.0f, -1700.0f};
    MatrixTranslation(place, at);
    form->GetTransform().SetWorldMatrix(place);
    form->SetLayer(100);
    // Stored before the attachment is queued, so another Create finds the form even while it still
    // waits for its scene update.
    sForm = form;
    form->AttachLater();
}

cForm* cSpecialEffect::Get()
{
    return sForm.Get();
}

bool cSpecialEffect::IsBusy()
{
    cForm* form = sForm.Get();
    return form && form->IsVisible() &&
           (form->GetAnimationControl().IsAnyPlaying() || form->GetMotionControl().IsAnyPlaying());
}
