// The fan puzzle "fan": the dark duct behind a ventilation grille with a
// fan in its corner, the riveted sheet-metal baffles (each as large as the scene's duct layout makes it),
// a red horseshoe magnet on a string, a small brass key, the key's lift to
// the magnet, the duct's looping hum "vents", and the solution input: the
// magnet steered along the passage to the key.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/files/cDirectory.h"
#include "tools/contentgen/ContentFiles.h"
#include "tools/contentgen/Drawing.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/MotionWriter.h"
#include "tools/contentgen/PuzzleContent.h"
#include "tools/contentgen/SoundSynth.h"

namespace {

using namespace contentgen;

constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kBackW = 624, kBackH = 400, kMagnet = 50, kKeyW = 70, kKeyH = 40;

// The steel panel round the duct's opening that fills the frame: the game
// draws only inside the opening, so the panel is part of the frame. Its
// hole is the opening ("back", at (hx, hy) from the panel's lower left).
constexpr uint32_t kPanelW = 796, kPanelH = 564;

Image Panel(float hx, float hy)
{
    Image img(kPanelW, kPanelH, 0);
    FillMetal(img, 0, 0, float(kPanelW), float(kPanelH), 0xFF3A4048, 0xFF6A727C, 83);
    for (float x : {24.0f, float(kPanelW) - 24})
        for (float y = 24; y < float(kPanelH); y += 86)
            FillCircle(img, x, y, 6, 0xFF9AA0A8);
    // The hole, with a dark lip round it.
    const float top = float(kPanelH) - hy - float(kBackH);
    FillRect(img, hx - 8, top - 8, hx + float(kBackW) + 8, top + float(kBackH) + 8, 0xFF14161A);
    for (uint32_t y = uint32_t(top); y < uint32_t(top) + kBackH; ++y)
        for (uint32_t x = uint32_t(hx); x < uint32_t(hx) + kBackW; ++x)
            img.At(x, y) = 0;
    return img;
}

// The baffles' sizes (world units), in the order of "col_1".."col_4".
struct Baffle {
    uint32_t w, h;
};
constexpr Baffle kBaffles[4] = {{624, 35}, {275, 275}, {259, 240}, {349, 35}};

// The duct: dark sheet metal, a fan in the lower right corner, grille slats.
Image Back()
{
    Image img(kBackW, kBackH, 0);
    FillMetal(img, 0, 0, float(kBackW), float(kBackH), 0xFF1A1C20, 0xFF34383E, 82);
    const float fx = 540, fy = 330;
    FillCircle(img, fx, fy, 62, 0xFF202428);
    for (int i = 0; i < 5; ++i) {
        const double a = i * 2 * kPi / 5;
        DrawLine(img, fx, fy, fx + float(std::cos(a)) * 54, fy + float(std::sin(a)) * 54, 18, 0xFF50565E);
    }
    FillCircle(img, fx, fy, 10, 0xFF8A9098);
    for (float y = 10; y < float(kBackH); y += 40)
        FillRect(img, 0, y, float(kBackW), y + 3, 0x40A0A8B0);
    return img;
}

Image BafflePicture(const Baffle& b)
{
    Image img(b.w, b.h, 0);
    FillMetal(img, 0, 0, float(b.w), float(b.h), 0xFF5A6068, 0xFFA8B0B8, 83 + b.w);
    FillRect(img, 0, 0, float(b.w), 2, 0xFF2A2E34);
    FillRect(img, 0, float(b.h) - 2, float(b.w), float(b.h), 0xFF2A2E34);
    for (float x = 12; x < float(b.w) - 6; x += 48)
        for (float y : {8.0f, float(b.h) - 8})
            FillCircle(img, x, y, 3, 0xFF30343A);
    return img;
}

// A red horseshoe magnet with silver poles, its string going up.
Image Magnet()
{
    Image img(kMagnet, kMagnet, 0);
    FillRing(img, 25, 22, 9, 21, 0xFFC02020);
    FillRect(img, 4, 22, 46, 48, 0);
    FillRect(img, 4, 22, 16, 42, 0xFFC02020);
    FillRect(img, 34, 22, 46, 42, 0xFFC02020);
    FillRect(img, 4, 40, 16, 48, 0xFFD8DCE0);
    FillRect(img, 34, 40, 46, 48, 0xFFD8DCE0);
    FillRect(img, 24, 0, 26, 2, 0xFFE0E0E0);
    return img;
}

Image Key()
{
    Image img(kKeyW, kKeyH, 0);
    FillRing(img, 14, 20, 6, 13, 0xFFD8A838);
    FillRect(img, 26, 17, 66, 23, 0xFFD8A838);
    FillRect(img, 52, 23, 58, 33, 0xFFD8A838);
    FillRect(img, 60, 23, 66, 30, 0xFFD8A838);
    return img;
}

// The duct's hum: a low rumble under soft air noise, 1 s (looped).
std::vector<int16_t> Vents()
{
    Track track = SilentTrack(1.0);
    AddNoise(track, 0.0, 1.0, 0.35, 0.0, 0.9, 4711);
    for (double hz : {55.0, 110.0})
        AddNote(track, 0.0, 1.0, hz, 0.25, 0.5, 0.0, 0.0, {1.0, 0.3});
    return ToPcm16(track, 0.5);
}

bool GenerateFan(const Context& ctx)
{
    PuzzleOutput out;
    if (!out.Open(ctx, "fan"))
        return false;
    const SceneLayout& scene = out.scene;
    const std::string& dir = out.dir;
    const std::string& rel = out.rel;
    bool ok = out.WritePiece("fan_back", Back(), 0, 0, kBackW, kBackH);
    {
        const vector3 back = out.scene.Position("back"), panel = out.scene.Position("border/panel");
        ok &= out.WritePiece("fan_panel", Panel(back.x - panel.x, back.y - panel.y), 0, 0, kPanelW, kPanelH);
    }
    for (int i = 0; i < 4; ++i) {
        const std::string name = "fan_baffle_" + std::to_string(i + 1);
        ok &= out.WritePiece(name, BafflePicture(kBaffles[i]), 0, 0, kBaffles[i].w, kBaffles[i].h);
    }
    ok &= WritePicture(dir + "/fan_magnet.png", PowerOfTwo(Magnet()));
    ok &= WriteModelFile(dir + "/fan_magnet.model",
                         PictureQuad(-float(kMagnet) / 2, -float(kMagnet) / 2, kMagnet, kMagnet, rel + "fan_magnet.png"));
    ok &= WritePicture(dir + "/fan_key.png", PowerOfTwo(Key()));
    ok &= WriteModelFile(dir + "/fan_key.model",
                         PictureQuad(-float(kKeyW) / 2, -float(kKeyH) / 2, kKeyW, kKeyH, rel + "fan_key.png"));
    // The key jumps up to the magnet's poles.
    const vector3 key = scene.Position("key_parent");
    MotionData lift;
    lift.positions = {MotionKeyOf(key.x, key.y, key.z), MotionKeyOf(key.x, key.y + 12, key.z)};
    lift.keyTimes = {0, 1};
    ok &= WriteMotionFile(dir + "/fan_key_lift.motion", lift);

    CreateDirectoryRecursive(ctx.data + "/sounds");
    ok &= WriteBytes(ctx.data + "/sounds/vents.wav", Wav(Vents()));

    // Along the passage's middle: right, up, right to the key, 8 pixels a
    // step every 0.02 s; the key is reached before the release.
    const vector3 magnet = scene.Position("magnit");
    const vector3 corner1(520, magnet.y, 0), corner2(520, key.y, 0);
    const std::vector<vector3> path = {magnet, corner1, corner2, key};
    SolutionWriter solution;
    solution.Comment("fan: the magnet along the passage to the key");
    float t = 0.5f;
    solution.Press(t, int(magnet.x), int(768 - magnet.y));
    for (size_t i = 1; i < path.size(); ++i) {
        const vector3 a = path[i - 1], b = path[i];
        const int steps = std::max(1, int(std::hypot(b.x - a.x, b.y - a.y) / 8));
        for (int s = 1; s <= steps; ++s) {
            t += 0.02f;
            const float f = float(s) / float(steps);
            solution.Move(t, int(std::lround(a.x + (b.x - a.x) * f)), int(std::lround(768 - (a.y + (b.y - a.y) * f))));
        }
    }
    solution.Release(t + 0.2f, int(key.x), int(768 - key.y));
    ok &= WriteBytes(SolutionPath(ctx.data, "fan"), solution.Text());
    return ok;
}

} // namespace

RQX_GENERATOR("fan", GenerateFan);
