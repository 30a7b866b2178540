/*
 * Registers the puzzle classes through one explicit call for each puzzle header included here,
 * then publishes the factory through cGameServices. Nothing in this code discovers a class by
 * itself, so a new puzzle needs both its header and its call added.
 */
#include "game/app/MiniGames.h"

#include "game/core/cGameServices.h"
#include "game/minigames/cMiniGameFactory.h"
#include "game/minigames/bag/cBagGame.h"
#include "game/minigames/code_enter/cCodeEnterGame.h"
#include "game/minigames/computer/cComputerGame.h"
#include "game/minigames/connectors/cConnectorsGame.h"
#include "game/minigames/device/cDeviceGame.h"
#include "game/minigames/faces/cFacesGame.h"
#include "game/minigames/fan/cFanGame.h"
#include "game/minigames/fingers/cFingersGame.h"
#include "game/minigames/glass/cGlassGame.h"
#include "game/minigames/globe/cGlobeGame.h"
#include "game/minigames/hammer/cHammerGame.h"
#include "game/minigames/key/cKeyGame.h"
#include "game/minigames/l10_terminal/cL10TerminalGame.h"
#include "game/minigames/l6_box/cL6BoxGame.h"
#include "game/minigames/lock/cLockGame.h"
#include "game/minigames/phone/cPhoneGame.h"
#include "game/minigames/periscope/cPeriscopeGame.h"
#include "game/minigames/picture/cPictureGame.h"
#include "game/minigames/platens/cPlatensGame.h"
#include "game/minigames/safe/cSafeGame.h"
#include "game/minigames/skull/cSkullGame.h"
#include "game/minigames/statue/cStatueGame.h"
#include "game/minigames/terminal/cTerminalGame.h"
#include "game/minigames/tower/cTowerGame.h"
#include "game/minigames/triangles/cTrianglesGame.h"
#include "game/minigames/tube/cTubeGame.h"
#include "game/minigames/wire/cWireGame.h"

// Game main runs this during start-up, before it creates the location loader, so the registrations
// are complete before a location can be built on another thread.
void RegisterMiniGames()
{
    // In no particular order: each call gives its puzzle's name its class at
    // the name's place in the factory's table (cMiniGameFactory.cpp), so the
    // order of the calls changes no type number.
    RegisterHammerGame();
    RegisterConnectorsGame();
    RegisterStatueGame();
    RegisterBagGame();
    RegisterWireGame();
    RegisterKeyGame();
    RegisterPeriscopeGame();
    RegisterGlassGame();
    RegisterGlobeGame();
    RegisterDeviceGame();
    RegisterFingersGame();
    RegisterFacesGame();
    RegisterTowerGame();
    RegisterTrianglesGame();
    RegisterPictureGame();
    RegisterPlatensGame();
    RegisterSkullGame();
    RegisterTubeGame();
    RegisterPhoneGame();
    RegisterFanGame();
    RegisterLockGame();
    RegisterTerminalGame();
    RegisterL6BoxGame();
    RegisterComputerGame();
    RegisterCodeEnterGames();
    RegisterL10TerminalGame();
    RegisterSafeGame();
    // Comes last, so that code reaching the factory through the services finds the puzzles above
    // already registered. The services are given the shared instance, not a factory of their own.
    cGameServices::MiniGames().Set(cMiniGameFactory::GetInstance());
}
