#include "game/app/MiniGames.h"

#include "game/core/cGameServices.h"
#include "game/minigames/cMiniGameFactory.h"
#include "game/minigames/bag/cBagGame.h"
#include "game/minigames/code_enter/cCodeEnterGame.h"
#include "game/minigames/computer/cComputerGame.h"
#include "game/minigames/glass/cGlassGame.h"
#include "game/minigames/l10_terminal/cL10TerminalGame.h"
#include "game/minigames/l6_box/cL6BoxGame.h"
#include "game/minigames/phone/cPhoneGame.h"
#include "game/minigames/safe/cSafeGame.h"
#include "game/minigames/terminal/cTerminalGame.h"
#include "game/minigames/wire/cWireGame.h"

void RegisterMiniGames()
{
    // In the factory's order.
    RegisterBagGame();
    RegisterWireGame();
    RegisterGlassGame();
    RegisterTerminalGame();
    RegisterL6BoxGame();
    RegisterComputerGame();
    RegisterCodeEnterGames();
    RegisterL10TerminalGame();
    RegisterPhoneGame();
    RegisterSafeGame();
    cGameServices::MiniGames().Set(cMiniGameFactory::GetInstance());
}
