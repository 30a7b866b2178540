// The melody rollers "platens": a walnut music box with six brass rollers
// (each pinned and tinted after its note), two rows of lamps (their sockets
// in the box, the lit glass as pictures of their own), the dimming of a
// sounding roller and the lamps' glow, the notes "melody1".."melody6" (a
// major scale's steps), "error" (the chime "bingo" is the safe's), and the solution input: the five
// melodies the game draws after the seed on the solution's first line, each
// clicked back once its demonstration has played.
#include <cmath>
#include <string>
#include <vector>

#include "engine/files/cDirectory.h"
#include "engine/math/Random.h"
#include "tools/contentgen/ContentFiles.h"
#include "tools/contentgen/Drawing.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/MotionWriter.h"
#include "tools/contentgen/PuzzleContent.h"
#include "tools/contentgen/SoundSynth.h"

namespace {

using namespace contentgen;

constexpr uint32_t kBoxW = 796, kBoxH = 564, kRollerW = 90, kRollerH = 200, kLamp = 40;
constexpr int kRollers = 6, kLamps = 5;
constexpr uint32_t kTints[kRollers] = {0xFFE06040, 0xFFE0A040, 0xFFE0E060, 0xFF60D070, 0xFF60A0E0, 0xFFA070E0};

// Middles from the box's lower left corner (y upwards).
float RollerX(int i) { return 101.0f + 118.0f * float(i); }
constexpr float kRollerY = 242, kGreenY = 502, kRedY = 452;
float LampX(int i) { return 198.0f + 100.0f * float(i); }

// The seed of the melodies the solution input is written for.
constexpr uint32_t kPlatensSeed = 1877;
// The game's wait before each demonstration and the length of a roller's
// clip "wal1" in the hand-written scene, in seconds.
constexpr float kDemoDelay = 1.2f;
constexpr float kRollerClip = 0.5f;
// Room for the frames between one clip's end and the next note.
constexpr float kNoteSlack = 0.05f;
constexpr int kLevels = 5;

Image Box()
{
    Image img(kBoxW, kBoxH, 0);
    FillMetal(img, 0, 0, float(kBoxW), float(kBoxH), 0xFF2A160A, 0xFF5A3418, 7);
    FillShape(img, [](float x, float y) { return BoxDistance(x, y, 40, float(kBoxH) - 370, float(kBoxW) - 40, float(kBoxH) - 110, 16); },
              0xFF1A0C06);
    for (int i = 0; i < kLamps; ++i)
        for (float y : {kGreenY, kRedY}) {
            FillCircle(img, LampX(i), float(kBoxH) - y, 22, 0xFF8A6A30);
            FillCircle(img, LampX(i), float(kBoxH) - y, 17, 0xFF2A2620);
        }
    return img;
}

// A brass roller tinted after its note, lit down the middle, with pins.
Image Roller(int i)
{
    Image img(kRollerW, kRollerH, 0);
    const uint32_t tint = kTints[i];
    FillShape(img, [](float x, float y) { return BoxDistance(x, y, 6, 4, float(kRollerW) - 6, float(kRollerH) - 4, 14); },
              [&](float x, float) {
                  const float t = std::fabs(x - 36) / 50;
                  return Mix(Mix(0xFFFFF0C0, tint, 0.5f), Scale(tint, 0.35f), std::clamp(t, 0.0f, 1.0f));
              });
    for (int k = 0; k < 9; ++k)
        FillCircle(img, 20 + float((k * 37) % 50), 20 + float(k) * 20, 3, 0xFF3A2A10);
    return img;
}

Image Lamp(uint32_t colour)
{
    Image img(kLamp, kLamp, 0);
    FillShape(img, [](float x, float y) { return CircleDistance(x, y, 20, 20, 17); },
              [&](float x, float y) { return Mix(0xFFFFFFFF, colour, std::clamp(std::hypot(x - 15, y - 15) / 12, 0.0f, 1.0f)); });
    return img;
}

std::vector<int16_t> Chime(int midi)
{
    Track track = SilentTrack(0.6);
    AddNote(track, 0.0, 0.6, NoteHz(midi), 0.6, 0.5, 0.002, 6.0, {1.0, 0.0, 0.3, 0.0, 0.15});
    return ToPcm16(track, 0.6);
}

bool GeneratePlatens(const Context& ctx)
{
    PuzzleOutput out;
    if (!out.Open(ctx, "platens"))
        return false;
    const std::string& dir = out.dir;
    const std::string& rel = out.rel;
    const vector3 corner = out.scene.Position("background");
    bool ok = WritePicture(dir + "/platens_box.png", PowerOfTwo(Box()));
    ok &= WriteModelFile(dir + "/platens_box.model", PictureQuad(0, 0, kBoxW, kBoxH, rel + "platens_box.png"));
    auto placed = [&](const std::string& name, const Image& picture, float cx, float cy) {
        bool written = WritePicture(dir + "/" + name + ".png", PowerOfTwo(picture));
        return written & WriteModelFile(dir + "/" + name + ".model",
                                        PictureQuad(corner.x + cx - float(picture.width) / 2,
                                                    corner.y + cy - float(picture.height) / 2, picture.width,
                                                    picture.height, rel + name + ".png"));
    };
    for (int i = 0; i < kRollers; ++i)
        ok &= placed("platens_roller_" + std::to_string(i + 1), Roller(i), RollerX(i), kRollerY);
    for (int i = 0; i < kLamps; ++i) {
        ok &= placed("platens_lamp_green_" + std::to_string(i + 1), Lamp(0xFF30E050), LampX(i), kGreenY);
        ok &= placed("platens_lamp_red_" + std::to_string(i + 1), Lamp(0xFFFF3030), LampX(i), kRedY);
    }
    // A roller played (by the tune or by the player) jumps up in its slot and
    // drops back, so the tune can be watched as well as heard.
    MotionData jump;
    jump.positions = {MotionKeyOf(0, 0, 10), MotionKeyOf(0, 26, 10), MotionKeyOf(0, 0, 10)};
    jump.keyTimes = {0, 1, 2};
    ok &= WriteMotionFile(dir + "/platens_dim.motion", jump);
    ok &= WriteMotionFile(dir + "/platens_glow.motion", WhiteFade({0, 1}));

    CreateDirectoryRecursive(ctx.data + "/sounds");
    const int scale[kRollers] = {72, 74, 76, 77, 79, 81};
    for (int i = 0; i < kRollers; ++i)
        ok &= WriteBytes(ctx.data + "/sounds/melody" + std::to_string(i + 1) + ".wav", Wav(Chime(scale[i])));
    Track error = SilentTrack(0.5);
    AddNote(error, 0.0, 0.5, 110, 0.6, 0.5, 0.005, 3.0, {1.0, 0.6, 0.5, 0.4});
    AddNote(error, 0.0, 0.5, 116.5, 0.5, 0.5, 0.005, 3.0, {1.0, 0.6, 0.5, 0.4});
    ok &= WriteBytes(ctx.data + "/sounds/error.wav", Wav(ToPcm16(error, 0.6)));

    // The melodies as the game draws them after the seed: level l's of l + 2
    // notes, never one roller twice in a row, drawn when its demonstration
    // starts (1.2 s after the opening or after the last melody's last
    // click). Once every note has sounded, the rollers are clicked in the
    // melody's order, each after the last one's clip has ended.
    SeedRandom(kPlatensSeed);
    SolutionWriter solution;
    solution.Comment("seed " + std::to_string(kPlatensSeed));
    solution.Comment("platens: each melody the game draws after the seed, clicked back once it has played");
    float demonstration = kDemoDelay;
    for (int level = 0; level < kLevels; ++level) {
        std::vector<int> melody;
        for (int k = 0; k < level + 2; ++k) {
            int r = Random() % kRollers;
            if (!melody.empty() && r == melody.back() && ++r == kRollers)
                r = 0;
            melody.push_back(r);
        }
        float t = demonstration + float(melody.size()) * (kRollerClip + kNoteSlack) + 0.25f;
        for (int roller : melody) {
            solution.Click(t, int(std::lround(corner.x + RollerX(roller))), int(std::lround(768 - (corner.y + kRollerY))));
            demonstration = t + kDemoDelay;
            t += kRollerClip + 0.15f;
        }
    }
    ok &= WriteBytes(SolutionPath(ctx.data, "platens"), solution.Text());
    return ok;
}

} // namespace

RQX_GENERATOR("platens", GeneratePlatens);
