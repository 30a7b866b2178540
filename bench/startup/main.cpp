// Start-up time to the first presented frame: the real program (on the sample
// game, with a fresh configuration: full screen) against a bare SDL2 + OpenGL
// program that opens a full-screen window and presents one frame (see
// bare_window.cpp for why full screen), started alternately, each in a fresh
// process with its own home, data and runtime folders. A preloaded probe
// notes the moment each program's first SDL_GL_SwapWindow returns and what
// the program saw of the machine (processors, renderer, drawable); the bench
// then ends the process. Both programs must have seen the same machine.
//
// Two series: on an otherwise idle machine, and with one busy loop per
// processor running. Each prints the median of each side over its runs and
// their ratio (cost ratio, lower is better); each ratio should stay under 2.0.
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
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_common.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr double kBound = 2.0;
constexpr int kTimeoutMs = 30000;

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
std::vector<std::string> RunEnvironment(const fs::path& root, int fd)
{
    std::vector<std::string> env;
    const char* replaced[] = {"HOME=", "XDG_DATA_HOME=", "XDG_RUNTIME_DIR=", "LD_PRELOAD=", "RQX_BENCH_FIRST_FRAME_FD="};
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
    return env;
}

// Starts the program in the folder and returns the milliseconds to its first
// presented frame, or a negative value when it presented none in time; what
// the program saw of the machine goes into `machine`.
double TimeToFirstFrame(const std::string& program, const fs::path& root, const fs::path& work, std::string& machine)
{
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return -1;
    const int childFd = 3;
    std::vector<std::string> env = RunEnvironment(root, childFd);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, work.c_str());
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], childFd);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string path = program;
    char* argv[] = {path.data(), nullptr};
    pid_t pid = -1;
    const long long start = NowNs();
    int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    double ms = -1;
    if (spawned == 0) {
        std::string text;
        pollfd p{pipeFds[0], POLLIN, 0};
        while (text.find('\n') == std::string::npos) {
            int left = kTimeoutMs - static_cast<int>((NowNs() - start) / 1000000);
            if (left <= 0 || poll(&p, 1, left) <= 0)
                break;
            char buffer[64];
            ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
            if (n <= 0)
                break;
            text.append(buffer, static_cast<size_t>(n));
        }
        const size_t end = text.find('\n');
        if (end != std::string::npos) {
            ms = static_cast<double>(std::atoll(text.c_str()) - start) / 1e6;
            const size_t space = text.find(' ');
            machine = space < end ? text.substr(space + 1, end - space - 1) : std::string();
        }
        kill(pid, SIGKILL);
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    close(pipeFds[0]);
    return ms;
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
    double ours = 0, bare = 0;  // medians, milliseconds
    bool ok = false;
};

// `runs` alternating pairs after one pair that warms the file cache; fails
// when a program presents nothing in time or the two saw different machines.
Series Measure(int runs, const std::string& program, const fs::path& root, const fs::path& work)
{
    Series s;
    std::string warm;
    TimeToFirstFrame(program, root, work, warm);
    TimeToFirstFrame(RQX_BARE_PROGRAM, root, work, warm);
    std::string seen;
    std::vector<double> ours, bare;
    for (int i = 0; i < runs; ++i) {
        std::string a, b;
        const double ms = TimeToFirstFrame(program, root, work, a);
        const double bareMs = TimeToFirstFrame(RQX_BARE_PROGRAM, root, work, b);
        if (ms < 0 || bareMs < 0) {
            std::fprintf(stderr, "run %d: %s presented no frame within %d s\n", i + 1,
                         ms < 0 ? "the program" : "the bare program", kTimeoutMs / 1000);
            return s;
        }
        if (i == 0)
            seen = a;
        if (a != seen || b != seen) {
            std::fprintf(stderr, "run %d: the programs saw different machines:\n  rqx:  %s\n  bare: %s\n", i + 1,
                         a.c_str(), b.c_str());
            return s;
        }
        ours.push_back(ms);
        bare.push_back(bareMs);
    }
    std::printf("  both saw: %s\n", seen.c_str());
    s.ours = Median(ours);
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

    const char* driver = std::getenv("SDL_VIDEODRIVER");
    std::printf("start-up to the first presented frame, median of %d alternating runs (video driver %s):\n", runs,
                driver ? driver : "default");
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
    return ok ? 0 : 1;
}
