// The frames of location changes on the loader thread, and the memory over a
// long journey: 100 changes through the sample's five rooms, on the CPU-only
// device and on OpenGL (a hidden window). The first ten go as a player
// travelling with the map goes (the workshop on to the music room, back to
// the workshop and on to the library), so that every room has been seen
// once they are done; then 20 changes between library and observatory,
// counted; then on through the rooms, back and forth, to the hundredth; then
// back to the menu. For each device:
//   - the longest frame of the 20 counted changes (each change's frames from
//     its request until the new location is shown and working and the one
//     left is gone) against the 99th-percentile frame in the rooms of the
//     same changes (a second of frames in each room after its change, the
//     frames a player looks at a room in), bound 2.0; the same longest frame
//     against the rooms' median frame is printed beside without a bound. On
//     the CPU-only device, which draws nothing, a frame's work is a few
//     microseconds: there a frame counts at least its 1/60 s step, which a
//     shorter frame waits out as the game waits for the display, and only a
//     frame longer than two steps is a hitch. Every room's first visit is
//     among the first ten changes and is not counted: it also builds the
//     programs of the draw states met for the first time; the longest
//     frame's work is printed beside in its parts (update, drawing, present;
//     no bound), and the time of the changes from request until the new room
//     works (median and longest, no bound);
//   - the bytes the program holds (as the allocator counts them, with the
//     large blocks mapped on their own) after the 20 counted changes against
//     after the first of them (bound 1.1): what a leak raises;
//   - the live location forms beyond the current location's own (itself and
//     its sublocations) after the 20 counted changes and after the first of
//     them (bound 0);
//   - the resident memory after 100 changes against after 10 (bound 1.1):
//     what keeps growing once every room has been seen; where it is at both
//     (the main heap, the other anonymous memory: the other threads' heaps,
//     the graphics driver's; the files mapped) with the heap's bytes in use
//     printed beside;
//   - the resident memory back at the menu (as a player goes there) against
//     after the first room (no bound), with where it is at the menu.
// Takes about 4 minutes for both devices on two processors (the CPU-only
// device about 2.5, its frames paced at the game's step).
// Run by hand after generating the sample game (build/contentgen build/sample),
// under X or with SDL_VIDEODRIVER=offscreen:
//   build-*/bench/location_change/bench_location_change [null|gl] [sample folder]
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_game.h"
#include "engine/core/Singletone.h"
#include "engine/core/cConfigManager.h"
#include "engine/input/cInputManager.h"
#include "engine/render/cGraphics.h"
#include "engine/scene/cSceneManager.h"
#include "engine/resources/cXmlResource.h"
#include "game/core/cGameProgress.h"
#include "game/location/cLocationForm.h"
#include "game/location/cLocationLoader.h"
#include "game/scenario/cCommandFactory.h"
#include "platform/system/Process.h"

namespace {

constexpr double kFrameBound = 2.0;
constexpr double kMemoryBound = 1.1;
constexpr double kResidentBound = 1.1;
// The changes counted for the frames and the live heap.
constexpr int kChanges = 20;
// All the changes, and those after which every room has been seen.
constexpr int kAllChanges = 100;
constexpr int kEveryRoomSeen = 10;
constexpr int kRooms = 5;
// A second of looking at each room once it works.
constexpr int kDwellFrames = 60;
constexpr float kStep = 1.0f / 60.0f;

// Where resident memory is, from the process's own mappings: the main heap,
// the other anonymous memory (the other threads' heaps, large blocks mapped
// on their own, the graphics driver's memory), and files (the program, its
// libraries, the packs read through mappings).
struct ResidentParts {
    double heap = 0, anonymous = 0, files = 0;
};

ResidentParts ResidentInParts()
{
    ResidentParts parts;
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    double* current = nullptr;
    while (std::getline(smaps, line)) {
        if (line.empty())
            continue;
        const bool header = line.find('-') < line.find(' ') && !std::isupper(static_cast<unsigned char>(line[0]));
        if (header) {
            // "start-end perms offset device inode [name]": the name after the inode.
            std::istringstream fields(line);
            std::string range, perms, offset, dev, inode, name;
            fields >> range >> perms >> offset >> dev >> inode >> name;
            current = name == "[heap]" ? &parts.heap : (inode == "0" ? &parts.anonymous : &parts.files);
        } else if (current && line.rfind("Rss:", 0) == 0) {
            *current += std::stod(line.substr(4)) * 1024.0;
        }
    }
    return parts;
}

double ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE));
}

// The bytes in use as the allocator counts them, over every arena, with its
// own mappings of large blocks, and the large blocks mapped on their own (the
// pictures' pixels).
double LiveBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks) + double(info.hblkhd) + double(platform::GetMappedBlockBytes());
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
    ResidentParts parts;
};

Held Measure()
{
    return Held{ResidentBytes(), LiveBytes(), cLocationForm::GetLiveCount() - OwnForms(Current()), ResidentInParts()};
}

// On the CPU-only device a frame done within its step waits for the
// step's end, as the game waits for the display (the loader meanwhile has
// the processor); OpenGL frames here take longer than a step.
bool g_paced = false;

// A frame's work in its parts: the update (input, scene, the hand-over),
// the drawing (with the frame's start, which uploads pictures queued ahead)
// and the present; the GPU resources made in each, the pictures still
// queued at the drawing's start, and where the change was.
struct FrameParts {
    double work = 0, update = 0, draw = 0, present = 0;
    uint64_t updateUploads = 0, drawUploads = 0;
    size_t queued = 0;
    bool building = false;
    int state = -1;  // the current location's form state (-1: none)
    int formsBefore = 0, formsAfter = 0;  // live location forms before and after the frame

    std::string Describe() const
    {
        char text[256];
        std::snprintf(text, sizeof(text),
                      "update %.1f ms (%u made), draw %.1f ms (%u made, %zu pictures queued), present %.1f ms; "
                      "%s, location state %d, location forms %d -> %d",
                      update * 1e3, unsigned(updateUploads), draw * 1e3, unsigned(drawUploads), queued, present * 1e3,
                      building ? "building" : "built", state, formsBefore, formsAfter);
        return text;
    }
};

// One frame as the game runs it, timed in its parts.
FrameParts GameFrameInParts(float dt)
{
    using bench::Now;
    const platform::gpu::Device* device = cGraphics::GetDevice();
    auto uploads = [device] { return device ? device->GetStats().uploads : 0; };
    FrameParts parts;
    parts.building = cLocationLoader::sBusy.load();
    parts.formsBefore = cLocationForm::GetLiveCount();
    const double start = Now();
    const uint64_t before = uploads();
    cInputManager::GetInstance()->Update(dt);
    cSceneManager* scene = cSceneManager::GetInstance();
    scene->ProcessInput();
    scene->Update(dt);
    const double updated = Now();
    const uint64_t afterUpdate = uploads();
    parts.queued = cGraphics::GetQueuedPreLoadCount();
    cGraphics* graphics = cGraphics::GetInstance();
    graphics->BeginFrame();
    cGraphics::Clear(0xFF000000);
    scene->Render();
    const double drawn = Now();
    const uint64_t afterDraw = uploads();
    graphics->EndFrame();
    const double end = Now();
    parts.updateUploads = afterUpdate - before;
    parts.drawUploads = afterDraw - afterUpdate;
    parts.update = updated - start;
    parts.draw = drawn - updated;
    parts.present = end - drawn;
    parts.work = end - start;
    parts.state = Current() ? Current()->GetState() : -1;
    parts.formsAfter = cLocationForm::GetLiveCount();
    return parts;
}

// One frame's work.
FrameParts Frame()
{
    const FrameParts parts = GameFrameInParts(kStep);
    if (g_paced && parts.work < kStep)
        std::this_thread::sleep_for(std::chrono::duration<double>(kStep - parts.work));
    return parts;
}

// Every frame of the changes' run (paced ones at least a step): those of the
// changes themselves and those in a room (the second after each change).
struct FrameRun {
    std::vector<double> changeFrames, roomFrames;
    // Each change's time from its request until the new room works.
    std::vector<double> changeTimes;
    double longestChange = 0;
    // The longest change frame's work without the step, in its parts.
    FrameParts longestWork;

    void Add(const FrameParts& parts, bool inRoom = false)
    {
        if (getenv("BENCH_TRACE"))
            std::fprintf(stderr, "frame %6.1f ms%s: %s\n", parts.work * 1e3, inRoom ? " (room)" : "",
                         parts.Describe().c_str());
        double t = parts.work;
        if (g_paced)
            t = std::max(t, double(kStep));
        if (inRoom) {
            roomFrames.push_back(t);
            return;
        }
        if (parts.work > longestWork.work)
            longestWork = parts;
        changeFrames.push_back(t);
        longestChange = std::max(longestChange, t);
    }
    // The frame at that fraction of the sorted frames (nearest rank).
    static double Percentile(std::vector<double> frames, double fraction)
    {
        if (frames.empty())
            return 0;
        std::sort(frames.begin(), frames.end());
        const size_t rank = size_t(std::ceil(fraction * double(frames.size())));
        return frames[std::clamp<size_t>(rank, 1, frames.size()) - 1];
    }
};

// The location forms still alive beyond the current location's own.
int ExtraForms()
{
    return cLocationForm::GetLiveCount() - OwnForms(Current());
}

// The change to name: the frames until it is shown and working and the
// location left is gone, then the frames of a player looking at it for a
// second.
bool Change(const std::string& name, cLocationLoader& loader, FrameRun& run)
{
    const double requested = bench::Now();
    cLocationForm::SetNextLocation(name);
    bool came = false;
    // Frames as long as the build runs, then a bounded number for the showing.
    for (int idle = 0; idle < 600 && !came;) {
        run.Add(Frame());
        cLocationForm* current = Current();
        came = !loader.IsBusy() && current && current->GetName() == name && current->GetState() == cForm::Working &&
               ExtraForms() == 0;
        if (!loader.IsBusy())
            ++idle;
    }
    if (!came) {
        std::fprintf(stderr, "location %s never came\n", name.c_str());
        return false;
    }
    run.changeTimes.push_back(bench::Now() - requested);
    for (int i = 0; i < kDwellFrames; ++i)
        run.Add(Frame(), true);
    return true;
}

// Back to the menu as the game goes there: the current location hides and
// goes; then a second of frames at the menu.
bool BackToMenu()
{
    cLocationInterface::BackToMainMenu(false);
    for (int i = 0; i < 600 && (Current() || cLocationForm::GetLiveCount() > 0); ++i)
        Frame();
    if (Current() || cLocationForm::GetLiveCount() > 0) {
        std::fprintf(stderr, "the location never went\n");
        return false;
    }
    for (int i = 0; i < kDwellFrames; ++i)
        Frame();
    return true;
}

bool Run(const std::string& device, const std::string& sample)
{
    const std::filesystem::path home = bench::MakeTempFolder("rqx-bench-location-");
    if (home.empty())
        return false;
    cConfigManager::GetInstance()->SetValue("engine_directory", home.string());
    if (!bench::StartGame(device, "BenchLocationChange", sample))
        return false;
    g_paced = device != "gl";
    cCommandFactory::GetInstance();

    bool within = true;
    {
        cGameProgress progress;
        progress.SetName(u"bench");
        progress.Reload();
        cLocationLoader loader;
        loader.StartLoader("location1", false);
        loader.Wait();
        // The rooms as a player travels with the map: on to the next one or
        // back to the one before, turning at the first and the last.
        int room = 1, step = 1;
        auto nextRoom = [&room, &step] {
            if (room + step < 1 || room + step > kRooms)
                step = -step;
            room += step;
            return "location" + std::to_string(room);
        };
        // Every room's first visit builds the programs of the draw states it
        // meets for the first time; none of the first ten is counted.
        FrameRun warmUp;
        int changes = 1;
        bool came = Change("location1", loader, warmUp);
        const Held firstRoom = Measure();
        for (; changes < kEveryRoomSeen && came; ++changes)
            came = Change(nextRoom(), loader, warmUp);
        const Held everyRoomSeen = Measure();
        // The counted changes, alternating (from the library).
        FrameRun run;
        Held afterFirst;
        for (int i = 0; i < kChanges && came; ++i, ++changes) {
            came = Change(i % 2 ? "location2" : "location3", loader, run);
            if (i == 0)
                afterFirst = Measure();
        }
        const Held afterAll = Measure();
        // On through the rooms, then the menu.
        room = 2;
        step = 1;
        for (; changes < kAllChanges && came; ++changes) {
            FrameRun journey;
            came = Change(nextRoom(), loader, journey);
        }
        const Held afterJourney = Measure();
        came = came && BackToMenu();
        loader.Wait();
        const Held atMenu = Measure();
        within &= came;
        std::printf("bounded:\n");
        const double p99 = FrameRun::Percentile(run.roomFrames, 0.99);
        const double median = FrameRun::Percentile(run.roomFrames, 0.5);
        within &= bench::ReportCost(("longest change frame / 99th pct in a room (" + device + ")").c_str(),
                                    run.longestChange, p99, kFrameBound);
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
        const double residentRatio = afterJourney.resident / everyRoomSeen.resident;
        std::printf("%-46s after %3d changes %7.1f MB  after %2d %7.1f MB  cost ratio %6.3f  (bound %.2f: %s)\n",
                    ("resident memory (" + device + ")").c_str(), kAllChanges, afterJourney.resident / 1e6,
                    kEveryRoomSeen, everyRoomSeen.resident / 1e6, residentRatio, kResidentBound,
                    residentRatio <= kResidentBound ? "ok" : "OVER");
        within &= residentRatio <= kResidentBound;
        std::printf("for comparison:\n");
        bench::ReportFigure(("longest change frame / median in a room (" + device + ")").c_str(), run.longestChange,
                            median);
        std::printf("%-46s %9.3f ms  (no bound): %s\n", ("longest change frame's work (" + device + ")").c_str(),
                    run.longestWork.work * 1e3, run.longestWork.Describe().c_str());
        std::printf("%-46s median %7.1f ms  longest %7.1f ms  (no bound)\n",
                    ("change, request to the room working (" + device + ")").c_str(),
                    FrameRun::Percentile(run.changeTimes, 0.5) * 1e3, FrameRun::Percentile(run.changeTimes, 1.0) * 1e3);
        std::printf("%-46s at the menu %7.1f MB  after the first room %7.1f MB  ratio %6.3f  (no bound)\n",
                    ("resident memory, every room seen (" + device + ")").c_str(), atMenu.resident / 1e6,
                    firstRoom.resident / 1e6, atMenu.resident / firstRoom.resident);
        auto where = [&device](const char* when, const Held& held) {
            std::printf("%-46s main heap %6.1f MB  other anonymous %6.1f MB  files %6.1f MB; heap in use %6.1f MB  "
                        "(no bound)\n",
                        ("resident " + std::string(when) + " (" + device + ")").c_str(), held.parts.heap / 1e6,
                        held.parts.anonymous / 1e6, held.parts.files / 1e6, held.live / 1e6);
        };
        where("after the first room", firstRoom);
        where("after 10 changes", everyRoomSeen);
        where("after 100 changes", afterJourney);
        where("at the menu", atMenu);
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
