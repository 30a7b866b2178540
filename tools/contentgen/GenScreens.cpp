// Pictures, models, motions and sounds of the game's own screens: the loading
// screen (a clock face whose hand and a brass bar follow the progress), the
// glow the main menu appears with, the map and diary (an open book with the
// house's five rooms, numbered medallions, pins and a turning cog while a
// location loads), the help note with its three arrows, the three pictures
// of the intro comics, the intro movie's pendulum clock, the credits' roll,
// the page-turn rustle "journal_page" and the map music "track07map".
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/files/cDirectory.h"
#include "tools/contentgen/ContentFiles.h"
#include "tools/contentgen/Drawing.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/ModelWriter.h"
#include "tools/contentgen/MotionWriter.h"
#include "tools/oggenc/OggEncoder.h"

namespace {

using namespace contentgen;

// A bar of w x h at (ox, oy) with rounded corners, lit from the top and laid
// over what is drawn there already.
void FillLitBar(Image& img, uint32_t ox, uint32_t oy, uint32_t w, uint32_t h, uint32_t c, int radius)
{
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const float cover = RoundedCover(int(x), int(y), int(w), int(h), float(radius));
            if (cover <= 0)
                continue;
            const float light = 1.15f - 0.3f * float(y) / float(h);
            uint32_t& pixel = img.At(ox + x, oy + y);
            auto ch = [&](int shift) {
                const float lit = std::min(255.0f, float((c >> shift) & 0xFF) * light);
                return uint32_t(float((pixel >> shift) & 0xFF) * (1 - cover) + lit * cover + 0.5f);
            };
            const uint32_t alpha = std::max(pixel >> 24, uint32_t(cover * 255 + 0.5f));
            pixel = Argb(alpha, ch(16), ch(8), ch(0));
        }
}

constexpr float kPi = 3.14159265358979f;

// ---- Drawing ----

void Put(Image& img, int x, int y, uint32_t c, float cover = 1.0f)
{
    if (x >= 0 && y >= 0 && x < int(img.width) && y < int(img.height))
        Blend(img.At(uint32_t(x), uint32_t(y)), c, cover);
}

void FillRect(Image& img, int x0, int y0, int x1, int y1, uint32_t c)
{
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            Put(img, x, y, c);
}

// A filled disc (inner = 0) or a ring between inner and outer radius, edges smoothed.
void Disc(Image& img, float cx, float cy, float outer, uint32_t c, float inner = 0.0f)
{
    for (int y = int(cy - outer - 1); y <= int(cy + outer + 1); ++y)
        for (int x = int(cx - outer - 1); x <= int(cx + outer + 1); ++x) {
            const float d = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy);
            const float cover = std::clamp(outer - d + 0.5f, 0.0f, 1.0f) *
                                (inner > 0 ? std::clamp(d - inner + 0.5f, 0.0f, 1.0f) : 1.0f);
            if (cover > 0)
                Put(img, x, y, c, cover);
        }
}

// A thick line with round ends.
void Line(Image& img, float x0, float y0, float x1, float y1, float width, uint32_t c)
{
    const float dx = x1 - x0, dy = y1 - y0, len2 = std::max(dx * dx + dy * dy, 1e-6f);
    const int minX = int(std::min(x0, x1) - width), maxX = int(std::max(x0, x1) + width);
    const int minY = int(std::min(y0, y1) - width), maxY = int(std::max(y0, y1) + width);
    for (int y = minY; y <= maxY; ++y)
        for (int x = minX; x <= maxX; ++x) {
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            const float t = std::clamp(((px - x0) * dx + (py - y0) * dy) / len2, 0.0f, 1.0f);
            const float d = std::hypot(px - (x0 + t * dx), py - (y0 + t * dy));
            const float cover = std::clamp(width / 2 - d + 0.5f, 0.0f, 1.0f);
            if (cover > 0)
                Put(img, x, y, c, cover);
        }
}

// A filled triangle.
void Triangle(Image& img, float ax, float ay, float bx, float by, float cx, float cy, uint32_t c)
{
    const int minX = int(std::min({ax, bx, cx})), maxX = int(std::max({ax, bx, cx})) + 1;
    const int minY = int(std::min({ay, by, cy})), maxY = int(std::max({ay, by, cy})) + 1;
    auto side = [](float px, float py, float x0, float y0, float x1, float y1) {
        return (x1 - x0) * (py - y0) - (y1 - y0) * (px - x0);
    };
    for (int y = minY; y <= maxY; ++y)
        for (int x = minX; x <= maxX; ++x) {
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            const float s0 = side(px, py, ax, ay, bx, by), s1 = side(px, py, bx, by, cx, cy),
                        s2 = side(px, py, cx, cy, ax, ay);
            if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0))
                Put(img, x, y, c);
        }
}

// A cog: teeth around a ring with a hub.
void Cog(Image& img, float cx, float cy, float radius, int teeth, uint32_t c)
{
    Disc(img, cx, cy, radius * 0.8f, c, radius * 0.35f);
    Disc(img, cx, cy, radius * 0.15f, c);
    for (int i = 0; i < teeth; ++i) {
        const float a = 2 * kPi * float(i) / float(teeth);
        Line(img, cx + std::cos(a) * radius * 0.7f, cy + std::sin(a) * radius * 0.7f, cx + std::cos(a) * radius,
             cy + std::sin(a) * radius, radius * 0.18f, c);
    }
    for (int i = 0; i < 4; ++i) {
        const float a = kPi / 2 * float(i) + kPi / 4;
        Line(img, cx, cy, cx + std::cos(a) * radius * 0.4f, cy + std::sin(a) * radius * 0.4f, radius * 0.1f, c);
    }
}

// Dark walnut, lighter towards the middle.
Image Walnut(uint32_t w, uint32_t h)
{
    Image img(w, h);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const float dx = (float(x) - float(w) / 2) / float(w), dy = (float(y) - float(h) / 2) / float(h);
            const float light = 1.0f - 1.2f * (dx * dx + dy * dy);
            const float grain = 0.9f + 0.1f * std::sin(float(y) * 0.21f + std::sin(float(x) * 0.013f) * 4.0f);
            img.At(x, y) = Argb(0xFF, uint32_t(0x46 * light * grain), uint32_t(0x2C * light * grain),
                                uint32_t(0x16 * light * grain));
        }
    return img;
}

// Warm parchment with darker edges.
Image Parchment(uint32_t w, uint32_t h, uint32_t alpha = 0xFF)
{
    Image img(w, h);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const uint32_t edge = std::min({x, y, w - 1 - x, h - 1 - y});
            const float shade = 0.82f + 0.18f * std::min(1.0f, float(edge) / 24.0f);
            const float fleck = 0.97f + 0.03f * std::sin(float(x * 7 + y * 13) * 0.7f);
            img.At(x, y) = Argb(alpha, uint32_t(0xF0 * shade * fleck), uint32_t(0xE2 * shade * fleck),
                                uint32_t(0xB8 * shade * fleck));
        }
    return img;
}

// ---- The loading screen ----

Image LoadingBack(TextPainter& text)
{
    Image img = Walnut(1024, 768);
    // Faint gears in the corners.
    Cog(img, 110, 120, 90, 12, 0x20F0C060);
    Cog(img, 920, 650, 120, 16, 0x20F0C060);
    Cog(img, 960, 110, 60, 10, 0x18F0C060);
    text.DrawUnder(img, "The Clockmaker's Attic", 44, 514, 94, 0xC0100804);
    text.Draw(img, "The Clockmaker's Attic", 44, 512, 92, 0xFFF0C060);
    // The clock face, centred at (512, 330) of the picture (y downwards).
    Disc(img, 512, 330, 170, 0xFF8A6A2A);
    Disc(img, 512, 330, 158, 0xFFF4E8C8);
    Disc(img, 512, 330, 158, 0xFF5A3A18, 152);
    for (int i = 0; i < 60; ++i) {
        const float a = 2 * kPi * float(i) / 60.0f;
        const float inner = i % 5 == 0 ? 124.0f : 138.0f;
        Line(img, 512 + std::sin(a) * inner, 330 - std::cos(a) * inner, 512 + std::sin(a) * 146,
             330 - std::cos(a) * 146, i % 5 == 0 ? 6.0f : 2.0f, 0xFF3A2410);
    }
    const char* numbers[12] = {"12", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"};
    for (int i = 0; i < 12; ++i) {
        const float a = 2 * kPi * float(i) / 12.0f;
        text.Draw(img, numbers[i], 22, int(512 + std::sin(a) * 104), int(330 - std::cos(a) * 104), 0xFF3A2410);
    }
    return img;
}

// The hand from its pivot upwards (the picture's bottom middle).
Image ClockHand()
{
    Image img(32, 128, 0);
    Triangle(img, 16, 2, 9, 112, 23, 112, 0xFF2A1808);
    Disc(img, 16, 112, 12, 0xFF2A1808);
    Disc(img, 16, 112, 5, 0xFFC8983A);
    return img;
}

Image BarFrame()
{
    Image img(512, 48, 0);
    FillLitBar(img, 0, 0, 512, 48, 0xFF5A3A18, 14);
    FillLitBar(img, 8, 10, 496, 28, 0xFF24160A, 8);
    return img;
}

Image BarFill()
{
    Image img(512, 32, 0);
    FillLitBar(img, 0, 0, 512, 32, 0xFFE0A840, 10);
    return img;
}

Image Glow()
{
    Image img(512, 256, 0);
    for (uint32_t y = 0; y < 256; ++y)
        for (uint32_t x = 0; x < 512; ++x) {
            const float dx = (float(x) - 256) / 256, dy = (float(y) - 128) / 128;
            const float f = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            img.At(x, y) = Argb(uint32_t(200 * f * f), 0xFF, 0xD8, 0x80);
        }
    return img;
}

// ---- The map and diary ----

struct Room {
    const char* name;
    int x, y, w, h; // on the left page, picture pixels (y downwards)
};
// Where each location lies on the map; button i+1 sits on room i.
const Room kRooms[5] = {{"Workshop", 90, 470, 170, 130},
                        {"Library", 280, 470, 150, 130},
                        {"Observatory", 190, 120, 160, 110},
                        {"Engine room", 90, 300, 150, 120},
                        {"Music room", 280, 300, 150, 120}};

// One stretch of the way on the map: dots from a to b, and an arrowhead at b
// where the stretch reaches a room.
struct Leg {
    float ax, ay, bx, by;
    bool head;
};
const Leg kRoute[] = {{230, 560, 312, 560, true},  {420, 520, 470, 520, false}, {470, 520, 470, 175, false},
                      {470, 175, 362, 175, true},  {216, 236, 170, 302, true},  {222, 380, 300, 380, true}};

void DottedArrow(Image& img, const Leg& leg, uint32_t ink)
{
    const float dx = leg.bx - leg.ax, dy = leg.by - leg.ay, len = std::hypot(dx, dy);
    const float ux = dx / len, uy = dy / len;
    for (float t = 0; t < (leg.head ? len - 10 : len); t += 9)
        Disc(img, leg.ax + ux * t, leg.ay + uy * t, 2.5f, ink);
    if (leg.head)
        Triangle(img, leg.bx, leg.by, leg.bx - ux * 14 - uy * 8, leg.by - uy * 14 + ux * 8, leg.bx - ux * 14 + uy * 8,
                 leg.by - uy * 14 - ux * 8, ink);
}

Image DiaryPage(TextPainter& text)
{
    Image img = Walnut(1024, 768);
    // The book: leather cover, two pages and the fold.
    FillLitBar(img, 24, 24, 976, 720, 0xFF5A2A14, 24);
    Image page = Parchment(452, 668);
    for (int side = 0; side < 2; ++side) {
        const uint32_t ox = side ? 512 : 60;
        for (uint32_t y = 0; y < page.height; ++y)
            for (uint32_t x = 0; x < page.width; ++x)
                img.At(ox + x, 50 + y) = page.At(side ? x : page.width - 1 - x, y);
    }
    FillRect(img, 508, 50, 516, 718, 0xFF8A6A40);
    // The house on the left page: a roof and the five rooms.
    const uint32_t ink = 0xFF4A3018;
    Triangle(img, 70, 110, 286, 58, 490, 110, 0x305A3A18);
    Line(img, 70, 110, 286, 58, 4, ink);
    Line(img, 286, 58, 490, 110, 4, ink);
    for (const Room& r : kRooms) {
        FillRect(img, r.x, r.y, r.x + r.w, r.y + r.h, 0x18603010);
        Line(img, float(r.x), float(r.y), float(r.x + r.w), float(r.y), 3, ink);
        Line(img, float(r.x), float(r.y + r.h), float(r.x + r.w), float(r.y + r.h), 3, ink);
        Line(img, float(r.x), float(r.y), float(r.x), float(r.y + r.h), 3, ink);
        Line(img, float(r.x + r.w), float(r.y), float(r.x + r.w), float(r.y + r.h), 3, ink);
        text.Draw(img, r.name, 17, r.x + r.w / 2, r.y + r.h - 16, ink);
    }
    // The way through the house in the story's order, dotted, each stretch
    // ending in an arrowhead: the workshop on to the library, up the stairs
    // on the right to the observatory, down to the engine room, across to
    // the music room.
    for (const auto& leg : kRoute)
        DottedArrow(img, leg, ink);
    return img;
}

// The title page the diary opens on before any room is written in: an
// inscription over the left page (the map's pin for no room shows it).
Image DiaryTitlePage(TextPainter& text)
{
    Image img = Parchment(452, 668);
    const uint32_t ink = 0xFF4A3018;
    for (float inset : {24.0f, 30.0f}) {
        Line(img, inset, inset, 452 - inset, inset, 2, ink);
        Line(img, inset, 668 - inset, 452 - inset, 668 - inset, 2, ink);
        Line(img, inset, inset, inset, 668 - inset, 2, ink);
        Line(img, 452 - inset, inset, 452 - inset, 668 - inset, 2, ink);
    }
    text.Draw(img, "The Diary of", 26, 226, 170, ink);
    text.Draw(img, "Elias Harrow", 40, 226, 230, ink);
    text.Draw(img, "clockmaker", 24, 226, 280, ink);
    Disc(img, 226, 430, 70, ink, 64);
    for (int h = 0; h < 12; ++h) {
        const float a = 2 * kPi * float(h) / 12.0f;
        Line(img, 226 + std::sin(a) * 54, 430 - std::cos(a) * 54, 226 + std::sin(a) * 62, 430 - std::cos(a) * 62, 3, ink);
    }
    Line(img, 226, 430, 226, 386, 4, ink);
    Line(img, 226, 430, 254, 446, 5, ink);
    text.Draw(img, "his house and his clocks", 20, 226, 560, ink);
    return img;
}

// A numbered brass medallion: normal, hovered / pressed, selected (the
// disabled look of the selected button) in the quadrants.
Image Medallion(TextPainter& text, int number)
{
    const uint32_t cell = 64;
    Image img(cell * 2, cell * 2, 0);
    const uint32_t rims[4] = {0xFF8A6A2A, 0xFFB08A38, 0xFF6A4A1A, 0xFFC02020};
    const uint32_t faces[4] = {0xFFD8B060, 0xFFF0CC78, 0xFFB89040, 0xFFF4D890};
    for (int i = 0; i < 4; ++i) {
        const float cx = float(i % 2) * cell + cell / 2.0f, cy = float(i / 2) * cell + cell / 2.0f;
        Disc(img, cx, cy, 30, rims[i]);
        Disc(img, cx, cy, 24, faces[i]);
        text.Draw(img, std::to_string(number), 26, int(cx), int(cy), 0xFF3A2410);
    }
    return img;
}

Image Pin()
{
    Image img(48, 64, 0);
    Line(img, 24, 60, 24, 28, 4, 0xFF404040);
    Disc(img, 24, 20, 16, 0xFFB01818);
    Disc(img, 19, 15, 5, 0x80FFFFFF);
    return img;
}

Image LoadingCog()
{
    Image img(96, 96, 0);
    Cog(img, 48, 48, 44, 10, 0xFF8A6A2A);
    return img;
}

// ---- The help note ----

// A small walnut plate with a brass rim: the engine writes "Look here!" on
// it in white, so the plate stays dark under the text.
Image HelpNote()
{
    Image img = Window(200, 56, 0);
    Disc(img, 100, 7, 4, 0xFFB01818);
    return img;
}

// An arrow pointing along (dx, dy) from the picture's middle to its edge.
Image Arrow(float dx, float dy)
{
    Image img(72, 72, 0);
    const float len = std::hypot(dx, dy);
    dx /= len;
    dy /= len;
    const float tipX = 36 + dx * 32, tipY = 36 + dy * 32;
    const float baseX = 36 - dx * 30, baseY = 36 - dy * 30;
    const float headX = tipX - dx * 22, headY = tipY - dy * 22;
    const uint32_t edge = 0xFF3A2410, body = 0xFFF0C040;
    Line(img, baseX, baseY, headX, headY, 16, edge);
    Triangle(img, tipX + dx * 3, tipY + dy * 3, headX - dy * 20, headY + dx * 20, headX + dy * 20, headY - dx * 20,
             edge);
    Line(img, baseX, baseY, headX, headY, 9, body);
    Triangle(img, tipX - dx * 3, tipY - dy * 3, headX - dy * 14 + dx * 3, headY + dx * 14 + dy * 3,
             headX + dy * 14 + dx * 3, headY - dx * 14 + dy * 3, body);
    return img;
}

// ---- The intro comics ----

Image Frame(Image img)
{
    for (uint32_t i = 0; i < 6; ++i)
        for (uint32_t x = 0; x < img.width; ++x) {
            img.At(x, i) = img.At(x, img.height - 1 - i) = 0xFF2A1808;
            img.At(i, x % img.height) = img.At(img.width - 1 - i, x % img.height) = 0xFF2A1808;
        }
    return img;
}

// The clockmaker's house at night, the attic window lit.
Image ComicsHouse()
{
    Image img(320, 320);
    for (uint32_t y = 0; y < 320; ++y)
        for (uint32_t x = 0; x < 320; ++x)
            img.At(x, y) = Argb(0xFF, 0x10 + y / 12, 0x18 + y / 10, 0x40 + y / 6);
    Disc(img, 250, 60, 26, 0xFFF4ECC8);
    for (int i = 0; i < 14; ++i)
        Disc(img, float((i * 73) % 300 + 10), float((i * 41) % 120 + 10), 1.5f, 0xFFFFFFFF);
    FillRect(img, 0, 280, 320, 320, 0xFF1A2A14);
    FillRect(img, 80, 150, 240, 282, 0xFF4A3020);
    Triangle(img, 64, 152, 160, 70, 256, 152, 0xFF3A2418);
    FillRect(img, 142, 100, 178, 136, 0xFFF0C860);
    Line(img, 160, 100, 160, 136, 3, 0xFF3A2418);
    FillRect(img, 100, 180, 132, 212, 0xFF202838);
    FillRect(img, 188, 180, 220, 212, 0xFF202838);
    FillRect(img, 145, 228, 175, 282, 0xFF2A1A10);
    return Frame(img);
}

// The great clock, stopped, with dust in the light.
Image ComicsClock()
{
    Image img = Walnut(320, 320);
    FillRect(img, 100, 20, 220, 310, 0xFF5A3418);
    Disc(img, 160, 100, 52, 0xFFC8A040);
    Disc(img, 160, 100, 46, 0xFFF4E8C8);
    for (int i = 0; i < 12; ++i) {
        const float a = 2 * kPi * float(i) / 12.0f;
        Line(img, 160 + std::sin(a) * 36, 100 - std::cos(a) * 36, 160 + std::sin(a) * 43, 100 - std::cos(a) * 43, 3,
             0xFF3A2410);
    }
    Line(img, 160, 100, 160, 66, 4, 0xFF2A1808);
    Line(img, 160, 100, 184, 112, 5, 0xFF2A1808);
    FillRect(img, 124, 170, 196, 290, 0xFF2A1A0C);
    Line(img, 160, 170, 160, 262, 3, 0xFFC8A040);
    Disc(img, 160, 266, 14, 0xFFC8A040);
    for (int i = 0; i < 40; ++i)
        Disc(img, float((i * 53) % 280 + 20), float((i * 97) % 280 + 20), 1.2f, 0x90FFF0C0);
    return Frame(img);
}

// A key and a cog on the workbench at dawn.
Image ComicsWorkbench()
{
    Image img(320, 320);
    for (uint32_t y = 0; y < 320; ++y)
        for (uint32_t x = 0; x < 320; ++x)
            img.At(x, y) = Argb(0xFF, 0xE0 - y / 4, 0xA0 - y / 5, 0x70 - y / 6);
    Disc(img, 240, 120, 50, 0xFFFFE0A0);
    FillRect(img, 0, 200, 320, 320, 0xFF6A4020);
    for (int i = 0; i < 6; ++i)
        Line(img, 0, 210 + float(i) * 18, 320, 214 + float(i) * 18, 2, 0xFF4A2A14);
    Cog(img, 200, 240, 40, 12, 0xFFC8A040);
    Disc(img, 90, 240, 22, 0xFFE0B040, 11);
    Line(img, 112, 240, 170, 240, 8, 0xFFE0B040);
    Line(img, 150, 240, 150, 256, 6, 0xFFE0B040);
    Line(img, 164, 240, 164, 252, 6, 0xFFE0B040);
    return Frame(img);
}

// ---- The intro movie ----

// The clock's case; at noon both hands stand at twelve (the ending), else the
// hour hand at four, where the clock stopped.
Image ClockCase(bool noon = false)
{
    Image img(256, 512, 0);
    FillLitBar(img, 24, 0, 208, 512, 0xFF5A3418, 20);
    Disc(img, 128, 100, 76, 0xFFC8A040);
    Disc(img, 128, 100, 68, 0xFFF4E8C8);
    for (int i = 0; i < 12; ++i) {
        const float a = 2 * kPi * float(i) / 12.0f;
        Line(img, 128 + std::sin(a) * 52, 100 - std::cos(a) * 52, 128 + std::sin(a) * 62, 100 - std::cos(a) * 62, 4,
             0xFF3A2410);
    }
    Line(img, 128, 100, 128, 52, 5, 0xFF2A1808);
    if (noon)
        Line(img, 128, 100, 128, 66, 7, 0xFF2A1808);
    else
        Line(img, 128, 100, 160, 118, 6, 0xFF2A1808);
    FillRect(img, 70, 200, 186, 490, 0xFF24140A);
    return img;
}

// The pendulum from its pivot (top middle) down.
Image Pendulum()
{
    Image img(64, 256, 0);
    Line(img, 32, 4, 32, 210, 5, 0xFFC8A040);
    Disc(img, 32, 220, 28, 0xFFE0B040);
    Disc(img, 26, 212, 8, 0x80FFFFFF);
    return img;
}

// ---- Models and motions ----

ModelDesc Picture(float x0, float y0, float x1, float y1, const std::string& picture)
{
    return TexturedQuad(x0, y0, x1, y1, 0, {picture});
}

ModelDesc Area(float w, float h)
{
    return TexturedQuad(0, 0, w, h, 0, {""});
}

MotionKey TurnZ(float angle)
{
    return MotionKeyOf(0, 0, std::sin(angle / 2), std::cos(angle / 2));
}

MotionKey White(float alpha)
{
    return MotionKeyOf(1, 1, 1, alpha);
}

// Colour only: white at the alphas, at the given times.
MotionData Fade(const std::vector<float>& alphas, const std::vector<float>& times)
{
    MotionData m;
    for (float a : alphas)
        m.colours.push_back(White(a));
    m.keyTimes = times;
    return m;
}

// Colour only: the diary's ink at the alphas, at the given times (texts on
// the parchment are written in it).
MotionData InkFade(const std::vector<float>& alphas, const std::vector<float>& times)
{
    MotionData m;
    for (float a : alphas)
        m.colours.push_back(MotionKeyOf(0x3A / 255.0f, 0x24 / 255.0f, 0x10 / 255.0f, a));
    m.keyTimes = times;
    return m;
}

// A full clockwise turn in quarter steps, one a second.
MotionData FullTurn()
{
    MotionData m;
    for (int i = 0; i <= 4; ++i) {
        m.rotations.push_back(TurnZ(-kPi / 2 * float(i)));
        m.keyTimes.push_back(float(i));
    }
    return m;
}

// ---- Sounds ----

constexpr int kRate = 44100;

std::vector<int16_t> PageRustle()
{
    const int frames = kRate * 45 / 100;
    std::vector<int16_t> pcm;
    uint32_t seed = 12345;
    double low = 0;
    for (int i = 0; i < frames; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const double noise = double(int32_t(seed >> 8) % 2001 - 1000) / 1000.0;
        low += 0.25 * (noise - low);
        const double t = double(i) / frames;
        const double envelope = std::sin(3.14159265 * t) * (0.6 + 0.4 * std::sin(40 * t));
        const auto v = int16_t(std::lround((noise - low) * envelope * 7000.0));
        pcm.push_back(v);
        pcm.push_back(v);
    }
    return pcm;
}

// 16 s of a music box over D major, rendered on a circle so the loop has no seam.
std::vector<int16_t> MapMusic()
{
    const double seconds = 16.0;
    const size_t frames = size_t(seconds * kRate);
    std::vector<double> track(frames * 2, 0.0);
    auto note = [&](double start, double length, int midi, double gain, double pan) {
        const double hz = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
        const size_t first = size_t(start * kRate), count = size_t(length * kRate);
        for (size_t i = 0; i < count; ++i) {
            const double t = double(i) / kRate;
            const double env = std::min(1.0, t * 200.0) * std::exp(-t * 3.0) * (1.0 - double(i) / double(count));
            const double v = std::sin(2 * 3.14159265 * hz * t) + 0.3 * std::sin(4 * 3.14159265 * hz * t) +
                             0.1 * std::sin(6 * 3.14159265 * hz * t);
            const size_t at = (first + i) % frames;
            track[2 * at] += v * env * gain * (1 - pan);
            track[2 * at + 1] += v * env * gain * pan;
        }
    };
    const int melody[32] = {74, 78, 81, 78, 76, 74, 73, 76, 71, 74, 78, 76, 74, 73, 71, 69,
                            74, 78, 81, 83, 81, 78, 76, 74, 79, 78, 76, 74, 73, 74, 76, 74};
    const int bass[8] = {50, 54, 47, 45, 50, 54, 43, 45};
    for (int i = 0; i < 32; ++i)
        note(i * 0.5, 1.4, melody[i], 0.25, i % 2 ? 0.65 : 0.35);
    for (int i = 0; i < 8; ++i)
        note(i * 2.0, 2.2, bass[i], 0.3, 0.5);
    double most = 1e-9;
    for (double s : track)
        most = std::max(most, std::fabs(s));
    std::vector<int16_t> pcm(track.size());
    for (size_t i = 0; i < track.size(); ++i)
        pcm[i] = int16_t(std::lround(track[i] / most * 0.55 * 32767.0));
    return pcm;
}

bool GenerateScreens(const Context& ctx)
{
    TextPainter text;
    if (!text.Ok())
        return false;
    const std::string dir = ctx.data + "/screens";
    const std::string motions = ctx.data + "/motions";
    CreateDirectoryRecursive(dir);
    CreateDirectoryRecursive(motions);
    bool ok = true;
    auto picture = [&](const std::string& name, const Image& img) {
        ok &= WritePicture(dir + "/" + name + ".png", img);
        return "screens/" + name + ".png";
    };
    auto model = [&](const std::string& name, const ModelDesc& desc) {
        ok &= WriteModelFile(dir + "/" + name + ".model", desc);
    };
    auto motion = [&](const std::string& name, const MotionData& data) {
        ok &= WriteMotionFile(motions + "/" + name + ".motion", data);
    };

    // The loading screen.
    model("loading_back", Picture(0, 0, 1024, 768, picture("loading_back", LoadingBack(text))));
    model("loading_hand", Picture(-16, -16, 16, 112, picture("loading_hand", ClockHand())));
    model("loading_bar_frame", Picture(0, 0, 512, 48, picture("loading_bar_frame", BarFrame())));
    model("loading_bar_fill", Picture(0, 0, 496, 28, picture("loading_bar_fill", BarFill())));
    model("loading_label_area", Area(512, 32));
    motion("loading_hand", FullTurn());
    {
        // The bar grows from nothing to its whole length.
        MotionData m;
        m.scales = {MotionKeyOf(-0.999f, 0, 0), MotionKeyOf(0, 0, 0)};
        m.keyTimes = {0, 1};
        motion("loading_fill", m);
    }

    // The glow the main menu appears with.
    model("menu_glow", Picture(0, 0, 600, 300, picture("menu_glow", Glow())));
    motion("glow_fade", Fade({1, 0}, {0, 1}));

    // The map and diary.
    model("diary_page", Picture(0, 0, 1024, 768, picture("diary_page", DiaryPage(text))));
    for (int i = 1; i <= 5; ++i)
        model("diary_button_" + std::to_string(i),
              CellQuad(64, 64, 0.5f, 0.5f, picture("diary_button_" + std::to_string(i), Medallion(text, i))));
    model("diary_pin", Picture(0, 0, 48, 64, picture("diary_pin", Pin())));
    model("diary_title_page", Picture(0, 0, 452, 668, picture("diary_title_page", DiaryTitlePage(text))));
    model("diary_cog", Picture(-48, -48, 48, 48, picture("diary_cog", LoadingCog())));
    model("diary_text_area", Area(400, 420));
    model("diary_title_area", Area(400, 48));
    {
        // "main" turns (looping), "complete" fades it away.
        MotionData m = FullTurn();
        m.rotations.push_back(TurnZ(-2 * kPi));
        m.colours = {White(1), White(1), White(1), White(1), White(1), White(0)};
        m.keyTimes.push_back(5);
        motion("diary_cog", m);
    }
    // Dim while loading, bright once done: "loading" 0-1, "complete" 1-2.
    motion("diary_close", Fade({0.35f, 0.35f, 1}, {0, 1, 2}));
    // The diary's texts in ink: "hide" fades the page's text out, "show"
    // back in; the title comes in with the page's "start".
    motion("diary_text", InkFade({1, 0, 1}, {0, 1, 2}));
    motion("diary_ink", InkFade({0, 1}, {0, 1}));

    // The help note and its arrows.
    // The note stands above the point it shows, its arrow between: the
    // straight arrow's tip at the point, the slanting ones' from the note's
    // lower corners.
    model("help_note", Picture(-100, 0, 100, 56, picture("help_note", HelpNote())));
    // The note's text lies on its face, inside the frame.
    model("help_text_area", Area(176, 32));
    model("help_arrow_d", Picture(-24, 0, 24, 48, picture("help_arrow_d", Arrow(0, 1))));
    model("help_arrow_lt", Picture(-24, 0, 24, 48, picture("help_arrow_lt", Arrow(-1, 1))));
    model("help_arrow_rt", Picture(-24, 0, 24, 48, picture("help_arrow_rt", Arrow(1, 1))));
    motion("help_pulse", Fade({1, 0.5f, 1}, {0, 1, 2}));

    // The intro comics: three pictures appearing three seconds apart.
    model("comics_back", Picture(0, 0, 1024, 768, picture("comics_back", Walnut(1024, 768))));
    model("comics_house", Picture(0, 0, 300, 300, picture("comics_house", ComicsHouse())));
    model("comics_clock", Picture(0, 0, 300, 300, picture("comics_clock", ComicsClock())));
    model("comics_workbench", Picture(0, 0, 300, 300, picture("comics_workbench", ComicsWorkbench())));
    model("comics_caption_area", Area(300, 120));
    for (int part = 0; part < 3; ++part) {
        const float start = 3.0f * float(part);
        std::vector<float> alphas = {0, 0, 1, 1}, times = {0, start, start + 0.8f, 9};
        if (part == 0) {
            alphas = {0, 1, 1};
            times = {0, 0.8f, 9};
        }
        motion("comics_part" + std::to_string(part + 1), Fade(alphas, times));
    }

    // The intro movie: a pendulum clock swinging, then a line fading in.
    model("movie_case", Picture(0, 0, 256, 512, picture("movie_case", ClockCase())));
    model("movie_case_noon", Picture(0, 0, 256, 512, picture("movie_case_noon", ClockCase(true))));
    model("movie_pendulum", Picture(-32, -256, 32, 0, picture("movie_pendulum", Pendulum())));
    model("movie_caption_area", Area(800, 60));
    // The pendulum's swings, one a second, from rest back to rest.
    auto swings = [&](const std::string& name, int seconds) {
        MotionData m;
        for (int i = 0; i <= seconds; ++i) {
            const float swing = (i % 2 ? 1.0f : -1.0f) * 0.3f;
            m.rotations.push_back(TurnZ(i == 0 || i == seconds ? 0.0f : swing));
            m.keyTimes.push_back(float(i));
        }
        motion(name, m);
    };
    swings("movie_swing", 6);
    motion("movie_caption", Fade({0, 0, 1, 1}, {0, 2, 3, 6}));
    // The ending, twelve seconds: its line comes in over the second second
    // and stands to the end, ten seconds to be read.
    swings("movie_ending_swing", 12);
    motion("movie_ending_caption", Fade({0, 0, 1, 1}, {0, 1, 2, 12}));

    // The credits come up from the bottom of the screen, the title first,
    // at about a line a second (each line is seen whole for 16 s), until the
    // last line stands in the middle of the screen, where it stays for the
    // last five seconds.
    model("credits_line_area", Area(800, 48));
    {
        MotionData m;
        m.positions = {MotionKeyOf(112, 0, -1), MotionKeyOf(112, 1110, -1), MotionKeyOf(112, 1110, -1)};
        m.keyTimes = {0, 25, 30};
        motion("credits_roll", m);
    }

    CreateDirectoryRecursive(ctx.data + "/sounds");
    CreateDirectoryRecursive(ctx.data + "/music");
    ok &= WriteBytes(ctx.data + "/sounds/journal_page.wav", Wav(PageRustle()));
    const std::vector<uint8_t> music = oggenc::EncodeOgg(2, kRate, MapMusic(), 0.4f, "track07map");
    ok &= !music.empty() && WriteBytes(ctx.data + "/music/track07map.ogg", music.data(), uint32_t(music.size()));
    return ok;
}

} // namespace

RQX_GENERATOR("screens", GenerateScreens);
