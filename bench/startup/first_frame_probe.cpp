// Preloaded by bench_startup into the program it starts: passes the first
// SDL_GL_SwapWindow through and writes the monotonic time after it (in
// nanoseconds, one line) to the descriptor named by RQX_BENCH_FIRST_FRAME_FD.
#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

struct SDL_Window;

extern "C" __attribute__((visibility("default"))) void SDL_GL_SwapWindow(SDL_Window* window)
{
    using Swap = void (*)(SDL_Window*);
    static Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    static std::atomic<bool> reported{false};
    if (real)
        real(window);
    if (reported.exchange(true))
        return;
    const char* fd = std::getenv("RQX_BENCH_FIRST_FRAME_FD");
    if (!fd)
        return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    char line[32];
    int n = std::snprintf(line, sizeof line, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    if (n > 0 && write(std::atoi(fd), line, static_cast<size_t>(n)) < 0)
        return;
}
