#include "game/app/MiniGames.h"

#include "game/core/cGameServices.h"
#include "game/minigames/cMiniGameFactory.h"
#include "game/minigames/faces/cFacesGame.h"
#include "game/minigames/glass/cGlassGame.h"
#include "game/minigames/phone/cPhoneGame.h"
#include "game/minigames/picture/cPictureGame.h"
#include "game/minigames/statue/cStatueGame.h"
#include "game/minigames/tower/cTowerGame.h"
#include "game/minigames/triangles/cTrianglesGame.h"
#include "game/minigames/wire/cWireGame.h"

void RegisterMiniGames()
{
    // In the factory's order.
    RegisterStatueGame();
    RegisterWireGame();
    RegisterGlassGame();
    RegisterFacesGame();
    RegisterTowerGame();
    RegisterTrianglesGame();
    RegisterPictureGame();
    RegisterPhoneGame();
    cGameServices::MiniGames().Set(cMiniGameFactory::GetInstance());
}
