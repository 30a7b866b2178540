// The wire-cutting puzzle "wire": a steel junction box with screw terminals
// where the scene's wires start and end, three insulated wires in two
// halves that meet at a brass sleeve (coloured as the engine room's close-up
// draws them, top to bottom), a pair of
// red-handled cutters, the strokes that take the cutters from where they
// rest to the middle of each wire and back, the droop of a cut half, the
// snip "metal_cut", and the solution input: a click on each wire in the
// order the cutters take them (a click anywhere cuts the next one), each
// after the last strike has ended. Places come from the hand-written scene.
#include <cmath>
#include <string>

#include "engine/files/cDirectory.h"
#include "tools/contentgen/ContentFiles.h"
#include "tools/contentgen/Drawing.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/JunctionBox.h"
#include "tools/contentgen/MotionWriter.h"
#include "tools/contentgen/PuzzleContent.h"
#include "tools/contentgen/SoundSynth.h"

namespace {

using namespace contentgen;

constexpr uint32_t kBoxW = 796, kBoxH = 564;
constexpr float kWireHalfWidth = 6;

// A screw terminal: a dark block with a brass screw head.
void Terminal(Image& img, float x, float y)
{
    FillRect(img, x - 22, y - 20, x + 22, y + 20, 0xFF202428);
    FillRect(img, x - 20, y - 18, x + 20, y + 18, 0xFF3A4048);
    FillCircle(img, x, y, 11, 0xFF8A6A20);
    FillCircle(img, x, y, 9, 0xFFD8B048);
    DrawLine(img, x - 7, y, x + 7, y, 3, 0xFF5A4410);
}

// The box: brushed steel, an inset darker panel, rivets, a warning plate,
// and a terminal at each end of each wire (box pixels: y downwards).
Image Box(TextPainter& text, const SceneLayout& scene)
{
    Image img(kBoxW, kBoxH, 0);
    const float w = float(kBoxW), h = float(kBoxH);
    FillMetal(img, 0, 0, w, h, 0xFF50565C, 0xFFB4BAC0, 11);
    FillRect(img, 40, 60, w - 40, h - 30, 0xFF1C2024);
    FillMetal(img, 44, 64, w - 44, h - 34, 0xFF2E3338, 0xFF565C62, 12);
    for (float x : {18.0f, w - 18})
        for (float y : {18.0f, h - 18}) {
            FillCircle(img, x, y, 7, 0xFF34383C);
            FillCircle(img, x - 1, y - 1, 5, 0xFFD0D4D8);
        }
    FillLitBar(img, uint32_t(w / 2 - 130), 12, 260, 40, 0xFFE8C020, 6);
    text.Draw(img, "DANGER  -  MAIN LINE", 18, int(w / 2), 32, 0xFF202020);
    const vector3 origin = scene.Position("background");
    for (int k = 1; k <= 3; ++k)
        for (const char* side : {"_left", "_right"}) {
            const vector3 at = scene.Position("wire_" + std::to_string(k) + side);
            Terminal(img, at.x - origin.x, h - (at.y - origin.y));
        }
    return img;
}

// One half of a wire, 256 x 16: the insulation lit from above, and half a
// brass sleeve at the cut end (the right end; mirrored for the right half).
Image WireHalf(uint32_t body, bool cutAtRight)
{
    Image img(256, 16, 0);
    for (uint32_t x = 0; x < 256; ++x) {
        const uint32_t along = cutAtRight ? x : 255 - x;
        const bool sleeve = along >= 232;
        for (uint32_t y = 1; y < 15; ++y) {
            const float lit = 1.0f - std::fabs(float(y) - 5.0f) / 10.0f;
            const uint32_t base = sleeve ? 0xFFC8A040 : body;
            uint32_t c = base;
            if (lit > 0.8f)
                c = Mix(base, 0xFFFFFFFFu, 0.5f);
            else if (lit < 0.25f)
                c = Scale(base, 0.5f);
            img.At(x, y) = c;
        }
        img.At(x, 0) = img.At(x, 15) = 0xFF101010;
    }
    return img;
}

// The cutters, 200 x 200, jaws meeting at (30, 30): short steel jaws from
// the pivot, a bolt, long red rubber grips towards the lower right.
Image Cutter()
{
    Image img(200, 200, 0);
    DrawLine(img, 78, 78, 192, 160, 22, 0xFF701010);
    DrawLine(img, 78, 78, 160, 192, 22, 0xFF701010);
    DrawLine(img, 96, 90, 190, 157, 14, 0xFFD03030);
    DrawLine(img, 90, 96, 157, 190, 14, 0xFFD03030);
    DrawLine(img, 78, 78, 36, 26, 16, 0xFF6A727A);
    DrawLine(img, 78, 78, 26, 36, 16, 0xFF8A929A);
    DrawLine(img, 70, 64, 38, 28, 3, 0xFFE0E6EC);
    FillCircle(img, 78, 78, 14, 0xFF30363C);
    FillCircle(img, 78, 78, 8, 0xFFB0B8C0);
    return img;
}

// A snip and a short metallic ring, 0.4 s.
std::vector<int16_t> MetalCut()
{
    Track track = SilentTrack(0.4);
    AddNoise(track, 0.0, 0.06, 0.9, 60.0, 0.1, 4242);
    AddNote(track, 0.01, 0.38, 2350.0, 0.35, 0.5, 0.001, 12.0, {1.0, 0.0, 0.3, 0.0, 0.1});
    AddNote(track, 0.01, 0.2, 3900.0, 0.15, 0.5, 0.001, 25.0, {1.0});
    return ToPcm16(track, 0.7);
}

bool GenerateWire(const Context& ctx)
{
    TextPainter text;
    PuzzleOutput out;
    if (!text.Ok() || !out.Open(ctx, "wire"))
        return false;
    const SceneLayout& scene = out.scene;
    const std::string& dir = out.dir;
    const std::string& rel = out.rel;
    bool ok = WritePicture(dir + "/wire_box.png", PowerOfTwo(Box(text, scene)));
    ok &= WriteModelFile(dir + "/wire_box.model", PictureQuad(0, 0, kBoxW, kBoxH, rel + "wire_box.png"));

    // Each half reaches from its terminal to the middle of its wire.
    for (int k = 1; k <= 3; ++k) {
        const JunctionWire& wire = kJunctionWires[k - 1];
        const std::string n = std::to_string(k);
        const float half = (scene.Position("wire_" + n + "_right").x - scene.Position("wire_" + n + "_left").x) / 2;
        const std::string left = std::string("wire_") + wire.colour + "_left";
        const std::string right = std::string("wire_") + wire.colour + "_right";
        ok &= WritePicture(dir + "/" + left + ".png", WireHalf(wire.argb, true));
        ok &= WritePicture(dir + "/" + right + ".png", WireHalf(wire.argb, false));
        ok &= WriteModelFile(dir + "/" + left + ".model",
                             TexturedQuad(0, -kWireHalfWidth, half, kWireHalfWidth, 0, {rel + left + ".png"}));
        ok &= WriteModelFile(dir + "/" + right + ".model",
                             TexturedQuad(-half, -kWireHalfWidth, 0, kWireHalfWidth, 0, {rel + right + ".png"}));
    }
    ok &= WritePicture(dir + "/wire_cutter.png", PowerOfTwo(Cutter()));
    ok &= WriteModelFile(dir + "/wire_cutter.model", PictureQuad(-30, -170, 200, 200, rel + "wire_cutter.png"));

    // A cut half swings down from its terminal.
    MotionData droopLeft, droopRight;
    droopLeft.rotations = {TurnKey(0), TurnKey(-38)};
    droopLeft.keyTimes = {0, 1};
    droopRight.rotations = {TurnKey(0), TurnKey(38)};
    droopRight.keyTimes = {0, 1};
    ok &= WriteMotionFile(dir + "/wire_droop_left.motion", droopLeft);
    ok &= WriteMotionFile(dir + "/wire_droop_right.motion", droopRight);

    // The strokes: rest, wire 1's middle, rest, wire 2's, rest, wire 3's, rest.
    const vector3 rest = scene.Position("cutter");
    vector3 middles[3];
    MotionData strokes;
    for (int k = 1; k <= 3; ++k) {
        const std::string n = std::to_string(k);
        const vector3 a = scene.Position("wire_" + n + "_left"), b = scene.Position("wire_" + n + "_right");
        middles[k - 1] = vector3((a.x + b.x) / 2, (a.y + b.y) / 2, rest.z);
        strokes.positions.push_back(MotionKeyOf(rest.x, rest.y, rest.z));
        strokes.positions.push_back(MotionKeyOf(middles[k - 1].x, middles[k - 1].y, rest.z));
    }
    strokes.positions.push_back(MotionKeyOf(rest.x, rest.y, rest.z));
    strokes.keyTimes = {0, 1, 2, 3, 4, 5, 6};
    ok &= WriteMotionFile(dir + "/wire_cutter_strokes.motion", strokes);

    CreateDirectoryRecursive(ctx.data + "/sounds");
    ok &= WriteBytes(ctx.data + "/sounds/metal_cut.wav", Wav(MetalCut()));

    // A strike and its break take 0.9 s; clicks 1.5 s apart, the first once
    // the frame has appeared, each on the middle of the wire it cuts.
    SolutionWriter solution;
    solution.Comment("wire: a click on each wire, each once the last strike has ended");
    for (int i = 0; i < 3; ++i)
        solution.Click(0.5f + 1.5f * float(i), int(std::lround(middles[i].x)), int(std::lround(768 - middles[i].y)));
    ok &= WriteBytes(SolutionPath(ctx.data, "wire"), solution.Text());
    return ok;
}

} // namespace

RQX_GENERATOR("wire", GenerateWire);
