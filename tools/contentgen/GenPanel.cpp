// The game panel's pictures, models, motions and sounds (its scene is the
// hand-written "gamepanel"): a walnut bar with brass trim and seven sunken
// slot wells, labelled menu and map buttons, a brass hint lamp with its halo,
// the objectives plate and button, a quill and a tick that flash for a new
// and a solved objective, a brass plaque per room, the word-list notebook,
// the objectives board for one to five lines, the ring of light a hint
// shows, and the chimes "hint" (a hint is shown) and "hint_full" (the lamp
// is ready again).
//
// Every picture is drawn in the panel's own coordinates: the numbers below
// are the scene's, so the wells sit exactly under the slots.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/files/cDirectory.h"
#include "tools/contentgen/ContentFiles.h"
#include "tools/contentgen/Drawing.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/ModelWriter.h"
#include "tools/contentgen/MotionWriter.h"

namespace {

using namespace contentgen;

constexpr uint32_t kBrass = 0xFFC8A04A;
constexpr uint32_t kBrassDark = 0xFF6E5420;
constexpr uint32_t kWalnut = 0xFF4A2E18;
constexpr uint32_t kLeather = 0xFF2E2418;

// The bar: 1024 x 128 units from the screen's bottom edge.
constexpr uint32_t kBarWidth = 1024;
constexpr uint32_t kBarHeight = 128;
// The slot wells, as the scene places the slots: "slots_parent" at (240, 12),
// slot k's centre at (42 + 84 k, 50) in it.
constexpr int kSlotCount = 7;
constexpr float kSlotsX = 240.0f, kSlotsY = 12.0f;
constexpr float kSlotStep = 84.0f, kSlotCentreX = 42.0f, kSlotCentreY = 50.0f;

// A picture's row for a height above the model's bottom edge.
float Row(float unitsUp, uint32_t pictureHeight)
{
    return float(pictureHeight) - unitsUp;
}

// Walnut with a running grain and a brass trim along the top.
Image Bar()
{
    Image img(kBarWidth, kBarHeight, 0);
    FillShape(
        img, [](float x, float y) { return BoxDistance(x, y, 0, 8, float(kBarWidth), float(kBarHeight), 0); },
        [](float x, float y) {
            const float grain = 0.5f + 0.5f * std::sin(y * 0.45f + std::sin(x * 0.013f) * 4.0f + x * 0.002f);
            const float light = 0.85f + 0.25f * grain - 0.2f * (y / float(kBarHeight));
            return Shade(kWalnut, light);
        });
    // Brass trim: a rod along the top edge, lit from above.
    FillShape(
        img, PixelBox{0, 0, float(kBarWidth), 14}, [](float x, float y) { return BoxDistance(x, y, 0, 2, float(kBarWidth), 12, 4); },
        [](float, float y) { return Shade(kBrass, 1.25f - (y - 2.0f) / 14.0f); });
    // The sunken wells the slots sit in.
    for (int k = 0; k < kSlotCount; ++k) {
        const float cx = kSlotsX + kSlotCentreX + kSlotStep * float(k);
        const float cy = Row(kSlotsY + kSlotCentreY, kBarHeight);
        const PixelBox well{cx - 42, cy - 49, cx + 42, cy + 49};
        FillShape(img, well, [&](float x, float y) { return BoxDistance(x, y, cx - 40, cy - 47, cx + 40, cy + 47, 9); },
                  kBrassDark);
        FillShape(
            img, well, [&](float x, float y) { return BoxDistance(x, y, cx - 37, cy - 44, cx + 37, cy + 44, 7); },
            [&](float, float y) { return Shade(0xFF1A120A, 0.7f + 0.6f * (y - (cy - 44)) / 88.0f); });
    }
    // The hint lamp's socket and the buttons' recess.
    FillShape(img, PixelBox{120, 0, 236, float(kBarHeight)},
              [](float x, float y) { return CircleDistance(x, y, 178, Row(62, kBarHeight), 54); }, kBrassDark);
    FillShape(img, PixelBox{8, 0, 124, float(kBarHeight)},
              [](float x, float y) { return BoxDistance(x, y, 10, Row(118, kBarHeight), 122, Row(8, kBarHeight), 8); },
              Shade(kWalnut, 0.6f));
    return img;
}

// The lamp in four looks (normal, hovered / pressed, disabled), 128 x 128 each.
Image HintLamp(TextPainter& text)
{
    const uint32_t cell = 128;
    Image img(cell * 2, cell * 2, 0);
    const uint32_t glass[4] = {0xFFF2C040, 0xFFFFDC70, 0xFFC89020, 0xFFA8A8A8};
    const uint32_t rim[4] = {kBrass, Shade(kBrass, 1.2f), Shade(kBrass, 0.8f), 0xFF707070};
    for (int look = 0; look < 4; ++look) {
        const float ox = float((look % 2) * cell), oy = float((look / 2) * cell);
        const float cx = ox + 64, cy = oy + 64;
        FillShape(img, [&](float x, float y) { return CircleDistance(x, y, cx, cy, 60); }, rim[look]);
        FillShape(
            img, [&](float x, float y) { return CircleDistance(x, y, cx, cy, 50); },
            [&](float x, float y) {
                // Lit from the upper left; never so dark at the bottom that
                // the label stops reading.
                const float d = std::hypot(x - (cx - 14), y - (cy - 16)) / 64.0f;
                return Shade(glass[look], std::max(1.35f - d, 0.85f));
            });
        text.Draw(img, "?", 60, int(cx), int(cy) - 6, look == 3 ? 0xFF1A1A1A : 0xFF2A1A04);
        text.Draw(img, "Hint", 18, int(cx), int(cy) + 34, look == 3 ? 0xFF1A1A1A : 0xFF1E1204);
    }
    return img;
}

// A square picture of one colour whose alpha (0..1) depends on the
// distance from its middle (0 there, 1 at the edge's midpoints).
template <class Alpha>
Image Radial(uint32_t size, uint32_t rgb, Alpha alpha)
{
    Image img(size, size, 0);
    const float c = float(size) / 2;
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            const float r = std::hypot(float(x) + 0.5f - c, float(y) + 0.5f - c) / c;
            img.At(x, y) = uint32_t(std::lround(std::clamp(alpha(r), 0.0f, 1.0f) * 255.0f)) << 24 | (rgb & 0xFFFFFF);
        }
    return img;
}

// A soft golden halo.
Image Halo(uint32_t size)
{
    return Radial(size, 0xFFD860, [](float r) { return r >= 1.0f ? 0.0f : 0.9f * std::pow(1.0f - r, 1.5f); });
}

// A ring of light: bright at its rim, clear inside.
Image LightRing(uint32_t size)
{
    return Radial(size, 0xFFF0A0, [](float r) { return std::exp(-std::pow((r - 0.78f) / 0.1f, 2.0f)); });
}

// Dark leather in a brass frame.
void LeatherPanel(Image& img, float x0, float y0, float x1, float y1)
{
    FillShape(img, [&](float x, float y) { return BoxDistance(x, y, x0, y0, x1, y1, 10); }, kBrassDark);
    FillShape(img, [&](float x, float y) { return BoxDistance(x, y, x0 + 3, y0 + 3, x1 - 3, y1 - 3, 8); }, kBrass);
    FillShape(
        img, [&](float x, float y) { return BoxDistance(x, y, x0 + 7, y0 + 7, x1 - 7, y1 - 7, 6); },
        [&](float x, float y) {
            const float n = 0.5f + 0.5f * std::sin(x * 0.9f + std::sin(y * 0.7f) * 3.0f) * std::sin(y * 1.1f);
            return Shade(kLeather, 0.9f + 0.2f * n);
        });
}

// The objectives board for n lines: "Objectives" in gold over n ruled lines.
Image Board(TextPainter& text, int lines, uint32_t width, uint32_t height)
{
    Image img(width, height, 0);
    LeatherPanel(img, 0, 0, float(width), float(height));
    text.Draw(img, "Objectives", 26, int(width / 2), 34, 0xFFF0C050);
    for (int i = 0; i < lines; ++i) {
        const float base = Row(30.0f + 44.0f * float(lines - 1 - i) - 3.0f, height);
        FillShape(img, PixelBox{28, base - 2, float(width) - 28, base + 4},
                  [&](float x, float y) { return BoxDistance(x, y, 30, base, float(width) - 30, base + 1.5f, 0.5f); },
                  0x60F4E8C8);
        // A small brass bullet before the line.
        FillShape(img, PixelBox{16, base - 24, 28, base - 12},
                  [&](float x, float y) { return CircleDistance(x, y, 22, base - 18, 4); }, kBrass);
    }
    return img;
}

// The word list's notebook: a leather page in brass, as the objectives
// board (the engine writes the words white), ruled in faint brass under the
// three lines of each column, with a red margin before each column.
Image Notebook(uint32_t width, uint32_t height)
{
    Image img(width, height, 0);
    LeatherPanel(img, 0, 0, float(width), float(height));
    for (int line = 0; line < 3; ++line) {
        const float y0 = Row(8.0f + 26.0f * float(line), height);
        FillShape(img, PixelBox{6, y0 - 2, float(width) - 6, y0 + 3},
                  [&](float x, float y) { return BoxDistance(x, y, 10, y0, float(width) - 10, y0 + 1, 0); },
                  0x70C8A04A);
    }
    FillShape(img, PixelBox{14, 0, 20, float(height)},
              [&](float x, float y) { return BoxDistance(x, y, 16, 0, 18, float(height), 0); }, 0xA0C04040);
    FillShape(img, PixelBox{300, 0, 306, float(height)},
              [&](float x, float y) { return BoxDistance(x, y, 302, 0, 304, float(height), 0); }, 0xA0C04040);
    return img;
}

// A brass plaque with the room's name engraved.
Image Plaque(TextPainter& text, const std::string& name)
{
    Image img(320, 64, 0);
    FillShape(img, [](float x, float y) { return BoxDistance(x, y, 2, 2, 318, 62, 14); }, kBrassDark);
    FillShape(
        img, [](float x, float y) { return BoxDistance(x, y, 5, 5, 315, 59, 11); },
        [](float, float y) { return Shade(kBrass, 1.2f - y / 200.0f); });
    for (float sx : {18.0f, 302.0f})
        FillShape(img, [sx](float x, float y) { return CircleDistance(x, y, sx, 32, 5); }, kBrassDark);
    text.Draw(img, name, 32, 160, 32, 0xFF1E1204);
    return img;
}

// A quill over a scroll with "!": a new objective.
Image QuillMark()
{
    Image img(64, 64, 0);
    FillShape(img, [](float x, float y) { return CircleDistance(x, y, 32, 32, 30); }, 0xFF2E2418);
    FillShape(img, [](float x, float y) { return CircleDistance(x, y, 32, 32, 27); }, kBrass);
    FillShape(img, [](float x, float y) { return SegmentDistance(x, y, 32, 14, 32, 38, 4.5f); }, 0xFF6A1A10);
    FillShape(img, [](float x, float y) { return CircleDistance(x, y, 32, 48, 4.5f); }, 0xFF6A1A10);
    return img;
}

// A green tick in a brass ring: a solved objective.
Image TickMark()
{
    Image img(64, 64, 0);
    FillShape(img, [](float x, float y) { return CircleDistance(x, y, 32, 32, 30); }, 0xFF2E2418);
    FillShape(img, [](float x, float y) { return CircleDistance(x, y, 32, 32, 27); }, kBrass);
    auto tick = [](float x, float y) {
        return std::min(SegmentDistance(x, y, 18, 34, 28, 44, 4.5f), SegmentDistance(x, y, 28, 44, 47, 20, 4.5f));
    };
    FillShape(img, tick, 0xFF1E7A2E);
    return img;
}

ModelDesc Textured(ModelDesc m)
{
    m.shaderName = "sample_textured";
    return m;
}

// A picture on a quad of w x h from its lower left corner.
ModelDesc Picture(float w, float h, const std::string& picture)
{
    return Textured(CellQuad(w, h, 1, 1, picture));
}

// A picture on a quad centred on the origin.
ModelDesc Centred(float w, float h, const std::string& picture)
{
    return Textured(TexturedQuad(-w / 2, -h / 2, w / 2, h / 2, 0, {picture}));
}

// An area a text is laid out in, or a shape the pointer hits: never drawn.
ModelDesc Area(float x0, float y0, float x1, float y1)
{
    return TexturedQuad(x0, y0, x1, y1, 0, {""});
}

ModelDesc ButtonCells(float w, float h, const std::string& picture)
{
    return Textured(CellQuad(w, h, 0.5f, 0.5f, picture));
}

// Colour keys, one a second from time 0: (red, green, blue, alpha) each.
MotionData ColourKeys(std::initializer_list<std::array<float, 4>> keys)
{
    MotionData m;
    float t = 0;
    for (const auto& k : keys) {
        m.colours.push_back(MotionKeyOf(k[0], k[1], k[2], k[3]));
        m.keyTimes.push_back(t);
        t += 1.0f;
    }
    return m;
}

// A bell: a few inharmonic partials dying away.
std::string Bell(const std::vector<double>& notes, double spacing, double length)
{
    const int rate = 44100;
    const int frames = int((spacing * double(notes.size() - 1) + length) * rate);
    std::vector<double> mix(size_t(frames), 0.0);
    for (size_t n = 0; n < notes.size(); ++n) {
        const int start = int(spacing * double(n) * rate);
        for (int i = 0; start + i < frames; ++i) {
            const double t = double(i) / rate;
            const double envelope = std::min(1.0, t / 0.004) * std::exp(-t * 5.0);
            const double hz = notes[n];
            const double v = std::sin(2 * M_PI * hz * t) + 0.4 * std::sin(2 * M_PI * hz * 2.76 * t) * std::exp(-t * 6.0) +
                             0.2 * std::sin(2 * M_PI * hz * 5.4 * t) * std::exp(-t * 9.0);
            mix[size_t(start + i)] += v * envelope;
        }
    }
    std::vector<int16_t> pcm;
    for (int i = 0; i < frames; ++i) {
        const double fadeOut = std::min(1.0, double(frames - i) / (0.02 * rate));
        const auto v = int16_t(std::lround(std::clamp(mix[size_t(i)] * 5000.0 * fadeOut, -32000.0, 32000.0)));
        pcm.push_back(v);
        pcm.push_back(v);
    }
    return Wav(pcm);
}

bool GeneratePanel(const contentgen::Context& ctx)
{
    TextPainter text;
    if (!text.Ok())
        return false;
    const std::string dir = ctx.data + "/panel";
    CreateDirectoryRecursive(dir);
    auto picture = [&](const std::string& name, const Image& img) {
        return WritePicture(dir + "/" + name + ".png", img);
    };
    auto model = [&](const std::string& name, const ModelDesc& m) {
        return WriteModelFile(dir + "/" + name + ".model", m);
    };

    bool ok = picture("panel_bar", Bar());
    ok &= model("panel_bar", Picture(float(kBarWidth), float(kBarHeight), "panel/panel_bar.png"));

    // The panel's buttons in the one look of every button, drawn at their
    // quads' sizes.
    const struct {
        const char* name;
        const char* label;
        ButtonKind kind;
        float w, h;
    } buttons[] = {{"menu", "Menu", ButtonKind::Neutral, 100, 44},
                   {"map", "Map", ButtonKind::Info, 100, 44},
                   {"aims", "Objectives", ButtonKind::Go, 164, 36}};
    for (const auto& b : buttons) {
        const std::string name = std::string("panel_button_") + b.name;
        ok &= picture(name, ButtonAtlas(text, b.label, b.kind, uint32_t(b.w), uint32_t(b.h), 20));
        ok &= model(name, ButtonCells(b.w, b.h, "panel/" + name + ".png"));
    }
    ok &= picture("panel_button_hint", HintLamp(text));
    ok &= model("panel_button_hint", ButtonCells(100, 100, "panel/panel_button_hint.png"));
    ok &= picture("panel_hint_glow", Halo(128));
    ok &= model("panel_hint_glow", Textured(TexturedQuad(-20, -20, 120, 120, 0, {"panel/panel_hint_glow.png"})));
    ok &= picture("panel_hint_ring", LightRing(256));
    ok &= model("panel_hint_ring", Centred(160, 160, "panel/panel_hint_ring.png"));

    // The slots: their hit shape (the well less its rim) and the count's area.
    ok &= model("panel_slot_shape", Area(-40, -46, 40, 46));
    ok &= model("panel_count_area", Area(0, 0, 34, 26));

    {
        Image plate(192, 112, 0);
        LeatherPanel(plate, 0, 0, 192, 112);
        ok &= picture("panel_aims_plate", plate);
        ok &= model("panel_aims_plate", Picture(184, 108, "panel/panel_aims_plate.png"));
    }
    ok &= model("panel_aim_area", Area(0, 0, 164, 50));
    ok &= picture("panel_aim_new", QuillMark());
    ok &= model("panel_aim_new", Centred(36, 36, "panel/panel_aim_new.png"));
    ok &= picture("panel_aim_done", TickMark());
    ok &= model("panel_aim_done", Centred(36, 36, "panel/panel_aim_done.png"));

    const struct {
        const char* name;
        const char* label;
    } plaques[] = {{"workshop", "Workshop"},
                   {"library", "Library"},
                   {"observatory", "Observatory"},
                   {"engine_room", "Engine room"},
                   {"music_room", "Music room"}};
    for (const auto& p : plaques) {
        const std::string name = std::string("panel_plaque_") + p.name;
        ok &= picture(name, Plaque(text, p.label));
        ok &= model(name, Picture(160, 32, "panel/" + name + ".png"));
    }

    ok &= picture("panel_diary", Notebook(588, 96));
    ok &= model("panel_diary", Picture(588, 96, "panel/panel_diary.png"));
    ok &= model("panel_diary_line", Area(0, 0, 270, 24));

    for (int lines = 1; lines <= 5; ++lines) {
        const uint32_t height = 76 + 44 * uint32_t(lines);
        const std::string name = "panel_board_" + std::to_string(lines);
        ok &= picture(name, Board(text, lines, 500, height));
        ok &= model(name, Picture(500, float(height), "panel/" + name + ".png"));
    }
    ok &= model("panel_board_line", Area(0, 0, 430, 30));

    // Motions (colour only, so they leave every part where the scene put it;
    // the ring's is scale only, about its own centre).
    ok &= WriteMotionFile(dir + "/panel_fade.motion", WhiteFade({0, 1, 1, 0}));
    ok &= WriteMotionFile(dir + "/panel_diary.motion", WhiteFade({0, 1, 1, 0}));
    ok &= WriteMotionFile(dir + "/panel_objectives.motion", WhiteFade({0, 1, 1, 0}));
    ok &= WriteMotionFile(dir + "/panel_hint_fx.motion", WhiteFade({0, 1, 1, 0}));
    ok &= WriteMotionFile(dir + "/panel_glow.motion", WhiteFade({0, 1, 0}));
    // In, out, then the charge: grey and faint when empty, whole when full.
    ok &= WriteMotionFile(dir + "/panel_hint_button.motion",
                          ColourKeys({{1, 1, 1, 0}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 0}, {0.55f, 0.55f, 0.55f, 0.8f},
                                      {1, 1, 1, 1}}));
    // In, out, then a new objective: gold fading back to white.
    ok &= WriteMotionFile(dir + "/panel_task.motion",
                          ColourKeys({{1, 1, 1, 0}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 0}, {1, 0.8f, 0.25f, 1},
                                      {1, 1, 1, 1}}));
    {
        MotionData ring;
        ring.scales = {MotionKeyOf(-0.6f, -0.6f, 0), MotionKeyOf(0.15f, 0.15f, 0), MotionKeyOf(0, 0, 0)};
        ring.keyTimes = {0, 1, 2};
        ok &= WriteMotionFile(dir + "/panel_hint_ring.motion", ring);
    }

    CreateDirectoryRecursive(ctx.data + "/sounds");
    ok &= WriteBytes(ctx.data + "/sounds/hint.wav", Bell({1318.5, 1975.5}, 0.09, 0.6));
    ok &= WriteBytes(ctx.data + "/sounds/hint_full.wav", Bell({784.0, 987.8, 1174.7, 1568.0}, 0.08, 0.7));
    return ok;
}

}  // namespace

RQX_GENERATOR("panel", GeneratePanel);
