#pragma once
// Drawing shared by the generators of the sample's interface pictures:
// colour arithmetic, text rendered with the DejaVu face, rounded bars and
// the four-look button atlas with its label drawn in.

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

// Four looks of a button in the quadrants (normal, hovered / pressed,
// disabled), each a rounded bar of its colour with the label on it.
Image LabelledButtonAtlas(TextPainter& text, const std::string& label, uint32_t body, const ButtonStyle& style);

}
