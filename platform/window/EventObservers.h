#pragma once
// Lets other platform areas (input) see every SDL event the window's pump takes,
// before the window interprets it. Platform-internal: engine code never includes SDL.

#include <functional>

union SDL_Event;

namespace platform {

using SdlEventObserver = std::function<void(const SDL_Event&)>;

// Returns an id for RemoveSdlEventObserver. Observers are called on the thread
// that pumps the window's messages (the main thread), in the order added.
int AddSdlEventObserver(SdlEventObserver observer);
void RemoveSdlEventObserver(int id);
// Called by the pump for each event it takes (also usable by tests).
void NotifySdlEventObservers(const SDL_Event& event);

}
