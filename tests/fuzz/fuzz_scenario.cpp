// A location's scenario file: the bytes take the place of location1's
// scenario (its scene, texts and close-ups mounted from the sample), which
// the location reads as it is built: its states, the commands of each, and
// the sublocations and puzzles its commands make. The location is then
// shown and run, the first clickable objects of its scene clicked once in
// turn, and goes.
#include <vector>

#include "fuzz_game_support.h"
#include "engine/scene/cObjectWatch.h"
#include "game/location/cLocationForm.h"

// The services and the content, made before the first input (the content
// takes seconds to write; no input's time limit pays for it).
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::StartGame({"location1", "location1_closeups", "minigames"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::PutInput("location1", data, size);
    // Watched: the scenario may close the location itself.
    cObjectWatch<cLocationForm> location = new cLocationForm("location1", nullptr);
    location->SetParent(cSceneManager::GetInstance()->GetRoot(), false);
    location->Show();
    fuzz::Frame();
    // Copied first: a click may change what the location holds.
    const std::vector<cObject*> clickables = location->GetClickables();
    std::vector<cObjectWatch<cObject>> watched(clickables.begin(), clickables.end());
    int clicks = 0;
    for (cObjectWatch<cObject>& object : watched) {
        if (++clicks > 6 || !location)
            break;
        if (cObject* o = object.Get())
            fuzz::ClickOn(o);
    }
    for (int i = 0; i < 5; ++i)
        fuzz::Frame(0.1f);
    delete location.Get();
    fuzz::Frame();
    return 0;
}
