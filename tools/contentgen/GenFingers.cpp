// The fingerprint puzzle "fingers": a dark bench with a glass plate dusted
// grey, the red outline of a print on the plate for each spot with a faint
// smudge of its print left inside (what tells which card goes there), each
// print's own whorls (a different pattern per number) lifted on a white card
// and the same whorls in the outline once placed, and the solution input:
// half the cards clicked, then their outlines, the rest dragged there.
#include <cmath>
#include <string>

#include "engine/files/cDirectory.h"
#include "tools/contentgen/ContentFiles.h"
#include "tools/contentgen/Drawing.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/MotionWriter.h"
#include "tools/contentgen/FingersPlate.h"
#include "tools/contentgen/PuzzleContent.h"

namespace {

using namespace contentgen;

constexpr uint32_t kBenchW = 796, kBenchH = 564, kPlateW = kFingersPlateW, kPlateH = kFingersPlateH;
constexpr uint32_t kPrintW = 70, kPrintH = 90, kCardW = 110, kCardH = 130;

Image Bench(TextPainter& text)
{
    Image img(kBenchW, kBenchH, 0);
    FillMetal(img, 0, 0, float(kBenchW), float(kBenchH), 0xFF1E2228, 0xFF3C424A, 51);
    text.Draw(img, "EVIDENCE", 22, 398, 30, 0xFFB8BEC8);
    return img;
}

void DrawPrint(Image& img, float ox, float oy, int k, uint32_t ink, float cover = 0.9f);

// A pane of glass, bluish, with a bevelled edge and a light grey dusting,
// and in each outline's place the faint smudge of the print that belongs
// there (its upper part: the finger was lifted).
Image Plate(const SceneLayout& scene)
{
    Image img(kPlateW, kPlateH, 0);
    FillLitBar(img, 0, 0, kPlateW, kPlateH, 0xC0A8C8D8, 10);
    for (uint32_t y = 8; y < kPlateH - 8; ++y)
        for (uint32_t x = 8; x < kPlateW - 8; ++x)
            if (((x * 2654435761u) ^ (y * 40503u)) % 11u == 0)
                Blend(img.At(x, y), 0xFFE8ECF0, 0.5f);
    DrawLine(img, 30, 40, 200, 12, 3, 0x60FFFFFF);
    const vector3 origin = scene.Position("plate");
    for (int k = 1; scene.Has("red_" + std::to_string(k)); ++k) {
        const vector3 at = scene.Position("red_" + std::to_string(k));
        Image smudge(kPrintW, kPrintH, 0);
        DrawPrint(smudge, 0, 0, k, 0xFF384048, 0.55f);
        for (uint32_t y = kPrintH * 2 / 3; y < kPrintH; ++y)
            for (uint32_t x = 0; x < kPrintW; ++x)
                smudge.At(x, y) = 0;
        Paste(img, smudge, int(at.x - origin.x) - int(kPrintW / 2), int(float(kPlateH) - (at.y - origin.y)) - int(kPrintH / 2));
    }
    return img;
}

// A print of number k: an oval of ridges, loops or whorls by k, in ink.
void DrawPrint(Image& img, float ox, float oy, int k, uint32_t ink, float cover)
{
    const float cx = ox + float(kPrintW) / 2, cy = oy + float(kPrintH) / 2;
    for (uint32_t y = 0; y < kPrintH; ++y)
        for (uint32_t x = 0; x < kPrintW; ++x) {
            const float dx = (float(x) - float(kPrintW) / 2) / (float(kPrintW) / 2);
            const float dy = (float(y) - float(kPrintH) / 2) / (float(kPrintH) / 2);
            const float r = std::hypot(dx, dy);
            if (r > 0.95f)
                continue;
            float ridge = 0;
            switch (k % 4) {
            case 1: ridge = r * 14; break;                                        // whorl
            case 2: ridge = (dy + 0.6f * dx * dx) * 12; break;                     // arch
            case 3: ridge = std::hypot(dx + 0.3f, dy * 0.8f) * 13 + dx * 2; break; // loop
            default: ridge = r * 10 + std::atan2(dy, dx) * 1.6f; break;            // spiral
            }
            if (std::fabs(std::sin(ridge * 3.14159f)) > 0.55f)
                Blend(img.At(uint32_t(cx - float(kPrintW) / 2) + x, uint32_t(cy - float(kPrintH) / 2) + y), ink, cover);
        }
}

Image Card(TextPainter& text, int k)
{
    Image img(kCardW, kCardH, 0);
    FillLitBar(img, 0, 0, kCardW, kCardH, 0xFFF4F2EA, 6);
    DrawPrint(img, 20, 8, k, 0xFF202020);
    text.Draw(img, std::to_string(k), 14, 55, 114, 0xFF505050);
    return img;
}

Image Mark()
{
    Image img(kPrintW + 12, kPrintH + 12, 0);
    for (uint32_t y = 0; y < kPrintH + 12; ++y)
        for (uint32_t x = 0; x < kPrintW + 12; ++x) {
            const float dx = (float(x) - float(kPrintW + 12) / 2) / (float(kPrintW) / 2 + 4);
            const float dy = (float(y) - float(kPrintH + 12) / 2) / (float(kPrintH) / 2 + 4);
            const float r = std::hypot(dx, dy);
            if (r > 0.86f && r < 1.0f)
                img.At(x, y) = 0xFFD02020;
        }
    return img;
}

Image Print(int k)
{
    Image img(kPrintW, kPrintH, 0);
    DrawPrint(img, 0, 0, k, 0xFF101418);
    return img;
}

bool GenerateFingers(const Context& ctx)
{
    TextPainter text;
    PuzzleOutput out;
    if (!text.Ok() || !out.Open(ctx, "fingers"))
        return false;
    const SceneLayout& scene = out.scene;
    const std::string& dir = out.dir;
    const std::string& rel = out.rel;
    bool ok = out.WritePiece("fingers_bench", Bench(text), 0, 0, kBenchW, kBenchH);
    ok &= out.WritePiece("fingers_plate", Plate(scene), 0, 0, kPlateW, kPlateH);
    ok &= WritePicture(dir + "/fingers_mark.png", PowerOfTwo(Mark()));
    ok &= WriteModelFile(dir + "/fingers_mark.model", PictureQuad(-float(kPrintW + 12) / 2, -float(kPrintH + 12) / 2,
                                                                   kPrintW + 12, kPrintH + 12, rel + "fingers_mark.png"));
    SolutionWriter solution;
    solution.Comment("fingers: each card onto its red outline, the first half by clicks, the rest by drags");
    int count = 0;
    while (scene.Has("finger_d" + std::to_string(count + 1)))
        ++count;
    float t = 0.5f;
    for (int k = 1; scene.Has("finger_d" + std::to_string(k)); ++k) {
        const std::string n = std::to_string(k);
        ok &= out.WritePiece("fingers_card_" + n, Card(text, k), 0, 0, kCardW, kCardH);
        ok &= WritePicture(dir + "/fingers_print_" + n + ".png", PowerOfTwo(Print(k)));
        ok &= WriteModelFile(dir + "/fingers_print_" + n + ".model",
                             PictureQuad(-float(kPrintW) / 2, -float(kPrintH) / 2, kPrintW, kPrintH,
                                         rel + "fingers_print_" + n + ".png"));
        int cx, cy, sx, sy;
        scene.ScreenPoint("finger_d" + n, float(kCardW) / 2, float(kCardH) / 2, cx, cy);
        scene.ScreenPoint("red_" + n, 0, 0, sx, sy);
        // The first half taken by a click and put down by the next, the
        // rest dragged: both ways put a card down.
        if (2 * k <= count) {
            solution.Click(t, cx, cy);
            solution.Move(t + 0.3f, (cx + sx) / 2, (cy + sy) / 2);
            solution.Click(t + 0.6f, sx, sy);
        } else {
            solution.Drag(t, cx, cy, sx, sy, 0.6f);
        }
        t += 1.2f;
    }
    // The print fades in where it lies (keyed positions replace the scene's).
    MotionData fade;
    fade.positions = {MotionKeyOf(0, 0, -1), MotionKeyOf(0, 0, -1)};
    fade.colours = {MotionKeyOf(1, 1, 1, 0), MotionKeyOf(1, 1, 1, 1)};
    fade.keyTimes = {0, 1};
    ok &= WriteMotionFile(dir + "/fingers_fadeon.motion", fade);
    ok &= WriteBytes(SolutionPath(ctx.data, "fingers"), solution.Text());
    return ok;
}

} // namespace

RQX_GENERATOR("fingers", GenerateFingers);
