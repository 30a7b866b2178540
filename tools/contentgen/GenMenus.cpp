// Pictures, models and sounds of the main menu, the options screen and the
// profile menu: a parchment-and-wood window for each, labelled buttons whose
// four looks (normal, hovered / pressed, disabled) sit in the quadrants of one
// picture, a checkbox whose eight looks (unchecked and checked, each normal,
// hovered, pressed and disabled) sit in a 4 x 2 grid, a slider's groove and
// knob, list slots with their selection mark, a title picture, and the
// swelling chord "mainmenuappear" the main menu plays as it opens.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/files/cDirectory.h"
#include "tools/contentgen/ContentFiles.h"
#include "tools/contentgen/Drawing.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/ModelWriter.h"

namespace {

using namespace contentgen;

// A window of warm wood with a parchment face and a dark rim.
Image Window(uint32_t w, uint32_t h)
{
    Image img(w, h);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const uint32_t edge = std::min({x, y, w - 1 - x, h - 1 - y});
            const float grain = 0.5f + 0.5f * std::sin(float(y) * 0.35f + std::sin(float(x) * 0.05f) * 3.0f);
            uint32_t c;
            if (edge < 3)
                c = 0xFF2A1A0C;
            else if (edge < 20)
                c = Argb(0xFF, uint32_t(0x70 + 0x20 * grain), uint32_t(0x44 + 0x14 * grain), uint32_t(0x1C + 0x08 * grain));
            else {
                const float shade = 1.0f - 0.15f * float(y) / float(h);
                c = Argb(0xF4, uint32_t(0xEE * shade), uint32_t(0xDC * shade), uint32_t(0xB0 * shade));
            }
            img.At(x, y) = c;
        }
    return img;
}

// Normal, hovered / pressed, disabled in the quadrants, each with the label.
Image ButtonAtlas(TextPainter& text, const std::string& label, uint32_t body)
{
    ButtonStyle style;
    style.cellWidth = 256;
    style.radius = 12;
    style.labelPixels = 28;
    style.labelColour = 0xFFFFF8E8;
    style.disabledBody = 0xFF707070;
    style.disabledLabel = 0xFFB8B8B8;
    return LabelledButtonAtlas(text, label, body, style);
}

// Eight 64 x 64 cells: row 0 unchecked normal, unchecked hovered, unchecked
// pressed, checked normal; row 1 checked hovered, checked pressed, unchecked
// disabled, checked disabled.
Image CheckBoxAtlas()
{
    const uint32_t cell = 64;
    Image img(cell * 4, cell * 2);
    struct Look {
        bool checked;
        uint32_t frame;
    };
    const Look looks[8] = {{false, 0xFF6B4A2A}, {false, 0xFF9A6E40}, {false, 0xFF4A3018}, {true, 0xFF6B4A2A},
                           {true, 0xFF9A6E40},  {true, 0xFF4A3018},  {false, 0xFF707070}, {true, 0xFF707070}};
    for (int i = 0; i < 8; ++i) {
        const uint32_t ox = uint32_t(i % 4) * cell, oy = uint32_t(i / 4) * cell;
        RoundedBar(img, ox, oy, cell, cell, looks[i].frame, 8);
        for (uint32_t y = 12; y < cell - 12; ++y)
            for (uint32_t x = 12; x < cell - 12; ++x)
                img.At(ox + x, oy + y) = 0xFFF4ECD8;
        if (!looks[i].checked)
            continue;
        // A tick: down from the left, then up to the right.
        const uint32_t tick = i >= 6 ? 0xFF909090 : 0xFF1E7A2E;
        for (int t = 0; t < 40; ++t) {
            const float f = float(t) / 39.0f;
            const float px = 18.0f + f * 30.0f;
            const float py = f < 0.35f ? 30.0f + f / 0.35f * 12.0f : 42.0f - (f - 0.35f) / 0.65f * 26.0f;
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx)
                    img.At(ox + uint32_t(px + float(dx)), oy + uint32_t(py + float(dy))) = tick;
        }
    }
    return img;
}

// The slider's groove: a dark inset bar.
Image Groove(uint32_t w, uint32_t h)
{
    Image img(w, h, 0);
    RoundedBar(img, 0, 0, w, h, 0xFF3A2814, int(h / 2) - 3);
    return img;
}

// The knob: a round brass button.
Image Knob(uint32_t size)
{
    Image img(size, size, 0);
    const float r = float(size) / 2.0f - 1.0f;
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            const float dx = float(x) - r, dy = float(y) - r;
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d > r)
                continue;
            const float light = 1.2f - 0.5f * (dy + r) / (2 * r);
            img.At(x, y) = d > r - 3 ? 0xFF4A3010
                                     : Argb(0xFF, std::min(255u, uint32_t(0xC8 * light)), uint32_t(0x98 * light),
                                            uint32_t(0x40 * light));
        }
    return img;
}

// A list slot: a light band with a thin underline.
Image Slot(uint32_t w, uint32_t h)
{
    Image img(w, h, 0x30FFFFFF);
    for (uint32_t x = 0; x < w; ++x)
        img.At(x, h - 1) = img.At(x, h - 2) = 0xFF6B4A2A;
    return img;
}

// The mark of the checked slot: a translucent green band with an arrow.
Image Selection(uint32_t w, uint32_t h)
{
    Image img(w, h, 0x6030A040);
    // A triangle pointing right at the left end.
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 4; x < h / 2; ++x)
            if (std::abs(int(y) - int(h / 2)) < int(h / 2 - x))
                img.At(x, y) = 0xFF1E7A2E;
    return img;
}

// The title over the main menu.
Image Title(TextPainter& text)
{
    Image img(512, 128, 0);
    text.Draw(img, "The Clockmaker's Attic", 34, 258, 66, 0xC0301808);
    text.Draw(img, "The Clockmaker's Attic", 34, 256, 64, 0xFFF0B040);
    return img;
}

// A sample-textured quad of w x h showing one cell of an atlas.
ModelDesc MenuCell(float w, float h, float cu, float cv, const std::string& picture)
{
    ModelDesc m = CellQuad(w, h, cu, cv, picture);
    m.shaderName = "sample_textured";
    return m;
}

ModelDesc Picture(float w, float h, const std::string& picture)
{
    return MenuCell(w, h, 1, 1, picture);
}

// 0.6 s: a major chord swelling and fading, 16-bit stereo 44100 Hz.
std::string AppearChord()
{
    const int rate = 44100, frames = rate * 6 / 10;
    std::vector<int16_t> pcm;
    const double notes[3] = {392.0, 493.88, 587.33};
    for (int i = 0; i < frames; ++i) {
        const double t = double(i) / rate, f = double(i) / frames;
        double s = 0;
        for (double hz : notes)
            s += std::sin(2 * 3.14159265358979 * hz * t);
        const double envelope = std::sin(3.14159265358979 * f) * (1.0 - f * 0.5);
        const auto v = int16_t(std::lround(s / 3.0 * envelope * 8000.0));
        pcm.push_back(v);
        pcm.push_back(v);
    }
    return Wav(pcm);
}

bool GenerateMenus(const contentgen::Context& ctx)
{
    TextPainter text;
    if (!text.Ok())
        return false;
    const std::string dir = ctx.data + "/menus";
    CreateDirectoryRecursive(dir);
    bool ok = WritePicture(dir + "/menu_window.png", Window(512, 512));
    ok &= WriteModelFile(dir + "/menu_window.model", Picture(400, 480, "menus/menu_window.png"));
    ok &= WriteModelFile(dir + "/menu_window_wide.model", Picture(560, 480, "menus/menu_window.png"));
    ok &= WritePicture(dir + "/menu_title.png", Title(text));
    ok &= WriteModelFile(dir + "/menu_title.model", Picture(512, 128, "menus/menu_title.png"));

    const struct {
        const char* name;
        const char* label;
        uint32_t body;
    } buttons[] = {{"start", "Start", 0xFF2E6B2E}, {"options", "Options", 0xFF6B4A2A}, {"quit", "Quit", 0xFF8E2A2A},
                   {"profile", "Players", 0xFF2A4A6B}, {"help", "Help", 0xFF6B4A2A},
                   {"to_main_menu", "Main menu", 0xFF6B4A2A}, {"close", "Close", 0xFF2E6B2E},
                   {"create", "New", 0xFF2E6B2E}, {"rename", "Rename", 0xFF6B4A2A},
                   {"delete", "Delete", 0xFF8E2A2A}, {"ok", "OK", 0xFF2E6B2E}};
    for (const auto& b : buttons) {
        const std::string picture = std::string("menus/menu_button_") + b.name + ".png";
        ok &= WritePicture(ctx.data + "/" + picture, ButtonAtlas(text, b.label, b.body));
        ok &= WriteModelFile(dir + "/menu_button_" + b.name + ".model", MenuCell(200, 50, 0.5f, 0.5f, picture));
    }
    ok &= WritePicture(dir + "/menu_checkbox.png", CheckBoxAtlas());
    ok &= WriteModelFile(dir + "/menu_checkbox.model", MenuCell(40, 40, 0.25f, 0.5f, "menus/menu_checkbox.png"));
    ok &= WritePicture(dir + "/menu_groove.png", Groove(256, 24));
    ok &= WriteModelFile(dir + "/menu_groove.model", Picture(240, 20, "menus/menu_groove.png"));
    ok &= WritePicture(dir + "/menu_knob.png", Knob(64));
    ok &= WriteModelFile(dir + "/menu_knob.model", Picture(36, 36, "menus/menu_knob.png"));
    ok &= WritePicture(dir + "/menu_slot.png", Slot(256, 32));
    ok &= WriteModelFile(dir + "/menu_slot.model", Picture(300, 40, "menus/menu_slot.png"));
    ok &= WritePicture(dir + "/menu_selection.png", Selection(256, 32));
    ok &= WriteModelFile(dir + "/menu_selection.model", Picture(300, 40, "menus/menu_selection.png"));
    // Areas texts are laid out in (never drawn: no picture).
    ok &= WriteModelFile(dir + "/menu_label_area.model", TexturedQuad(0, 0, 200, 36, 0, {""}));
    ok &= WriteModelFile(dir + "/menu_greeting_area.model", TexturedQuad(0, 0, 400, 40, 0, {""}));
    ok &= WriteModelFile(dir + "/menu_console_area.model", TexturedQuad(0, 0, 300, 30, 0, {""}));

    // The page the main menu leaves on: the whole screen, its picture the
    // render target's texture, and a "disappear" clip that keeps the render
    // target drawing while the page fades away.
    ok &= WriteModelFile(dir + "/menu_page.model", ScreenPage({{"disappear", {0, 0, 0.6f, false}}}));

    CreateDirectoryRecursive(ctx.data + "/sounds");
    ok &= WriteBytes(ctx.data + "/sounds/mainmenuappear.wav", AppearChord());
    return ok;
}

}  // namespace

RQX_GENERATOR("menus", GenerateMenus);
