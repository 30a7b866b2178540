#pragma once
// The game's start-up, main loop and shutdown.

#include "engine/app/cAppParams.h"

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
