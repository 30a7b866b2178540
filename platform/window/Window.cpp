/*
 * Owns the application's single SDL window, the video system under it and the state of the mouse
 * pointer. CreateAppWindow starts video, sets the GL attributes and makes a hidden window, which
 * ShowAppWindow or SetAppWindowMode later shows; DestroyAppWindow undoes this in reverse and
 * resets the pointer state. The window functions do nothing without a window, and the cursor
 * functions make no SDL call before video has started. All of them share the unguarded variables
 * below, which is why they belong to one thread.
 */
#include "platform/window/Window.h"

#include <SDL.h>

namespace platform {

namespace {
SDL_Window* g_window = nullptr;
bool g_videoStarted = false;
// Set while the applied cursor is null. It is kept apart from g_cursorShown, because the pointer
// is visible only when a cursor is applied and the show flag is on.
bool g_cursorHidden = false;
bool g_cursorShown = true; // the show/hide flag (ShowAppCursor)

// The hints come before SDL_InitSubSystem because SDL reads the signal handler and screen saver
// hints while it initialises.
bool StartVideo(std::string* error)
{
    if (g_videoStarted)
        return true;
    // Closing the window is a close request of its own (SDL_WINDOWEVENT_CLOSE).
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // SIGTERM, SIGINT and SIGHUP have our own handlers from the first instant
    // (platform/system/TerminationSignals); SDL keeps its hands off them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A full-screen window stays up when another window takes the focus, instead of being
    // minimized.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error)
            *error = SDL_GetError();
        return false;
    }
    g_videoStarted = true;
    return true;
}
}

WindowResult CreateAppWindow(const std::string& title, int width, int height, std::string* error)
{
    if (g_window)
        return WindowResult::Ok;
    if (!StartVideo(error))
        return WindowResult::InitFailed;
    // The GPU device makes an OpenGL 3.3 core context on this window.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    // GL attributes act on windows created afterwards, so they must all be set before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    // One bad side replaces both: 800 x 0 becomes 1024 x 768, not 800 x 768.
    if (width <= 0 || height <= 0) {
        width = 1024;
        height = 768;
    }
    g_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!g_window) {
        if (error)
            *error = SDL_GetError();
        // Video stays started here, so another attempt goes straight to creating the window, and
        // DestroyAppWindow still has video to stop.
        return WindowResult::CreateFailed;
    }
    DisableScreenSaver();
    return WindowResult::Ok;
}

void DestroyAppWindow()
{
    if (g_window) {
        SDL_DestroyWindow(g_window);
        g_window = nullptr;
    }
    if (g_videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        g_videoStarted = false;
    }
    // The next window starts with a visible pointer, whatever the last one left behind.
    g_cursorHidden = false;
    g_cursorShown = true;
}

bool HasAppWindow()
{
    return g_window != nullptr;
}

std::string GetVideoDriverName()
{
    const char* name = g_videoStarted ? SDL_GetCurrentVideoDriver() : nullptr;
    return name ? name : "none";
}

void ShowAppWindow(bool show)
{
    if (!g_window)
        return;
    if (show)
        SDL_ShowWindow(g_window);
    else
        SDL_HideWindow(g_window);
}

void RaiseAppWindow()
{
    if (g_window)
        SDL_RaiseWindow(g_window);
}

void SetAppWindowTitle(const std::string& utf8)
{
    if (g_window)
        SDL_SetWindowTitle(g_window, utf8.c_str());
}

std::string GetAppWindowTitle()
{
    return g_window ? std::string(SDL_GetWindowTitle(g_window)) : std::string();
}

void SetAppWindowMode(int x, int y, int width, int height, bool fullScreen)
{
    if (!g_window)
        return;
    if (fullScreen) {
        // The window covers its screen (the present keeps the back buffer's
        // shape inside it). It is also placed over the screen's bounds first,
        // so it covers the screen where no window manager acts on the
        // full-screen request (a bare X server).
        SDL_Rect bounds;
        const int display = SDL_GetWindowDisplayIndex(g_window);
        // Only a window not yet in full screen is placed over the screen; a repeated request
        // leaves its border and bounds alone.
        if (!(SDL_GetWindowFlags(g_window) & SDL_WINDOW_FULLSCREEN) && display >= 0 &&
            SDL_GetDisplayBounds(display, &bounds) == 0) {
            SDL_SetWindowBordered(g_window, SDL_FALSE);
            SDL_SetWindowPosition(g_window, bounds.x, bounds.y);
            SDL_SetWindowSize(g_window, bounds.w, bounds.h);
        }
        SDL_SetWindowFullscreen(g_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        SDL_ShowWindow(g_window);
        return;
    }
    // Full screen is left first, so that the border, size and position below apply to an ordinary
    // window.
    SDL_SetWindowFullscreen(g_window, 0);
    SDL_SetWindowBordered(g_window, SDL_TRUE);
    // A size with a side of zero or less keeps the current size; the position is applied all the
    // same.
    if (width > 0 && height > 0)
        SDL_SetWindowSize(g_window, width, height);
    SDL_SetWindowPosition(g_window, x, y);
    SDL_ShowWindow(g_window);
}

bool IsAppWindowFullScreen()
{
    // SDL_WINDOW_FULLSCREEN_DESKTOP includes this bit, so the mode set by SetAppWindowMode is
    // recognised too.
    return g_window && (SDL_GetWindowFlags(g_window) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool GetClientSize(int& width, int& height)
{
    // Without a window the caller's width and height are left untouched.
    if (!g_window)
        return false;
    SDL_GetWindowSize(g_window, &width, &height);
    return true;
}

void DisableScreenSaver()
{
    if (g_videoStarted)
        SDL_DisableScreenSaver();
}

void* GetSdlWindow()
{
    return g_window;
}

CursorHandle ApplyCursor(CursorHandle cursor)
{
    if (!g_videoStarted)
        return nullptr;
    // Null stands for a hidden pointer, so giving the result back to ApplyCursor restores the
    // hiding as well as a shape.
    CursorHandle previous = g_cursorHidden ? nullptr : SDL_GetCursor();
    if (cursor) {
        SDL_SetCursor(static_cast<SDL_Cursor*>(cursor));
        // After ShowAppCursor(false) the new shape is set but stays unseen until
        // ShowAppCursor(true).
        SDL_ShowCursor(g_cursorShown ? SDL_ENABLE : SDL_DISABLE);
        g_cursorHidden = false;
    } else {
        SDL_ShowCursor(SDL_DISABLE);
        g_cursorHidden = true;
    }
    return previous;
}

void ShowAppCursor(bool visible)
{
    // The flag is recorded even before video starts, and ApplyCursor uses it later. Showing does
    // not override a null cursor: the pointer appears once a real one is applied.
    g_cursorShown = visible;
    if (g_videoStarted)
        SDL_ShowCursor(visible && !g_cursorHidden ? SDL_ENABLE : SDL_DISABLE);
}

bool IsAppCursorShown()
{
    return g_cursorShown;
}

CursorHandle CreateSystemCursor(SystemCursor kind)
{
    if (!g_videoStarted)
        return nullptr;
    SDL_SystemCursor id = SDL_SYSTEM_CURSOR_ARROW;
    switch (kind) {
    case SystemCursor::Arrow: id = SDL_SYSTEM_CURSOR_ARROW; break;
    case SystemCursor::Wait: id = SDL_SYSTEM_CURSOR_WAIT; break;
    case SystemCursor::Hand: id = SDL_SYSTEM_CURSOR_HAND; break;
    case SystemCursor::Crosshair: id = SDL_SYSTEM_CURSOR_CROSSHAIR; break;
    case SystemCursor::IBeam: id = SDL_SYSTEM_CURSOR_IBEAM; break;
    }
    return SDL_CreateSystemCursor(id);
}

CursorHandle CreateImageCursor(const uint32_t* argb, int width, int height, int hotX, int hotY)
{
    // The limit of 1024 a side also keeps the row length, width * 4, at 4096 bytes or less.
    if (!g_videoStarted || !argb || width <= 0 || height <= 0 || width > 1024 || height > 1024)
        return nullptr;
    // The hot spot must be a pixel of the image: for a width of 32, hotX runs from 0 to 31.
    if (hotX < 0 || hotY < 0 || hotX >= width || hotY >= height)
        return nullptr;
    // The surface borrows the caller's pixels without copying them, so argb must stay valid during
    // this call. Freeing the surface does not free them.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb), width, height, 32, width * 4,
                                                        SDL_PIXELFORMAT_ARGB8888);
    if (!s)
        return nullptr;
    SDL_Cursor* c = SDL_CreateColorCursor(s, hotX, hotY);
    SDL_FreeSurface(s);
    return c;
}

void FreeCursor(CursorHandle cursor)
{
    if (cursor && g_videoStarted)
        SDL_FreeCursor(static_cast<SDL_Cursor*>(cursor));
}

}
