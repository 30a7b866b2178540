#pragma once
// The one overlay that celebrates a solved puzzle: a plain form named
// "special_effect" built from the scene "minigame_effect", placed at
// (394, 384, -1700) on layer 100 (over every mini-game and its border). A
// game's victory sound shows it; the game's Hide hides it when it still shows.

#include "engine/forms/cForm.h"

class cSpecialEffect {
public:
    // Builds the form detached and queues its attachment under the scene
    // root (under the scene manager's lock): the next scene update attaches
    // it. Called once, by whoever builds the game's long-lived forms (any
    // thread); a second call only logs. A missing scene gives an empty form.
    static void Create();
    // The form, or null before Create and after it has been destroyed.
    static cForm* Get();
    // Visible and any of its animations or motions still plays.
    static bool IsBusy();
};
