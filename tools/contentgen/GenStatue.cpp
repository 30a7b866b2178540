// The statue puzzle "statue": a stone idol in a niche of ashlar blocks
// before a pair of bronze doors with a golden light behind them; its five
// feathers (folded short at rest, raised to their full length), its head
// (bowed, then lifted) and its arms (hanging, then raised), the doors that
// fold open, and the close-up "location3_statue" it is found in. The
// solution input raises the feathers, the head and the arms in that order.
// Pivots and rest poses come from the hand-written scene; the motions are
// relative to those rest poses.
#include <cmath>
#include <string>

#include "engine/files/cDirectory.h"
#include "tools/contentgen/ContentFiles.h"
#include "tools/contentgen/Drawing.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/MotionWriter.h"
#include "tools/contentgen/PuzzleContent.h"
#include "tools/contentgen/Shapes.h"

namespace {

using namespace contentgen;

constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kNicheW = 796, kNicheH = 564;
// The doorway in the niche picture (pixels, y downwards), as the doors' hinges in the scene.
constexpr float kDoorX0 = 198, kDoorX1 = 598, kDoorTop = 12, kDoorFoot = 532;
constexpr uint32_t kDoorW = 200, kDoorH = 520;
constexpr uint32_t kBodyW = 240, kBodyH = 320;
constexpr uint32_t kFeatherW = 20, kFeatherH = 120;
constexpr uint32_t kHeadW = 96, kHeadH = 110;
constexpr uint32_t kArmW = 40, kArmH = 210;
constexpr uint32_t kStone = 0xFF9A948A, kStoneDark = 0xFF5E5A54;

std::function<float(float, float)> Speckle(uint32_t seed)
{
    return [seed](float x, float y) {
        const uint32_t h = (uint32_t(x) * 73856093u) ^ (uint32_t(y) * 19349663u) ^ seed;
        return 0.9f + 0.1f * float(h % 97) / 97.0f;
    };
}

// Ashlar blocks round a doorway full of golden light, a floor of slabs.
Image Niche()
{
    Canvas c(kNicheW, kNicheH, 0xFF3A3632);
    for (int row = 0; row < 12; ++row)
        for (int col = -1; col < 9; ++col) {
            const float x0 = float(col * 100 + (row % 2) * 50), y0 = float(row * 48);
            c.Paint(x0, y0, x0 + 100, y0 + 48, Box(x0 + 2, y0 + 2, x0 + 98, y0 + 46, 3), 0xFF7A746A, Speckle(uint32_t(row * 16 + col + 40)));
        }
    c.Paint(Box(kDoorX0 - 24, kDoorTop - 10, kDoorX1 + 24, kDoorFoot + 10, 6), kStoneDark);
    c.Paint(Box(kDoorX0, kDoorTop, kDoorX1, kDoorFoot), 0xFFF0C860, [](float, float y) {
        return 0.75f + 0.35f * (y - kDoorTop) / (kDoorFoot - kDoorTop);
    });
    c.Paint(Circle((kDoorX0 + kDoorX1) / 2, kDoorFoot - 160, 120), 0x80FFF4C0);
    c.Paint(Box(0, kDoorFoot, float(kNicheW), float(kNicheH)), 0xFF4A4540, Speckle(7));
    for (float x = 0; x < float(kNicheW); x += 132)
        c.Paint(Box(x, kDoorFoot, x + 2, float(kNicheH)), 0xFF2A2622);
    return std::move(c.img);
}

// A bronze door leaf: two sunk panels and a ring handle on the meeting edge.
Image Door(bool left)
{
    Canvas c(kDoorW, kDoorH, 0);
    c.Paint(Box(0, 0, float(kDoorW), float(kDoorH)), 0xFF8A5A26, [](float x, float) { return 0.8f + 0.3f * x / kDoorW; });
    for (float y0 : {30.0f, 280.0f}) {
        c.Paint(Box(26, y0, kDoorW - 26, y0 + 210, 4), 0xFF5A3812);
        c.Paint(Box(34, y0 + 8, kDoorW - 34, y0 + 202, 4), 0xFFA8743A);
    }
    const float hx = left ? kDoorW - 24.0f : 24.0f;
    c.Paint(Ring(hx, 270, 12, 18), 0xFFE8C060);
    c.Paint(Box(left ? kDoorW - 3.0f : 0.0f, 0, left ? float(kDoorW) : 3.0f, float(kDoorH)), 0xFF2A1A08);
    return std::move(c.img);
}

// The idol's pedestal and torso with a carved collar, pixels y downwards.
Image Body()
{
    Canvas c(kBodyW, kBodyH, 0);
    const float w = float(kBodyW), h = float(kBodyH);
    c.Paint(Box(0, h - 80, w, h, 4), kStoneDark, Speckle(3));
    c.Paint(Box(10, h - 74, w - 10, h - 66), 0xFF7E786E);
    // The torso narrows from the shoulders (y 20) to the waist.
    c.Paint([w](float x, float y) {
        const float t = std::clamp((y - 20) / 220.0f, 0.0f, 1.0f);
        const float half = 120 - 40 * t;
        return std::max(std::fabs(x - w / 2) - half, std::max(20 - y, y - 242));
    }, kStone, Speckle(5));
    c.Paint(Box(w / 2 - 70, 20, w / 2 + 70, 52, 10), 0xFF2E8A86);
    for (int i = 0; i < 6; ++i)
        c.Paint(Circle(w / 2 - 55 + 22 * float(i), 36, 7), 0xFFE0B040);
    c.Paint(Box(w / 2 - 80, 150, w / 2 + 80, 166), 0xFFB03A26);
    return std::move(c.img);
}

// A plume: a red quill with a teal eye at its tip.
Image Feather()
{
    Canvas c(kFeatherW, kFeatherH, 0);
    const float cx = kFeatherW / 2.0f;
    c.Paint([cx](float x, float y) {
        const float half = 9 * std::sin(float(kPi) * std::clamp(y / 120.0f, 0.0f, 1.0f)) + 1;
        return std::fabs(x - cx) - half;
    }, 0xFFD0302A);
    c.Paint(Circle(cx, 22, 6), 0xFF20A8A0);
    c.Paint(Circle(cx, 22, 3), 0xFF102040);
    c.Paint(Stroke(cx, 4, cx, kFeatherH - 2, 2), 0xFFF4E0B0);
    return std::move(c.img);
}

// The head: a stone face with a headband, closed eyes and a straight mouth.
Image Head()
{
    Canvas c(kHeadW, kHeadH, 0);
    const float cx = kHeadW / 2.0f;
    c.Paint(Box(cx - 12, 90, cx + 12, kHeadH), kStoneDark);
    c.Paint(Box(cx - 40, 8, cx + 40, 96, 26), kStone, Speckle(11));
    c.Paint(Box(cx - 44, 8, cx + 44, 26, 6), 0xFF2E8A86);
    for (float dx : {-18.0f, 18.0f})
        c.Paint(Stroke(cx + dx - 9, 46, cx + dx + 9, 46, 4), 0xFF2A2622);
    c.Paint(Stroke(cx, 48, cx - 4, 66, 5), kStoneDark);
    c.Paint(Stroke(cx - 14, 78, cx + 14, 78, 4), 0xFF4A2A22);
    return std::move(c.img);
}

// An arm from the shoulder (top) to an open hand (foot).
Image Arm()
{
    Canvas c(kArmW, kArmH, 0);
    const float cx = kArmW / 2.0f;
    c.Paint(Stroke(cx, 16, cx, kArmH - 40, 26), kStone, Speckle(13));
    c.Paint(Box(cx - 14, 70, cx + 14, 80), 0xFFE0B040);
    c.Paint(Box(cx - 16, kArmH - 46, cx + 16, kArmH - 4, 8), 0xFF8E887E);
    return std::move(c.img);
}

// The close-up of the room: the niche with its doors shut and the idol at rest.
Image CloseUp(const SceneLayout& scene)
{
    Image img = Niche();
    const vector3 origin = scene.Position("niche");
    auto paste = [&](const Image& part, const vector3& at, float x0, float y0) {
        // at: the part's origin in the scene; (x0, y0): its picture's lower left corner from there.
        const float left = at.x + x0 - origin.x, top = float(kNicheH) - (at.y + y0 - origin.y) - float(part.height);
        Paste(img, part, int(left), int(top));
    };
    paste(Door(true), scene.Position("left_hinge"), 0, 0);
    paste(Door(false), scene.Position("right_hinge"), -float(kDoorW), 0);
    paste(Body(), scene.Position("body"), -float(kBodyW) / 2, 0);
    paste(Head(), scene.Position("body/neck"), -float(kHeadW) / 2, 0);
    paste(Arm(), scene.Position("body/left_shoulder"), -float(kArmW) / 2, -float(kArmH));
    paste(Arm(), scene.Position("body/right_shoulder"), -float(kArmW) / 2, -float(kArmH));
    return img;
}

// The close-up as the won puzzle leaves it: the doors folded to slivers on
// the light behind, the feathers unfolded, the head raised, the arms up.
Image SolvedCloseUp(const SceneLayout& scene)
{
    Image img = Niche();
    const vector3 origin = scene.Position("niche");
    auto turned = [&](const Image& part, const vector3& at, float px, float py, float degrees, float sx, float sy) {
        PasteTurned(img, part, px, py, at.x - origin.x, float(kNicheH) - (at.y - origin.y), degrees, sx, sy);
    };
    const float dw = float(kDoorW), dh = float(kDoorH);
    turned(Door(true), scene.Position("left_hinge"), 0, dh, 0, 0.08f, 1);
    turned(Door(false), scene.Position("right_hinge"), dw, dh, 0, 0.08f, 1);
    const float feathers[5] = {40, 20, 0, -20, -40};
    for (int k = 1; k <= 5; ++k)
        turned(Feather(), scene.Position("body/feather_" + std::to_string(k)), float(kFeatherW) / 2, float(kFeatherH),
               feathers[k - 1], 1, 1);
    Paste(img, Body(), int(scene.Position("body").x - origin.x - float(kBodyW) / 2),
          int(float(kNicheH) - (scene.Position("body").y - origin.y) - float(kBodyH)));
    turned(Head(), scene.Position("body/neck"), float(kHeadW) / 2, float(kHeadH), 0, 1, 1);
    turned(Arm(), scene.Position("body/left_shoulder"), float(kArmW) / 2, 0, -150, 1, 1);
    turned(Arm(), scene.Position("body/right_shoulder"), float(kArmW) / 2, 0, 150, 1, 1);
    return img;
}

// Rest, the first pose, rest again (the second pose is the rest pose).
MotionData TurnTo(float degrees)
{
    MotionData m;
    m.rotations = {TurnKey(0), TurnKey(degrees), TurnKey(0)};
    m.keyTimes = {0, 1, 2};
    return m;
}

bool GenerateStatue(const Context& ctx)
{
    PuzzleOutput out;
    if (!out.Open(ctx, "statue"))
        return false;
    const SceneLayout& scene = out.scene;
    const std::string& dir = out.dir;
    bool ok = out.WritePiece("statue_niche", Niche(), 0, 0, kNicheW, kNicheH);
    ok &= out.WritePiece("statue_door_left", Door(true), 0, 0, kDoorW, kDoorH);
    ok &= out.WritePiece("statue_door_right", Door(false), -float(kDoorW), 0, kDoorW, kDoorH);
    ok &= out.WritePiece("statue_body", Body(), -float(kBodyW) / 2, 0, kBodyW, kBodyH);
    ok &= out.WritePiece("statue_feather", Feather(), -float(kFeatherW) / 2, 0, kFeatherW, kFeatherH);
    ok &= out.WritePiece("statue_head", Head(), -float(kHeadW) / 2, 0, kHeadW, kHeadH);
    ok &= out.WritePiece("statue_arm", Arm(), -float(kArmW) / 2, -float(kArmH), kArmW, kArmH);

    // A feather unfolds from its rest length (0.4) to its whole length; the
    // head straightens from its bow (the scene's -22 degrees); the arms swing
    // up and out; the doors fold to a sliver.
    MotionData feather;
    feather.scales = {MotionKeyOf(0, 0, 0), MotionKeyOf(0, 0.6f, 0), MotionKeyOf(0, 0, 0)};
    feather.keyTimes = {0, 1, 2};
    for (int k = 1; k <= 5; ++k)
        ok &= WriteMotionFile(dir + "/statue_feather_" + std::to_string(k) + ".motion", feather);
    ok &= WriteMotionFile(dir + "/statue_head.motion", TurnTo(22));
    ok &= WriteMotionFile(dir + "/statue_l_arm.motion", TurnTo(-150));
    ok &= WriteMotionFile(dir + "/statue_r_arm.motion", TurnTo(150));
    MotionData door;
    door.scales = {MotionKeyOf(0, 0, 0), MotionKeyOf(-0.92f, 0, 0)};
    door.keyTimes = {0, 1};
    ok &= WriteMotionFile(dir + "/statue_door_left.motion", door);
    ok &= WriteMotionFile(dir + "/statue_door_right.motion", door);

    // The close-up it is found in, and the same picture small in the room.
    const Image view = CloseUp(scene);
    ok &= WriteCloseUpView(ctx, "location3_statue", view);
    // The idol in its doorway, with the doorway's stone surround, opens the puzzle.
    ok &= WriteCloseUpPart(ctx, "location3_statue", "idol", view,
                           RectangleOutline(kDoorX0 - 24, kDoorTop - 10, kDoorX1 + 24, kDoorFoot + 10));
    ok &= WriteCloseUpSolved(ctx, "location3_statue", SolvedCloseUp(scene));

    // Each feather 30 units out along its folded length, then the head's
    // face, then each arm's elbow; every move (0.5 s, 0.6 s) ends before the next.
    SolutionWriter solution;
    solution.Comment("statue: the feathers, the head, the arms, each raised once");
    float t = 0.5f;
    int x, y;
    for (int k = 1; k <= 5; ++k, t += 0.8f) {
        const std::string n = std::to_string(k);
        scene.ScreenPoint("body/feather_" + n + "/" + n + "_pero", 0, 75, x, y);
        solution.Click(t, x, y);
    }
    scene.ScreenPoint("body/neck/head", 0, 55, x, y);
    solution.Click(t, x, y);
    for (const char* arm : {"left_shoulder/l_arm", "right_shoulder/r_arm"}) {
        t += 0.9f;
        scene.ScreenPoint(std::string("body/") + arm, 0, -100, x, y);
        solution.Click(t, x, y);
    }
    ok &= WriteBytes(SolutionPath(ctx.data, "statue"), solution.Text());
    return ok;
}

} // namespace

RQX_GENERATOR("statue", GenerateStatue);
