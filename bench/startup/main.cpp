// Start-up time: the real program (on the sample game, with a fresh
// configuration: full screen) against a bare SDL2 + OpenGL program that opens
// a full-screen window and presents one frame (see bare_window.cpp for why
// full screen), started alternately, each in a fresh process with its own
// home, data and runtime folders. A preloaded probe notes the moment each
// program's first SDL_GL_SwapWindow returns and what the program saw of the
// machine (processors, renderer, drawable); both programs must have seen the
// same machine.
//
// Two lines per series, both against the bare program's first frame:
// - the real program's first frame (the publisher's logo), bound 2;
// - its main menu's first frame: the probe clicks after every other frame (so
//   each logo goes as soon as it takes a click) and notes every frame; the frame
//   after the log line of the loading screen handing over to the main menu is
//   the menu's first. The times the content holds a screen whatever the
//   program does (each logo's skip delay, the loading screen's "loading"
//   motion, read from the sample's scene) are taken off: what is left is the
//   program's own cost. Bound 4.
// The bench then ends the program.
//
// Two series: on an otherwise idle machine, and with one busy loop per
// processor running. Each prints the median of each side over its runs and
// their ratio (cost ratio, lower is better).
//
//   bench_startup [runs (15)] [sample folder] [program]
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_common.h"
#include "engine/core/cXmlDocument.h"
#include "engine/core/cXmlNode.h"
#include "engine/forms/cLogoForm.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr double kBound = 2.0;
constexpr double kMenuBound = 4.0;
constexpr int kTimeoutMs = 30000;
// The way to the main menu takes seconds even when nothing else runs.
constexpr int kMenuTimeoutMs = 90000;
// The program's log line as the loading screen shows the main menu.
constexpr const char* kMenuShows = "the main menu shows";

long long NowNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

struct Folder {
    fs::path root;
    Folder()
    {
        std::string pattern = (fs::temp_directory_path() / "rqx-bench-startup-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back(0);
        if (mkdtemp(buffer.data()))
            root = buffer.data();
    }
    ~Folder()
    {
        std::error_code ignored;
        if (!root.empty())
            fs::remove_all(root, ignored);
    }
};

// The environment of a run: ours with the folders and the probe replaced.
std::vector<std::string> RunEnvironment(const fs::path& root, int fd, bool click)
{
    std::vector<std::string> env;
    const char* replaced[] = {"HOME=", "XDG_DATA_HOME=", "XDG_RUNTIME_DIR=", "LD_PRELOAD=", "RQX_BENCH_FIRST_FRAME_FD=",
                              "RQX_BENCH_CLICK="};
    for (char** e = environ; *e; ++e) {
        bool skip = false;
        for (const char* r : replaced)
            skip = skip || std::strncmp(*e, r, std::strlen(r)) == 0;
        if (!skip)
            env.push_back(*e);
    }
    env.push_back("HOME=" + (root / "home").string());
    env.push_back("XDG_DATA_HOME=" + (root / "share").string());
    env.push_back("XDG_RUNTIME_DIR=" + (root / "run").string());
    env.push_back(std::string("LD_PRELOAD=") + RQX_FIRST_FRAME_PROBE);
    env.push_back("RQX_BENCH_FIRST_FRAME_FD=" + std::to_string(fd));
    if (click)
        env.push_back("RQX_BENCH_CLICK=1");
    return env;
}

struct Run {
    double firstMs = -1;  // to the first presented frame; negative when none came in time
    double menuMs = -1;   // to the main menu's first frame, when asked for
    std::string machine;  // what the program saw at its first frame
};

// Starts the program in the folder and times its first presented frame and,
// with `toMenu`, its main menu's first frame (clicking as it goes).
// The probe's lines and the program's log share one pipe, so they arrive in
// the order the program wrote them.
Run StartAndTime(const std::string& program, const fs::path& root, const fs::path& work, bool toMenu)
{
    Run run;
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return run;
    const int childFd = 3;
    std::vector<std::string> env = RunEnvironment(root, childFd, toMenu);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, work.c_str());
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], childFd);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (toMenu)
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    else
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string path = program;
    char* argv[] = {path.data(), nullptr};
    pid_t pid = -1;
    const long long start = NowNs();
    int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned == 0) {
        std::string text;
        size_t parsed = 0;
        bool menuShown = false;
        pollfd p{pipeFds[0], POLLIN, 0};
        while (run.firstMs < 0 || (toMenu && run.menuMs < 0)) {
            int left = (toMenu ? kMenuTimeoutMs : kTimeoutMs) - static_cast<int>((NowNs() - start) / 1000000);
            if (left <= 0 || poll(&p, 1, left) <= 0)
                break;
            char buffer[4096];
            ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
            if (n <= 0)
                break;
            text.append(buffer, static_cast<size_t>(n));
            for (size_t end; (end = text.find('\n', parsed)) != std::string::npos; parsed = end + 1) {
                const std::string line = text.substr(parsed, end - parsed);
                char* rest = nullptr;
                const long long ns = std::strtoll(line.c_str(), &rest, 10);
                if (run.firstMs < 0 && rest != line.c_str() && std::strncmp(rest, " processors ", 12) == 0) {
                    run.firstMs = static_cast<double>(ns - start) / 1e6;
                    run.machine = rest + 1;
                } else if (line.find(kMenuShows) != std::string::npos) {
                    menuShown = true;
                } else if (menuShown && run.menuMs < 0 && line.rfind("frame ", 0) == 0) {
                    run.menuMs = static_cast<double>(std::atoll(line.c_str() + 6) - start) / 1e6;
                }
            }
        }
        kill(pid, SIGKILL);
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    close(pipeFds[0]);
    return run;
}

// The longest "length" of the "loading" motions at or under the element
// (negative when there is none).
double LongestLoadingMotion(const cXmlNode& element)
{
    double longest = -1;
    for (const cXmlNode* child = element.GetFirstChild(); child; child = child->GetNext()) {
        const cXmlNode* name = child->FindAttribute("name");
        const cXmlNode* length = child->FindAttribute("length");
        if (child->name == "add_motion" && name && name->value == "loading" && length)
            longest = std::max(longest, std::strtod(length->value.c_str(), nullptr));
        longest = std::max(longest, LongestLoadingMotion(*child));
    }
    return longest;
}

// The seconds the sample's content holds the screens on the way to the main
// menu whatever the program does: each logo takes a click only after its skip
// delay, and the loading screen shows its whole "loading" motion (the longest
// one of the scene "game_loading"). Negative when the scene cannot be read.
double ContentHoldSeconds(const fs::path& sample)
{
    std::ifstream file(sample / "data" / "scenes" / "loading" / "loading.resource");
    std::stringstream read;
    read << file.rdbuf();
    cXmlDocument document;
    if (!document.ParseText(read.str()))
        return -1;
    double loading = -1;
    for (const cXmlNode* resource = document.root.GetFirstChild(); resource; resource = resource->GetNext())
        if (const cXmlNode* name = resource->FindAttribute("name"); name && name->value == "game_loading")
            loading = LongestLoadingMotion(*resource);
    return loading < 0 ? -1 : loading + 2 * static_cast<double>(cLogoForm::kSkipDelay);
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One busy loop per processor the bench may use, running while it lives.
class BusyLoops {
public:
    BusyLoops()
    {
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        const int n = sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed) : 1;
        for (int i = 0; i < n; ++i)
            m_threads.emplace_back([this] {
                while (!m_stop.load(std::memory_order_relaxed)) {
                }
            });
    }
    ~BusyLoops()
    {
        m_stop = true;
        for (std::thread& t : m_threads)
            t.join();
    }
    size_t Count() const { return m_threads.size(); }

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

struct Series {
    double ours = 0, menu = 0, bare = 0;  // medians, milliseconds
    bool ok = false;
};

// `runs` alternating pairs after one pair that warms the file cache; fails
// when a program presents nothing in time (the real program: or never shows
// its main menu) or the two saw different machines.
Series Measure(int runs, const std::string& program, const fs::path& root, const fs::path& work)
{
    Series s;
    StartAndTime(program, root, work, false);
    StartAndTime(RQX_BARE_PROGRAM, root, work, false);
    std::string seen;
    std::vector<double> ours, menu, bare;
    for (int i = 0; i < runs; ++i) {
        const Run a = StartAndTime(program, root, work, true);
        const Run b = StartAndTime(RQX_BARE_PROGRAM, root, work, false);
        if (a.firstMs < 0 || a.menuMs < 0 || b.firstMs < 0) {
            std::fprintf(stderr, "run %d: %s within %d s\n", i + 1,
                         a.firstMs < 0   ? "the program presented no frame"
                         : a.menuMs < 0  ? "the program showed no main menu"
                                         : "the bare program presented no frame",
                         (a.firstMs >= 0 && a.menuMs < 0 ? kMenuTimeoutMs : kTimeoutMs) / 1000);
            return s;
        }
        if (i == 0)
            seen = a.machine;
        if (a.machine != seen || b.machine != seen) {
            std::fprintf(stderr, "run %d: the programs saw different machines:\n  rqx:  %s\n  bare: %s\n", i + 1,
                         a.machine.c_str(), b.machine.c_str());
            return s;
        }
        ours.push_back(a.firstMs);
        menu.push_back(a.menuMs);
        bare.push_back(b.firstMs);
    }
    std::printf("  both saw: %s\n", seen.c_str());
    std::printf("  medians: first frame %.1f ms, main menu's first frame %.1f ms, bare program %.1f ms\n",
                Median(ours), Median(menu), Median(bare));
    s.ours = Median(ours);
    s.menu = Median(menu);
    s.bare = Median(bare);
    s.ok = true;
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    fs::path sample = argc > 2 ? fs::path(argv[2]) : fs::path(RQX_SAMPLE_FOLDER);
    std::string program = argc > 3 ? argv[3] : RQX_PROGRAM;
    if (!fs::is_directory(sample / "data")) {
        std::fprintf(stderr, "no sample game in %s: run contentgen first (build/contentgen build/sample)\n",
                     sample.c_str());
        return 1;
    }
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!std::getenv("SDL_AUDIODRIVER"))
        setenv("SDL_AUDIODRIVER", "dummy", 1);

    Folder folder;
    if (folder.root.empty())
        return 1;
    for (const char* sub : {"home", "share", "run", "work"})
        fs::create_directories(folder.root / sub);
    fs::permissions(folder.root / "run", fs::perms::owner_all, fs::perm_options::replace);
    fs::path work = folder.root / "work";
    fs::create_directory_symlink(fs::absolute(sample / "data"), work / "data");
    if (fs::exists(sample / "localization"))
        fs::create_directory_symlink(fs::absolute(sample / "localization"), work / "localization");

    const double hold = ContentHoldSeconds(sample);
    if (hold < 0) {
        std::fprintf(stderr, "no \"loading\" motion in the scene \"game_loading\" of %s\n", sample.c_str());
        return 1;
    }
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    std::printf("start-up to the first presented frame and to the main menu's first frame, median of %d alternating "
                "runs (video driver %s); the content holds the screens on the way to the menu for %.2f s (the logos' "
                "skip delays and the loading screen's motion), taken off the menu's time:\n",
                runs, driver ? driver : "default", hold);
    const Series idle = Measure(runs, program, folder.root, work);
    if (!idle.ok)
        return 1;
    Series busy;
    {
        BusyLoops loops;
        std::printf("with %zu busy loops running (one per processor):\n", loops.Count());
        busy = Measure(runs, program, folder.root, work);
    }
    if (!busy.ok)
        return 1;
    // Medians are in milliseconds; the report takes seconds.
    bool ok = bench::ReportCost("start-up: rqx vs bare SDL2 + OpenGL", idle.ours / 1e3, idle.bare / 1e3, kBound);
    ok &= bench::ReportCost("start-up, every processor busy: rqx vs bare", busy.ours / 1e3, busy.bare / 1e3, kBound);
    ok &= bench::ReportCost("to the main menu (less content's hold) vs bare", idle.menu / 1e3 - hold, idle.bare / 1e3,
                            kMenuBound);
    ok &= bench::ReportCost("to the menu, every processor busy, vs bare", busy.menu / 1e3 - hold, busy.bare / 1e3,
                            kMenuBound);
    return ok ? 0 : 1;
}
