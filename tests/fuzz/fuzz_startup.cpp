// "startup.txt": the bytes are the file the game's start reads when the
// player's progress names no location, and as well the saved location
// itself (the sample's scenes mounted, so names can be told apart). Whatever
// they hold, the start names a location of at most a file name's length,
// without waiting and without reading more than a name.
#include <algorithm>

#include "fuzz_game_support.h"
#include "game/app/cGame.h"
#include "game/core/cGameProgress.h"

// The services and the content, made before the first input (the content
// takes seconds to write; no input's time limit pays for it).
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::StartGame({});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = fuzz::WriteScratch("startup.txt", nullptr, 0);
    fuzz::WriteFile(path, data, size);

    const std::string fresh = cGame::ChooseStartLocation(nullptr, path);
    fuzz::Require(!fresh.empty() && fresh.size() <= 255);

    cGameProgress progress;
    progress.currentLocation.assign(reinterpret_cast<const char*>(data), std::min<size_t>(size, 512));
    const std::string saved = cGame::ChooseStartLocation(&progress, path);
    fuzz::Require(!saved.empty());
    fuzz::Require(saved == progress.currentLocation || saved == fresh);
    return 0;
}
