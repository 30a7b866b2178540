/*
 * Each function wraps one call to the cursor manager, the sound player, the sound manager or an
 * object in a lambda and hands it to cLocationInterface::OnMainThread. The lambdas capture copies
 * of their arguments, so work that runs later does not lean on the caller's variables. Singletons
 * are looked up inside the lambda, when the work runs.
 */
#include "game/core/MainThreadServices.h"

#include "engine/gui/cCursorManager.h"
#include "engine/scene/cObject.h"
#include "engine/scene/cObjectWatch.h"
#include "engine/scene/cSceneManager.h"
#include "engine/sound/cSoundManager.h"
#include "game/core/cLocationInterface.h"

namespace mainthread {

void SelectCursor(const std::string& name)
{
    cLocationInterface::OnMainThread([name] { cCursorManager::GetInstance()->Select(name); });
}

void PlaySound(const cSoundHandle& sound, bool loop)
{
    if (sound)
        cLocationInterface::OnMainThread([sound, loop] {
            // Asked when the work runs, since the player can go away between queuing and running.
            // The stopping calls ask HasInstance instead: without a player there is nothing to
            // stop.
            if (!cSoundPlayer::IsDestroyed())
                cSoundPlayer::GetInstance()->Play(sound, loop);
        });
}

void StopSound(const cSoundHandle& sound)
{
    if (sound)
        cLocationInterface::OnMainThread([sound] {
            if (cSoundPlayer::HasInstance())
                cSoundPlayer::GetInstance()->StopSound(sound);
        });
}

void FadeOutSound(const cSoundHandle& sound, float seconds)
{
    if (sound)
        cLocationInterface::OnMainThread([sound, seconds] {
            if (cSoundPlayer::HasInstance())
                cSoundPlayer::GetInstance()->FadeOutSound(sound, seconds);
        });
}

void ClearSounds()
{
    cLocationInterface::OnMainThread([] {
        if (cSoundPlayer::HasInstance())
            cSoundPlayer::GetInstance()->Clear();
    });
}

void PlayMusic(const cSoundHandle& sound)
{
    if (sound)
        cLocationInterface::OnMainThread([sound] { cSoundManager::GetInstance()->PlayMusic(sound); });
}

void SetCapture(cObject* object, bool on)
{
    if (!object)
        return;
    // The watch travels with the work in place of the raw pointer, which could dangle by then.
    cLocationInterface::OnMainThread([watch = cObjectWatch<cObject>(object), on] {
        if (cObject* held = watch.Get())
            held->SetCapture(on);
    });
}

void PlayWidgetSound(const cSoundHandle& sound)
{
    PlaySound(sound, false);
}

}
