// The telephone "phone": a desk of planks with a notepad, a charcoal
// cordless handset with a green display, a speaker grille and a
// microphone, each key's two looks (up, and pressed: darker and lower) with
// its label, and the input that dials 555 on it, holds "talk" a moment and
// closes the game (it has no solution). Keys and their places come from the
// hand-written scene.
#include <cmath>
#include <string>

#include "engine/files/cDirectory.h"
#include "tools/contentgen/ContentFiles.h"
#include "tools/contentgen/Drawing.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/PuzzleContent.h"

namespace {

using namespace contentgen;

constexpr uint32_t kDeskW = 796, kDeskH = 564, kBodyW = 300, kBodyH = 500, kKeyW = 60, kKeyH = 40;

// The green and red keys' bodies, dark enough for a white label.
constexpr uint32_t kTalk = 0xFF226A30, kEnd = 0xFF9A2222;

struct Key {
    const char* name;
    const char* label;
    uint32_t body;
};
constexpr Key kKeys[] = {{"lt", "-", 0xFFB8BCC4},    {"t", "\xE2\x96\xB2", 0xFFB8BCC4}, {"rt", "-", 0xFFB8BCC4},
                         {"talk", "Talk", kTalk}, {"b", "\xE2\x96\xBC", 0xFFB8BCC4}, {"end", "End", kEnd},
                         {"1", "1", 0xFFD8DCE0},      {"2", "2", 0xFFD8DCE0},             {"3", "3", 0xFFD8DCE0},
                         {"4", "4", 0xFFD8DCE0},      {"5", "5", 0xFFD8DCE0},             {"6", "6", 0xFFD8DCE0},
                         {"7", "7", 0xFFD8DCE0},      {"8", "8", 0xFFD8DCE0},             {"9", "9", 0xFFD8DCE0},
                         {"lb", "*", 0xFFD8DCE0},     {"0", "0", 0xFFD8DCE0},             {"rb", "#", 0xFFD8DCE0}};

// Warm planks and a blank notepad (the line is dead: no number to dial).
Image Desk()
{
    Image img(kDeskW, kDeskH, 0);
    FillMetal(img, 0, 0, float(kDeskW), float(kDeskH), 0xFF5A3418, 0xFF9A6434, 31);
    for (float y = 0; y < float(kDeskH); y += 94)
        FillRect(img, 0, y, float(kDeskW), y + 3, 0xFF3A200C);
    FillRect(img, 586, 300, 760, 520, 0xFF2A1A10);
    FillRect(img, 580, 294, 754, 514, 0xFFF4EED8);
    for (float y = 330; y < 510; y += 24)
        FillRect(img, 590, y, 744, y + 1, 0xFF9AB0D0);
    return img;
}

// The handset seen from above: rounded charcoal body with a lighter rim, a
// display, a speaker grille and microphone holes (picture pixels, y downwards).
Image Body(TextPainter& text)
{
    Image img(kBodyW, kBodyH, 0);
    FillLitBar(img, 0, 0, kBodyW, kBodyH, 0xFF5A6068, 48);
    FillLitBar(img, 6, 6, kBodyW - 12, kBodyH - 12, 0xFF26292E, 44);
    for (float x = 110; x <= 190; x += 16)
        FillRect(img, x, 26, x + 8, 30, 0xFF0C0C0E);
    FillRect(img, 36, 42, float(kBodyW) - 36, 108, 0xFF101214);
    FillRect(img, 42, 48, float(kBodyW) - 42, 102, 0xFF8CB070);
    text.Draw(img, "12:05", 26, int(kBodyW / 2), 75, 0xFF223018);
    for (float x = 130; x <= 170; x += 10)
        FillCircle(img, x, 470, 2.5f, 0xFF0C0C0E);
    return img;
}

// One look of a key: up (lit from above, label centred) or pressed (darker, label lower).
Image KeyLook(TextPainter& text, const Key& key, bool pressed)
{
    Image img(kKeyW, kKeyH, 0);
    FillLitBar(img, 0, 0, kKeyW, kKeyH, 0xFF141518, 10);
    // Pressed, the coloured keys darken more than the grey ones: their white
    // labels and the grey keys' dark ones keep their contrast.
    const bool light = key.body == kTalk || key.body == kEnd;
    FillLitBar(img, 2, pressed ? 4 : 1, kKeyW - 4, kKeyH - 5, pressed ? Scale(key.body, light ? 0.7f : 0.85f) : key.body, 9);
    const uint32_t ink = light ? 0xFFFFFFFF : 0xFF14161A;
    text.Draw(img, key.label, key.label[1] ? 16 : 22, int(kKeyW / 2), pressed ? 23 : 19, ink);
    return img;
}

bool GeneratePhone(const Context& ctx)
{
    TextPainter text;
    PuzzleOutput out;
    if (!text.Ok() || !out.Open(ctx, "phone"))
        return false;
    const SceneLayout& scene = out.scene;
    const std::string& dir = out.dir;
    const std::string& rel = out.rel;
    bool ok = WritePicture(dir + "/phone_desk.png", PowerOfTwo(Desk()));
    ok &= WriteModelFile(dir + "/phone_desk.model", PictureQuad(0, 0, kDeskW, kDeskH, rel + "phone_desk.png"));
    ok &= WritePicture(dir + "/phone_body.png", PowerOfTwo(Body(text)));
    ok &= WriteModelFile(dir + "/phone_body.model", PictureQuad(0, 0, kBodyW, kBodyH, rel + "phone_body.png"));
    for (const Key& key : kKeys)
        for (bool pressed : {false, true}) {
            const std::string name = std::string("phone_key_") + key.name + (pressed ? "_down" : "");
            ok &= WritePicture(dir + "/" + name + ".png", PowerOfTwo(KeyLook(text, key, pressed)));
            ok &= WriteModelFile(dir + "/" + name + ".model", PictureQuad(0, 0, kKeyW, kKeyH, rel + name + ".png"));
        }

    // The middle of a key, and of the close button, in window pixels.
    auto keyAt = [&](const char* key, int& x, int& y) {
        scene.ScreenPoint(std::string("button_") + key, float(kKeyW) / 2, float(kKeyH) / 2, x, y);
    };
    SolutionWriter solution;
    solution.Comment("phone: no solution; dial 555, hold talk, close");
    int x, y;
    keyAt("5", x, y);
    for (int i = 0; i < 3; ++i)
        solution.Click(0.5f + 0.4f * float(i), x, y);
    keyAt("talk", x, y);
    solution.Press(2.0f, x, y);
    solution.Release(2.6f, x, y);
    scene.ScreenPoint("border/close", 24, 24, x, y);
    solution.Click(3.2f, x, y);
    ok &= WriteBytes(SolutionPath(ctx.data, "phone"), solution.Text());
    return ok;
}

} // namespace

RQX_GENERATOR("phone", GeneratePhone);
