#pragma once
// The game's own scene-object types.

// The game's scene-object types "light", "inventory" and "character", in
// this order after the engine's twelve: type numbers 12, 13 and 14, which
// node-tree scenes store: the light (cLight), the panel's slots
// (cInventory) and the character (cCharacter).
void RegisterGameObjectTypes();
