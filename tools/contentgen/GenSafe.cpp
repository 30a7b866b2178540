// The safe "safe": a dark steel door with a ring of eight engraved symbols
// round the combination dial, each symbol's lamp (dim, and lit: a two-frame
// picture whose clip "light" turns it on), the dial with its pointer and
// its turn (clockwise, one full turn over the clip), the tick "safe_rotate"
// and the chime "bingo", Grandfather's portrait in the library with the
// combination on the plate of its frame, and the safe opened, and the
// solution input: for each symbol of the combination a
// grip on the dial and a drag about its centre by half the turn needed
// (the dial moves by twice the angle swept).
#include <cmath>
#include <string>

#include "engine/files/cDirectory.h"
#include "game/minigames/safe/SafeWindows.h"
#include "tools/contentgen/ContentFiles.h"
#include "tools/contentgen/Drawing.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/MotionWriter.h"
#include "tools/contentgen/PuzzleContent.h"
#include "tools/contentgen/SoundSynth.h"

namespace {

using namespace contentgen;

constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kDial = 240, kLamp = 64;

// Symbol k (0..7) of radius r at (cx, cy): ring, triangle, square, star,
// crescent, cross, diamond, hourglass.
void Symbol(Image& img, int k, float cx, float cy, float r, uint32_t ink, uint32_t ground)
{
    auto poly = [&](std::initializer_list<std::pair<float, float>> points) {
        const auto* p = points.begin();
        for (size_t i = 0; i < points.size(); ++i) {
            const auto& a = p[i];
            const auto& b = p[(i + 1) % points.size()];
            DrawLine(img, cx + a.first * r, cy + a.second * r, cx + b.first * r, cy + b.second * r, r * 0.22f, ink);
        }
    };
    switch (k) {
    case 0: FillRing(img, cx, cy, r * 0.55f, r * 0.85f, ink); break;
    case 1: poly({{0, -0.9f}, {0.85f, 0.7f}, {-0.85f, 0.7f}}); break;
    case 2: poly({{-0.7f, -0.7f}, {0.7f, -0.7f}, {0.7f, 0.7f}, {-0.7f, 0.7f}}); break;
    case 3:
        for (int i = 0; i < 5; ++i) {
            const double a = 2 * kPi * i / 5, b = 2 * kPi * (i + 2) / 5;
            DrawLine(img, cx + r * 0.9f * float(std::sin(a)), cy - r * 0.9f * float(std::cos(a)),
                     cx + r * 0.9f * float(std::sin(b)), cy - r * 0.9f * float(std::cos(b)), r * 0.18f, ink);
        }
        break;
    case 4:
        FillCircle(img, cx, cy, r * 0.85f, ink);
        FillCircle(img, cx + r * 0.4f, cy - r * 0.2f, r * 0.72f, ground);
        break;
    case 5:
        FillRect(img, cx - r * 0.2f, cy - r * 0.85f, cx + r * 0.2f, cy + r * 0.85f, ink);
        FillRect(img, cx - r * 0.85f, cy - r * 0.2f, cx + r * 0.85f, cy + r * 0.2f, ink);
        break;
    case 6: poly({{0, -0.9f}, {0.75f, 0}, {0, 0.9f}, {-0.75f, 0}}); break;
    default: poly({{-0.7f, -0.8f}, {0.7f, -0.8f}, {-0.7f, 0.8f}, {0.7f, 0.8f}}); break;
    }
}

// The door: dark steel, a recessed ring behind the symbols.
Image Door(const SceneLayout& scene)
{
    Image img(796, 564, 0);
    FillMetal(img, 0, 0, 796, 564, 0xFF202428, 0xFF4A5058, 101);
    const vector3 origin = scene.Position("background");
    const vector3 centre = scene.Position("handle");
    const float cx = centre.x - origin.x, cy = 564 - (centre.y - origin.y);
    FillCircle(img, cx, cy, 232, 0xFF14171A);
    FillCircle(img, cx, cy, 150, 0xFF2A2E34);
    return img;
}

// Grandfather's portrait in its gilt frame, w x h: a kindly old man in a
// dark coat against a green ground; the large one (w over 200) with a brass
// plate on its frame bearing the safe's four symbols, in order.
Image Portrait(uint32_t w, uint32_t h)
{
    Image img(w, h, 0);
    const float fw = float(w), fh = float(h), s = fw / 480.0f;
    const bool large = w > 200;
    const float plate = large ? 110 * s : 0;
    FillRect(img, 0, 0, fw, fh - plate, 0xFF8A6A20);
    FillRect(img, 6 * s, 6 * s, fw - 6 * s, fh - plate - 6 * s, 0xFFD8B048);
    FillRect(img, 26 * s, 26 * s, fw - 26 * s, fh - plate - 26 * s, 0xFF6E5020);
    const float x0 = 32 * s, y0 = 32 * s, x1 = fw - 32 * s, y1 = fh - plate - 32 * s;
    FillRect(img, x0, y0, x1, y1, 0xFF2E4A36);
    const float cx = (x0 + x1) / 2, top = y0, height = y1 - y0;
    // The coat (inside the painting: it reaches past the picture's foot),
    // the collar, the face, the white hair and beard, the spectacles.
    FillShape(
        img, PixelBox{x0, y0, x1, y1},
        [=](float x, float y) {
            return std::max(CircleDistance(x, y, cx, top + height * 1.05f, height * 0.48f), y - y1);
        },
        0xFF24201C);
    FillRect(img, cx - 18 * s, top + height * 0.6f, cx + 18 * s, top + height * 0.72f, 0xFFE8E4DC);
    FillCircle(img, cx, top + height * 0.42f, height * 0.2f, 0xFFE0B490);
    FillCircle(img, cx - height * 0.12f, top + height * 0.3f, height * 0.08f, 0xFFE8E8E8);
    FillCircle(img, cx + height * 0.12f, top + height * 0.3f, height * 0.08f, 0xFFE8E8E8);
    FillCircle(img, cx, top + height * 0.56f, height * 0.11f, 0xFFE8E8E8);
    for (float ex : {-1.0f, 1.0f})
        FillRing(img, cx + ex * height * 0.075f, top + height * 0.42f, height * 0.035f, height * 0.05f, 0xFF6E5020);
    if (!large)
        return img;
    // The plate under the painting, the symbols left to right.
    FillRect(img, 60 * s, fh - plate + 10 * s, fw - 60 * s, fh - 10 * s, 0xFF6E5020);
    FillRect(img, 64 * s, fh - plate + 14 * s, fw - 64 * s, fh - 14 * s, 0xFFD8B048);
    const float step = (fw - 160 * s) / 4;
    for (int i = 0; i < 4; ++i)
        Symbol(img, kSafeAnswer[size_t(i)], 80 * s + step * (float(i) + 0.5f), fh - plate / 2, 28 * s, 0xFF2A1A08,
               0xFFD8B048);
    return img;
}

// The safe opened: its door swung back against the wall, the dark inside.
Image OpenSafe()
{
    Image img(640, 480, 0);
    FillRect(img, 60, 60, 580, 430, 0xFF0C1210);
    FillRect(img, 60, 250, 580, 262, 0xFF1E2A24);
    FillRect(img, 0, 20, 56, 470, 0xFF2E4636);
    FillRect(img, 20, 200, 44, 280, 0xFF8A9098);
    return img;
}

// A symbol's lamp: dim in the left frame, lit in the right.
Image Lamp(int k)
{
    Image img(2 * kLamp, kLamp, 0);
    for (int frame = 0; frame < 2; ++frame) {
        const float ox = float(frame * int(kLamp)), c = float(kLamp) / 2;
        const uint32_t ground = frame ? 0xFF5A4010 : 0xFF24282C;
        FillCircle(img, ox + c, c, c - 2, ground);
        Symbol(img, k, ox + c, c, c * 0.62f, frame ? 0xFFFFD860 : 0xFF707880, ground);
    }
    return img;
}

// The dial: a knurled rim, a face and the pointer at the top.
Image Dial()
{
    Image img(kDial, kDial, 0);
    const float c = float(kDial) / 2;
    FillCircle(img, c, c, c - 1, 0xFF8A9098);
    for (int i = 0; i < 48; ++i) {
        const double a = 2 * kPi * i / 48;
        DrawLine(img, c + (c - 8) * float(std::sin(a)), c - (c - 8) * float(std::cos(a)), c + (c - 2) * float(std::sin(a)),
                 c - (c - 2) * float(std::cos(a)), 2, 0xFF40464C);
    }
    FillCircle(img, c, c, c - 12, 0xFFC8CED6);
    FillCircle(img, c, c, 30, 0xFF5A6068);
    for (float d = 0; d < 22; d += 1)
        FillRect(img, c - 12 + d * 0.55f, 14 + d, c + 12 - d * 0.55f, 15 + d, 0xFFB02020);
    return img;
}

std::vector<int16_t> Tick()
{
    Track track = SilentTrack(0.12);
    AddNoise(track, 0.0, 0.02, 0.7, 250.0, 0.1, 303);
    AddNote(track, 0.0, 0.1, 3100.0, 0.2, 0.5, 0.001, 50.0, {1.0});
    return ToPcm16(track, 0.5);
}

std::vector<int16_t> Bingo()
{
    Track track = SilentTrack(0.6);
    AddNote(track, 0.0, 0.5, NoteHz(84), 0.4, 0.5, 0.002, 6.0, {1.0, 0.2, 0.1});
    AddNote(track, 0.08, 0.5, NoteHz(91), 0.3, 0.5, 0.002, 6.0, {1.0, 0.2});
    return ToPcm16(track, 0.6);
}

// The angle of a window point about the centre, clockwise from the top.
double Bearing(int x, int y, float cx, float cy)
{
    return std::atan2(double(x) - cx, double(768 - y) - cy);
}

bool GenerateSafe(const Context& ctx)
{
    PuzzleOutput out;
    if (!out.Open(ctx, "safe"))
        return false;
    const SceneLayout& scene = out.scene;
    const std::string& dir = out.dir;
    const std::string& rel = out.rel;
    bool ok = WritePicture(dir + "/safe_door.png", PowerOfTwo(Door(scene)));
    // The portrait over the library's door, and large in its close-up.
    const std::string room = ctx.data + "/location2", closeUp = ctx.data + "/location2_portrait",
                      safe = ctx.data + "/location2_safe";
    for (const std::string& folder : {room, closeUp, safe})
        CreateDirectoryRecursive(folder);
    ok &= WritePicture(room + "/location2_portrait.png", PowerOfTwo(Portrait(130, 110)));
    ok &= WriteModelFile(room + "/location2_portrait.model", PictureQuad(0, 0, 130, 110, "location2/location2_portrait.png"));
    ok &= WritePicture(closeUp + "/location2_portrait_large.png", PowerOfTwo(Portrait(480, 540)));
    ok &= WriteModelFile(closeUp + "/location2_portrait_large.model",
                         PictureQuad(0, 0, 480, 540, "location2_portrait/location2_portrait_large.png"));
    ok &= WritePicture(safe + "/location2_safe_open.png", PowerOfTwo(OpenSafe()));
    ok &= WriteModelFile(safe + "/location2_safe_open.model",
                         PictureQuad(0, 0, 640, 480, "location2_safe/location2_safe_open.png"));
    ok &= WriteModelFile(dir + "/safe_door.model", PictureQuad(0, 0, 796, 564, rel + "safe_door.png"));
    const Image dial = PowerOfTwo(Dial());
    ok &= WritePicture(dir + "/safe_dial.png", dial);
    // Cut out to the round dial: it is turned (and, in the wall safe's
    // close-up, clicked) only where it is drawn.
    ok &= WriteModelFile(dir + "/safe_dial.model",
                         CutOutQuad(-float(kDial) / 2, -float(kDial) / 2, float(kDial) / 2, float(kDial) / 2, 0, dial,
                                    {rel + "safe_dial.png"}, float(kDial) / float(dial.width),
                                    float(kDial) / float(dial.height)));
    for (int k = 0; k < 8; ++k) {
        const std::string name = "safe_symbol_" + std::to_string(k + 1);
        ok &= WritePicture(dir + "/" + name + ".png", PowerOfTwo(Lamp(k)));
        ModelDesc lamp = CellQuad(float(kLamp), float(kLamp), 0.5f, 1.0f, rel + name + ".png");
        lamp.frameWidth = 0.5f;
        lamp.frameHeight = 1.0f;
        lamp.frameCount = 2;
        lamp.columns = 2;
        lamp.textureClips = {{"light", {0, 1, 0.3f, false}}};
        ok &= WriteModelFile(dir + "/" + name + ".model", lamp);
    }
    // One full clockwise turn over the clip, an eighth a key.
    const vector3 centre = scene.Position("handle");
    MotionData turn;
    for (int i = 0; i <= 8; ++i) {
        const double half = -kPi * i / 8;
        turn.positions.push_back(MotionKeyOf(centre.x, centre.y, centre.z));
        turn.rotations.push_back(MotionKeyOf(0, 0, float(std::sin(half)), float(std::cos(half))));
        turn.keyTimes.push_back(float(i));
    }
    ok &= WriteMotionFile(dir + "/safe_dial_turn.motion", turn);
    CreateDirectoryRecursive(ctx.data + "/sounds");
    ok &= WriteBytes(ctx.data + "/sounds/safe_rotate.wav", Wav(Tick()));
    ok &= WriteBytes(ctx.data + "/sounds/bingo.wav", Wav(Bingo()));

    // Each symbol: grip the dial near its top and circle the pointer
    // clockwise about its centre by the turn needed (the dial follows the
    // pointer's angle, a whole circle a whole turn), then let go. The dial's
    // position is followed through the rounded pixels.
    SolutionWriter solution;
    solution.Comment("safe: each symbol of the portrait's plate, turned clockwise and let go");
    const double radius = 90;
    double position = 0;
    float t = 0.5f;
    for (int symbol : kSafeAnswer) {
        double target = 0;
        for (const SafeWindow& w : kSafeWindows)
            if (w.symbol == symbol && w.max - w.min > 0.03f) {
                target = (double(w.min) + double(w.max)) / 2;
                break;
            }
        const double turnNeeded = std::fmod(target - position + 2.0, 1.0);
        int x = int(std::lround(centre.x)), y = int(std::lround(768 - centre.y - radius));
        solution.Press(t, x, y);
        double bearing = Bearing(x, y, centre.x, centre.y);
        const int steps = std::max(2, int(turnNeeded * 90) + 1);
        for (int i = 1; i <= steps; ++i) {
            const double a = turnNeeded * 2 * kPi * i / steps;
            x = int(std::lround(centre.x + radius * std::sin(a)));
            y = int(std::lround(768 - (centre.y + radius * std::cos(a))));
            solution.Move(t + 0.02f * float(i), x, y);
            const double now = Bearing(x, y, centre.x, centre.y);
            const double swept = std::remainder(now - bearing, 2 * kPi);
            position = std::fmod(position + swept / (2 * kPi) + 1.0, 1.0);
            bearing = now;
        }
        t += 0.02f * float(steps + 1);
        solution.Release(t, x, y);
        t += 0.4f;
    }
    ok &= WriteBytes(SolutionPath(ctx.data, "safe"), solution.Text());
    return ok;
}

} // namespace

RQX_GENERATOR("safe", GenerateSafe);
