#pragma once
// The services that belong to the main thread (the cursor manager, the sound
// player, the music and the input capture), called from game code that may
// run on a location loader thread: the first step of a location's "startup"
// runs inside its constructor there, and a close-up it opens, a puzzle, a
// screen or an action of that step reaches these services. On the main
// thread each call acts at once; on a loader thread it is queued to the main
// thread's next update (cSceneManager::RunLater), in the order made.

#include <string>

#include "engine/sound/cSoundPlayer.h"

class cObject;

namespace mainthread {

void SelectCursor(const std::string& name);
void PlaySound(const cSoundHandle& sound, bool loop);
void StopSound(const cSoundHandle& sound);
void FadeOutSound(const cSoundHandle& sound, float seconds);
// Every sound the player holds stops.
void ClearSounds();
// The track plays (an empty handle changes nothing).
void PlayMusic(const cSoundHandle& sound);
// The object takes (on) or gives up the input capture; an object deleted
// before queued work runs is left alone.
void SetCapture(cObject* object, bool on);
// The widget sound player the game installs (SetWidgetSoundPlayer): a form
// shown or hidden on a loader thread plays its sound on the main thread.
void PlayWidgetSound(const cSoundHandle& sound);

}
