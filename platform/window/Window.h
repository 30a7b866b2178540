#pragma once
// The application window: one SDL window with an OpenGL-capable surface.
// Main thread only. Engine code uses these functions and never SDL itself.

#include <cstdint>
#include <string>

namespace platform {

enum class WindowResult { Ok, InitFailed, CreateFailed };

// Starts the video system and creates the hidden window (OpenGL 3.3 core,
// double buffered, 24-bit depth, 8-bit stencil) with the given UTF-8 title.
// On failure `error` receives the reason. A second call keeps the first window.
WindowResult CreateAppWindow(const std::string& title, int width, int height, std::string* error);
// Destroys the window and stops the video system (nothing when there is none).
void DestroyAppWindow();
bool HasAppWindow();
// The video driver in use ("x11", "wayland", "offscreen" ...), "none" before
// the video system has started.
std::string GetVideoDriverName();

void ShowAppWindow(bool show);
// Brings the window to the front and gives it the input focus.
void RaiseAppWindow();
void SetAppWindowTitle(const std::string& utf8);
std::string GetAppWindowTitle();
// Windowed: the client area becomes width x height at (x, y) on the screen.
// Full screen: the window covers the screen; it is not moved or resized.
void SetAppWindowMode(int x, int y, int width, int height, bool fullScreen);
bool IsAppWindowFullScreen();
// Size of the client area in window coordinates; false without a window.
bool GetClientSize(int& width, int& height);
// Prevents the screen saver while the program runs.
void DisableScreenSaver();

// The SDL_Window* of the application window (null when there is none), for
// the other platform areas (the GPU device makes its GL context on it).
void* GetSdlWindow();

// Mouse cursors. A null cursor hides the pointer.
using CursorHandle = void*;
enum class SystemCursor { Arrow, Wait, Hand, Crosshair, IBeam };
// Applies the cursor at once and returns the one applied before.
CursorHandle ApplyCursor(CursorHandle cursor);
// The pointer's visibility is one flag, not a counter: any number of hides is
// undone by one show. A hidden pointer stays hidden when a cursor is applied.
void ShowAppCursor(bool visible);
bool IsAppCursorShown();
CursorHandle CreateSystemCursor(SystemCursor kind);
// From 32-bit A8R8G8B8 pixels, rows top to bottom; null when the sizes are bad.
CursorHandle CreateImageCursor(const uint32_t* argb, int width, int height, int hotX, int hotY);
void FreeCursor(CursorHandle cursor);

}
