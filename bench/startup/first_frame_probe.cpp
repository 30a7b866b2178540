// Preloaded by bench_startup into the program it starts: passes the first
// SDL_GL_SwapWindow through and writes one line to the descriptor named by
// RQX_BENCH_FIRST_FRAME_FD: the monotonic time after it (in nanoseconds),
// then what the program saw of the machine at that moment (the processors
// its presenting thread may run on, the OpenGL renderer, the drawable's
// size), so the bench can check that both programs it compares saw the same.
#include <dlfcn.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

struct SDL_Window;

namespace {

const char* Renderer()
{
    using GetProc = void* (*)(const char*);
    using GetString = const unsigned char* (*)(unsigned);
    auto getProc = reinterpret_cast<GetProc>(dlsym(RTLD_DEFAULT, "SDL_GL_GetProcAddress"));
    auto getString = getProc ? reinterpret_cast<GetString>(getProc("glGetString")) : nullptr;
    const unsigned char* name = getString ? getString(0x1F01) : nullptr;  // GL_RENDERER
    return name ? reinterpret_cast<const char*>(name) : "unknown";
}

}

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

    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    const int processors = sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed) : -1;
    int width = -1, height = -1;
    using DrawableSize = void (*)(SDL_Window*, int*, int*);
    if (auto size = reinterpret_cast<DrawableSize>(dlsym(RTLD_DEFAULT, "SDL_GL_GetDrawableSize")))
        size(window, &width, &height);
    char line[512];
    int n = std::snprintf(line, sizeof line, "%lld processors %d, renderer %s, drawable %dx%d\n",
                          static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec, processors, Renderer(),
                          width, height);
    if (n > 0 && write(std::atoi(fd), line, static_cast<size_t>(std::min<int>(n, sizeof line - 1))) < 0)
        return;
}
