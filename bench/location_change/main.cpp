// The frame while a location is built on the loader thread: the sample's
// library and observatory changed between, on the CPU-only device and on
// OpenGL (a hidden window). For each device:
//   - the longest frame from the change's request until the new location is
//     shown and working, against the median frame of the same run without a
//     change (bound 2.0);
//   - the resident memory after 20 changes against after the first one
//     (bound 1.1).
// Run by hand after generating the sample game (build/contentgen build/sample),
// under X or with SDL_VIDEODRIVER=offscreen:
//   build-*/bench/location_change/bench_location_change [null|gl] [sample folder]
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_common.h"
#include "bench/bench_graphics.h"
#include "engine/app/cWin32Application.h"
#include "engine/core/Singletone.h"
#include "engine/core/cConfigManager.h"
#include "engine/gui/WidgetTypes.h"
#include "engine/input/cInputManager.h"
#include "engine/resources/cXmlResource.h"
#include "engine/scene/cCameraObject.h"
#include "engine/scene/cSceneManager.h"
#include "engine/sound/cSoundResource.h"
#include "engine/text/cTextManager.h"
#include "game/core/cGameProgress.h"
#include "game/location/cLocationForm.h"
#include "game/location/cLocationLoader.h"
#include "game/scenario/cCommandFactory.h"
#include "platform/gpu/GpuDevice.h"

namespace {

constexpr double kFrameBound = 2.0;
constexpr double kMemoryBound = 1.1;
constexpr int kQuietFrames = 240;
constexpr int kChanges = 20;
constexpr float kStep = 1.0f / 60.0f;

double ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE));
}

bool StartGl()
{
    cAppParams params;
    params.showCommand = 0;
    params.singleInstance = false;
    return cWin32Application::GetInstance()->Create(params, "BenchLocationChange", "bench") &&
           bench::StartGraphics("gl");
}

cLocationForm* Current()
{
    return dynamic_cast<cLocationForm*>(cLocationInterface::sCurrent.Get());
}

// One frame as the game runs it: input, update, render; its seconds.
double Frame()
{
    const double start = bench::Now();
    cInputManager::GetInstance()->Update(kStep);
    cSceneManager* scene = cSceneManager::GetInstance();
    scene->ProcessInput();
    scene->Update(kStep);
    cGraphics* graphics = cGraphics::GetInstance();
    graphics->BeginFrame();
    cGraphics::Clear(0xFF000000);
    scene->Render();
    graphics->EndFrame();
    return bench::Now() - start;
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

bool Run(const std::string& device, const std::string& sample)
{
    const std::filesystem::path home = bench::MakeTempFolder("rqx-bench-location-");
    if (home.empty())
        return false;
    cConfigManager::GetInstance()->SetValue("engine_directory", home.string());
    if (!(device == "gl" ? StartGl() : bench::StartNullGraphics())) {
        std::fprintf(stderr, "no %s device\n", device.c_str());
        return false;
    }
    const int screen[4] = {0, 0, 1024, 768};
    cGraphics::GetInstance()->SetScreenRect(screen);
    cInputManager::GetInstance()->Init(false);
    RegisterWidgetTypes();
    RegisterSoundKind(cResourceManager::GetInstance());
    cSceneManager* scene = cSceneManager::GetInstance();
    cTextManager::GetInstance();
    cCommandFactory::GetInstance();
    cResourceManager::GetInstance()->Mount(sample + "/data");
    cResourceManager::GetInstance()->Mount(sample + "/localization");
    auto* camera = new cCameraObject("camera", scene->GetRoot());
    camera->GetCamera().SetOrtho(0, 0, 1024, 768, 1, 2000);
    matrix eye;
    const float at[3] = {0, 0, -1800};
    MatrixTranslation(eye, at);
    camera->GetCamera().SetView(eye);

    bool within = true;
    {
        cGameProgress progress;
        progress.SetName(u"bench");
        progress.Reload();
        cLocationLoader loader;
        loader.StartLoader("location2", false);
        loader.Wait();
        Change("location2", loader);
        // The quiet frames.
        std::vector<double> quiet;
        for (int i = 0; i < kQuietFrames; ++i)
            quiet.push_back(Frame());
        std::sort(quiet.begin(), quiet.end());
        const double median = quiet[quiet.size() / 2];
        // The changes, alternating.
        double longest = 0, afterFirst = 0;
        for (int i = 0; i < kChanges; ++i) {
            longest = std::max(longest, Change(i % 2 ? "location2" : "location3", loader));
            // What the replaced location leaves goes with the next updates.
            for (int k = 0; k < 3; ++k)
                Frame();
            if (i == 0)
                afterFirst = ResidentBytes();
        }
        const double afterAll = ResidentBytes();
        const std::string name = "longest frame of a change / median (" + device + ")";
        within &= bench::ReportCost(name.c_str(), longest, median, kFrameBound);
        const double ratio = afterAll / afterFirst;
        std::printf("%-46s after %2d changes %7.1f MB  after 1 %7.1f MB  cost ratio %6.3f  (bound %.2f: %s)\n",
                    ("resident memory (" + device + ")").c_str(), kChanges, afterAll / 1e6, afterFirst / 1e6, ratio,
                    kMemoryBound, ratio <= kMemoryBound ? "ok" : "OVER");
        within &= ratio <= kMemoryBound;
        loader.Wait();
        if (cLocationInterface* current = cLocationInterface::sCurrent.Get())
            delete current->GetForm();
    }
    DeleteAllSingletons();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return within;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string which = argc > 1 ? argv[1] : "both";
    const std::string sample = argc > 2 ? argv[2] : RQX_SAMPLE_FOLDER;
    bool within = true;
    if (which == "both") {
        // Each device in a process of its own: the engine's services are per process.
        for (const char* device : {"null", "gl"}) {
            const std::string command = std::string(argv[0]) + " " + device + " '" + sample + "'";
            within &= std::system(command.c_str()) == 0;
        }
        return within ? 0 : 1;
    }
    return Run(which, sample) ? 0 : 1;
}
