// Start-up time to the first presented frame: the real program (on the sample
// game, with a fresh configuration: full screen) against a bare SDL2 + OpenGL
// program that opens a full-screen window and presents one frame (see
// bare_window.cpp for why full screen), started alternately, each in a fresh process with its own home,
// data and runtime folders. A preloaded probe notes the moment each program's
// first SDL_GL_SwapWindow returns; the bench then ends the process.
//
// Prints the median of each and their ratio (cost ratio, lower is better);
// the ratio should stay under 2.0.
//
//   bench_startup [runs (15)] [sample folder] [program]
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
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
// presented frame, or a negative value when it presented none in time.
double TimeToFirstFrame(const std::string& program, const fs::path& root, const fs::path& work)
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
        if (text.find('\n') != std::string::npos)
            ms = static_cast<double>(std::atoll(text.c_str()) - start) / 1e6;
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

    // One pair to warm the file cache, not counted.
    TimeToFirstFrame(program, folder.root, work);
    TimeToFirstFrame(RQX_BARE_PROGRAM, folder.root, work);
    std::vector<double> ours, bare;
    for (int i = 0; i < runs; ++i) {
        double a = TimeToFirstFrame(program, folder.root, work);
        double b = TimeToFirstFrame(RQX_BARE_PROGRAM, folder.root, work);
        if (a < 0 || b < 0) {
            std::fprintf(stderr, "run %d: %s presented no frame within %d s\n", i + 1, a < 0 ? "the program" : "the bare program",
                         kTimeoutMs / 1000);
            return 1;
        }
        ours.push_back(a);
        bare.push_back(b);
    }
    double a = Median(ours), b = Median(bare);
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    std::printf("start-up to the first presented frame, median of %d alternating runs (video driver %s):\n", runs,
                driver ? driver : "default");
    // Medians are in milliseconds; the report takes seconds.
    bench::ReportCost("start-up: rqx vs bare SDL2 + OpenGL", a / 1e3, b / 1e3, kBound);
    return 0;
}
