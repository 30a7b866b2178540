/*
 * Hands the scene manager a creator function for each of the game's own scene-object types.
 */
#include "game/objects/GameObjectTypes.h"

#include "engine/scene/cSceneManager.h"
#include "game/objects/cCharacter.h"
#include "game/objects/cInventory.h"
#include "game/objects/cLight.h"

void RegisterGameObjectTypes()
{
    cSceneManager* scene = cSceneManager::GetInstance();
    // Append new types last; inserting one shifts the numbers after it.
    scene->RegisterObjectType("light", &CreateLight);
    scene->RegisterObjectType("inventory", &CreateInventory);
    scene->RegisterObjectType("character", &CreateCharacter);
}
