#pragma once
// Pictures painted from signed distances, for the sample's rooms: shapes
// (boxes, circles, rings, strokes), a canvas that paints a shape with
// smooth edges and an optional shading, and a wood grain shading.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "tools/contentgen/ContentFiles.h"
#include "tools/contentgen/Drawing.h"

namespace contentgen {

// A signed distance: negative inside the shape, in pixels.
using Distance = std::function<float(float x, float y)>;

inline Distance Box(float x0, float y0, float x1, float y1, float radius = 0)
{
    return [=](float x, float y) {
        const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
        const float hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
        const float dx = std::fabs(x - cx) - hx, dy = std::fabs(y - cy) - hy;
        const float outside = Hypot(std::max(dx, 0.0f), std::max(dy, 0.0f));
        return outside + std::min(std::max(dx, dy), 0.0f) - radius;
    };
}

inline Distance Circle(float cx, float cy, float r)
{
    return [=](float x, float y) { return Hypot(x - cx, y - cy) - r; };
}

inline Distance Ring(float cx, float cy, float r0, float r1)
{
    return [=](float x, float y) {
        const float d = Hypot(x - cx, y - cy);
        return std::max(r0 - d, d - r1);
    };
}

// A stroke of width w from (x0, y0) to (x1, y1), round at both ends.
inline Distance Stroke(float x0, float y0, float x1, float y1, float w)
{
    return [=](float x, float y) {
        const float vx = x1 - x0, vy = y1 - y0;
        const float t = std::clamp(((x - x0) * vx + (y - y0) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
        return Hypot(x - x0 - t * vx, y - y0 - t * vy) - w / 2;
    };
}

class Canvas {
public:
    Canvas(uint32_t w, uint32_t h, uint32_t fill = 0) : img(w, h, fill) {}

    // Paints the shape in colour c; shade (may be empty) scales the colour
    // by a factor at each pixel (lighting, grain).
    void Paint(const Distance& shape, uint32_t c, const std::function<float(float, float)>& shade = {})
    {
        Paint(0, 0, float(img.width), float(img.height), shape, c, shade);
    }
    // The same within the pixels x0 <= x < x1, y0 <= y < y1 only (a small
    // shape on a large picture).
    void Paint(float x0, float y0, float x1, float y1, const Distance& shape, uint32_t c,
               const std::function<float(float, float)>& shade = {})
    {
        const uint32_t ya = uint32_t(std::max(0.0f, y0)), yb = uint32_t(std::clamp(std::ceil(y1), 0.0f, float(img.height)));
        const uint32_t xa = uint32_t(std::max(0.0f, x0)), xb = uint32_t(std::clamp(std::ceil(x1), 0.0f, float(img.width)));
        for (uint32_t y = ya; y < yb; ++y)
            for (uint32_t x = xa; x < xb; ++x) {
                const float px = float(x) + 0.5f, py = float(y) + 0.5f;
                const float cover = std::clamp(0.5f - shape(px, py), 0.0f, 1.0f);
                if (cover <= 0.0f)
                    continue;
                uint32_t colour = c;
                if (shade)
                    colour = Scaled(c, shade(px, py));
                uint32_t& dst = img.At(x, y);
                if (cover >= 1.0f && (colour >> 24) == 0xFF)
                    dst = colour;
                else if ((dst >> 24) == 0)
                    dst = (colour & 0x00FFFFFF) | uint32_t(std::lround(float(colour >> 24) * cover)) << 24;
                else
                    Blend(dst, colour, cover);
            }
    }

    static uint32_t Scaled(uint32_t c, float f)
    {
        auto ch = [&](int shift) { return uint32_t(std::clamp(float((c >> shift) & 0xFF) * f, 0.0f, 255.0f)); };
        return (c & 0xFF000000u) | ch(16) << 16 | ch(8) << 8 | ch(0);
    }

    Image img;
};

// Wood grain: slow waves along the boards.
inline std::function<float(float, float)> Grain(float along, float scale)
{
    return [=](float x, float y) {
        const float u = along > 0 ? x : y, v = along > 0 ? y : x;
        return 0.88f + 0.12f * std::sin(v * 0.9f * scale + std::sin(u * 0.02f) * 2.5f);
    };
}

// The room: a plank wall, floorboards, a skirting board and the workbench.

} // namespace contentgen
