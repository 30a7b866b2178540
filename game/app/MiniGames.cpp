#include "game/app/MiniGames.h"

#include "game/core/cGameServices.h"
#include "game/minigames/cMiniGameFactory.h"
#include "game/minigames/glass/cGlassGame.h"
#include "game/minigames/phone/cPhoneGame.h"
#include "game/minigames/platens/cPlatensGame.h"
#include "game/minigames/skull/cSkullGame.h"
#include "game/minigames/tube/cTubeGame.h"
#include "game/minigames/wire/cWireGame.h"

void RegisterMiniGames()
{
    // In the factory's order.
    RegisterWireGame();
    RegisterPlatensGame();
    RegisterGlassGame();
    RegisterSkullGame();
    RegisterTubeGame();
    RegisterPhoneGame();
    cGameServices::MiniGames().Set(cMiniGameFactory::GetInstance());
}
