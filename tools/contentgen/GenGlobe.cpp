// The globe puzzle "globe": a walnut desk, a globe seen from above on its
// stand (the brass horizon ring on four legs, the arm of the ruler's pivot),
// its north half (sea, lands, meridians) over its hollow south half with the
// keys inside, the eight figures' medallions, the brass ruler and its nail,
// the four plaques naming the next figure; the motions of the globe's turn,
// the ruler's swing, the nail's bob and the lifting of the north half; and
// the solution input: for each figure in the order, the ruler swung until
// its nail lies at the figure's distance from the pole, the globe turned
// until the figure lies under the nail, and the nail clicked.
//
// The globe starts at a random place: the solution names the seed the game
// draws it from, and is computed for the start that seed gives.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "engine/math/Random.h"
#include "tools/contentgen/ContentFiles.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/MotionWriter.h"
#include "tools/contentgen/PuzzleContent.h"
#include "tools/contentgen/Shapes.h"

namespace {

using namespace contentgen;

// As the scene's clips say: "globroot1" lasts 1.5 s over 12 keys of 30
// degrees (one whole turn); "rule_on" lasts 1 s over one swing.
constexpr float kTurnSeconds = 1.5f;
constexpr int kTurnKeys = 12;
constexpr float kSwingDegrees = 46.0f;
constexpr float kSwingSeconds = 1.0f;
// The game's drag rates: window pixels per second of each clip.
constexpr float kGlobePixels = 300.0f, kRulerPixels = 200.0f;
constexpr unsigned kSeed = 7;

constexpr uint32_t kDeskW = 796, kDeskH = 564;
constexpr float kGlobeR = 215.0f;
constexpr uint32_t kFigure = 56, kPlaqueW = 220, kPlaqueH = 120;
// The stand's picture: the ring centred 270 from its left, the pivot's
// boss at 300 right of the centre.
constexpr uint32_t kStandW = 620, kStandH = 540;
// The ruler's picture: from 320 left of its pivot to 20 right of it.
constexpr uint32_t kRulerW = 340, kRulerH = 28;

constexpr const char* kFigures[8] = {"withe_house", "eagle", "octopus", "alifant", "bear", "tiger", "camel", "shark"};
constexpr int kOrder[5] = {0, 2, 3, 5, 7};
// Each plaque shows the figure it names.
constexpr struct {
    const char* plaque;
    int figure;
} kPlaques[4] = {{"octopus", 2}, {"alifant", 3}, {"tiger", 5}, {"shark", 7}};

// A filled triangle (the three half-planes' largest distance).
Distance Triangle(float ax, float ay, float bx, float by, float cx, float cy)
{
    return [=](float x, float y) {
        auto edge = [&](float x0, float y0, float x1, float y1, float ox, float oy) {
            const float nx = y1 - y0, ny = x0 - x1, len = std::hypot(nx, ny);
            float d = ((x - x0) * nx + (y - y0) * ny) / len;
            // Outward: away from the opposite corner.
            if (((ox - x0) * nx + (oy - y0) * ny) > 0)
                d = -d;
            return d;
        };
        return std::max({edge(ax, ay, bx, by, cx, cy), edge(bx, by, cx, cy, ax, ay), edge(cx, cy, ax, ay, bx, by)});
    };
}

// A figure's medallion at (cx, cy), 26 x s in radius.
void Emblem(Canvas& c, float cx, float cy, float s, int figure)
{
    const uint32_t grounds[8] = {0xFF3A8A40, 0xFF6AA8E0, 0xFF208080, 0xFFD8B870,
                                 0xFFB8D8E8, 0xFF2A5A2A, 0xFFE0A050, 0xFF1A3A6A};
    c.Paint(Circle(cx, cy, 27 * s), 0xFF6A4A18);
    c.Paint(Circle(cx, cy, 24 * s), grounds[figure],
            [&](float x, float y) { return 1.15f - 0.3f * std::hypot(x - cx + 8 * s, y - cy + 8 * s) / (30 * s); });
    auto at = [&](float dx, float dy) { return std::pair{cx + dx * s, cy + dy * s}; };
    auto circle = [&](float dx, float dy, float r, uint32_t colour) {
        c.Paint(Circle(cx + dx * s, cy + dy * s, r * s), colour);
    };
    auto stroke = [&](float x0, float y0, float x1, float y1, float w, uint32_t colour) {
        c.Paint(Stroke(cx + x0 * s, cy + y0 * s, cx + x1 * s, cy + y1 * s, w * s), colour);
    };
    auto triangle = [&](float x0, float y0, float x1, float y1, float x2, float y2, uint32_t colour) {
        const auto [ax, ay] = at(x0, y0);
        const auto [bx, by] = at(x1, y1);
        const auto [qx, qy] = at(x2, y2);
        c.Paint(Triangle(ax, ay, bx, by, qx, qy), colour);
    };
    switch (figure) {
    case 0: // a white house: walls, roof, door
        c.Paint(Box(cx - 13 * s, cy - 2 * s, cx + 13 * s, cy + 14 * s), 0xFFFFFFFF);
        triangle(-17, -1, 17, -1, 0, -16, 0xFFF4F4F4);
        c.Paint(Box(cx - 3 * s, cy + 5 * s, cx + 3 * s, cy + 14 * s), 0xFF404040);
        break;
    case 1: // an eagle: spread wings, head
        stroke(-19, -8, 0, 6, 6, 0xFF4A2A10);
        stroke(19, -8, 0, 6, 6, 0xFF4A2A10);
        circle(0, -2, 5, 0xFFF8F8F0);
        stroke(0, 6, 0, 14, 5, 0xFF4A2A10);
        break;
    case 2: // an octopus: head and four arms
        for (int i = 0; i < 4; ++i)
            stroke(-9 + 6 * float(i), 2, -15 + 10 * float(i), 16, 4, 0xFF9A3AB0);
        circle(0, -5, 11, 0xFFB04AC8);
        circle(-4, -6, 2.5f, 0xFFFFFFFF);
        circle(4, -6, 2.5f, 0xFFFFFFFF);
        break;
    case 3: // an elephant: body, ear, trunk
        c.Paint(Box(cx - 12 * s, cy - 8 * s, cx + 14 * s, cy + 8 * s, 7 * s), 0xFF707880);
        stroke(-12, -2, -17, 14, 5, 0xFF707880);
        circle(-5, -3, 7, 0xFF8A929A);
        stroke(-8, 8, -8, 16, 5, 0xFF5A6068);
        stroke(10, 8, 10, 16, 5, 0xFF5A6068);
        break;
    case 4: // a bear's head: ears, face, snout
        circle(-10, -10, 6, 0xFF6A3A18);
        circle(10, -10, 6, 0xFF6A3A18);
        circle(0, 1, 13, 0xFF7A4420);
        circle(0, 6, 6, 0xFFC89868);
        circle(0, 4, 2.5f, 0xFF201008);
        break;
    case 5: // a tiger's head: orange with black stripes
        circle(0, 0, 14, 0xFFF08A20);
        for (float dx : {-8.0f, 0.0f, 8.0f})
            stroke(dx, -13, dx * 0.6f, -5, 3, 0xFF181008);
        stroke(-14, 2, -6, 4, 3, 0xFF181008);
        stroke(14, 2, 6, 4, 3, 0xFF181008);
        circle(0, 7, 3, 0xFFF8F0E0);
        break;
    case 6: // a camel: two humps, body, legs, neck
        circle(-6, -4, 7, 0xFF9A6A30);
        circle(7, -4, 7, 0xFF9A6A30);
        c.Paint(Box(cx - 13 * s, cy - 3 * s, cx + 14 * s, cy + 6 * s, 4 * s), 0xFF9A6A30);
        stroke(-14, 0, -19, -12, 4, 0xFF9A6A30);
        for (float dx : {-10.0f, -3.0f, 5.0f, 11.0f})
            stroke(dx, 5, dx, 16, 3, 0xFF7A4A20);
        break;
    default: // a shark's fin over the waves
        triangle(-14, 8, 14, 8, 5, -17, 0xFF9AA4B0);
        stroke(-18, 11, 18, 11, 3, 0xFFE0F0FF);
        break;
    }
}

Image Figure(int figure)
{
    Canvas c(kFigure, kFigure);
    Emblem(c, kFigure / 2.0f, kFigure / 2.0f, 1.0f, figure);
    return std::move(c.img);
}

Image Desk()
{
    Canvas c(kDeskW, kDeskH, 0xFF3A2012);
    c.Paint(Box(0, 0, float(kDeskW), float(kDeskH)), 0xFF5A3420, [](float x, float y) {
        const float grain = std::sin(y * 0.09f + std::sin(x * 0.011f) * 2.5f) * 0.5f + 0.5f;
        return 0.75f + 0.3f * grain;
    });
    return std::move(c.img);
}

Image Stand()
{
    Canvas c(kStandW, kStandH);
    const float cx = 270, cy = 270;
    // The legs under the ring, the arm out to the ruler's pivot.
    for (int i = 0; i < 4; ++i) {
        const float a = float(kPi) / 4 + float(i) * float(kPi) / 2;
        const float ex = cx + 258 * std::cos(a), ey = cy + 258 * std::sin(a);
        c.Paint(Stroke(cx + 180 * std::cos(a), cy + 180 * std::sin(a), ex, ey, 28), 0xFF5A3418);
        c.Paint(Circle(ex, ey, 12), 0xFF3A2010);
    }
    c.Paint(Box(cx + 240, cy - 14, cx + 300, cy + 14, 6), 0xFF5A3418);
    c.Paint(Circle(cx + 300, cy, 22), 0xFFC8A040, [&](float x, float y) {
        return 1.1f - 0.4f * std::hypot(x - cx - 292, y - cy + 8) / 30;
    });
    // The horizon ring with its degrees.
    c.Paint(Ring(cx, cy, 222, 252), 0xFFC8A040,
            [&](float x, float y) { return 1.15f - 0.45f * std::clamp((x + y - 2 * cx + 260) / 520, 0.0f, 1.0f); });
    for (int d = 0; d < 360; d += 10) {
        const float a = float(d) * float(kPi) / 180;
        const float inner = d % 30 == 0 ? 226.0f : 238.0f;
        c.Paint(Stroke(cx + inner * std::cos(a), cy + inner * std::sin(a), cx + 250 * std::cos(a),
                       cy + 250 * std::sin(a), 2),
                0xFF4A3410);
    }
    return std::move(c.img);
}

// The north half: sea lit from the upper left, lands, meridians and parallels, the pole's cap.
Image GlobeTop()
{
    const float m = kGlobeR + 1;
    Canvas c(uint32_t(2 * m), uint32_t(2 * m));
    c.Paint(Circle(m, m, kGlobeR), 0xFF2A5FA8,
            [&](float x, float y) { return 1.3f - 0.6f * std::hypot(x - m + 70, y - m + 70) / 300; });
    const struct {
        float x, y, r;
        uint32_t colour;
    } lands[] = {{-120, -60, 48, 0xFF4A9A48}, {-90, -100, 36, 0xFF4A9A48}, {-150, 10, 30, 0xFF5AA850},
                 {60, -140, 40, 0xFFB8A060}, {100, -110, 30, 0xFF4A9A48}, {130, 60, 50, 0xFF4A9A48},
                 {90, 110, 34, 0xFF5AA850}, {-40, 130, 44, 0xFFB8A060}, {-90, 150, 28, 0xFF4A9A48},
                 {30, 20, 26, 0xFF5AA850}};
    for (const auto& land : lands)
        c.Paint(Circle(m + land.x, m + land.y, land.r), land.colour,
                [&](float x, float y) { return 1.2f - 0.5f * std::hypot(x - m + 70, y - m + 70) / 300; });
    for (float r : {70.0f, 140.0f, 200.0f})
        c.Paint(Ring(m, m, r - 1, r + 1), 0x70FFFFFF);
    for (int i = 0; i < 12; ++i) {
        const float a = float(i) * float(kPi) / 6;
        c.Paint(Stroke(m, m, m + kGlobeR * std::cos(a), m + kGlobeR * std::sin(a), 2), 0x60FFFFFF);
    }
    c.Paint(Ring(m, m, kGlobeR - 5, kGlobeR), 0xFF1A3A70);
    c.Paint(Circle(m, m, 11), 0xFFC8A040);
    return std::move(c.img);
}

// A key lying across the hollow, its bow at one end.
void Key(Canvas& c, float cx, float cy, float angle, uint32_t colour)
{
    const float ux = std::cos(angle), uy = std::sin(angle);
    auto p = [&](float along, float across) { return std::pair{cx + ux * along - uy * across, cy + uy * along + ux * across}; };
    const auto [bx, by] = p(-70, 0);
    const auto [tx, ty] = p(80, 0);
    c.Paint(Ring(bx, by, 12, 24), colour);
    c.Paint(Stroke(bx, by, tx, ty, 12), colour);
    for (float along : {55.0f, 72.0f}) {
        const auto [x0, y0] = p(along, 0);
        const auto [x1, y1] = p(along, 20);
        c.Paint(Stroke(x0, y0, x1, y1, 9), colour);
    }
}

// The south half, hollow: dark wood inside a brass rim, two keys within.
Image GlobeInside()
{
    const float m = kGlobeR + 1;
    Canvas c(uint32_t(2 * m), uint32_t(2 * m));
    c.Paint(Circle(m, m, kGlobeR), 0xFF4A2C16, [&](float x, float y) { return 0.5f + 0.6f * std::hypot(x - m, y - m) / kGlobeR; });
    c.Paint(Ring(m, m, kGlobeR - 12, kGlobeR), 0xFFC8A040);
    Key(c, m, m - 30, 0.35f, 0xFFF0C040);
    Key(c, m, m + 40, 2.6f, 0xFFE8B030);
    return std::move(c.img);
}

Image Ruler()
{
    Canvas c(kRulerW, kRulerH);
    const float pivot = 320;
    c.Paint(Box(4, 6, float(kRulerW) - 2, float(kRulerH) - 6, 4), 0xFFD8B050,
            [](float, float y) { return 1.2f - 0.4f * y / float(kRulerH); });
    for (float x = pivot - 20; x > 8; x -= 20)
        c.Paint(Box(x - 1, 6, x + 1, x == pivot - 100 || x == pivot - 200 || x == pivot - 300 ? 18 : 13), 0xFF4A3410);
    c.Paint(Circle(pivot, float(kRulerH) / 2, 7), 0xFF4A3410);
    return std::move(c.img);
}

// The nail's head, red and wider than the ruler it stands on, so that it
// is seen as the thing that pricks.
constexpr int kNail = 44;

Image Nail()
{
    const float m = float(kNail) / 2;
    Canvas c(kNail, kNail);
    c.Paint(Circle(m, m, m - 2), 0xFFC8302A,
            [m](float x, float y) { return 1.35f - 0.7f * std::hypot(x - m + 5, y - m + 5) / m; });
    c.Paint(Ring(m, m, m - 5, m - 2), 0xFF5A1010);
    c.Paint(Circle(m - 5, m - 5, 4), 0xFFF0D0C8);
    c.Paint(Circle(m, m, 3), 0xFF101214);
    return std::move(c.img);
}

// The plaque: the nail pointing at the figure to prick next.
Image Plaque(int figure)
{
    Canvas c(kPlaqueW, kPlaqueH);
    c.Paint(Box(2, 2, float(kPlaqueW) - 2, float(kPlaqueH) - 2, 14), 0xFFC8A040,
            [](float, float y) { return 1.15f - 0.4f * y / float(kPlaqueH); });
    c.Paint(Box(10, 10, float(kPlaqueW) - 10, float(kPlaqueH) - 10, 8), 0xFF6A4A18);
    c.Paint(Box(14, 14, float(kPlaqueW) - 14, float(kPlaqueH) - 14, 6), 0xFFB89038);
    c.Paint(Circle(40, 60, 12), 0xFFC8302A);
    c.Paint(Circle(40, 60, 3), 0xFF101214);
    c.Paint(Stroke(56, 60, 92, 60, 5), 0xFF40444A);
    c.Paint(Triangle(92, 50, 92, 70, 104, 60), 0xFF40444A);
    Emblem(c, 152, 60, 1.7f, figure);
    return std::move(c.img);
}

bool WriteMotions(const std::string& dir)
{
    MotionData turn;
    for (int i = 0; i <= kTurnKeys; ++i) {
        turn.rotations.push_back(TurnKey(360.0f * float(i) / kTurnKeys));
        turn.keyTimes.push_back(float(i));
    }
    bool ok = WriteMotionFile(dir + "/globe_turn.motion", turn);
    MotionData swing;
    swing.rotations = {TurnKey(0), TurnKey(kSwingDegrees)};
    swing.keyTimes = {0, 1};
    ok &= WriteMotionFile(dir + "/globe_swing.motion", swing);
    // A miss: the nail lifts and drops back; a hit: it sinks in and comes up.
    MotionData bob;
    for (float s : {0.0f, 0.5f, 0.0f, -0.35f, 0.0f})
        bob.scales.push_back(MotionKeyOf(s, s, 0));
    bob.keyTimes = {0, 1, 2, 3, 4};
    ok &= WriteMotionFile(dir + "/globe_nail_bob.motion", bob);
    MotionData lift = WhiteFade({1, 0});
    lift.scales = {MotionKeyOf(0, 0, 0), MotionKeyOf(0.25f, 0.25f, 0)};
    ok &= WriteMotionFile(dir + "/globe_lift.motion", lift);
    return ok;
}

// ---- The solution ----

struct Point {
    float x, y;
};

Point Turned(const Point& v, float degrees)
{
    const float a = degrees * float(kPi) / 180;
    return {v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)};
}

float Degrees(const Point& v)
{
    return std::atan2(v.y, v.x) * 180 / float(kPi);
}

float WrapTime(float t)
{
    t = std::fmod(t, kTurnSeconds);
    return t < 0 ? t + kTurnSeconds : t;
}

// The globe and the ruler as the drags leave them, in world units (y upwards).
struct Aim {
    Point centre, pivot, nail; // the nail: its place on the ruler from the pivot
    float globe = 0;             // seconds of "globroot1"
    int rulerPixels = 0;         // the ruler's drag so far, downwards

    float Swing() const { return std::clamp(float(rulerPixels) / kRulerPixels / kSwingSeconds, 0.0f, 1.0f) * kSwingDegrees; }
    Point Tip(float swing) const
    {
        const Point t = Turned(nail, swing);
        return {pivot.x + t.x, pivot.y + t.y};
    }
    Point FromCentre(const Point& p) const { return {p.x - centre.x, p.y - centre.y}; }
};

int ScreenY(float y)
{
    return int(std::lround(768 - y));
}

// Press at (x, y), the pointer moved to (x + dx, y + dy) in small steps,
// released a little after the last step.
void DragBy(SolutionWriter& out, float t, int x, int y, int dx, int dy)
{
    out.Press(t, x, y);
    constexpr int kMoves = 8;
    for (int i = 1; i <= kMoves; ++i)
        out.Move(t + 0.05f * float(i), x + dx * i / kMoves, y + dy * i / kMoves);
    out.Release(t + 0.05f * kMoves + 0.1f, x + dx, y + dy);
}

bool WriteSolution(const Context& ctx, const SceneLayout& scene)
{
    Aim aim;
    const vector3 centre = scene.Position("glob_stoika");
    const vector3 pivot = scene.Position("glob_stoika/ruller");
    const vector3 nail = scene.Position("glob_stoika/ruller/nail");
    aim.centre = {centre.x, centre.y};
    aim.pivot = {pivot.x, pivot.y};
    aim.nail = {nail.x - pivot.x, nail.y - pivot.y};
    SeedRandom(kSeed);
    aim.globe = RandomUnit() * kTurnSeconds;

    SolutionWriter out;
    out.Comment("seed " + std::to_string(kSeed));
    out.Comment("globe: the white house, the octopus, the elephant, the tiger and the shark; each by the ruler swung "
                "to its distance from the pole, the globe turned under the nail and the nail clicked");
    // The globe is taken at its left side, clear of the ruler.
    const int globeX = int(std::lround(centre.x - 160)), globeY = ScreenY(centre.y + 50);
    float t = 0.6f;
    for (int figure : kOrder) {
        const std::string path = std::string("glob_stoika/south_bottom/sever_top/") + kFigures[figure];
        const vector3 at = scene.Position(path);
        const Point rest = aim.FromCentre({at.x, at.y});
        const float radius = std::hypot(rest.x, rest.y);
        // The swing whose tip lies at the figure's distance from the pole
        // (the distance grows with the swing).
        float lo = 0, hi = kSwingDegrees;
        for (int i = 0; i < 40; ++i) {
            const float mid = (lo + hi) / 2;
            const Point d = aim.FromCentre(aim.Tip(mid));
            (std::hypot(d.x, d.y) < radius ? lo : hi) = mid;
        }
        const int want = int(std::lround(lo / kSwingDegrees * kSwingSeconds * kRulerPixels));
        if (want != aim.rulerPixels) {
            const Point grip = aim.Tip(aim.Swing());
            const Point handle = {(grip.x + 4 * aim.pivot.x) / 5, (grip.y + 4 * aim.pivot.y) / 5};
            DragBy(out, t, int(std::lround(handle.x)), ScreenY(handle.y), 0, want - aim.rulerPixels);
            aim.rulerPixels = want;
        }
        // The globe turned so that the figure lies under the tip.
        const Point tip = aim.Tip(aim.Swing());
        const float turn = Degrees(aim.FromCentre(tip)) - Degrees(rest);
        float delta = WrapTime(turn / 360.0f * kTurnSeconds) - aim.globe;
        if (delta > kTurnSeconds / 2)
            delta -= kTurnSeconds;
        if (delta < -kTurnSeconds / 2)
            delta += kTurnSeconds;
        const int dx = int(std::lround(delta * kGlobePixels));
        DragBy(out, t + 0.7f, globeX, globeY, dx, 0);
        aim.globe = WrapTime(aim.globe + float(dx) / kGlobePixels);
        const Point placed = Turned(rest, aim.globe / kTurnSeconds * 360.0f);
        const float miss = std::hypot(aim.centre.x + placed.x - tip.x, aim.centre.y + placed.y - tip.y);
        if (miss > 6) {
            std::fprintf(stderr, "globe: %s lies %.1f units from the nail\n", kFigures[figure], double(miss));
            return false;
        }
        out.Click(t + 1.4f, int(std::lround(tip.x)), ScreenY(tip.y));
        t += 2.2f;
    }
    return WriteBytes(SolutionPath(ctx.data, "globe"), out.Text());
}

bool GenerateGlobe(const Context& ctx)
{
    PuzzleOutput out;
    if (!out.Open(ctx, "globe"))
        return false;
    const float r = kGlobeR + 1;
    bool ok = out.WritePiece("globe_desk", Desk(), 0, 0);
    ok &= out.WritePiece("globe_stand", Stand(), -270, -270);
    ok &= out.WritePiece("globe_top", GlobeTop(), -r, -r);
    ok &= out.WritePiece("globe_inside", GlobeInside(), -r, -r);
    ok &= out.WritePiece("globe_ruler", Ruler(), -320, -float(kRulerH) / 2);
    ok &= out.WritePiece("globe_nail", Nail(), -float(kNail) / 2, -float(kNail) / 2);
    for (int i = 0; i < 8; ++i)
        ok &= out.WritePiece(std::string("globe_figure_") + kFigures[i], Figure(i), -float(kFigure) / 2,
                                    -float(kFigure) / 2);
    for (const auto& plaque : kPlaques)
        ok &= out.WritePiece(std::string("globe_plaque_") + plaque.plaque, Plaque(plaque.figure),
                                    -float(kPlaqueW) / 2, -float(kPlaqueH) / 2);
    ok &= WriteMotions(out.dir);
    ok &= WriteSolution(ctx, out.scene);
    return ok;
}

} // namespace

RQX_GENERATOR("globe", GenerateGlobe);
