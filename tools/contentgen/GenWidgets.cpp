// Pictures and models of the sample game's widgets: the button's atlas (four
// looks in the quadrants: normal, hovered, pressed, disabled), the
// checkbox's 4 x 2 atlas (the unchecked and checked looks), the slider's
// track and knob, the menu items' selection bar, the flash's star, and the
// page a render target turns (the whole screen, its texture slot left for
// the render target, with a one-second clip "disappear" and "appear").
#include <cmath>
#include <string>

#include "engine/files/cDirectory.h"
#include "platform/gpu/Image.h"
#include "tools/contentgen/ContentFiles.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/ModelWriter.h"

namespace {

using namespace contentgen;
using platform::gpu::Image;

uint32_t Shade(uint32_t argb, float f)
{
    auto c = [&](int shift) { return uint32_t(std::fmin(255.0f, float((argb >> shift) & 0xFF) * f)) << shift; };
    return (argb & 0xFF000000u) | c(16) | c(8) | c(0);
}

// A rounded-looking panel in a cell: a lighter top half, a dark rim.
void Panel(Image& img, uint32_t x0, uint32_t y0, uint32_t w, uint32_t h, uint32_t colour)
{
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const bool rim = x < 3 || y < 3 || x >= w - 3 || y >= h - 3;
            img.At(x0 + x, y0 + y) = rim ? Shade(colour, 0.5f) : Shade(colour, y < h / 2 ? 1.15f : 0.95f);
        }
}

// The button's atlas: normal, hovered, pressed, disabled in the quadrants.
Image ButtonAtlas()
{
    Image img(256, 128, 0);
    Panel(img, 0, 0, 128, 64, 0xFF3060B0);   // normal (0, 0)
    Panel(img, 128, 0, 128, 64, 0xFF4C86E0); // hovered (0.5, 0)
    Panel(img, 0, 64, 128, 64, 0xFF203C70);  // pressed (0, 0.5)
    Panel(img, 128, 64, 128, 64, 0xFF707070); // disabled (0.5, 0.5)
    return img;
}

// The checkbox's atlas, cells of 32 x 32 (columns by u, rows by v):
// row 0: unchecked, unchecked hovered, unchecked pressed, checked;
// row 1: checked hovered, checked pressed, unchecked disabled, checked disabled.
Image CheckBoxAtlas()
{
    Image img(128, 64, 0);
    struct Cell {
        uint32_t column, row, colour;
        bool tick;
    };
    const Cell cells[] = {{0, 0, 0xFFC0C0C0, false}, {1, 0, 0xFFE0E0E0, false}, {2, 0, 0xFF909090, false},
                          {3, 0, 0xFFC0C0C0, true},  {0, 1, 0xFFE0E0E0, true},  {1, 1, 0xFF909090, true},
                          {2, 1, 0xFF606060, false}, {3, 1, 0xFF606060, true}};
    for (const Cell& c : cells) {
        Panel(img, c.column * 32, c.row * 32, 32, 32, c.colour);
        if (c.tick)
            for (uint32_t i = 8; i < 24; ++i) {
                // A tick: down to the left, then up to the right.
                const uint32_t y = i < 14 ? 14 + (i - 8) : 20 - (i - 14);
                for (uint32_t t = 0; t < 3; ++t)
                    img.At(c.column * 32 + i, c.row * 32 + y + t) = 0xFF20A040;
            }
    }
    return img;
}

Image Star(uint32_t size)
{
    Image img(size, size, 0);
    const float h = float(size) / 2;
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            const float dx = (float(x) + 0.5f - h) / h, dy = (float(y) + 0.5f - h) / h;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float spikes = 0.35f + 0.65f * std::pow(std::fabs(std::cos(2.0f * std::atan2(dy, dx))), 8.0f);
            const float a = std::fmax(0.0f, 1.0f - r / spikes);
            img.At(x, y) = uint32_t(a * 255) << 24 | 0xFFF0A0;
        }
    return img;
}

bool GenerateWidgets(const contentgen::Context& ctx)
{
    const std::string dir = ctx.data + "/widgets";
    CreateDirectoryRecursive(dir);
    bool ok = WritePicture(dir + "/widget_button.png", ButtonAtlas());
    ok &= WritePicture(dir + "/widget_checkbox.png", CheckBoxAtlas());
    ok &= WritePicture(dir + "/widget_track.png", [] {
        Image img(64, 16, 0);
        Panel(img, 0, 0, 64, 16, 0xFF505868);
        return img;
    }());
    ok &= WritePicture(dir + "/widget_knob.png", [] {
        Image img(32, 32, 0);
        Panel(img, 0, 0, 32, 32, 0xFFD0A040);
        return img;
    }());
    ok &= WritePicture(dir + "/widget_selection.png", Image(8, 8, 0x6040A0FF));
    ok &= WritePicture(dir + "/widget_star.png", Star(64));

    ok &= WriteModelFile(dir + "/widget_button.model", CellQuad(200, 56, 0.5f, 0.5f, "widgets/widget_button.png"));
    ok &= WriteModelFile(dir + "/widget_checkbox.model", CellQuad(40, 40, 0.25f, 0.5f, "widgets/widget_checkbox.png"));
    ok &= WriteModelFile(dir + "/widget_track.model", TexturedQuad(0, 0, 300, 16, 0, {"widgets/widget_track.png"}));
    ok &= WriteModelFile(dir + "/widget_knob.model", TexturedQuad(0, -8, 32, 24, -1, {"widgets/widget_knob.png"}));
    ok &= WriteModelFile(dir + "/widget_selection.model",
                         TexturedQuad(-10, -4, 250, 40, 1, {"widgets/widget_selection.png"}));
    ok &= WriteModelFile(dir + "/widget_star.model", TexturedQuad(-32, -32, 32, 32, 0, {"widgets/widget_star.png"}));
    // A frame for one line of text: the area texts and edit boxes lay out in.
    ok &= WriteModelFile(dir + "/widget_line.model", TexturedQuad(0, 0, 300, 40, 0, {""}));
    // The turning page.
    ok &= WriteModelFile(dir + "/page_rotate_page.model",
                         ScreenPage({{"appear", {0, 0, 1.0f, false}}, {"disappear", {0, 0, 1.0f, false}}}));
    return ok;
}

}  // namespace

RQX_GENERATOR("widgets", GenerateWidgets);
