// "game_config": the bytes are the game's configuration, read as the game
// object is made (the texts it imports, the fonts it binds by id, the drawn
// cursors and their hot spots), with the sample's fonts and cursors mounted;
// the game then runs and draws a frame, and goes.
#include "fuzz_game_support.h"
#include "game/app/cGame.h"

// The services and the content, made before the first input (the content
// takes seconds to write; no input's time limit pays for it).
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::StartGame({"fonts", "cursors"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::PutInput("game_config", data, size);
    cGame game;
    for (int i = 0; i < 2; ++i) {
        game.Update(fuzz::kStep);
        game.Render();
    }
    return 0;
}
