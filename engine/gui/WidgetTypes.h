#pragma once
// Puts the widget classes in place of the plain-object stand-ins of the scene
// manager's type factory (numbers 1 to 11 keep their places), for the
// manager that exists and for any made later. Game main calls it at start-up
// before anything builds scene objects.
void RegisterWidgetTypes();
