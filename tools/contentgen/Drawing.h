#pragma once
// Drawing shared by the generators of the sample's interface pictures:
// colour arithmetic, text rendered with the DejaVu face, rounded bars and
// the four-look button atlas with its label drawn in.

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <string>

#include "platform/gpu/Image.h"

namespace contentgen {

using platform::gpu::Image;

uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b);

// Source over destination, both A8R8G8B8, the source's alpha scaled by cover.
void Blend(uint32_t& dst, uint32_t src, float cover);

// Half way to white, and half the brightness (both opaque).
uint32_t Lighter(uint32_t c);
uint32_t Darker(uint32_t c);

// Renders text with the DejaVu face, centred on (cx, cy) of the picture.
class TextPainter {
public:
    TextPainter();
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    // False (and a message printed) when the face could not be opened.
    bool Ok() const;
    void Draw(Image& img, const std::string& text, int pixels, int cx, int cy, uint32_t colour);

private:
    struct Face;
    Face* m_face;
};

// A rounded bar of colour c, lit from the top, filling the w x h cell at
// (ox, oy) less a two-pixel margin; corners of the given radius.
void RoundedBar(Image& img, uint32_t ox, uint32_t oy, uint32_t w, uint32_t h, uint32_t c, int radius);

// How a labelled button atlas looks.
struct ButtonStyle {
    uint32_t cellWidth = 128;
    uint32_t cellHeight = 64;
    int radius = 10;
    int labelPixels = 26;
    uint32_t labelColour = 0xFFFFFFFF;
    uint32_t disabledBody = 0xFF606060;
    uint32_t disabledLabel = 0xFFB0B0B0;
};

// Signed distances in pixels (negative inside) of plain shapes.
float CircleDistance(float x, float y, float cx, float cy, float radius);
// A box from (x0, y0) to (x1, y1) with rounded corners.
float BoxDistance(float x, float y, float x0, float y0, float x1, float y1, float radius);
// A stroke from a to b, halfWidth either side, with round ends.
float SegmentDistance(float x, float y, float ax, float ay, float bx, float by, float halfWidth);

// The pixels a drawing step may touch: x0 <= x < x1, y0 <= y < y1.
struct PixelBox {
    float x0, y0, x1, y1;
};

// Blends colour(x, y) over every pixel of area the shape covers (distance(x,
// y) of the pixel's centre below 0), with a soft edge one pixel wide.
template <class Shape, class Colour>
    requires std::invocable<Colour, float, float>
void FillShape(Image& img, const PixelBox& area, Shape distance, Colour colour)
{
    const auto first = [](float v) { return uint32_t(std::max(0.0f, std::floor(v))); };
    const uint32_t x0 = first(area.x0), y0 = first(area.y0);
    const uint32_t x1 = std::min(img.width, uint32_t(std::max(0.0f, std::ceil(area.x1))));
    const uint32_t y1 = std::min(img.height, uint32_t(std::max(0.0f, std::ceil(area.y1))));
    for (uint32_t y = y0; y < y1; ++y)
        for (uint32_t x = x0; x < x1; ++x) {
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            const float cover = std::clamp(0.5f - distance(px, py), 0.0f, 1.0f);
            if (cover > 0.0f)
                Blend(img.At(x, y), colour(px, py), cover);
        }
}

// The same over the whole picture, and with one colour.
template <class Shape, class Colour>
    requires std::invocable<Colour, float, float>
void FillShape(Image& img, Shape distance, Colour colour)
{
    FillShape(img, PixelBox{0, 0, float(img.width), float(img.height)}, distance, colour);
}
template <class Shape>
void FillShape(Image& img, const PixelBox& area, Shape distance, uint32_t colour)
{
    FillShape(img, area, distance, [colour](float, float) { return colour; });
}
template <class Shape>
void FillShape(Image& img, Shape distance, uint32_t colour)
{
    FillShape(img, distance, [colour](float, float) { return colour; });
}

// c scaled towards black (f < 1) or white (f > 1), alpha kept.
uint32_t Shade(uint32_t c, float f);

// Four looks of a button in the quadrants (normal, hovered / pressed,
// disabled), each a rounded bar of its colour with the label on it.
Image LabelledButtonAtlas(TextPainter& text, const std::string& label, uint32_t body, const ButtonStyle& style);

}
