#pragma once
// Drawing shared by the generators of the sample's interface pictures, and
// the studio's one look (docs/art.md): the palette, the window with its brass
// frame, the labelled button, the checkbox, the slider, list marks, the veil
// behind modal windows, soft edges, and text rendered with the DejaVu face.
// Every picture is drawn at the size of the quad that shows it.

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gpu/Image.h"

namespace contentgen {

using platform::gpu::Image;

// The palette. The engine draws text white (the glyphs are white, the
// object's colour tints them), so every surface text is written on stays
// dark: at most kMaxLuminanceUnderText, a contrast of 4.5:1 with white.
namespace look {
constexpr uint32_t kInk = 0xFF120C08;           // outlines, the darkest shade
constexpr uint32_t kWalnut = 0xFF3A2718;        // window faces, at the top
constexpr uint32_t kWalnutDark = 0xFF21150C;    // window faces, at the bottom
constexpr uint32_t kWalnutLight = 0xFF4A3322;   // bands on a face (title bands)
constexpr uint32_t kInset = 0xFF1A120C;         // wells: entry lines, grooves, checkboxes
constexpr uint32_t kBrass = 0xFFC89B3C;         // frames, rims, knobs, marks
constexpr uint32_t kBrassLight = 0xFFF0D28A;    // highlights, a hovered rim, ticks
constexpr uint32_t kBrassDark = 0xFF6E5020;     // frame shadows, a resting rim
constexpr uint32_t kCream = 0xFFFFF4DC;         // labels drawn into pictures
constexpr uint32_t kGo = 0xFF2A5E34;            // buttons that go on: Start, OK, Yes, New, Close
constexpr uint32_t kNeutral = 0xFF5A3C22;       // the other buttons
constexpr uint32_t kStop = 0xFF8A2A22;          // buttons that leave or destroy: Quit, Cancel, No, Delete
constexpr uint32_t kInfo = 0xFF284A6E;          // the player's own: Players
constexpr uint32_t kDisabled = 0xFF4A4A4A;      // a disabled button's body
constexpr uint32_t kDisabledLabel = 0xFFC8C8C8; // and its label
constexpr uint32_t kSelection = 0xFF2C5A36;     // the chosen item of a list
constexpr uint32_t kVeil = 0x99000000;          // over what lies behind a modal window
constexpr float kMaxLuminanceUnderText = 0.18f;
} // namespace look

uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b);
// Source over destination, both A8R8G8B8, the source's alpha scaled by cover.
void Blend(uint32_t& dst, uint32_t src, float cover);
// The colour's red, green and blue times f (clamped), its alpha kept.
uint32_t Scale(uint32_t argb, float f);
// a + (b - a) x t per channel, alpha included.
uint32_t Mix(uint32_t a, uint32_t b, float t);
// Relative luminance (0 black .. 1 white) and the contrast ratio of two
// opaque colours (1 .. 21), as the web's accessibility guidelines define them.
float Luminance(uint32_t argb);
float Contrast(uint32_t a, uint32_t b);

// A text drawn into a picture whose ink keeps less than 4.5:1 against the
// opaque surface under its glyphs: the text, and the contrast of its worst
// tenth of glyph pixels.
struct IllegibleText {
    std::string text;
    float contrast = 0;
    // For a scene's text: "<file>:<line>" of its object.
    std::string where;
};
// The contrast a text keeps on its surface, from the contrasts measured
// under it (sorted here): their worst tenth. False when fewer than 8 were
// measured: a text over a transparent picture is judged where it is shown.
bool WorstContrast(std::vector<float>& contrasts, float& worst);
// The illegible texts every painter drew on this thread since the last call
// (emptied).
std::vector<IllegibleText> TakeIllegibleTexts();

// Renders text with a DejaVu face, centred on (cx, cy) of the picture. Every
// text drawn on an opaque surface is measured against it: one that keeps
// less than 4.5:1 is recorded (TakeIllegibleTexts), and the sample's
// generation fails on it.
class TextPainter {
public:
    explicit TextPainter(const char* faceFile = "DejaVuSans-Bold.ttf");
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    // False (and a message printed) when the face could not be opened.
    bool Ok() const;
    void Draw(Image& img, const std::string& text, int pixels, int cx, int cy, uint32_t colour);
    // The same for what lies under a text and is never read by itself (its
    // shadow): not measured.
    void DrawUnder(Image& img, const std::string& text, int pixels, int cx, int cy, uint32_t colour);
    // The same with a dark rim of the given width around every glyph.
    void DrawOutlined(Image& img, const std::string& text, int pixels, int cx, int cy, uint32_t colour,
                      uint32_t rim, int width);
    // The pen advance of the text, in pixels.
    int Width(const std::string& text, int pixels);

private:
    void Paint(Image& img, const std::string& text, int pixels, int cx, int cy, uint32_t colour, bool measure);

    struct Face;
    Face* m_face;
};

// How much of pixel (x, y) lies inside the rounded rectangle of w x h with
// corners of radius r (0 outside, 1 inside, between on the edge); and how far
// inside its edge the pixel's centre lies.
float RoundedCover(int x, int y, int w, int h, float r);
float RoundedDepth(int x, int y, int w, int h, float r);

// A window of w x h: a brass frame with rounded corners around a walnut face,
// with a band for the title across the top when titleBand is not 0.
Image Window(uint32_t w, uint32_t h, uint32_t titleBand);

// The length of (x, y): the same float as std::hypot for every finite
// pair (the sum taken in double cannot overflow or lose the result's bits)
// without the library call, which the distance shapes make at every pixel.
inline float Hypot(float x, float y)
{
    return float(std::sqrt(double(x) * x + double(y) * y));
}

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

enum class ButtonKind { Go, Neutral, Stop, Info };

// The four looks of a button, in the quadrants of its atlas.
enum class ButtonLook { Normal, Hovered, Pressed, Disabled };
// A button's body at height t (0 top, 1 bottom) and its label, by look.
uint32_t ButtonBody(ButtonKind kind, ButtonLook look, float t);
uint32_t ButtonLabel(ButtonLook look);
// Cells of w x h (the button's quad): normal, hovered (0.5, 0), pressed (0,
// 0.5), disabled (0.5, 0.5); each a rounded body with a rim and the label.
Image ButtonAtlas(TextPainter& text, const std::string& label, ButtonKind kind, uint32_t w, uint32_t h,
                  int labelPixels);

// Eight cells of cell x cell: row 0 unchecked normal, unchecked hovered,
// unchecked pressed, checked normal; row 1 checked hovered, checked pressed,
// unchecked disabled, checked disabled.
Image CheckBoxAtlas(uint32_t cell);
// A slider's groove (a dark well) and its round brass knob.
Image Groove(uint32_t w, uint32_t h);
Image Knob(uint32_t size);
// An entry line: a dark well with a brass lower edge.
Image EntryField(uint32_t w, uint32_t h);
// The mark of a list's chosen item: a green band with a brass pointer.
Image Selection(uint32_t w, uint32_t h);
// The veil behind a modal window (one colour; its quad is the screen).
Image Veil();

// Fades the picture's alpha to 0 over `feather` pixels along its edges, the
// corners rounded as much.
void SoftEdges(Image& img, int feather);

} // namespace contentgen
