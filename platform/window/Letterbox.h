#pragma once
// Where the back buffer appears in the window, and where a window point lies
// in the back buffer. The present shows the whole back buffer in its own
// shape, as large as the window allows, centred, with black bars where it
// does not fill the window (a 4:3 picture on a 16:9 full screen gets bars at
// the sides). Mouse positions go the other way, so that the engine always
// sees back-buffer pixels, whatever the window's size and mode.
//
// Pure functions (no SDL, no GL), shared by the GPU device's present and the
// mouse device; the present publishes the back buffer's size for the mouse.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>

namespace platform {

struct PresentRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The rectangle of a window of windowWidth x windowHeight pixels (row 0 at
// the top) that shows a back buffer of bufferWidth x bufferHeight. An empty
// size on either side gives the whole window.
inline PresentRect LetterboxRect(int bufferWidth, int bufferHeight, int windowWidth, int windowHeight)
{
    PresentRect r{0, 0, std::max(windowWidth, 0), std::max(windowHeight, 0)};
    if (bufferWidth <= 0 || bufferHeight <= 0 || windowWidth <= 0 || windowHeight <= 0)
        return r;
    // Compare the shapes exactly (64-bit cross products), then round the
    // side that is scaled.
    const int64_t wide = int64_t(windowWidth) * bufferHeight;
    const int64_t tall = int64_t(windowHeight) * bufferWidth;
    if (wide > tall) { // the window is wider: bars left and right
        r.width = int((int64_t(windowHeight) * bufferWidth * 2 + bufferHeight) / (int64_t(bufferHeight) * 2));
        r.x = (windowWidth - r.width) / 2;
    } else if (tall > wide) { // taller: bars above and below
        r.height = int((int64_t(windowWidth) * bufferHeight * 2 + bufferWidth) / (int64_t(bufferWidth) * 2));
        r.y = (windowHeight - r.height) / 2;
    }
    return r;
}

// A window point (it may lie outside the window, or on a bar) in back-buffer
// pixels; outside the picture the result lies outside 0..size too.
inline void WindowToBackBuffer(int bufferWidth, int bufferHeight, int windowWidth, int windowHeight, double x,
                               double y, double& outX, double& outY)
{
    const PresentRect r = LetterboxRect(bufferWidth, bufferHeight, windowWidth, windowHeight);
    if (bufferWidth <= 0 || bufferHeight <= 0 || r.width <= 0 || r.height <= 0) {
        outX = x;
        outY = y;
        return;
    }
    outX = (x - r.x) * bufferWidth / r.width;
    outY = (y - r.y) * bufferHeight / r.height;
}

// The size of the back buffer the present shows (0 x 0 before a device has
// one), set by the GPU device whenever its back buffer is made.
inline std::atomic<uint64_t> g_presentedBufferSize{0};

inline void SetPresentedBufferSize(int width, int height)
{
    g_presentedBufferSize.store(uint64_t(uint32_t(std::max(width, 0))) << 32 | uint32_t(std::max(height, 0)));
}

inline void GetPresentedBufferSize(int& width, int& height)
{
    const uint64_t v = g_presentedBufferSize.load();
    width = int(v >> 32);
    height = int(v & 0xFFFFFFFFu);
}

}
