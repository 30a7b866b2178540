// The picture puzzle "picture": a round star chart (a clock's hours round
// its rim, the constellations in the middle, the sun at the heart) cut into
// three rings of pieces, the invisible carriers with their flights, a
// wooden knock "wood_take", and the solution input: each ring's pieces
// swapped onto their places one by one. The pieces' places and turns come
// from the hand-written scene.
#include <cmath>
#include <string>
#include <vector>

#include "engine/files/cDirectory.h"
#include "tools/contentgen/ContentFiles.h"
#include "tools/contentgen/Drawing.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/MotionWriter.h"
#include "tools/contentgen/PuzzleContent.h"
#include "tools/contentgen/Shapes.h"
#include "tools/contentgen/SoundSynth.h"

namespace {

using namespace contentgen;

constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kChart = 480, kTableW = 796, kTableH = 564;
// What a click on a piece or a place finds: a small square about its middle.
constexpr float kClickHalf = 12;

struct Group {
    int pieces;
    float inner, outer;
};
constexpr Group kGroups[3] = {{6, 170, 230}, {6, 110, 170}, {4, 45, 110}};

// The middle angle (degrees, counter-clockwise from +x) of piece k (from 1), clockwise from the top.
float MiddleAngle(const Group& g, int k)
{
    return 90.0f - (float(k) - 0.5f) * 360.0f / float(g.pieces);
}

// The whole chart, 480 x 480, centre in the middle (pixels y downwards).
Image Chart(TextPainter& text)
{
    const float m = kChart / 2.0f;
    Canvas c(kChart, kChart, 0);
    c.Paint(Circle(m, m, 232), 0xFF101830, [m](float x, float y) { return 1.3f - std::hypot(x - m, y - m) / 400; });
    c.Paint(Ring(m, m, 170, 230), 0xFF1C2A50);
    c.Paint(Ring(m, m, 226, 232), 0xFFD8B048);
    const char* hours[12] = {"XII", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI"};
    for (int h = 0; h < 12; ++h) {
        const float a = float(kPi / 2 - h * kPi / 6);
        text.Draw(c.img, hours[h], 22, int(m + 200 * std::cos(a)), int(m - 200 * std::sin(a)), 0xFFF0D070);
    }
    // Constellations: stars joined by thin lines in the middle ring.
    const float stars[][2] = {{-120, -60}, {-95, -100}, {-60, -130}, {-20, -140}, {40, -125}, {90, -110},
                              {130, -40},  {140, 20},   {115, 80},   {60, 125},   {0, 140},   {-70, 120},
                              {-125, 60},  {-140, 0}};
    for (size_t i = 0; i + 1 < std::size(stars); ++i)
        if (i % 3 != 2)
            c.Paint(Stroke(m + stars[i][0], m + stars[i][1], m + stars[i + 1][0], m + stars[i + 1][1], 2), 0xFF8090C0);
    for (const auto& s : stars)
        c.Paint(Circle(m + s[0], m + s[1], 5), 0xFFFFFFE0);
    // The sun: rays, a disc, a face.
    for (int k = 0; k < 16; ++k) {
        const float a = float(k * kPi / 8);
        c.Paint(Stroke(m, m, m + 100 * std::cos(a), m + 100 * std::sin(a), k % 2 ? 10 : 18), 0xFFF09828);
    }
    c.Paint(Circle(m, m, 60), 0xFFF8C838);
    c.Paint(Circle(m - 20, m - 12, 7), 0xFF7A4A10);
    c.Paint(Circle(m + 20, m - 12, 7), 0xFF7A4A10);
    c.Paint(Stroke(m - 22, m + 20, m + 22, m + 20, 6), 0xFF7A4A10);
    // The seams between the rings.
    for (float r : {45.0f, 110.0f, 170.0f})
        c.Paint(Ring(m, m, r - 1, r + 1), 0xFF000000);
    return std::move(c.img);
}

// Piece k of group g: the chart's sector, cut out into a square about the
// sector's middle point; half is the square's half size.
Image Piece(const Image& chart, const Group& g, int k, float& half)
{
    const float m = kChart / 2.0f, a = MiddleAngle(g, k), r = (g.inner + g.outer) / 2;
    const float cx = m + r * std::cos(float(a * kPi / 180)), cy = m - r * std::sin(float(a * kPi / 180));
    half = std::ceil(g.outer - r + g.outer * float(kPi) / float(g.pieces)) + 2;
    const uint32_t size = uint32_t(2 * half);
    Image img(size, size, 0);
    const float span = 180.0f / float(g.pieces);
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            const float px = cx - half + float(x) + 0.5f, py = cy - half + float(y) + 0.5f;
            const float d = std::hypot(px - m, py - m);
            float angle = float(std::atan2(m - py, px - m) * 180 / kPi) - a;
            while (angle > 180)
                angle -= 360;
            while (angle < -180)
                angle += 360;
            if (d >= g.inner && d < g.outer && std::fabs(angle) <= span && px >= 0 && py >= 0 && px < kChart &&
                py < kChart)
                img.At(x, y) = chart.At(uint32_t(px), uint32_t(py));
        }
    return img;
}

ModelDesc SmallBox(ModelDesc m)
{
    m.box = cBoundingBox(-kClickHalf, -kClickHalf, -1, kClickHalf, kClickHalf, 1);
    return m;
}

// A wooden knock, 0.25 s.
std::vector<int16_t> WoodTake()
{
    Track track = SilentTrack(0.25);
    AddNote(track, 0.0, 0.2, 420.0, 0.5, 0.5, 0.001, 30.0, {1.0, 0.5, 0.25});
    AddNoise(track, 0.0, 0.05, 0.4, 80.0, 0.5, 1313);
    return ToPcm16(track, 0.7);
}

bool GeneratePicture(const Context& ctx)
{
    TextPainter text;
    PuzzleOutput out;
    if (!text.Ok() || !out.Open(ctx, "picture"))
        return false;
    const SceneLayout& scene = out.scene;
    const std::string& dir = out.dir;
    const std::string& rel = out.rel;
    const Image chart = Chart(text);
    const vector3 origin = scene.Position("table");

    // The table: dark wood with the chart's empty bed; the chart's middle is
    // the middle of the inner ring's places.
    vector3 mid(0, 0, 0);
    for (int k = 1; k <= kGroups[2].pieces; ++k) {
        const vector3 p = scene.Position("dummy_3_" + std::to_string(k));
        mid.x += p.x / float(kGroups[2].pieces);
        mid.y += p.y / float(kGroups[2].pieces);
    }
    Canvas table(kTableW, kTableH, 0);
    table.Paint(Box(0, 0, float(kTableW), float(kTableH)), 0xFF4A3020, Grain(1, 0.12f));
    const float tx = mid.x - origin.x, ty = float(kTableH) - (mid.y - origin.y);
    table.Paint(Circle(tx, ty, 240), 0xFF2A1A10);
    Paste(table.img, [&] {
        Image core(kChart, kChart, 0);
        const float m = kChart / 2.0f;
        for (uint32_t y = 0; y < kChart; ++y)
            for (uint32_t x = 0; x < kChart; ++x)
                if (std::hypot(float(x) + 0.5f - m, float(y) + 0.5f - m) < 45)
                    core.At(x, y) = chart.At(x, y);
        return core;
    }(), int(tx - kChart / 2.0f), int(ty - kChart / 2.0f));
    bool ok = out.WritePiece("picture_table", table.img, 0, 0, table.img.width, table.img.height);
    ok &= WritePicture(dir + "/picture_place.png", Image(4, 4, 0));
    ok &= WriteModelFile(dir + "/picture_place.model", SmallBox(PictureQuad(-2, -2, 4, 4, rel + "picture_place.png")));

    Image view = table.img;
    SolutionWriter solution;
    solution.Comment("picture: each ring's pieces swapped onto their own places, place by place");
    float t = 0.5f;
    for (int g = 1; g <= 3; ++g) {
        const Group& group = kGroups[g - 1];
        const std::string n = std::to_string(g);
        std::vector<vector3> places;
        for (int k = 1; k <= group.pieces; ++k)
            places.push_back(scene.Position("dummy_" + n + "_" + std::to_string(k)));
        // Pieces and flights.
        for (int k = 1; k <= group.pieces; ++k) {
            float half = 0;
            const std::string name = "picture_piece_" + n + "_" + std::to_string(k);
            const Image piece = Piece(chart, group, k, half);
            ok &= WritePicture(dir + "/" + name + ".png", PowerOfTwo(piece));
            ok &= WriteModelFile(dir + "/" + name + ".model",
                                 SmallBox(PictureQuad(-half, -half, piece.width, piece.height, rel + name + ".png")));
            // The close-up shows the chart whole.
            const vector3 at = places[size_t(k - 1)];
            Paste(view, piece, int(at.x - origin.x - half), int(float(kTableH) - (at.y - origin.y) - half));
            MotionData fly;
            const vector3 own = places[size_t(k - 1)];
            for (int to = 1; to <= group.pieces; ++to) {
                const vector3 there = places[size_t(to - 1)];
                fly.positions.push_back(MotionKeyOf(own.x, own.y, own.z));
                fly.positions.push_back(MotionKeyOf(there.x, there.y, own.z));
                fly.rotations.push_back(TurnKey(0));
                fly.rotations.push_back(TurnKey(MiddleAngle(group, to) - MiddleAngle(group, k)));
                fly.keyTimes.push_back(float(2 * (to - 1)));
                fly.keyTimes.push_back(float(2 * (to - 1) + 1));
            }
            ok &= WriteMotionFile(dir + "/picture_fly_" + n + "_" + std::to_string(k) + ".motion", fly);
        }
        // Which piece stands on which place, then a swap for each place
        // whose piece is not its own: a click on it, one on its own piece.
        std::vector<int> on(size_t(group.pieces), 0);  // place -> piece
        for (int j = 1; j <= group.pieces; ++j) {
            const vector3 p = scene.Position("ring_" + n + "_" + std::to_string(j));
            for (int k = 0; k < group.pieces; ++k)
                if (std::hypot(p.x - places[size_t(k)].x, p.y - places[size_t(k)].y) < 1)
                    on[size_t(k)] = j;
        }
        for (int k = 1; k <= group.pieces; ++k) {
            if (on[size_t(k - 1)] == k)
                continue;
            int x, y;
            scene.ScreenPoint("dummy_" + n + "_" + std::to_string(k), 0, 0, x, y);
            solution.Click(t, x, y);
            int holder = 0;
            for (int m = 0; m < group.pieces; ++m)
                if (on[size_t(m)] == k)
                    holder = m + 1;
            scene.ScreenPoint("dummy_" + n + "_" + std::to_string(holder), 0, 0, x, y);
            solution.Click(t + 0.3f, x, y);
            std::swap(on[size_t(k - 1)], on[size_t(holder - 1)]);
            t += 1.2f;
        }
    }
    ok &= WriteBytes(SolutionPath(ctx.data, "picture"), solution.Text());
    CreateDirectoryRecursive(ctx.data + "/sounds");
    ok &= WriteBytes(ctx.data + "/sounds/wood_take.wav", Wav(WoodTake()));
    ok &= WriteCloseUpView(ctx, "location3_picture", view);
    return ok;
}

} // namespace

RQX_GENERATOR("picture", GeneratePicture);
