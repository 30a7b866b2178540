// Preloaded by bench_startup into the program it starts: passes every
// SDL_GL_SwapWindow through and writes to the descriptor named by
// RQX_BENCH_FIRST_FRAME_FD, after the first one, one line: the monotonic time
// after it (in nanoseconds), then what the program saw of the machine at that
// moment (the processors its presenting thread may run on, the OpenGL
// renderer, the drawable's size), so the bench can check that both programs
// it compares saw the same.
//
// With RQX_BENCH_CLICK set, every later frame is noted too ("frame <ns>"),
// and after every other frame a left click (press and release) goes into SDL's
// event queue in the middle of the window, as a player clicking the logos
// away would (the window gaining the focus before the first); the bench reads the frames in order with the program's log.
#include <dlfcn.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

#include <SDL.h>

namespace {

const char* Renderer()
{
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(0x1F01) : nullptr;  // GL_RENDERER
    return name ? reinterpret_cast<const char*>(name) : "unknown";
}

long long NowNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

void WriteLine(const char* line, int n)
{
    const char* fd = std::getenv("RQX_BENCH_FIRST_FRAME_FD");
    if (fd && n > 0 && write(std::atoi(fd), line, static_cast<size_t>(std::min<int>(n, 511))) < 0)
        return;
}

// A left click in the middle of the window through SDL's own queue; the
// first one comes with the window gaining the focus (an offscreen window or
// one on an X server without a window manager never gets it otherwise, and
// the program takes no clicks without it).
void Click(SDL_Window* window)
{
    static bool focused = false;
    if (!focused) {
        focused = true;
        SDL_Event e{};
        e.window.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(window);
        e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
        SDL_PushEvent(&e);
        e.window.event = SDL_WINDOWEVENT_ENTER;
        SDL_PushEvent(&e);
    }
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    SDL_Event motion{};
    motion.motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = SDL_GetWindowID(window);
    motion.motion.x = width / 2;
    motion.motion.y = height / 2;
    SDL_PushEvent(&motion);
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.button.type = type;
        e.button.windowID = SDL_GetWindowID(window);
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = width / 2;
        e.button.y = height / 2;
        SDL_PushEvent(&e);
    }
}

}

extern "C" __attribute__((visibility("default"))) void SDL_GL_SwapWindow(SDL_Window* window)
{
    using Swap = void (*)(SDL_Window*);
    static Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    static std::atomic<bool> reported{false};
    static const bool clicking = std::getenv("RQX_BENCH_CLICK") != nullptr;
    if (real)
        real(window);
    const long long now = NowNs();
    char line[512];
    if (reported.exchange(true)) {
        if (clicking) {
            WriteLine(line, std::snprintf(line, sizeof line, "frame %lld\n", now));
            // A press is new only after a frame without one.
            static bool odd = false;
            if ((odd = !odd))
                Click(window);
        }
        return;
    }
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    const int processors = sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed) : -1;
    int width = -1, height = -1;
    SDL_GL_GetDrawableSize(window, &width, &height);
    WriteLine(line, std::snprintf(line, sizeof line, "%lld processors %d, renderer %s, drawable %dx%d\n", now,
                                  processors, Renderer(), width, height));
    if (clicking)
        Click(window);
}
