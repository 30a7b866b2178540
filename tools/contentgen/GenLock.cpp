// The lock puzzle "lock": an iron-banded door, a steel padlock with its
// shackle and a brass plug with a keyhole, a bent hairpin whose middle sits
// on the keyhole, a tension wrench, the lamps that show how close a try
// came, the plug's quarter turn, the padlock's
// shake and the wrench's push, the pin's scratching "shpilka_loop" and the
// click "key_use", and the solution input for the target the game draws
// after the random generator is seeded as its first line says: the pin
// turned by that many radians, then the plug clicked.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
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

constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kDoorW = 796, kDoorH = 564, kBodyW = 300, kBodyH = 400, kPlug = 150;
constexpr uint32_t kPinW = 140, kPinH = 24, kWrenchW = 40, kWrenchH = 150, kLamp = 26;
// The seed the solution is written for.
constexpr uint32_t kSeed = 2027;

Image Door()
{
    Image img(kDoorW, kDoorH, 0);
    FillMetal(img, 0, 0, float(kDoorW), float(kDoorH), 0xFF3A2414, 0xFF6E4626, 61);
    for (float x = 0; x < float(kDoorW); x += 100)
        FillRect(img, x, 0, x + 3, float(kDoorH), 0xFF22140A);
    for (float y : {60.0f, float(kDoorH) - 90})
        FillMetal(img, 0, y, float(kDoorW), y + 36, 0xFF2C2E30, 0xFF5C6064, 62);
    return img;
}

// The padlock: a steel shackle over a steel body with a rim, its middle at
// (150, 160) from the bottom left, where the plug goes, and the dark
// sockets of the lamps at the picture's points in sockets.
Image Body(const std::vector<std::pair<float, float>>& sockets)
{
    Image img(kBodyW, kBodyH, 0);
    FillRing(img, 150, 130, 70, 98, 0xFF6A7078);
    FillRing(img, 150, 130, 76, 92, 0xFFB0B8C0);
    FillLitBar(img, 10, 150, 280, 245, 0xFF50565E, 26);
    FillLitBar(img, 20, 160, 260, 225, 0xFF8C949C, 22);
    for (float x : {40.0f, 260.0f})
        for (float y : {180.0f, 370.0f})
        {
            FillCircle(img, x, y, 6, 0xFF40464C);
            FillCircle(img, x - 1, y - 1, 4, 0xFFD0D6DC);
        }
    for (const auto& [x, y] : sockets) {
        FillCircle(img, x, y, kLamp / 2 + 2, 0xFF6E5020);
        FillCircle(img, x, y, kLamp / 2 - 2, 0xFF1A2018);
    }
    return img;
}

// A lamp lit: green glass glowing in its brass rim, kLamp across.
Image Lamp()
{
    Image img(kLamp, kLamp, 0);
    const float c = float(kLamp) / 2;
    FillCircle(img, c, c, c, 0xFF6E5020);
    FillCircle(img, c, c, c - 3, 0xFF30D850);
    FillCircle(img, c - 3, c - 3, c - 8, 0xFF9CF8A8);
    FillCircle(img, c - 4, c - 5, 2.5f, 0xFFF0FFF0);
    return img;
}

// The plug: a brass disc with a keyhole.
Image Plug()
{
    Image img(kPlug, kPlug, 0);
    const float c = float(kPlug) / 2;
    FillCircle(img, c, c, c - 1, 0xFF6A4A14);
    FillCircle(img, c, c, c - 6, 0xFFD8A838);
    FillRing(img, c, c, c - 20, c - 16, 0xFFF0D070);
    FillCircle(img, c, c - 14, 12, 0xFF101010);
    FillRect(img, c - 5, c - 14, c + 5, c + 30, 0xFF101010);
    return img;
}

// The hairpin lying along x, its middle on the keyhole: a steel wire bent
// back on itself at the right, its tip bent up at the left.
Image Pin()
{
    Image img(kPinW, kPinH, 0);
    DrawLine(img, 14, 12, 130, 8, 4, 0xFF30343A);
    DrawLine(img, 14, 12, 130, 8, 2, 0xFFD0D4DA);
    DrawLine(img, 30, 15, 130, 16, 4, 0xFF30343A);
    DrawLine(img, 30, 15, 130, 16, 2, 0xFFD0D4DA);
    FillCircle(img, 131, 12, 5, 0xFF30343A);
    DrawLine(img, 14, 12, 5, 4, 4, 0xFF30343A);
    return img;
}

Image Wrench()
{
    Image img(kWrenchW, kWrenchH, 0);
    DrawLine(img, 20, 10, 20, 140, 8, 0xFF2A2A2A);
    DrawLine(img, 20, 10, 20, 140, 4, 0xFF9AA0A8);
    return img;
}

// A steel pin scratching in a lock, 0.5 s (looped while the pin turns).
std::vector<int16_t> PinLoop()
{
    Track track = SilentTrack(0.5);
    for (int i = 0; i < 10; ++i)
        AddNoise(track, 0.05 * i, 0.03, 0.4, 60.0, 0.1, 700 + uint32_t(i));
    return ToPcm16(track, 0.4);
}

// The plug pressed and tried: a dull click, 0.25 s.
std::vector<int16_t> KeyUse()
{
    Track track = SilentTrack(0.25);
    AddNoise(track, 0.0, 0.05, 0.9, 50.0, 0.4, 8181);
    AddNote(track, 0.0, 0.2, 620.0, 0.3, 0.5, 0.001, 25.0, {1.0, 0.3});
    return ToPcm16(track, 0.7);
}

bool GenerateLock(const Context& ctx)
{
    PuzzleOutput out;
    if (!out.Open(ctx, "lock"))
        return false;
    const SceneLayout& scene = out.scene;
    const std::string& dir = out.dir;
    const std::string& rel = out.rel;
    bool ok = out.WritePiece("lock_door", Door(), 0, 0, kDoorW, kDoorH);
    // The lamps' sockets where the scene puts the lamps on the padlock (its
    // picture's point (150, 160) from the bottom left is the padlock's place).
    const vector3 lockAt = scene.Position("lock_parent");
    std::vector<std::pair<float, float>> sockets;
    for (int n = 1; scene.Has("lock_parent/lamp_" + std::to_string(n)); ++n) {
        const vector3 at = scene.Position("lock_parent/lamp_" + std::to_string(n));
        sockets.emplace_back(at.x - lockAt.x + 150, float(kBodyH) - 160 - (at.y - lockAt.y));
    }
    ok &= WritePicture(dir + "/lock_body.png", PowerOfTwo(Body(sockets)));
    ok &= out.WritePiece("lock_lamp", Lamp(), -float(kLamp) / 2, -float(kLamp) / 2);
    ok &= WriteModelFile(dir + "/lock_body.model", PictureQuad(-150, -160, kBodyW, kBodyH, rel + "lock_body.png"));
    ok &= WritePicture(dir + "/lock_plug.png", PowerOfTwo(Plug()));
    ok &= WriteModelFile(dir + "/lock_plug.model",
                         PictureQuad(-float(kPlug) / 2, -float(kPlug) / 2, kPlug, kPlug, rel + "lock_plug.png"));
    ok &= WritePicture(dir + "/lock_pin.png", PowerOfTwo(Pin()));
    ok &= WriteModelFile(dir + "/lock_pin.model", PictureQuad(-float(kPinW) / 2, -float(kPinH) / 2, kPinW, kPinH, rel + "lock_pin.png"));
    ok &= WritePicture(dir + "/lock_wrench.png", PowerOfTwo(Wrench()));
    ok &= WriteModelFile(dir + "/lock_wrench.model", PictureQuad(-20, -150, kWrenchW, kWrenchH, rel + "lock_wrench.png"));

    const vector3 pinAt = scene.Position("shpilka");
    const vector3 wrenchAt = scene.Position("wrench");
    // The pin: one whole turn, clockwise (as the pointer turns it), about its middle.
    MotionData pin;
    for (int i = 0; i <= 4; ++i) {
        pin.positions.push_back(MotionKeyOf(pinAt.x, pinAt.y, pinAt.z));
        pin.rotations.push_back(TurnKey(-90.0f * float(i)));
        pin.keyTimes.push_back(float(i));
    }
    ok &= WriteMotionFile(dir + "/lock_pin_turn.motion", pin);
    // The plug: a whole turn clockwise; the lock opens at its first quarter.
    MotionData plug;
    for (int i = 0; i <= 4; ++i) {
        plug.positions.push_back(MotionKeyOf(0, 0, -2));
        plug.rotations.push_back(TurnKey(-90.0 * i));
        plug.keyTimes.push_back(float(i));
    }
    ok &= WriteMotionFile(dir + "/lock_plug_turn.motion", plug);
    // A failed try shakes the padlock hard enough to be seen from across
    // the room: four swings dying away.
    MotionData shake;
    constexpr float kSwing[] = {0, 16, -14, 11, -8, 5, -3, 1, 0};
    for (int i = 0; i <= 8; ++i) {
        shake.positions.push_back(MotionKeyOf(lockAt.x + kSwing[i], lockAt.y, lockAt.z));
        shake.keyTimes.push_back(float(i));
    }
    ok &= WriteMotionFile(dir + "/lock_shake.motion", shake);
    MotionData push;
    push.positions = {MotionKeyOf(wrenchAt.x, wrenchAt.y, wrenchAt.z), MotionKeyOf(wrenchAt.x, wrenchAt.y - 8, wrenchAt.z),
                      MotionKeyOf(wrenchAt.x, wrenchAt.y, wrenchAt.z)};
    push.keyTimes = {0, 1, 2};
    ok &= WriteMotionFile(dir + "/lock_wrench_push.motion", push);

    CreateDirectoryRecursive(ctx.data + "/sounds");
    ok &= WriteBytes(ctx.data + "/sounds/shpilka_loop.wav", Wav(PinLoop()));
    ok &= WriteBytes(ctx.data + "/sounds/key_use.wav", Wav(KeyUse()));

    // The target the game draws at its Show after this seed; the pin
    // follows the pointer's angle about its middle, a whole circle clockwise
    // for the whole turn.
    SeedRandom(kSeed);
    const float target = RandomUnit();
    const float cx = pinAt.x, cy = 768 - pinAt.y, radius = 60;
    SolutionWriter solution;
    solution.Comment("seed " + std::to_string(kSeed));
    solution.Comment("lock: the pin turned " + std::to_string(target) + " of a turn clockwise, then the plug tried");
    solution.Press(0.5f, int(std::lround(cx + radius)), int(std::lround(cy)));
    const int steps = std::max(2, int(target * 90) + 1);
    double a = 0;
    for (int i = 1; i <= steps; ++i) {
        a = double(target) * 2 * kPi * i / steps;
        solution.Move(0.6f + 0.02f * float(i), int(std::lround(cx + radius * std::cos(a))),
                      int(std::lround(cy + radius * std::sin(a))));
    }
    const float end = 0.7f + 0.02f * float(steps);
    solution.Release(end, int(std::lround(cx + radius * std::cos(a))), int(std::lround(cy + radius * std::sin(a))));
    // The plug across the pin, which now lies turned clockwise by the target.
    const double across = kPi / 2 - double(target) * 2 * kPi;
    solution.Click(end + 0.3f, int(std::lround(cx + 50 * std::cos(across))), int(std::lround(cy - 50 * std::sin(across))));
    ok &= WriteBytes(SolutionPath(ctx.data, "lock"), solution.Text());
    return ok;
}

} // namespace

RQX_GENERATOR("lock", GenerateLock);
