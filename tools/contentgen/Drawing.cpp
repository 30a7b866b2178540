/*
 * Paints interface pictures in software, pixel by pixel, into 32-bit ARGB images. Colour
 * arithmetic at the bottom serves two users: shapes built from the depth of a pixel inside a
 * rounded rectangle, which picks outline, rim or face, and a FreeType painter that blends glyphs
 * over what the image already holds. A surface has to be painted before its text, because the
 * painter also measures the ink against the pixels it is about to cover. Weak results gather in a
 * list per thread until that thread takes them.
 */
#include "tools/contentgen/Drawing.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/StringFunctions.h"

namespace contentgen {

// The channels are not masked, so each must be 0..255: a larger value would spill into the channel
// above it.
uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return a << 24 | r << 16 | g << 8 | b;
}

void Blend(uint32_t& dst, uint32_t src, float cover)
{
    // The product must stay within 0..1, because mix does not clamp and a negative result would
    // wrap when made unsigned. An opaque source at cover 0.5 gives a = 0.5, so 200 over 100
    // becomes 150.
    const float a = float(src >> 24) / 255.0f * cover;
    auto mix = [&](int shift) {
        const float s = float((src >> shift) & 0xFF), d = float((dst >> shift) & 0xFF);
        return uint32_t(std::lround(s * a + d * (1.0f - a)));
    };
    const float da = float(dst >> 24) / 255.0f;
    const uint32_t outA = uint32_t(std::lround((a + da * (1.0f - a)) * 255.0f));
    // The three mixes read dst through the reference and are evaluated before the assignment, so
    // they still see the old pixel.
    dst = Argb(outA, mix(16), mix(8), mix(0));
}

uint32_t Scale(uint32_t argb, float f)
{
    auto c = [&](int shift) {
        // std::clamp needs one type for all its arguments; lround returns long, hence the long
        // bounds.
        return uint32_t(std::clamp(std::lround(float((argb >> shift) & 0xFF) * f), 0L, 255L)) << shift;
    };
    return (argb & 0xFF000000u) | c(16) | c(8) | c(0);
}

// A t outside 0..1 extrapolates past a or b and is then held to 0..255 per channel.
uint32_t Mix(uint32_t a, uint32_t b, float t)
{
    auto c = [&](int shift) {
        const float x = float((a >> shift) & 0xFF), y = float((b >> shift) & 0xFF);
        return uint32_t(std::clamp(std::lround(x + (y - x) * t), 0L, 255L)) << shift;
    };
    return c(24) | c(16) | c(8) | c(0);
}

float Luminance(uint32_t argb)
{
    // The stored values are gamma-encoded, so each channel is made linear before weighting. The
    // weights add up to 1, which puts white at 1; alpha plays no part.
    auto linear = [&](int shift) {
        const float c = float((argb >> shift) & 0xFF) / 255.0f;
        return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(16) + 0.7152f * linear(8) + 0.0722f * linear(0);
}

float Contrast(uint32_t a, uint32_t b)
{
    const float la = Luminance(a), lb = Luminance(b);
    // Dividing the lighter by the darker makes the order of the arguments irrelevant, and the 0.05
    // keeps the divisor above zero. White on a surface of luminance 0.18 gives 1.05 / 0.23, about
    // 4.57.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

float CircleDistance(float x, float y, float cx, float cy, float radius)
{
    return Hypot(x - cx, y - cy) - radius;
}

float BoxDistance(float x, float y, float x0, float y0, float x1, float y1, float radius)
{
    const float hx = (x1 - x0) / 2, hy = (y1 - y0) / 2;
    // dx and dy are measured from an inner box, smaller by radius on each side; taking radius off
    // again at the end rounds the corners. For a box 0..10 with radius 2, the centre gives dx = dy
    // = -3 and a distance of -5, while the corner point (10, 10) gives 2.83 - 2 = 0.83, outside.
    const float dx = std::fabs(x - (x0 + x1) / 2) - hx + radius;
    const float dy = std::fabs(y - (y0 + y1) / 2) - hy + radius;
    const float outside = Hypot(std::max(dx, 0.0f), std::max(dy, 0.0f));
    return outside + std::min(std::max(dx, dy), 0.0f) - radius;
}

float SegmentDistance(float x, float y, float ax, float ay, float bx, float by, float halfWidth)
{
    const float vx = bx - ax, vy = by - ay;
    const float length2 = vx * vx + vy * vy;
    // t is the nearest point's place along the stroke; clamping it makes the ends round. A stroke
    // of no length takes t = 0 and becomes a dot around a.
    const float t = length2 > 0 ? std::clamp(((x - ax) * vx + (y - ay) * vy) / length2, 0.0f, 1.0f) : 0.0f;
    return Hypot(x - (ax + vx * t), y - (ay + vy * t)) - halfWidth;
}

uint32_t Shade(uint32_t c, float f)
{
    auto channel = [&](int shift) {
        const float v = float((c >> shift) & 0xFF);
        // Above 1 the channel moves by f - 1 of its remaining way to 255, so even black brightens,
        // which Scale cannot do. At f = 1.5, 100 becomes 177.5, rounded to 178; at f = 2 it is
        // white.
        const float out = f <= 1.0f ? v * f : v + (255.0f - v) * (f - 1.0f);
        return uint32_t(std::clamp(std::lround(out), 0L, 255L));
    };
    return (c & 0xFF000000u) | channel(16) << 16 | channel(8) << 8 | channel(0);
}

// Defined here so that the header needs no FreeType types. A null face marks a painter that cannot
// draw.
struct TextPainter::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

// The first folder that yields the face wins. A missing font is not fatal here: Width then returns
// 0 and Paint draws nothing, so callers ask Ok() before generating.
TextPainter::TextPainter(const char* faceFile) : m_face(new Face)
{
    FT_Init_FreeType(&m_face->library);
    for (const char* folder : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu"}) {
        const std::string path = std::string(folder) + "/" + faceFile;
        if (FT_New_Face(m_face->library, path.c_str(), 0, &m_face->face) == 0)
            break;
        m_face->face = nullptr;
    }
    if (!m_face->face)
        std::fprintf(stderr, "contentgen: %s not found (package fonts-dejavu-core)\n", faceFile);
}

TextPainter::~TextPainter()
{
    // The face goes first: closing the library also destroys the faces it still owns, and the
    // handle would then dangle.
    if (m_face->face)
        FT_Done_Face(m_face->face);
    FT_Done_FreeType(m_face->library);
    delete m_face;
}

bool TextPainter::Ok() const
{
    return m_face->face != nullptr;
}

// Leaves the face set to this pixel size, which Paint relies on for its metrics and glyphs.
int TextPainter::Width(const std::string& text, int pixels)
{
    const FT_Face face = m_face->face;
    if (!face)
        return 0;
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixels));
    int width = 0;
    // Advances come in 1/64 pixel and are cut to whole pixels glyph by glyph, exactly as Paint
    // moves its pen, so the centring matches what is drawn.
    for (char16_t c : ToWideString(text))
        if (FT_Load_Char(face, c, FT_LOAD_DEFAULT) == 0)
            width += int(face->glyph->advance.x >> 6);
    return width;
}

namespace {

// Per thread: the generators run on several threads, and each one's texts
// are taken on the thread that ran it.
thread_local std::vector<IllegibleText> gIllegible;

} // namespace

std::vector<IllegibleText> TakeIllegibleTexts()
{
    std::vector<IllegibleText> taken;
    taken.swap(gIllegible);
    return taken;
}

void TextPainter::Draw(Image& img, const std::string& text, int pixels, int cx, int cy, uint32_t colour)
{
    Paint(img, text, pixels, cx, cy, colour, true);
}

void TextPainter::DrawUnder(Image& img, const std::string& text, int pixels, int cx, int cy, uint32_t colour)
{
    Paint(img, text, pixels, cx, cy, colour, false);
}

void TextPainter::Paint(Image& img, const std::string& text, int pixels, int cx, int cy, uint32_t colour, bool measure)
{
    const FT_Face face = m_face->face;
    if (!face)
        return;
    // This call must come before the metrics are read: it is what sets the face to the requested
    // size.
    const int width = Width(text, pixels);
    const int ascender = int(face->size->metrics.ascender >> 6);
    const int descender = int(face->size->metrics.descender >> 6);
    int pen = cx - width / 2;
    // The descender is negative. With 19 and -5 the baseline falls 7 below cy, and the line
    // reaches from cy - 12 to cy + 12. The text itself has no say, so labels of one size share a
    // baseline.
    const int baseline = cy + (ascender + descender) / 2;
    // The contrast of the ink with the surface under each glyph pixel it
    // covers nearly whole (the glyphs' edges blend into it anyway).
    std::vector<float> contrasts;
    for (char16_t c : ToWideString(text)) {
        if (FT_Load_Char(face, c, FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot g = face->glyph;
        for (unsigned row = 0; row < g->bitmap.rows; ++row)
            for (unsigned col = 0; col < g->bitmap.width; ++col) {
                // bitmap_top counts upwards from the baseline while picture rows count downwards,
                // hence the subtraction.
                const int x = pen + g->bitmap_left + int(col), y = baseline - g->bitmap_top + int(row);
                // Clipping is done per pixel, so text may hang over the picture's edges.
                if (x < 0 || y < 0 || x >= int(img.width) || y >= int(img.height))
                    continue;
                // Rows lie pitch bytes apart, which can be more than the bitmap's width.
                const uint8_t cover = g->bitmap.buffer[row * unsigned(g->bitmap.pitch) + col];
                uint32_t& dst = img.At(uint32_t(x), uint32_t(y));
                // Measured before the Blend below, which replaces the surface colour. The
                // threshold of 192 is about three quarters covered.
                if (measure && cover >= 192 && (dst >> 24) == 0xFF)
                    contrasts.push_back(Contrast(colour | 0xFF000000u, dst));
                if (cover)
                    Blend(dst, colour, cover / 255.0f);
            }
        pen += int(g->advance.x >> 6);
    }
    float worst = 0;
    // worst keeps its 0 when too few pixels were measured, so the returned flag has to be tested
    // first or such texts would be recorded.
    if (WorstContrast(contrasts, worst) && worst < 4.5f)
        gIllegible.push_back({text, worst});
}

bool WorstContrast(std::vector<float>& contrasts, float& worst)
{
    // Text on a transparent picture is judged where the picture is shown.
    if (contrasts.size() < 8)
        return false;
    std::sort(contrasts.begin(), contrasts.end());
    // The index skips the lowest tenth, so a few stray pixels do not condemn a longer text: of 200
    // values it takes the 21st lowest. With fewer than 10 it is the lowest itself.
    worst = contrasts[contrasts.size() / 10];
    return true;
}

// The rim is the text stamped at each offset in a small disc, then the ink goes on top. The + 1
// fattens the disc: width 1 includes the diagonals and makes 8 stamps, width 2 leaves out only its
// four corners and makes 20.
void TextPainter::DrawOutlined(Image& img, const std::string& text, int pixels, int cx, int cy, uint32_t colour,
                               uint32_t rim, int width)
{
    // The rim is the text's surface: the ink is measured against it.
    for (int dy = -width; dy <= width; ++dy)
        for (int dx = -width; dx <= width; ++dx)
            if ((dx || dy) && dx * dx + dy * dy <= width * width + 1)
                Paint(img, text, pixels, cx + dx, cy + dy, rim, false);
    Paint(img, text, pixels, cx, cy, colour, true);
}

float RoundedDepth(int x, int y, int w, int h, float r)
{
    const float px = float(x) + 0.5f, py = float(y) + 0.5f;
    // dx and dy say how far the pixel's centre reaches into a corner's square. Only when both are
    // positive does the arc decide; otherwise the nearest side does. With r = 4 in 20 x 20, pixel
    // (0, 0) gives 4 - 4.95 = -0.95, outside, and pixel (0, 10) gives 0.5.
    const float dx = std::max({r - px, px - (float(w) - r), 0.0f});
    const float dy = std::max({r - py, py - (float(h) - r), 0.0f});
    if (dx > 0 && dy > 0)
        return r - std::sqrt(dx * dx + dy * dy);
    return std::min({px, float(w) - px, py, float(h) - py});
}

float RoundedCover(int x, int y, int w, int h, float r)
{
    // A pixel along a straight side has a depth of at least 0.5 and so counts as fully covered;
    // only the corners come out soft.
    return std::clamp(RoundedDepth(x, y, w, h, r) + 0.5f, 0.0f, 1.0f);
}

namespace {

// Multiplies the alpha already there instead of replacing it, so a translucent colour stays
// translucent: 0x99 at 0.5 becomes 77.
uint32_t WithAlpha(uint32_t argb, float alpha)
{
    return (argb & 0xFFFFFFu) | uint32_t(std::lround(std::clamp(alpha, 0.0f, 1.0f) * float(argb >> 24))) << 24;
}

// Coverage of a round-ended stroke of the given width along a -> b.
float StrokeCover(float px, float py, float ax, float ay, float bx, float by, float width)
{
    const float vx = bx - ax, vy = by - ay;
    // a and b must differ, as the projection divides by the squared length.
    const float t = std::clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
    const float dx = px - (ax + vx * t), dy = py - (ay + vy * t);
    return std::clamp(width / 2 - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
}

uint32_t KindBody(ButtonKind kind)
{
    switch (kind) {
    case ButtonKind::Go:
        return look::kGo;
    case ButtonKind::Stop:
        return look::kStop;
    case ButtonKind::Info:
        return look::kInfo;
    case ButtonKind::Neutral:
        break;
    }
    // Neutral arrives here through its break, as would a value outside the enumeration.
    return look::kNeutral;
}

constexpr uint32_t kDisabledRim = 0xFF6A6A6A;

// Fills the rounded rectangle of w x h at (ox, oy) of the picture: each
// pixel gets shade(x, y, depth inside the edge) with the edge's coverage as
// its alpha; pixels outside the corners are left alone.
template <class Shade>
void FillRounded(Image& img, uint32_t ox, uint32_t oy, uint32_t w, uint32_t h, float radius, Shade shade)
{
    // x and y count from the rectangle's own corner, so a shade is the same in each atlas cell.
    // Pixels are overwritten, not blended, and nothing is clipped: the rectangle has to fit the
    // picture.
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const float cover = RoundedCover(int(x), int(y), int(w), int(h), radius);
            if (cover > 0)
                img.At(ox + x, oy + y) =
                    WithAlpha(shade(x, y, RoundedDepth(int(x), int(y), int(w), int(h), radius)), cover);
        }
}

} // namespace

Image Window(uint32_t w, uint32_t h, uint32_t titleBand)
{
    constexpr float kRadius = 14;
    constexpr float kOutline = 2, kFrame = 10, kInnerLine = 12;
    Image img(w, h, 0);
    FillRounded(img, 0, 0, w, h, kRadius, [&](uint32_t x, uint32_t y, float depth) {
        if (depth < kOutline)
            return look::kInk;
        if (depth < kFrame) {
            // Brass lit from the top left: the top and left sides bright, the
            // others in shadow, each bevelled across its width.
            const float f = (depth - kOutline) / (kFrame - kOutline);
            // Compares the nearest top or left side with the nearest bottom or right one, which
            // splits the top right and bottom left corners along a diagonal, like a mitred frame.
            const bool lit = std::min(x, y) < std::min(w - 1 - x, h - 1 - y);
            return lit ? Mix(look::kBrassLight, look::kBrass, f) : Mix(look::kBrass, look::kBrassDark, f);
        }
        if (depth < kInnerLine)
            return look::kInk;
        // The band is counted from the picture's top, frame included, so 12 or less shows nothing.
        // For 40, rows 12 to 36 carry the gradient and rows 37 to 39 the brass line.
        if (titleBand && y < titleBand)
            return y + 3 >= titleBand ? look::kBrassDark
                                      : Mix(look::kWalnutLight, look::kWalnut, float(y) / float(titleBand));
        // Walnut darkening downwards, with a faint grain.
        const float grain = 0.5f + 0.5f * std::sin(float(y) * 0.21f + std::sin(float(x) * 0.017f) * 4.0f);
        // grain runs 0..1, so the brightness varies between 0.94 and 1.04; the inner sine bends
        // the stripes along x.
        return Scale(Mix(look::kWalnut, look::kWalnutDark, float(y) / float(h)), 0.94f + 0.1f * grain);
    });
    return img;
}

uint32_t ButtonBody(ButtonKind kind, ButtonLook state, float t)
{
    const uint32_t body = state == ButtonLook::Disabled ? look::kDisabled : KindBody(kind);
    const float lit = state == ButtonLook::Hovered ? 1.12f : state == ButtonLook::Pressed ? 0.8f : 1.0f;
    // The body runs from 1.1 at the top to 0.9 at the bottom, times the state's factor. Go's green
    // of 94 becomes 116 at the top when hovered and 68 at the bottom when pressed.
    return Scale(body, lit * (1.1f - 0.2f * std::clamp(t, 0.0f, 1.0f)));
}

uint32_t ButtonLabel(ButtonLook state)
{
    return state == ButtonLook::Disabled ? look::kDisabledLabel : look::kCream;
}

Image ButtonAtlas(TextPainter& text, const std::string& label, ButtonKind kind, uint32_t w, uint32_t h,
                  int labelPixels)
{
    Image img(w * 2, h * 2, 0);
    const float radius = float(h) / 4;
    const ButtonLook looks[4] = {ButtonLook::Normal, ButtonLook::Hovered, ButtonLook::Pressed, ButtonLook::Disabled};
    int pixels = labelPixels;
    // Shrinks the label until it leaves 16 pixels of the width free, but not below 10, where a
    // long label may still be wider. All four looks share the size found. w is made signed first,
    // so that a narrow button gives a negative limit instead of a huge one.
    while (pixels > 10 && text.Width(label, pixels) > int(w) - 16)
        --pixels;
    for (int i = 0; i < 4; ++i) {
        const ButtonLook state = looks[i];
        const uint32_t ox = uint32_t(i % 2) * w, oy = uint32_t(i / 2) * h;
        const uint32_t rim = state == ButtonLook::Hovered    ? look::kBrassLight
                             : state == ButtonLook::Disabled ? kDisabledRim
                                                             : look::kBrassDark;
        FillRounded(img, ox, oy, w, h, radius, [&](uint32_t, uint32_t y, float depth) {
            return depth < 1.2f ? look::kInk : depth < 3.0f ? rim : ButtonBody(kind, state, float(y) / float(h));
        });
        // The label fits the cell with room to spare (shrunk above when not).
        const int drop = state == ButtonLook::Pressed ? 1 : 0;
        // Drawn after the body, so the label is measured against the finished button in each look.
        text.Draw(img, label, pixels, int(ox + w / 2), int(oy + h / 2) + drop, ButtonLabel(state));
    }
    return img;
}

Image CheckBoxAtlas(uint32_t cell)
{
    Image img(cell * 4, cell * 2, 0);
    struct Cell {
        bool checked;
        ButtonLook state;
    };
    const Cell cells[8] = {{false, ButtonLook::Normal},  {false, ButtonLook::Hovered}, {false, ButtonLook::Pressed},
                           {true, ButtonLook::Normal},   {true, ButtonLook::Hovered},  {true, ButtonLook::Pressed},
                           {false, ButtonLook::Disabled}, {true, ButtonLook::Disabled}};
    const float s = float(cell);
    // The rim grows with the cell but never gets thinner than 2 pixels: cells up to 24 have 2, a
    // cell of 48 has 4.
    const float radius = s / 5, rimWidth = std::max(2.0f, s / 12);
    for (int i = 0; i < 8; ++i) {
        const Cell& c = cells[i];
        const uint32_t ox = uint32_t(i % 4) * cell, oy = uint32_t(i / 4) * cell;
        const uint32_t rim = c.state == ButtonLook::Hovered    ? look::kBrassLight
                             : c.state == ButtonLook::Pressed  ? look::kBrassDark
                             : c.state == ButtonLook::Disabled ? kDisabledRim
                                                               : look::kBrass;
        const uint32_t well = c.state == ButtonLook::Hovered ? Scale(look::kInset, 1.6f) : look::kInset;
        const uint32_t tick = c.state == ButtonLook::Disabled ? 0xFF8A8A8A : look::kBrassLight;
        FillRounded(img, ox, oy, cell, cell, radius, [&](uint32_t x, uint32_t y, float depth) {
            uint32_t colour = depth < 1.2f ? look::kInk : depth < 1.2f + rimWidth ? rim : well;
            if (c.checked) {
                const float px = float(x) + 0.5f, py = float(y) + 0.5f;
                // A tick: down from the left, then up to the right.
                const float mark = std::max(StrokeCover(px, py, 0.27f * s, 0.52f * s, 0.44f * s, 0.7f * s, s / 9),
                                            StrokeCover(px, py, 0.44f * s, 0.7f * s, 0.76f * s, 0.3f * s, s / 9));
                // mark is the larger of the two strokes' coverages, so the joint they share is
                // blended once and does not show as a darker or lighter spot.
                if (mark > 0)
                    Blend(colour, tick, mark);
            }
            return colour;
        });
    }
    return img;
}

Image Groove(uint32_t w, uint32_t h)
{
    Image img(w, h, 0);
    // A well: dark, its lower lip catching the light.
    FillRounded(img, 0, 0, w, h, float(h) / 2, [&](uint32_t, uint32_t y, float depth) {
        // Only the outermost ring is split by height; a radius of half the height makes the ends
        // semicircles.
        return depth < 1.2f ? (y > h / 2 ? look::kBrassDark : look::kInk) : look::kInset;
    });
    return img;
}

Image Knob(uint32_t size)
{
    Image img(size, size, 0);
    // The half pixel taken off r lets the soft rim fade to 0 at size / 2, just inside the picture.
    const float r = float(size) / 2 - 0.5f, centre = float(size) / 2;
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            const float dx = float(x) + 0.5f - centre, dy = float(y) + 0.5f - centre;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float cover = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
            if (cover <= 0)
                continue;
            // Brass lit from the top left, a highlight near it, an ink rim.
            const float light = 1.15f - 0.35f * (dx + dy) / (2 * r);
            // The factor is 1.15 at the centre, about 1.4 towards the top left rim and 0.9 towards
            // the bottom right.
            uint32_t c = d > r - 1.5f ? look::kInk : Scale(look::kBrass, light);
            const float hx = dx + r * 0.35f, hy = dy + r * 0.35f;
            const float spot = std::clamp(1.0f - std::sqrt(hx * hx + hy * hy) / (r * 0.45f), 0.0f, 1.0f);
            // The highlight is centred 0.35 r up and left and fades out over 0.45 r; this test
            // keeps it off the ink rim.
            if (d <= r - 1.5f && spot > 0)
                Blend(c, look::kBrassLight, spot);
            img.At(x, y) = WithAlpha(c, cover);
        }
    return img;
}

Image EntryField(uint32_t w, uint32_t h)
{
    Image img(w, h, 0);
    FillRounded(img, 0, 0, w, h, 4, [&](uint32_t, uint32_t y, float depth) {
        // The outline is tested first, so away from the sides the last row stays ink and the brass
        // shows in the two rows above it.
        return depth < 1.2f ? look::kInk : y + 3 >= h ? look::kBrassDark : look::kInset;
    });
    return img;
}

Image Selection(uint32_t w, uint32_t h)
{
    Image img(w, h, 0);
    const float mid = float(h) / 2;
    FillRounded(img, 0, 0, w, h, 6, [&](uint32_t x, uint32_t y, float depth) {
        uint32_t c = depth < 1.2f ? look::kBrassDark : look::kSelection;
        // A brass pointer at the left end, its tip to the right.
        const float px = float(x) + 0.5f - 8.0f, py = std::fabs(float(y) + 0.5f - mid);
        // Positive inside a triangle whose base stands at x = 8 and whose half height shrinks by
        // 0.6 per pixel. For h = 32 it is 9.6 at the base and reaches the tip at x = 24.
        const float inside = std::min(px, mid * 0.6f - py - px * 0.6f);
        if (px >= -1.0f && inside > -1.0f)
            Blend(c, look::kBrass, std::clamp(inside + 0.5f, 0.0f, 1.0f));
        return c;
    });
    return img;
}

Image Veil()
{
    return Image(64, 48, look::kVeil);
}

void SoftEdges(Image& img, int feather)
{
    // One number serves as fade distance and corner radius; at least 1, because it is divided by.
    const float f = float(std::max(feather, 1));
    for (uint32_t y = 0; y < img.height; ++y)
        for (uint32_t x = 0; x < img.width; ++x) {
            const float t = std::clamp(RoundedDepth(int(x), int(y), int(img.width), int(img.height), f) / f, 0.0f, 1.0f);
            // Eases the ramp at both ends, so neither the rim nor the start of the fade shows as a
            // line. The existing alpha is multiplied, so a second call would fade the edges
            // further.
            const float smooth = t * t * (3 - 2 * t);
            img.At(x, y) = WithAlpha(img.At(x, y), smooth);
        }
}

} // namespace contentgen
