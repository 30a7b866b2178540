// A scenario's saved run position: the bytes a player's progress keeps for
// a location's scenario, restored into each state of the sample's location1
// (built once, with its own scenario). Whatever they hold, the tree's own
// save afterwards restores, and saves again to the same bytes.
#include "fuzz_game_support.h"
#include "game/location/cLocationForm.h"
#include "game/scenario/cCommand.h"

namespace {

cLocationForm& Location()
{
    static cLocationForm* location = [] {
        auto* made = new cLocationForm("location1", nullptr);
        made->SetParent(cSceneManager::GetInstance()->GetRoot(), false);
        return made;
    }();
    return *location;
}

} // namespace

// The services and the content, made before the first input (the content
// takes seconds to write; no input's time limit pays for it).
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::StartGame({"location1", "location1_closeups", "minigames"});
    Location();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cLocationForm& location = Location();
    int states = 0;
    for (const auto& [name, root] : location.GetStates()) {
        if (++states > 8)
            break;
        cMemoryStream in = fuzz::Input(data, size);
        root->RestoreState(in);
        cMemoryStream saved;
        root->SaveState(saved);
        saved.Seek(0, 0);
        fuzz::Require(root->RestoreState(saved));
        cMemoryStream again;
        root->SaveState(again);
        fuzz::RequireSameBytes(again, saved);
    }
    return 0;
}
