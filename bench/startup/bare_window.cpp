// The baseline of bench_startup: the plainest SDL2 + OpenGL program that
// opens a window, clears it and presents one frame, with the context the
// engine asks for (OpenGL 3.3 core, depth and stencil). It then waits to be
// ended, as the real program keeps running after its first frame.
//
// The window opens full screen (covering the desktop), as the real program's
// does on a fresh configuration, which is what the bench gives it: a window
// going full screen costs a round trip to the window manager (on an X server
// without one, SDL waits for an answer that never comes), and a windowed
// baseline would leave that out of one side only. With "windowed" as the
// first argument it opens a plain 1024 x 768 window instead.
#include <SDL.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    const bool windowed = argc > 1 && std::strcmp(argv[1], "windowed") == 0;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1024, 768,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN |
                                              (windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP));
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "window or context: %s\n", SDL_GetError());
        return 1;
    }
    using ClearColor = void (*)(float, float, float, float);
    using Clear = void (*)(unsigned);
    auto clearColor = reinterpret_cast<ClearColor>(SDL_GL_GetProcAddress("glClearColor"));
    auto clear = reinterpret_cast<Clear>(SDL_GL_GetProcAddress("glClear"));
    clearColor(0.0f, 0.0f, 0.0f, 1.0f);
    clear(0x00004000 | 0x00000100 | 0x00000400); // colour, depth, stencil
    SDL_GL_SwapWindow(window);
    for (SDL_Event e; SDL_WaitEvent(&e);)
        if (e.type == SDL_QUIT)
            break;
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
