// The keypad locks: "l6_box", the workshop's tool box with its number pad,
// four-cell display and the code pencilled on the lid; "l10_terminal", the
// organ console's row of latching keys with the brass label naming the two
// to hold; "terminal", the archive terminal with its buttons, display, red
// and green lamps and the index card bearing its code. Places come from the
// hand-written scenes, and so does each solution input.
#include <cmath>
#include <string>

#include "engine/files/cDirectory.h"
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

// The middle of an object of w x h placed at its lower left corner, in window pixels.
void Middle(const SceneLayout& scene, const std::string& path, float w, float h, int& x, int& y)
{
    scene.ScreenPoint(path, w / 2, h / 2, x, y);
}

// ---- l6_box ----

constexpr const char* kL6Code = "9473";

Image ToolBoxLid(TextPainter& text)
{
    Image img(796, 564, 0);
    FillMetal(img, 0, 0, 796, 564, 0xFF6A3A14, 0xFFA8703C, 61);
    for (float y = 40; y < 564; y += 120)
        FillRect(img, 0, y, 796, y + 4, 0xFF4A2608);
    FillRect(img, 40, 40, 200, 110, 0xFF8A8E94);
    text.Draw(img, "TOOLS", 30, 120, 75, 0xFF202428);
    // The code, pencilled in a corner of the lid.
    text.Draw(img, "9 4 7 3", 30, 680, 480, 0xFF3A3A3A);
    DrawLine(img, 620, 505, 740, 500, 2, 0xFF3A3A3A);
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
    ok &= KeyLooks(text, out, "l6_box_key_", "p", "P", 70, 50, 0xFFE0B040, 0xFF202428);
    ok &= KeyLooks(text, out, "l6_box_key_", "on", "ON", 70, 50, 0xFF2E8A3E, 0xFFFFFFFF);

    SolutionWriter solution;
    solution.Comment("l6_box: the code from the lid");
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

constexpr int kL10Pair[2] = {2, 7};

Image Console(TextPainter& text)
{
    Image img(796, 564, 0);
    FillMetal(img, 0, 0, 796, 564, 0xFF2A1A10, 0xFF5A3A20, 71);
    FillRect(img, 20, 290, 776, 390, 0xFF141010);
    FillLitBar(img, 270, 60, 256, 64, 0xFFC8A048, 10);
    text.Draw(img, "HOLD 2 + 7", 28, 398, 92, 0xFF3A2808);
    text.Draw(img, "L10", 22, 80, 90, 0xFFC8A048);
    return img;
}

bool GenerateL10Terminal(const Context& ctx)
{
    TextPainter text;
    PuzzleOutput out;
    if (!text.Ok() || !out.Open(ctx, "l10_terminal"))
        return false;
    bool ok = WritePicture(out.dir + "/l10_terminal_console.png", PowerOfTwo(Console(text)));
    ok &= WriteModelFile(out.dir + "/l10_terminal_console.model",
                         PictureQuad(0, 0, 796, 564, out.rel + "l10_terminal_console.png"));
    for (int d = 0; d <= 9; ++d)
        ok &= KeyLooks(text, out, "l10_terminal_key_", std::to_string(d), std::to_string(d), 56, 56, 0xFFF0E8D8,
                       0xFF202020);
    ok &= KeyLooks(text, out, "l10_terminal_key_", "in", "IN", 56, 56, 0xFF303030, 0xFFF0E8D8);
    ok &= KeyLooks(text, out, "l10_terminal_key_", "number", "#", 56, 56, 0xFF303030, 0xFFF0E8D8);

    // A wrong key first, then the pair: the wrong one is raised by the second.
    SolutionWriter solution;
    solution.Comment("l10_terminal: hold the two keys of the label");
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

constexpr const char* kTerminalCode = "418260";

Image TerminalCase(TextPainter& text)
{
    Image img(796, 564, 0);
    FillMetal(img, 0, 0, 796, 564, 0xFF262A2E, 0xFF5A6066, 81);
    FillRect(img, 280, 40, 520, 130, 0xFF0A0C0A);
    FillRect(img, 286, 46, 514, 124, 0xFF102418);
    // The unlit lamps and their names.
    FillCircle(img, 566, 142, 20, 0xFF3A1010);
    FillCircle(img, 566, 202, 20, 0xFF103A10);
    text.Draw(img, "ERROR", 14, 620, 142, 0xFFD0D0D0);
    text.Draw(img, "OPEN", 14, 620, 202, 0xFFD0D0D0);
    // The index card with the code.
    FillRect(img, 40, 300, 220, 420, 0xFFF4EED8);
    FillRect(img, 40, 320, 220, 322, 0xFFC04040);
    text.Draw(img, "ARCHIVE", 16, 130, 312, 0xFF303848);
    text.Draw(img, "418260", 30, 130, 370, 0xFF203060);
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
    ok &= WriteModelFile(out.dir + "/terminal_case.model", PictureQuad(0, 0, 796, 564, out.rel + "terminal_case.png"));
    ok &= WriteModelFile(out.dir + "/terminal_cell_area.model", TexturedQuad(0, 0, 32, 48, 0, {""}));
    for (int d = 0; d <= 9; ++d) {
        const std::string name = "terminal_key_" + std::to_string(d);
        ok &= WritePicture(out.dir + "/" + name + ".png",
                           ButtonAtlas(text, std::to_string(d), ButtonKind::Neutral, 64, 64, 30));
        ok &= WriteModelFile(out.dir + "/" + name + ".model", CellQuad(64, 64, 0.5f, 0.5f, out.rel + name + ".png"));
    }
    for (const auto& [name, colour] : {std::pair{"red", 0xFFF03828u}, std::pair{"green", 0xFF38F048u}}) {
        const std::string file = std::string("terminal_lamp_") + name;
        ok &= WritePicture(out.dir + "/" + file + ".png", PowerOfTwo(Lamp(colour)));
        ok &= WriteModelFile(out.dir + "/" + file + ".model", PictureQuad(-24, -24, 48, 48, out.rel + file + ".png"));
    }
    ok &= WriteMotionFile(out.dir + "/terminal_flash.motion", WhiteFade({0, 1, 0, 1, 0}));
    ok &= WriteMotionFile(out.dir + "/terminal_light.motion", WhiteFade({0, 1}));

    SolutionWriter solution;
    solution.Comment("terminal: the code from the index card");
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
