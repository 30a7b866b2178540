#pragma once
// The game's start-up, main loop and shutdown.

#include "engine/app/cAppParams.h"

class cLoadingForm;
class cLocationLoader;

// Starts the services in their fixed order, runs the main loop with the game
// object and shuts down. Returns the process exit code: 0, or 1 when pack
// mode could not write its packs or the device or input could not be made.
int GameMain(const cAppParams* params);

// The system cursors from the program's own pictures: "cursor" 102,
// "dialog" 103, "hours" 105, "lens" 104, in this order.
void LoadGameCursors();

// System cursors exactly at a video mode of 800 x 600, drawn ones otherwise.
bool UsesSystemCursors(int videoWidth, int videoHeight);

// Saves and deletes the current location (at the end of the main loop, while
// the profiles still exist); nothing without one.
void DeleteCurrentLocation();

// Game main's end once its loop has ended, before the game object goes: a
// loading screen still there (the program stopped while loading) stops and
// joins its thread; what the thread queued for the tree (the message boxes,
// the forms of its pages) joins the tree and goes with it, and what it kept
// goes with the screen, which is deleted. Then a location being built is
// finished, and the current location is saved and deleted while the
// player's profile still exists.
void EndMainLoop(cLoadingForm* loading, cLocationLoader& loader);

// The save the frame asked for (cGameProgress::RequestSave), on the main
// thread at the frame's end: the current location (with its close-ups)
// writes itself into the progress as leaving it would, and the bytes go to
// the profile writer's thread. While a location is being built the request
// waits for it. Nothing without a request or a player.
void SaveRequestedProgress();
