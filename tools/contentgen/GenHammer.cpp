// The hammer puzzle "hammer": a workbench with a sign "Hold... and
// release!", a grey boulder with seven cracks that widen until it splits,
// a wooden-handled hammer with an iron head, the shadow of the head on the
// stone, the flash of an impact, the strength gauge whose needle rises with
// the hammer (its green band the good hold), the remarks "Too soft!", "Too
// hard!" and "Good blow!" that each strike shows, the tally of good blows
// (seven marks, one lit by each good blow's break), the clips that raise and
// drop the hammer, shake the bench, fade the cracks in and light the
// tally's marks, the thud
// "stone_stroke", and the solution input: seven holds, each timed to the
// middle of the good window on the game's clock as it quickens.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/files/cDirectory.h"
#include "platform/gpu/Image.h"
#include "tools/contentgen/ContentFiles.h"
#include "tools/contentgen/Drawing.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/ModelWriter.h"
#include "tools/contentgen/MotionWriter.h"
#include "tools/contentgen/PuzzleContent.h"
#include "tools/contentgen/Shapes.h"
#include "tools/contentgen/SoundSynth.h"

namespace {

using namespace contentgen;

constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kBenchW = 796, kBenchH = 564, kStoneW = 260, kStoneH = 180;
constexpr uint32_t kHammerW = 380, kHammerH = 100, kSignW = 240, kSignH = 70, kFlash = 128, kShadowW = 120, kShadowH = 40;
constexpr int kCracks = 7;

Image Bench()
{
    Image img(kBenchW, kBenchH, 0);
    FillMetal(img, 0, 0, float(kBenchW), float(kBenchH), 0xFF4A3020, 0xFF8A5A34, 71);
    FillRect(img, 0, float(kBenchH) - 150, float(kBenchW), float(kBenchH), 0xFF3A2414);
    FillRect(img, 0, float(kBenchH) - 152, float(kBenchW), float(kBenchH) - 148, 0xFF1E120A);
    return img;
}

// A boulder, lit from the upper left.
Image Stone()
{
    Image img(kStoneW, kStoneH, 0);
    const float cx = float(kStoneW) / 2, cy = float(kStoneH) / 2 + 10;
    for (uint32_t y = 0; y < kStoneH; ++y)
        for (uint32_t x = 0; x < kStoneW; ++x) {
            const float dx = (float(x) - cx) / (cx - 4), dy = (float(y) - cy) / (cy - 6);
            const float r = dx * dx + dy * dy + 0.06f * std::sin(float(x) * 0.11f) * std::cos(float(y) * 0.13f);
            if (r > 1)
                continue;
            const float lit = std::clamp(0.75f - 0.35f * dx - 0.35f * dy, 0.35f, 1.0f);
            const uint32_t grit = ((x * 31u + y * 57u) % 13u) == 0 ? 18 : 0;
            img.At(x, y) = Argb(0xFF, uint32_t(150 * lit) - grit, uint32_t(148 * lit) - grit, uint32_t(140 * lit) - grit);
        }
    return img;
}

// The cracks of break k: a jagged line from the top of the stone, longer
// and wider with every break; the last splits the stone.
Image Crack(int k)
{
    Image img(kStoneW, kStoneH, 0);
    float x = float(kStoneW) / 2, y = 14;
    const float reach = 20.0f + 20.0f * float(k);
    const float width = k == kCracks ? 8.0f : 3.0f + 0.6f * float(k);
    for (int i = 0; y < 14 + reach && i < 40; ++i) {
        const float nx = x + ((i + k) % 2 == 0 ? 9.0f : -9.0f), ny = y + 14;
        DrawLine(img, x, y, nx, ny, width, 0xFF1A1816);
        x = nx;
        y = ny;
    }
    for (int b = 1; b < k; b += 2)
        DrawLine(img, float(kStoneW) / 2, 14 + 14.0f * float(b), float(kStoneW) / 2 + 30.0f * float((b % 4) - 1.5f),
                 30 + 16.0f * float(b), 2, 0xFF2A2622);
    return img;
}

// The hammer lying left from the end of its handle (the picture's right
// middle): a wooden handle and an iron head at the far left.
Image Hammer()
{
    Image img(kHammerW, kHammerH, 0);
    const float cy = float(kHammerH) / 2;
    FillRect(img, 30, cy - 9, float(kHammerW) - 4, cy + 9, 0xFF5A3414);
    FillRect(img, 30, cy - 6, float(kHammerW) - 6, cy - 2, 0xFFB07A44);
    FillRect(img, float(kHammerW) - 70, cy - 11, float(kHammerW) - 2, cy + 11, 0xFF2A1A10);
    FillMetal(img, 0, 2, 80, float(kHammerH) - 2, 0xFF3A3E44, 0xFF9AA0A8, 72);
    return img;
}

Image Shadow()
{
    Image img(kShadowW, kShadowH, 0);
    for (uint32_t y = 0; y < kShadowH; ++y)
        for (uint32_t x = 0; x < kShadowW; ++x) {
            const float dx = (float(x) - 60) / 60, dy = (float(y) - 20) / 20;
            const float r = dx * dx + dy * dy;
            if (r < 1)
                img.At(x, y) = Argb(uint32_t(200 * (1 - r)), 0x10, 0x0C, 0x08);
        }
    return img;
}

// A white-hot burst with yellow rays.
Image Flash()
{
    Image img(kFlash, kFlash, 0);
    const float c = float(kFlash) / 2;
    for (int i = 0; i < 12; ++i) {
        const double a = i * kPi / 6;
        DrawLine(img, c, c, c + float(std::cos(a)) * 60, c + float(std::sin(a)) * 60, 5, 0xFFF8D040);
    }
    FillCircle(img, c, c, 22, 0xFFFFF8D8);
    return img;
}

Image Sign(TextPainter& text)
{
    Image img(kSignW, kSignH, 0);
    FillLitBar(img, 0, 0, kSignW, kSignH, 0xFFE8D8A8, 10);
    text.Draw(img, "Hold... and release!", 20, int(kSignW / 2), int(kSignH / 2), 0xFF402010);
    return img;
}

// The strength gauge, bottom to top the hold's first second: grey while too
// soft (up to 0.2 s), green while good (to 0.55 s), red above; the needle
// that rides up it; the marks of its bands.
constexpr uint32_t kGaugeW = 44, kGaugeH = 300;
constexpr float kGoodFrom = 0.2f, kGoodTo = 0.55f;

Image Gauge(TextPainter& text)
{
    Image img(kGaugeW + 76, kGaugeH + 20, 0);
    const float h = float(kGaugeH), top = 10;
    FillRect(img, 0, 0, float(kGaugeW), h + 20, 0xFF1E1410);
    auto band = [&](float from, float to, uint32_t colour) {
        FillRect(img, 6, top + h * (1 - to), float(kGaugeW) - 6, top + h * (1 - from), colour);
    };
    band(0, kGoodFrom, 0xFF6A6A6A);
    band(kGoodFrom, kGoodTo, 0xFF2E9A3E);
    band(kGoodTo, 1, 0xFFB02828);
    FillRect(img, float(kGaugeW), 0, float(kGaugeW) + 76, h + 20, 0xFF1E1410);
    text.Draw(img, "hard", 16, int(kGaugeW) + 38, int(top + h * (1 - (kGoodTo + 1) / 2)), 0xFFF0D8D8);
    text.Draw(img, "good", 16, int(kGaugeW) + 38, int(top + h * (1 - (kGoodFrom + kGoodTo) / 2)), 0xFFD8F0D8);
    text.Draw(img, "soft", 16, int(kGaugeW) + 38, int(top + h * (1 - kGoodFrom / 2)), 0xFFE0E0E0);
    return img;
}

Image Needle()
{
    Image img(40, 28, 0);
    for (float d = 0; d < 26; d += 1)
        FillRect(img, 14 + d, 14 - (26 - d) / 2, 15 + d, 14 + (26 - d) / 2, 0xFFF0D060);
    FillRect(img, 0, 12, 16, 16, 0xFFF0D060);
    return img;
}

// A remark over the bench after a strike: its picture's second and third
// frames show it, the first and last are empty (the clip ends on nothing).
Image Remark(TextPainter& text, const std::string& words, uint32_t body)
{
    Image img(4 * 240, 70, 0);
    for (int frame = 1; frame <= 2; ++frame) {
        Image one(240, 70, 0);
        FillLitBar(one, 0, 0, 240, 70, body, 12);
        text.Draw(one, words, 26, 120, 35, 0xFFFFFFFF);
        Paste(img, one, frame * 240, 0);
    }
    return img;
}

// The tally of good blows: a dark plate with a brass rim, its label and a
// socket for each of the seven blows; a mark lights in a socket (MarkAt).
constexpr uint32_t kTallyW = 260, kTallyH = 64;
constexpr float kMarkRadius = 10;

PicturePoint MarkAt(int k)
{
    return {34.0f + 32.0f * float(k - 1), 44.0f};
}

Image Tally(TextPainter& text)
{
    Canvas c(kTallyW, kTallyH, 0);
    c.Paint(Box(0, 0, float(kTallyW), float(kTallyH), 10), look::kBrassDark);
    c.Paint(Box(2, 2, float(kTallyW) - 2, float(kTallyH) - 2, 8), look::kBrass);
    c.Paint(Box(4, 4, float(kTallyW) - 4, float(kTallyH) - 4, 7), look::kWalnutDark);
    text.Draw(c.img, "GOOD BLOWS", 14, int(kTallyW / 2), 17, look::kCream);
    for (int k = 1; k <= kCracks; ++k) {
        const PicturePoint at = MarkAt(k);
        c.Paint(Circle(at.x, at.y, kMarkRadius + 2), look::kBrassDark);
        c.Paint(Circle(at.x, at.y, kMarkRadius), look::kInset);
    }
    return std::move(c.img);
}

// A lit mark: the gauge's good green, bright, with a glint.
Image Mark()
{
    Canvas c(24, 24, 0);
    c.Paint(Circle(12, 12, kMarkRadius), 0xFF48D860, [](float x, float y) { return 1.15f - 0.02f * std::hypot(x - 9, y - 9); });
    c.Paint(Circle(9, 9, 2.5f), 0xD0FFFFFF);
    return std::move(c.img);
}

// Iron on stone: a deep thud with a gritty crack, 0.5 s.
std::vector<int16_t> StoneStroke()
{
    Track track = SilentTrack(0.5);
    AddNote(track, 0.0, 0.45, 70.0, 0.8, 0.5, 0.001, 9.0, {1.0, 0.6, 0.3});
    AddNoise(track, 0.0, 0.2, 0.7, 25.0, 0.3, 9191);
    return ToPcm16(track, 0.8);
}

bool GenerateHammer(const Context& ctx)
{
    TextPainter text;
    PuzzleOutput out;
    if (!text.Ok() || !out.Open(ctx, "hammer"))
        return false;
    const SceneLayout& scene = out.scene;
    const std::string& dir = out.dir;
    const std::string& rel = out.rel;
    bool ok = out.WritePiece("hammer_bench", Bench(), 0, 0, kBenchW, kBenchH);
    ok &= out.WritePiece("hammer_stone", Stone(), 0, 0, kStoneW, kStoneH);
    for (int k = 1; k <= kCracks; ++k) {
        const std::string name = "hammer_crack_" + std::to_string(k);
        ok &= out.WritePiece(name, Crack(k), 0, 0, kStoneW, kStoneH);
    }
    ok &= WritePicture(dir + "/hammer_hammer.png", PowerOfTwo(Hammer()));
    ok &= WriteModelFile(dir + "/hammer_hammer.model",
                         PictureQuad(-float(kHammerW) + 20, -float(kHammerH) / 2, kHammerW, kHammerH, rel + "hammer_hammer.png"));
    ok &= WritePicture(dir + "/hammer_shadow.png", PowerOfTwo(Shadow()));
    ok &= WriteModelFile(dir + "/hammer_shadow.model",
                         PictureQuad(-float(kShadowW) / 2, -float(kShadowH) / 2, kShadowW, kShadowH, rel + "hammer_shadow.png"));
    ok &= WritePicture(dir + "/hammer_flash.png", PowerOfTwo(Flash()));
    ok &= WriteModelFile(dir + "/hammer_flash.model",
                         PictureQuad(-float(kFlash) / 2, -float(kFlash) / 2, kFlash, kFlash, rel + "hammer_flash.png"));
    ok &= out.WritePiece("hammer_sign", Sign(text), 0, 0, kSignW, kSignH);
    const Image gauge = Gauge(text);
    ok &= out.WritePiece("hammer_gauge", gauge, 0, 0, gauge.width, gauge.height);
    ok &= out.WritePiece("hammer_needle", Needle(), 0, -14, 40, 28);
    // The tally's plate from its lower left corner; each mark in its socket,
    // a quad placed within the plate (the marks' clips key no place).
    ok &= out.WritePiece("hammer_tally", Tally(text), 0, 0, kTallyW, kTallyH);
    for (int k = 1; k <= kCracks; ++k) {
        const PicturePoint at = MarkAt(k);
        ok &= out.WritePiece("hammer_mark_" + std::to_string(k), Mark(), at.x - 12, float(kTallyH) - at.y - 12, 24, 24);
    }
    // The remarks: four frames of 240 x 70, each clip running through them
    // all (the remark shows in the middle of it).
    const struct {
        const char* name;
        const char* words;
        uint32_t body;
        std::vector<const char*> clips;
    } remarks[] = {{"hammer_remark_soft", "Too soft!", 0xFF505860, {"hit6"}},
                   {"hammer_remark_hard", "Too hard!", 0xFF8A2222, {"hit1"}},
                   {"hammer_remark_good", "Good blow!", 0xFF226A30, {"hit2", "hit3", "hit4", "hit5"}}};
    for (const auto& r : remarks) {
        ok &= WritePicture(dir + "/" + r.name + ".png", PowerOfTwo(Remark(text, r.words, r.body)));
        const float cu = 240.0f / float(platform::gpu::NextPowerOfTwo(4 * 240)), cv = 70.0f / 128.0f;
        ModelDesc m = CellQuad(240, 70, cu, cv, rel + r.name + ".png");
        m.frameWidth = cu;
        m.frameHeight = cv;
        m.frameCount = 4;
        m.columns = 4;
        for (const char* clip : r.clips)
            m.textureClips.push_back({clip, {0, 3, 1.2f, false}});
        ok &= WriteModelFile(dir + "/" + r.name + ".model", m);
    }

    // Keyed positions replace the scene's translations: each clip keeps its object's place.
    auto fixed = [&](const std::string& path, size_t keys) {
        const vector3 at = scene.Position(path);
        return std::vector<MotionKey>(keys, MotionKeyOf(at.x, at.y, at.z));
    };
    MotionData down;
    down.positions = fixed("molotok", 2);
    down.rotations = {TurnKey(-45), TurnKey(0)};
    down.keyTimes = {0, 1};
    ok &= WriteMotionFile(dir + "/hammer_down.motion", down);
    // The gauge's needle rides the hammer's "down": its end (the hammer at
    // rest) at the gauge's foot, its start (raised a whole second) at the top.
    {
        const vector3 foot = scene.Position("needle");
        MotionData needle;
        needle.positions = {MotionKeyOf(foot.x, foot.y + float(kGaugeH), foot.z), MotionKeyOf(foot.x, foot.y, foot.z)};
        needle.keyTimes = {0, 1};
        ok &= WriteMotionFile(dir + "/hammer_needle.motion", needle);
    }
    MotionData shake;
    shake.positions = fixed("bg", 4);
    shake.positions[1].v[1] -= 6;
    shake.positions[2].v[1] += 3;
    shake.keyTimes = {0, 1, 2, 3};
    ok &= WriteMotionFile(dir + "/hammer_bench_shake.motion", shake);
    MotionData crack;
    crack.positions = fixed("crack_1", 2);
    crack.colours = {MotionKeyOf(1, 1, 1, 0), MotionKeyOf(1, 1, 1, 1)};
    crack.keyTimes = {0, 1};
    ok &= WriteMotionFile(dir + "/hammer_crack.motion", crack);
    MotionData mark;
    mark.positions = {MotionKeyOf(0, 0, -1), MotionKeyOf(0, 0, -1)};
    mark.colours = {MotionKeyOf(1, 1, 1, 0), MotionKeyOf(1, 1, 1, 1)};
    mark.keyTimes = {0, 1};
    ok &= WriteMotionFile(dir + "/hammer_mark.motion", mark);
    // The shadow darkens and spreads as the head lands; weak (hit6) and
    // strong (hit1) strikes leave it fainter and darker.
    MotionData shadow;
    shadow.positions = fixed("shadow", 13);
    for (int i = 0; i <= 12; ++i) {
        const bool landed = i % 2 == 1;
        const float alpha = !landed ? 0.1f : i == 1 ? 0.95f : i == 11 ? 0.35f : 0.7f;
        shadow.scales.push_back(landed ? MotionKeyOf(0, 0, 0) : MotionKeyOf(-0.5f, -0.5f, 0));
        shadow.colours.push_back(MotionKeyOf(1, 1, 1, alpha));
        shadow.keyTimes.push_back(float(i));
    }
    ok &= WriteMotionFile(dir + "/hammer_shadow.motion", shadow);
    MotionData flash;
    flash.positions = {MotionKeyOf(0, 0, 0), MotionKeyOf(0, 0, 0)};
    flash.scales = {MotionKeyOf(-0.6f, -0.6f, 0), MotionKeyOf(0.3f, 0.3f, 0)};
    flash.colours = {MotionKeyOf(1, 1, 1, 1), MotionKeyOf(1, 1, 1, 0)};
    flash.keyTimes = {0, 1};
    ok &= WriteMotionFile(dir + "/hammer_flash.motion", flash);
    MotionData pulse;
    pulse.positions = fixed("indicator_sign", 3);
    pulse.colours = {MotionKeyOf(1, 1, 1, 1), MotionKeyOf(1, 1, 0.7f, 1), MotionKeyOf(1, 1, 1, 1)};
    pulse.keyTimes = {0, 1, 2};
    ok &= WriteMotionFile(dir + "/hammer_sign_pulse.motion", pulse);

    CreateDirectoryRecursive(ctx.data + "/sounds");
    ok &= WriteBytes(ctx.data + "/sounds/stone_stroke.wav", Wav(StoneStroke()));

    // Each hold lasts 0.375 s of the game's clock (the good window is 0.2
    // to 0.55), which runs good / 3 + 0.8 times as fast after `good` good
    // strikes; a hold starts a second after the last release (the impact
    // and the 0.5 s wait after it).
    int x, y;
    scene.ScreenPoint("stone", float(kStoneW) / 2, float(kStoneH) / 2, x, y);
    SolutionWriter solution;
    solution.Comment("hammer: seven holds in the good window of the quickening clock");
    float t = 0.8f;
    for (int good = 0; good < kCracks; ++good) {
        const float hold = 0.375f / (float(good) / 3.0f + 0.8f);
        solution.Press(t, x, y);
        solution.Release(t + hold, x, y);
        t += hold + 1.0f;
    }
    ok &= WriteBytes(SolutionPath(ctx.data, "hammer"), solution.Text());
    return ok;
}

} // namespace

RQX_GENERATOR("hammer", GenerateHammer);
