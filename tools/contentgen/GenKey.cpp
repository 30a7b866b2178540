// The key puzzle "key": an oak workbench with a brass gauge labelled
// "Clean", a large old brass key (ring bow, hollow shank, toothed bit), the
// grime on it and smudges on the bench (each piece its own soft brown
// blotch where the scene puts it), the gauge's red fill growing to the
// right, a folded cotton cloth, the rubbing "cloth_rub", and the solution
// input: the cloth dragged along the key from its rest, twice.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/files/cDirectory.h"
#include "tools/contentgen/ContentFiles.h"
#include "tools/contentgen/Drawing.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/MotionWriter.h"
#include "tools/contentgen/PuzzleContent.h"
#include "tools/contentgen/SoundSynth.h"

namespace {

using namespace contentgen;

constexpr uint32_t kBenchW = 796, kBenchH = 564, kKeyW = 500, kKeyH = 160;
constexpr uint32_t kDirtW = 60, kDirtH = 48, kClothSide = 120, kGaugeW = 260, kGaugeH = 40;
constexpr uint32_t kFillW = 150, kFillH = 18;

// Oak planks with a darker joint every 140 pixels.
Image Bench()
{
    Image img(kBenchW, kBenchH, 0);
    FillMetal(img, 0, 0, float(kBenchW), float(kBenchH), 0xFF5C3A1C, 0xFF9C6A3A, 41);
    for (float y = 0; y < float(kBenchH); y += 140)
        FillRect(img, 0, y, float(kBenchW), y + 3, 0xFF2E1A0A);
    return img;
}

// The key lying left to right: a ring bow, the shank, a toothed bit.
Image Key()
{
    Image img(kKeyW, kKeyH, 0);
    const uint32_t brass = 0xFFD8A838, dark = 0xFF8A6418, light = 0xFFF4D878;
    const float cy = float(kKeyH) / 2;
    FillRing(img, 70, cy, 34, 66, dark);
    FillRing(img, 70, cy, 37, 62, brass);
    FillRing(img, 70, cy, 46, 52, light);
    FillRect(img, 128, cy - 14, 440, cy + 14, dark);
    FillRect(img, 128, cy - 11, 440, cy + 11, brass);
    FillRect(img, 128, cy - 7, 440, cy - 3, light);
    for (float x = 380; x < 490; x += 36)
    {
        FillRect(img, x, cy + 10, x + 26, cy + 62, dark);
        FillRect(img, x + 3, cy + 12, x + 23, cy + 58, brass);
    }
    FillRect(img, 440, cy - 14, 494, cy + 14, dark);
    FillRect(img, 442, cy - 11, 492, cy + 11, brass);
    return img;
}

// A soft blotch of brown grime, speckled.
Image Dirt(uint32_t seed)
{
    Image img(kDirtW, kDirtH, 0);
    const float cx = float(kDirtW) / 2, cy = float(kDirtH) / 2;
    for (uint32_t y = 0; y < kDirtH; ++y)
        for (uint32_t x = 0; x < kDirtW; ++x) {
            const float dx = (float(x) - cx) / cx, dy = (float(y) - cy) / cy;
            const float wobble = 0.15f * std::sin(float(x * 0.4 + seed) + float(y) * 0.3f);
            const float r = dx * dx + dy * dy + wobble;
            if (r >= 1)
                continue;
            const uint32_t speck = ((x * 73u + y * 151u + seed * 37u) % 7u) == 0 ? 0x20 : 0;
            img.At(x, y) = Argb(uint32_t(235 * std::min(1.0f, 1.6f * (1 - r))), 0x4A - speck, 0x32 - speck / 2, 0x18);
        }
    return img;
}

// A folded white cloth with a blue stripe and a few creases.
Image Cloth()
{
    Image img(kClothSide, kClothSide, 0);
    FillLitBar(img, 0, 0, kClothSide, kClothSide, 0xFFF0EEE4, 14);
    FillRect(img, 10, 20, 110, 28, 0xFF3A5AA8);
    FillRect(img, 10, 92, 110, 100, 0xFF3A5AA8);
    DrawLine(img, 14, 60, 106, 56, 2, 0xFFC8C4B8);
    DrawLine(img, 60, 34, 64, 88, 2, 0xFFC8C4B8);
    return img;
}

Image Gauge(TextPainter& text)
{
    Image img(kGaugeW, kGaugeH, 0);
    FillLitBar(img, 0, 0, kGaugeW, kGaugeH, 0xFFB08830, 8);
    FillRect(img, 100, 9, 254, 31, 0xFF1C1410);
    text.Draw(img, "Clean", 20, 50, 20, 0xFF2A1A08);
    return img;
}

Image FillBar()
{
    Image img(kFillW, kFillH, 0);
    for (uint32_t x = 0; x < kFillW; ++x)
        for (uint32_t y = 0; y < kFillH; ++y)
            img.At(x, y) = Argb(0xFF, 0x40 + x * 0xA0 / kFillW, 0xC0 - x * 0x40 / kFillW, 0x30);
    return img;
}

// Cotton on metal: a soft, steady scrubbing hiss (looped while rubbing).
std::vector<int16_t> ClothRub()
{
    Track track = SilentTrack(0.6);
    for (int i = 0; i < 6; ++i)
        AddNoise(track, 0.1 * i, 0.1, 0.5, 10.0, 0.7, 900 + uint32_t(i));
    return ToPcm16(track, 0.5);
}

bool GenerateKey(const Context& ctx)
{
    TextPainter text;
    PuzzleOutput out;
    if (!text.Ok() || !out.Open(ctx, "key"))
        return false;
    const SceneLayout& scene = out.scene;
    const std::string& dir = out.dir;
    const std::string& rel = out.rel;
    bool ok = out.WritePiece("key_bench", Bench(), 0, 0, kBenchW, kBenchH);
    ok &= out.WritePiece("key_key", Key(), 0, 0, kKeyW, kKeyH);
    // Each piece centred on its place.
    int pieces = 0;
    for (int k = 1; scene.Has("dirt_part_" + std::to_string(k)); ++k) {
        const std::string name = "key_dirt_" + std::to_string(k);
        ok &= WritePicture(dir + "/" + name + ".png", PowerOfTwo(Dirt(uint32_t(k))));
        ok &= WriteModelFile(dir + "/" + name + ".model", PictureQuad(-float(kDirtW) / 2, -float(kDirtH) / 2, kDirtW, kDirtH,
                                                                       rel + name + ".png"));
        pieces = k;
    }
    ok &= WritePicture(dir + "/key_cloth.png", PowerOfTwo(Cloth()));
    ok &= WriteModelFile(dir + "/key_cloth.model", PictureQuad(-float(kClothSide) / 2, -float(kClothSide) / 2, kClothSide,
                                                                kClothSide, rel + "key_cloth.png"));
    ok &= out.WritePiece("key_gauge", Gauge(text), 0, 0, kGaugeW, kGaugeH);
    ok &= out.WritePiece("key_gauge_fill", FillBar(), 0, 0, kFillW, kFillH);
    // The fill grows from nothing to its length; its place is keyed (keyed
    // positions replace the scene's translation).
    const vector3 at = scene.Position("fill_ind");
    MotionData fill;
    fill.positions = {MotionKeyOf(at.x, at.y, at.z), MotionKeyOf(at.x, at.y, at.z)};
    fill.scales = {MotionKeyOf(-1, 0, 0), MotionKeyOf(0, 0, 0)};
    fill.keyTimes = {0, 1};
    ok &= WriteMotionFile(dir + "/key_gauge_fill.motion", fill);

    CreateDirectoryRecursive(ctx.data + "/sounds");
    ok &= WriteBytes(ctx.data + "/sounds/cloth_rub.wav", Wav(ClothRub()));

    // The cloth taken at its middle and drawn along the key's shank past its
    // bow, slowly enough that each blotch is touched five times a pass; it
    // glides home in about half a second before the second pass.
    int x0, y0, x1, y1;
    scene.ScreenPoint("platok", 0, 0, x0, y0);
    scene.ScreenPoint("brass_key", 20, float(kKeyH) / 2, x1, y1);
    SolutionWriter solution;
    solution.Comment("key: the cloth rubbed along the key, " + std::to_string(pieces) + " pieces of grime");
    solution.Drag(0.5f, x0, y0, x1, y0, 1.8f);
    solution.Drag(3.2f, x0, y0, x1, y0, 1.8f);
    ok &= WriteBytes(SolutionPath(ctx.data, "key"), solution.Text());
    return ok;
}

} // namespace

RQX_GENERATOR("key", GenerateKey);
