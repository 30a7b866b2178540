// The keypad locks: "l6_box", the workshop's tool chest with its number pad
// and four-cell display (its code is on a card in the strongbox); "l10_terminal", the
// organ console's row of latching keys (the chord to hold is on a sheet of
// music in the library's reading case, drawn here); "terminal", the archive
// terminal with its buttons, display, red and green lamps, and the index
// card bearing its code that the library's card index leaves behind. Places come from the
// hand-written scenes, and so does each solution input.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/files/cDirectory.h"
#include "game/minigames/l10_terminal/cL10TerminalGame.h"
#include "game/minigames/terminal/cTerminalGame.h"
#include "game/minigames/l6_box/cL6BoxGame.h"
#include "tools/contentgen/CodeLocks.h"
#include "tools/contentgen/ContentFiles.h"
#include "tools/contentgen/Drawing.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/MotionWriter.h"
#include "tools/contentgen/PuzzleContent.h"

namespace {

using namespace contentgen;

// A key's two looks as "<prefix><key>" and "<prefix><key>_down".
bool KeyLooks(TextPainter& text, const PuzzleOutput& out, const std::string& prefix, const std::string& key,
              const std::string& label, uint32_t w, uint32_t h, uint32_t body, uint32_t ink)
{
    bool ok = true;
    for (bool pressed : {false, true}) {
        const std::string name = prefix + key + (pressed ? "_down" : "");
        ok &= WritePicture(out.dir + "/" + name + ".png", PowerOfTwo(KeyCap(text, w, h, label, body, ink, pressed)));
        ok &= WriteModelFile(out.dir + "/" + name + ".model", PictureQuad(0, 0, w, h, out.rel + name + ".png"));
    }
    return ok;
}

// The lock as its close-up shows it: the picture of the object at base
// (h pixels high, its place its lower left corner) with each key's picture
// pasted at the key's place (its lower left corner too).
Image KeysView(const SceneLayout& scene, const std::string& base, Image view,
               const std::vector<std::pair<std::string, Image>>& keys)
{
    const vector3 origin = scene.Position(base);
    for (const auto& [key, picture] : keys) {
        const vector3 at = scene.Position(key);
        Paste(view, picture, int(at.x - origin.x), int(float(view.height) - (at.y - origin.y) - float(picture.height)));
    }
    return view;
}

// The middle of an object of w x h placed at its lower left corner, in window pixels.
void Middle(const SceneLayout& scene, const std::string& path, float w, float h, int& x, int& y)
{
    scene.ScreenPoint(path, w / 2, h / 2, x, y);
}

// ---- l6_box ----

constexpr const char* kL6Code = cL6BoxGame::kAnswer;

Image ToolBoxLid(TextPainter& text)
{
    Image img(796, 564, 0);
    FillMetal(img, 0, 0, 796, 564, 0xFF6A3A14, 0xFFA8703C, 61);
    for (float y = 40; y < 564; y += 120)
        FillRect(img, 0, y, 796, y + 4, 0xFF4A2608);
    FillRect(img, 40, 40, 200, 110, 0xFF8A8E94);
    text.Draw(img, "TOOLS", 30, 120, 75, 0xFF202428);
    return img;
}

// The pad's steel plate with the dark display window.
Image L6Pad()
{
    Image img(260, 400, 0);
    FillMetal(img, 0, 0, 260, 400, 0xFF40464C, 0xFF9AA0A6, 62);
    FillRect(img, 20, 12, 240, 86, 0xFF0A0C0A);
    FillRect(img, 24, 16, 236, 82, 0xFF1E2A1C);
    return img;
}

bool GenerateL6Box(const Context& ctx)
{
    TextPainter text;
    PuzzleOutput out;
    if (!text.Ok() || !out.Open(ctx, "l6_box"))
        return false;
    bool ok = WritePicture(out.dir + "/l6_box_lid.png", PowerOfTwo(ToolBoxLid(text)));
    ok &= WriteModelFile(out.dir + "/l6_box_lid.model", PictureQuad(0, 0, 796, 564, out.rel + "l6_box_lid.png"));
    ok &= WritePicture(out.dir + "/l6_box_pad.png", PowerOfTwo(L6Pad()));
    ok &= WriteModelFile(out.dir + "/l6_box_pad.model", PictureQuad(0, 0, 260, 400, out.rel + "l6_box_pad.png"));
    ok &= WriteModelFile(out.dir + "/l6_box_cell_area.model", TexturedQuad(0, 0, 48, 64, 0, {""}));
    for (int d = 0; d <= 9; ++d)
        ok &= KeyLooks(text, out, "l6_box_key_", std::to_string(d), std::to_string(d), 70, 50, 0xFFD8DCE0, 0xFF202428);
    ok &= KeyLooks(text, out, "l6_box_key_", "p", "P", 70, 50, 0xFFF4D890, 0xFF202428);
    ok &= KeyLooks(text, out, "l6_box_key_", "on", "ON", 70, 50, 0xFF226A30, 0xFFFFFFFF);
    {
        std::vector<std::pair<std::string, Image>> keys;
        for (int d = 0; d <= 9; ++d)
            keys.push_back({"button_" + std::to_string(d),
                            KeyCap(text, 70, 50, std::to_string(d), 0xFFD8DCE0, 0xFF202428, false)});
        keys.push_back({"button_p", KeyCap(text, 70, 50, "P", 0xFFF4D890, 0xFF202428, false)});
        keys.push_back({"button_on", KeyCap(text, 70, 50, "ON", 0xFF226A30, 0xFFFFFFFF, false)});
        ok &= out.WritePiece("l6_box_pad_view", KeysView(out.scene, "pad", L6Pad(), keys), 0, 0, 260, 400);
    }

    SolutionWriter solution;
    solution.Comment("l6_box: the code from the card in the strongbox");
    float t = 0.5f;
    for (const char* c = kL6Code; *c; ++c, t += 0.4f) {
        int x, y;
        Middle(out.scene, std::string("button_") + *c, 70, 50, x, y);
        solution.Click(t, x, y);
    }
    ok &= WriteBytes(SolutionPath(ctx.data, "l6_box"), solution.Text());
    return ok;
}

// ---- l10_terminal ----

constexpr int kL10Pair[2] = {cL10TerminalGame::kFirstKey, cL10TerminalGame::kSecondKey};

Image Console()
{
    Image img(796, 564, 0);
    FillMetal(img, 0, 0, 796, 564, 0xFF2A1A10, 0xFF5A3A20, 71);
    FillRect(img, 20, 290, 776, 390, 0xFF141010);
    FillLitBar(img, 270, 60, 256, 64, 0xFFC8A048, 10);
    return img;
}

// The sheet of music in the reading case: a stave, and the organ's chord
// written out with the numbers of its two keys.
Image OrganSheet(TextPainter& text)
{
    Image img(320, 220, 0);
    FillRect(img, 0, 0, 320, 220, 0xFF6E5020);
    FillRect(img, 3, 3, 317, 217, 0xFFF2EAD0);
    for (int i = 0; i < 5; ++i)
        FillRect(img, 20, 100 + 10.0f * float(i), 300, 101 + 10.0f * float(i), 0xFF4A3A30);
    for (float x : {120.0f, 200.0f}) {
        FillCircle(img, x, x < 150 ? 135 : 115, 7, 0xFF1A120C);
        FillRect(img, x + 5, x < 150 ? 85 : 65, x + 7, x < 150 ? 135 : 115, 0xFF1A120C);
    }
    text.Draw(img, "The organ's chord", 24, 160, 40, 0xFF3A2A20);
    text.Draw(img, "keys " + std::to_string(kL10Pair[0]) + " and " + std::to_string(kL10Pair[1]) + " together", 22, 160,
              185, 0xFF1A2A5A);
    return img;
}

bool GenerateL10Terminal(const Context& ctx)
{
    TextPainter text;
    PuzzleOutput out;
    if (!text.Ok() || !out.Open(ctx, "l10_terminal"))
        return false;
    bool ok = WritePicture(out.dir + "/l10_terminal_console.png", PowerOfTwo(Console()));
    const std::string readingCase = ctx.data + "/location2_reading_case";
    CreateDirectoryRecursive(readingCase);
    ok &= WritePicture(readingCase + "/location2_organ_sheet.png", PowerOfTwo(OrganSheet(text)));
    ok &= WriteModelFile(readingCase + "/location2_organ_sheet.model",
                         PictureQuad(0, 0, 320, 220, "location2_reading_case/location2_organ_sheet.png"));
    ok &= WriteModelFile(out.dir + "/l10_terminal_console.model",
                         PictureQuad(0, 0, 796, 564, out.rel + "l10_terminal_console.png"));
    for (int d = 0; d <= 9; ++d)
        ok &= KeyLooks(text, out, "l10_terminal_key_", std::to_string(d), std::to_string(d), 56, 56, 0xFFF0E8D8,
                       0xFF202020);
    ok &= KeyLooks(text, out, "l10_terminal_key_", "in", "IN", 56, 56, 0xFF303030, 0xFFF0E8D8);
    ok &= KeyLooks(text, out, "l10_terminal_key_", "number", "#", 56, 56, 0xFF303030, 0xFFF0E8D8);
    {
        std::vector<std::pair<std::string, Image>> keys;
        for (int d = 0; d <= 9; ++d)
            keys.push_back({"button_" + std::to_string(d),
                            KeyCap(text, 56, 56, std::to_string(d), 0xFFF0E8D8, 0xFF202020, false)});
        keys.push_back({"button_in", KeyCap(text, 56, 56, "IN", 0xFF303030, 0xFFF0E8D8, false)});
        keys.push_back({"button_number", KeyCap(text, 56, 56, "#", 0xFF303030, 0xFFF0E8D8, false)});
        ok &= out.WritePiece("l10_terminal_console_view", KeysView(out.scene, "background", Console(), keys), 0, 0, 796,
                             564);
    }

    // A wrong key first, then the pair: the wrong one is raised by the second.
    SolutionWriter solution;
    solution.Comment("l10_terminal: hold the two keys of the chord on the sheet in the reading case");
    const std::pair<std::string, float> presses[] = {
        {"5", 0.5f}, {std::to_string(kL10Pair[1]), 1.0f}, {std::to_string(kL10Pair[0]), 1.5f}};
    for (const auto& [key, t] : presses) {
        int x, y;
        Middle(out.scene, "button_" + key, 56, 56, x, y);
        solution.Click(t, x, y);
    }
    CreateDirectoryRecursive(ctx.data + "/sounds");
    ok &= WriteBytes(ctx.data + "/sounds/click.wav", Wav(ClickSound()));
    ok &= WriteBytes(SolutionPath(ctx.data, "l10_terminal"), solution.Text());
    return ok;
}

// ---- terminal ----

constexpr const char* kTerminalCode = cTerminalGame::kAnswer;

Image TerminalCase(TextPainter& text)
{
    Image img(796, 564, 0);
    FillMetal(img, 0, 0, 796, 564, 0xFF262A2E, 0xFF5A6066, 81);
    FillRect(img, 280, 40, 520, 130, 0xFF0A0C0A);
    FillRect(img, 286, 46, 514, 124, 0xFF102418);
    // The unlit lamps and their names, large enough to read where the
    // archive terminal's close-up shows the case at 0.6 on the smallest
    // window (800 x 600): a 14-pixel label came out 6.6 pixels high, its
    // E's bars lost between the pixels ("OPLN").
    FillCircle(img, 566, 142, 20, 0xFF3A1010);
    FillCircle(img, 566, 202, 20, 0xFF103A10);
    text.Draw(img, "ERROR", 24, 650, 142, 0xFFD0D0D0);
    text.Draw(img, "OPEN", 24, 640, 202, 0xFFD0D0D0);
    return img;
}

// The archive's index card: small where the card index stood in the
// library, and large in its close-up, with the terminal's code.
Image IndexCard(TextPainter& text, uint32_t w, uint32_t h)
{
    Image img(w, h, 0);
    const float fw = float(w), fh = float(h);
    FillRect(img, 0, 0, fw, fh, 0xFF8A7A5A);
    FillRect(img, 2, 2, fw - 2, fh - 2, 0xFFF4EED8);
    FillRect(img, 2, fh * 0.22f, fw - 2, fh * 0.22f + std::max(2.0f, fh / 80), 0xFFC04040);
    for (float y = fh * 0.42f; y < fh - 4; y += fh * 0.14f)
        FillRect(img, 2, y, fw - 2, y + std::max(1.0f, fh / 160), 0xFFB8C8D8);
    if (w < 100)
        return img; // the card on the shelf: its writing too small to read there
    std::string code;
    for (const char* c = kTerminalCode; *c; ++c)
        code += std::string(code.empty() ? "" : " ") + *c;
    text.Draw(img, "ARCHIVE BOX", int(fh * 0.1f), int(fw / 2), int(fh * 0.12f), 0xFF303848);
    text.Draw(img, code, int(fh * 0.22f), int(fw / 2), int(fh * 0.62f), 0xFF1A2A5A);
    return img;
}

Image Lamp(uint32_t colour)
{
    Image img(48, 48, 0);
    FillCircle(img, 24, 24, 22, Scale(colour, 0.5f));
    FillCircle(img, 24, 24, 19, colour);
    FillCircle(img, 18, 18, 7, Mix(colour, 0xFFFFFFFF, 0.5f));
    return img;
}

bool GenerateTerminal(const Context& ctx)
{
    TextPainter text;
    PuzzleOutput out;
    if (!text.Ok() || !out.Open(ctx, "terminal"))
        return false;
    bool ok = WritePicture(out.dir + "/terminal_case.png", PowerOfTwo(TerminalCase(text)));
    const std::string card = ctx.data + "/location2_card";
    CreateDirectoryRecursive(card);
    ok &= WritePicture(card + "/location2_card_large.png", PowerOfTwo(IndexCard(text, 560, 320)));
    ok &= WriteModelFile(card + "/location2_card_large.model",
                         PictureQuad(0, 0, 560, 320, "location2_card/location2_card_large.png"));
    ok &= WritePicture(card + "/location2_card.png", PowerOfTwo(IndexCard(text, 48, 30)));
    ok &= WriteModelFile(card + "/location2_card.model", PictureQuad(0, 0, 48, 30, "location2_card/location2_card.png"));
    ok &= WriteModelFile(out.dir + "/terminal_case.model", PictureQuad(0, 0, 796, 564, out.rel + "terminal_case.png"));
    ok &= WriteModelFile(out.dir + "/terminal_cell_area.model", TexturedQuad(0, 0, 32, 48, 0, {""}));
    std::vector<std::pair<std::string, Image>> keys;
    for (int d = 0; d <= 9; ++d) {
        const std::string name = "terminal_key_" + std::to_string(d);
        const Image atlas = ButtonAtlas(text, std::to_string(d), ButtonKind::Neutral, 64, 64, 30);
        Image normal(64, 64, 0);
        for (uint32_t y = 0; y < 64; ++y)
            for (uint32_t x = 0; x < 64; ++x)
                normal.At(x, y) = atlas.At(x, y);
        keys.push_back({"button" + std::to_string(d), normal});
        ok &= WritePicture(out.dir + "/" + name + ".png", atlas);
        ok &= WriteModelFile(out.dir + "/" + name + ".model", CellQuad(64, 64, 0.5f, 0.5f, out.rel + name + ".png"));
    }
    for (const auto& [name, colour] : {std::pair{"red", 0xFFF03828u}, std::pair{"green", 0xFF38F048u}}) {
        const std::string file = std::string("terminal_lamp_") + name;
        ok &= WritePicture(out.dir + "/" + file + ".png", PowerOfTwo(Lamp(colour)));
        ok &= WriteModelFile(out.dir + "/" + file + ".model", PictureQuad(-24, -24, 48, 48, out.rel + file + ".png"));
    }
    ok &= out.WritePiece("terminal_case_view", KeysView(out.scene, "background", TerminalCase(text), keys), 0, 0, 796, 564);
    ok &= WriteMotionFile(out.dir + "/terminal_flash.motion", WhiteFade({0, 1, 0, 1, 0}));
    ok &= WriteMotionFile(out.dir + "/terminal_light.motion", WhiteFade({0, 1}));

    SolutionWriter solution;
    solution.Comment("terminal: the code from the index card the card index leaves");
    float t = 0.5f;
    for (const char* c = kTerminalCode; *c; ++c, t += 0.4f) {
        int x, y;
        Middle(out.scene, std::string("button") + *c, 64, 64, x, y);
        solution.Click(t, x, y);
    }
    ok &= WriteBytes(SolutionPath(ctx.data, "terminal"), solution.Text());
    return ok;
}

} // namespace

RQX_GENERATOR("l6_box", GenerateL6Box);
RQX_GENERATOR("l10_terminal", GenerateL10Terminal);
RQX_GENERATOR("terminal", GenerateTerminal);
