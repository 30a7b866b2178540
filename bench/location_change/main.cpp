// The frame while a location is built on the loader thread: the sample's
// library and observatory changed between, on the CPU-only device and on
// OpenGL (a hidden window). For each device:
//   - the longest frame from the change's request until the new location is
//     shown and working, against the plainest loader doing the same work: the
//     frame that builds the same location on the main thread and shows it
//     (the median of several; bound 2.0). A quiet frame is no baseline: on
//     the CPU-only device it costs next to nothing;
//   - the bytes the program holds (as the allocator counts them) after 20
//     changes against after the first one (bound 1.1): what a leak raises;
//   - the live location forms beyond the current location's own (itself and
//     its sublocations) after 20 changes and after the first one (bound 0);
//   - the resident memory beside them, printed without a bound: it also grows
//     as pages are first touched and stay with the process, such as the sound
//     device's 40 pooled ring buffers, handed out round-robin, and what the
//     allocator keeps of freed memory for later use.
// Run by hand after generating the sample game (build/contentgen build/sample),
// under X or with SDL_VIDEODRIVER=offscreen:
//   build-*/bench/location_change/bench_location_change [null|gl] [sample folder]
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_game.h"
#include "engine/core/Singletone.h"
#include "engine/core/cConfigManager.h"
#include "engine/resources/cXmlResource.h"
#include "game/core/cGameProgress.h"
#include "game/location/cLocationForm.h"
#include "game/location/cLocationLoader.h"
#include "game/scenario/cCommandFactory.h"

namespace {

constexpr double kFrameBound = 2.0;
constexpr double kMemoryBound = 1.1;
constexpr int kMainThreadBuilds = 6;
constexpr int kChanges = 20;
constexpr float kStep = 1.0f / 60.0f;

double ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE));
}

// The bytes in use as the allocator counts them, over every arena, with its
// own mappings of large blocks.
double LiveBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks) + double(info.hblkhd);
}

cLocationForm* Current()
{
    return dynamic_cast<cLocationForm*>(cLocationInterface::sCurrent.Get());
}

// A location's own forms: itself and its sublocations, theirs included.
int OwnForms(const cLocationForm* location)
{
    int forms = location ? 1 : 0;
    if (location)
        for (const cObjectWatch<cLocationForm>& sublocation : location->GetSublocations())
            forms += OwnForms(sublocation.Get());
    return forms;
}

struct Held {
    double resident = 0;
    double live = 0;
    // Live location forms beyond the current location's own.
    int extraLocations = 0;
};

Held Measure()
{
    return Held{ResidentBytes(), LiveBytes(), cLocationForm::GetLiveCount() - OwnForms(Current())};
}

double Frame()
{
    return bench::GameFrame(kStep);
}

// The change to name: the frames until it is shown and working; the longest.
double Change(const std::string& name, cLocationLoader& loader)
{
    cLocationForm::SetNextLocation(name);
    double longest = 0;
    // Frames as long as the build runs (on the CPU-only device they are far
    // shorter than it), then a bounded number for the showing.
    for (int idle = 0; idle < 100000;) {
        const double t = Frame();
        if (getenv("BENCH_TRACE") && t > 0.005)
            std::fprintf(stderr, "frame %.1f ms busy %d state %d\n", t * 1e3, int(loader.IsBusy()),
                         Current() ? Current()->GetState() : -1);
        longest = std::max(longest, t);
        cLocationForm* current = Current();
        if (!loader.IsBusy() && current && current->GetName() == name && current->GetState() == cForm::Working)
            return longest;
        if (!loader.IsBusy())
            ++idle;
    }
    std::fprintf(stderr, "location %s never came\n", name.c_str());
    return 1e9;
}

// The plainest loader: the location built on the main thread, attached and
// shown, then the frame that draws it; the seconds of all that. Then frames
// until it works, and it goes.
double BuildOnMainThread(const std::string& name)
{
    const double start = bench::Now();
    auto* form = new cLocationForm(name, nullptr);
    form->SetParent(cSceneManager::GetInstance()->GetRoot(), false);
    form->Show();
    Frame();
    const double seconds = bench::Now() - start;
    for (int i = 0; i < 600 && form->GetState() != cForm::Working; ++i)
        Frame();
    delete form;
    Frame();
    return seconds;
}

bool Run(const std::string& device, const std::string& sample)
{
    const std::filesystem::path home = bench::MakeTempFolder("rqx-bench-location-");
    if (home.empty())
        return false;
    cConfigManager::GetInstance()->SetValue("engine_directory", home.string());
    if (!bench::StartGame(device, "BenchLocationChange", sample))
        return false;
    cCommandFactory::GetInstance();

    bool within = true;
    {
        cGameProgress progress;
        progress.SetName(u"bench");
        progress.Reload();
        cLocationLoader loader;
        loader.StartLoader("location2", false);
        loader.Wait();
        Change("location2", loader);
        // The changes, alternating.
        double longest = 0;
        Held afterFirst;
        for (int i = 0; i < kChanges; ++i) {
            longest = std::max(longest, Change(i % 2 ? "location2" : "location3", loader));
            // What the replaced location leaves goes with the next updates.
            for (int k = 0; k < 3; ++k)
                Frame();
            if (i == 0)
                afterFirst = Measure();
        }
        const Held afterAll = Measure();
        loader.Wait();
        if (cLocationInterface* current = cLocationInterface::sCurrent.Get())
            delete current->GetForm();
        Frame();
        // The same locations built on the main thread, alternating.
        std::vector<double> builds;
        for (int i = 0; i < kMainThreadBuilds; ++i)
            builds.push_back(BuildOnMainThread(i % 2 ? "location2" : "location3"));
        std::sort(builds.begin(), builds.end());
        const double median = builds[builds.size() / 2];
        const std::string name = "longest change frame / main-thread build (" + device + ")";
        within &= bench::ReportCost(name.c_str(), longest, median, kFrameBound);
        // Zero where a sanitizer brings its own allocator: nothing to compare.
        const double liveRatio = afterFirst.live > 0 ? afterAll.live / afterFirst.live : 0.0;
        std::printf("%-46s after %2d changes %7.1f MB  after 1 %7.1f MB  cost ratio %6.3f  (bound %.2f: %s)\n",
                    ("live heap bytes (" + device + ")").c_str(), kChanges, afterAll.live / 1e6, afterFirst.live / 1e6,
                    liveRatio, kMemoryBound, liveRatio <= kMemoryBound ? "ok" : "OVER");
        within &= liveRatio <= kMemoryBound;
        // The two locations have different numbers of sublocations: what is
        // compared is the forms beyond the current location's own.
        const bool noneLeft = afterAll.extraLocations == 0 && afterFirst.extraLocations == 0;
        std::printf("%-46s after %2d changes %7d     after 1 %7d     (bound 0: %s)\n",
                    ("location forms beyond the current (" + device + ")").c_str(), kChanges,
                    afterAll.extraLocations, afterFirst.extraLocations, noneLeft ? "ok" : "OVER");
        within &= noneLeft;
        std::printf("%-46s after %2d changes %7.1f MB  after 1 %7.1f MB  ratio %6.3f  (no bound)\n",
                    ("resident memory (" + device + ")").c_str(), kChanges, afterAll.resident / 1e6,
                    afterFirst.resident / 1e6, afterAll.resident / afterFirst.resident);
    }
    DeleteAllSingletons();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return within;
}

} // namespace

int main(int argc, char** argv)
{
    return bench::RunDevices(argc, argv, RQX_SAMPLE_FOLDER, &Run);
}
