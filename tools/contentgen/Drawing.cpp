#include "tools/contentgen/Drawing.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/StringFunctions.h"

namespace contentgen {

uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return a << 24 | r << 16 | g << 8 | b;
}

void Blend(uint32_t& dst, uint32_t src, float cover)
{
    const float a = float(src >> 24) / 255.0f * cover;
    auto mix = [&](int shift) {
        const float s = float((src >> shift) & 0xFF), d = float((dst >> shift) & 0xFF);
        return uint32_t(std::lround(s * a + d * (1.0f - a)));
    };
    const float da = float(dst >> 24) / 255.0f;
    const uint32_t outA = uint32_t(std::lround((a + da * (1.0f - a)) * 255.0f));
    dst = Argb(outA, mix(16), mix(8), mix(0));
}

uint32_t Lighter(uint32_t c)
{
    return 0xFF000000u | (((c & 0xFEFEFE) >> 1) + 0x404040);
}

uint32_t Darker(uint32_t c)
{
    return 0xFF000000u | ((c & 0xFEFEFE) >> 1);
}

float CircleDistance(float x, float y, float cx, float cy, float radius)
{
    return std::hypot(x - cx, y - cy) - radius;
}

float BoxDistance(float x, float y, float x0, float y0, float x1, float y1, float radius)
{
    const float hx = (x1 - x0) / 2, hy = (y1 - y0) / 2;
    const float dx = std::fabs(x - (x0 + x1) / 2) - hx + radius;
    const float dy = std::fabs(y - (y0 + y1) / 2) - hy + radius;
    const float outside = std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f));
    return outside + std::min(std::max(dx, dy), 0.0f) - radius;
}

float SegmentDistance(float x, float y, float ax, float ay, float bx, float by, float halfWidth)
{
    const float vx = bx - ax, vy = by - ay;
    const float length2 = vx * vx + vy * vy;
    const float t = length2 > 0 ? std::clamp(((x - ax) * vx + (y - ay) * vy) / length2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(x - (ax + vx * t), y - (ay + vy * t)) - halfWidth;
}

uint32_t Shade(uint32_t c, float f)
{
    auto channel = [&](int shift) {
        const float v = float((c >> shift) & 0xFF);
        const float out = f <= 1.0f ? v * f : v + (255.0f - v) * (f - 1.0f);
        return uint32_t(std::clamp(std::lround(out), 0L, 255L));
    };
    return (c & 0xFF000000u) | channel(16) << 16 | channel(8) << 8 | channel(0);
}

struct TextPainter::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

TextPainter::TextPainter() : m_face(new Face)
{
    FT_Init_FreeType(&m_face->library);
    for (const char* folder : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu"}) {
        const std::string path = std::string(folder) + "/DejaVuSans-Bold.ttf";
        if (FT_New_Face(m_face->library, path.c_str(), 0, &m_face->face) == 0)
            break;
        m_face->face = nullptr;
    }
    if (!m_face->face)
        std::fprintf(stderr, "contentgen: DejaVuSans-Bold.ttf not found (package fonts-dejavu-core)\n");
}

TextPainter::~TextPainter()
{
    if (m_face->face)
        FT_Done_Face(m_face->face);
    FT_Done_FreeType(m_face->library);
    delete m_face;
}

bool TextPainter::Ok() const
{
    return m_face->face != nullptr;
}

void TextPainter::Draw(Image& img, const std::string& text, int pixels, int cx, int cy, uint32_t colour)
{
    const FT_Face face = m_face->face;
    if (!face)
        return;
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixels));
    const std::u16string wide = ToWideString(text);
    int width = 0;
    for (char16_t c : wide)
        if (FT_Load_Char(face, c, FT_LOAD_DEFAULT) == 0)
            width += int(face->glyph->advance.x >> 6);
    const int ascender = int(face->size->metrics.ascender >> 6);
    const int descender = int(face->size->metrics.descender >> 6);
    int pen = cx - width / 2;
    const int baseline = cy + (ascender + descender) / 2;
    for (char16_t c : wide) {
        if (FT_Load_Char(face, c, FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot g = face->glyph;
        for (unsigned row = 0; row < g->bitmap.rows; ++row)
            for (unsigned col = 0; col < g->bitmap.width; ++col) {
                const int x = pen + g->bitmap_left + int(col), y = baseline - g->bitmap_top + int(row);
                if (x < 0 || y < 0 || x >= int(img.width) || y >= int(img.height))
                    continue;
                const uint8_t cover = g->bitmap.buffer[row * unsigned(g->bitmap.pitch) + col];
                if (cover)
                    Blend(img.At(uint32_t(x), uint32_t(y)), colour, cover / 255.0f);
            }
        pen += int(g->advance.x >> 6);
    }
}

void RoundedBar(Image& img, uint32_t ox, uint32_t oy, uint32_t w, uint32_t h, uint32_t c, int radius)
{
    for (uint32_t y = 2; y < h - 2; ++y)
        for (uint32_t x = 2; x < w - 2; ++x) {
            const float dx = float(std::max<int>({0, radius + 2 - int(x), int(x) - int(w - radius - 3)}));
            const float dy = float(std::max<int>({0, radius + 2 - int(y), int(y) - int(h - radius - 3)}));
            if (dx * dx + dy * dy > float(radius * radius))
                continue;
            const float light = 1.15f - 0.3f * float(y) / float(h);
            auto ch = [&](int shift) { return std::min(255u, uint32_t(float((c >> shift) & 0xFF) * light)); };
            img.At(ox + x, oy + y) = Argb(0xFF, ch(16), ch(8), ch(0));
        }
}

Image LabelledButtonAtlas(TextPainter& text, const std::string& label, uint32_t body, const ButtonStyle& style)
{
    const uint32_t qw = style.cellWidth, qh = style.cellHeight;
    Image img(qw * 2, qh * 2);
    const uint32_t looks[4] = {body, Lighter(body), Darker(body), style.disabledBody};
    for (int look = 0; look < 4; ++look) {
        const uint32_t ox = (look % 2) * qw, oy = (look / 2) * qh;
        RoundedBar(img, ox, oy, qw, qh, looks[look], style.radius);
        text.Draw(img, label, style.labelPixels, int(ox + qw / 2), int(oy + qh / 2),
                  look == 3 ? style.disabledLabel : style.labelColour);
    }
    return img;
}

}
