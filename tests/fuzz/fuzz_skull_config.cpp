// "skull_config": the bytes are the beam table the skull laser puzzle reads
// as it is made (the sample's skull scene and art mounted); the puzzle is
// then opened and clicked across its play area, which turns its tubes and
// traces the beams through the table, and goes.
#include "fuzz_game_support.h"
#include "game/minigames/cMiniGame.h"
#include "game/minigames/cMiniGameFactory.h"

namespace {

// The plain object puzzles are made under, and one puzzle kept hidden for
// the process's life: it holds what every skull puzzle loads (models,
// pictures, sounds), so each input's puzzle only builds.
cObject* Location()
{
    static cObject* const location = [] {
        auto* made = new cObject("location", cSceneManager::GetInstance()->GetRoot());
        fuzz::PutInput("skull_config", nullptr, 0);
        static cMiniGame* const keeper = CreateMiniGame(made, "skull");
        (void)keeper;
        return made;
    }();
    return location;
}

} // namespace

// The services and the content, made before the first input (the content
// takes seconds to write; no input's time limit pays for it).
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::StartGame({"minigames", "skull"});
    Location();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::PutInput("skull_config", data, size);
    cMiniGame* game = CreateMiniGame(Location(), "skull");
    fuzz::Require(game != nullptr);
    game->Show();
    fuzz::Frame();
    // A coarse grid over the screen: tubes are taken, turned and put back.
    for (int y = 200; y < 768; y += 300)
        for (int x = 200; x < 1024; x += 300)
            fuzz::ClickAt(float(x), float(y));
    delete game;
    fuzz::Frame();
    return 0;
}
