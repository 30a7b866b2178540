// Pictures, models and sounds of the main menu, the options screen and the
// profile menu, in the studio's look (Drawing.h): the backdrop behind the
// menus, the title, windows with their brass frames, labelled buttons whose
// four looks (normal, hovered, pressed, disabled) sit in the quadrants of one
// picture, a checkbox whose eight looks sit in a 4 x 2 grid, a slider's groove
// and knob, the mark of the chosen player, and the swelling chord
// "mainmenuappear" the main menu plays as it opens. Every picture has the
// size of the quad that shows it.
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

// A gear's outline: a toothed rim round a hub, 1 inside, 0 outside.
float GearCover(float px, float py, float cx, float cy, float radius, int teeth)
{
    const float dx = px - cx, dy = py - cy;
    const float d = std::sqrt(dx * dx + dy * dy);
    const float tooth = std::cos(std::atan2(dy, dx) * float(teeth)) > 0.2f ? radius * 0.12f : 0.0f;
    const float outer = std::clamp(radius + tooth - d, 0.0f, 1.0f);
    const float rim = std::clamp(d - radius * 0.78f, 0.0f, 1.0f);
    const float hub = std::clamp(radius * 0.2f - std::fabs(d - radius * 0.3f), 0.0f, 1.0f);
    return std::max(outer * rim, hub);
}

// The wall behind the menus: walnut in lamplight from above the title,
// dark towards the corners, with the outlines of a clock's gears.
Image Backdrop(uint32_t w, uint32_t h)
{
    Image img(w, h);
    struct Gear {
        float x, y, r;
        int teeth;
    };
    const Gear gears[] = {{90, 660, 150, 18}, {260, 730, 80, 11}, {960, 120, 190, 22}, {820, 20, 70, 10},
                          {70, 120, 60, 9}};
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const float dx = (float(x) - float(w) / 2) / float(w), dy = (float(y) - float(h) * 0.18f) / float(h);
            const float glow = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy) * 1.5f, 0.0f, 1.0f);
            uint32_t c = Mix(look::kInk, Scale(look::kWalnut, 1.2f), glow * glow);
            float gear = 0;
            for (const Gear& g : gears)
                gear = std::max(gear, GearCover(float(x) + 0.5f, float(y) + 0.5f, g.x, g.y, g.r, g.teeth));
            if (gear > 0)
                Blend(c, 0x28C89B3C, gear);
            img.At(x, y) = c;
        }
    return img;
}

// The title over the main menu: brass letters with an ink rim over a rule.
Image Title()
{
    Image img(512, 128, 0);
    TextPainter serif("DejaVuSerif-Bold.ttf");
    serif.DrawOutlined(img, "The Clockmaker's Attic", 38, 256, 54, look::kBrassLight, look::kInk, 3);
    for (uint32_t x = 96; x < 416; ++x) {
        const float fade = std::clamp(std::min(float(x) - 96.0f, 416.0f - float(x)) / 60.0f, 0.0f, 1.0f);
        for (uint32_t y = 98; y < 101; ++y)
            Blend(img.At(x, y), y == 99 ? look::kBrass : look::kInk, fade);
    }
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
    bool ok = WritePicture(dir + "/menu_backdrop.png", Backdrop(1024, 768));
    ok &= WriteModelFile(dir + "/menu_backdrop.model", Picture(1024, 768, "menus/menu_backdrop.png"));
    ok &= WritePicture(dir + "/menu_window.png", Window(400, 480, 0));
    ok &= WriteModelFile(dir + "/menu_window.model", Picture(400, 480, "menus/menu_window.png"));
    ok &= WritePicture(dir + "/menu_window_wide.png", Window(560, 480, 64));
    ok &= WriteModelFile(dir + "/menu_window_wide.model", Picture(560, 480, "menus/menu_window_wide.png"));
    ok &= WritePicture(dir + "/menu_title.png", Title());
    ok &= WriteModelFile(dir + "/menu_title.model", Picture(512, 128, "menus/menu_title.png"));

    const struct {
        const char* name;
        const char* label;
        ButtonKind kind;
    } buttons[] = {{"start", "Start", ButtonKind::Go},        {"options", "Options", ButtonKind::Neutral},
                   {"quit", "Quit", ButtonKind::Stop},        {"profile", "Players", ButtonKind::Info},
                   {"credits", "Credits", ButtonKind::Neutral}, {"help", "Help", ButtonKind::Neutral},
                   {"to_main_menu", "Main menu", ButtonKind::Neutral}, {"close", "Close", ButtonKind::Go},
                   {"create", "New", ButtonKind::Go},         {"rename", "Rename", ButtonKind::Neutral},
                   {"delete", "Delete", ButtonKind::Stop},    {"ok", "OK", ButtonKind::Go}};
    for (const auto& b : buttons) {
        const std::string picture = std::string("menus/menu_button_") + b.name + ".png";
        ok &= WritePicture(ctx.data + "/" + picture, ButtonAtlas(text, b.label, b.kind, 200, 50, 24));
        ok &= WriteModelFile(dir + "/menu_button_" + b.name + ".model", MenuCell(200, 50, 0.5f, 0.5f, picture));
    }
    ok &= WritePicture(dir + "/menu_checkbox.png", CheckBoxAtlas(40));
    ok &= WriteModelFile(dir + "/menu_checkbox.model", MenuCell(40, 40, 0.25f, 0.5f, "menus/menu_checkbox.png"));
    ok &= WritePicture(dir + "/menu_groove.png", Groove(240, 20));
    ok &= WriteModelFile(dir + "/menu_groove.model", Picture(240, 20, "menus/menu_groove.png"));
    ok &= WritePicture(dir + "/menu_knob.png", Knob(36));
    ok &= WriteModelFile(dir + "/menu_knob.model", Picture(36, 36, "menus/menu_knob.png"));
    ok &= WritePicture(dir + "/menu_selection.png", Selection(300, 40));
    ok &= WriteModelFile(dir + "/menu_selection.model", Picture(300, 40, "menus/menu_selection.png"));
    // Areas texts are laid out in (never drawn: no picture); a list slot is
    // the area of its player's name.
    ok &= WriteModelFile(dir + "/menu_slot.model", TexturedQuad(0, 0, 300, 40, 0, {""}));
    ok &= WriteModelFile(dir + "/menu_label_area.model", TexturedQuad(0, 0, 320, 36, 0, {""}));
    ok &= WriteModelFile(dir + "/menu_greeting_area.model", TexturedQuad(0, 0, 400, 40, 0, {""}));
    ok &= WriteModelFile(dir + "/menu_console_area.model", TexturedQuad(0, 0, 300, 30, 0, {""}));

    // The journal page the main menu leaves on and the game's pages come
    // and go with: the whole screen, its picture the render target's
    // texture, and "appear" and "disappear" clips that keep the render target
    // drawing while the page comes and goes.
    ok &= WriteModelFile(dir + "/menu_page.model",
                         ScreenPage({{"appear", {0, 0, 0.6f, false}}, {"disappear", {0, 0, 0.6f, false}}}));

    CreateDirectoryRecursive(ctx.data + "/sounds");
    ok &= WriteBytes(ctx.data + "/sounds/mainmenuappear.wav", AppearChord());
    return ok;
}

}  // namespace

RQX_GENERATOR("menus", GenerateMenus);
