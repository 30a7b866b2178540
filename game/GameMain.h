#pragma once
// The game's start-up, main loop and shutdown.

#include "engine/app/cAppParams.h"

// Starts the services in their fixed order, runs the main loop with the game
// object and shuts down. Returns the process exit code.
int GameMain(const cAppParams* params);
