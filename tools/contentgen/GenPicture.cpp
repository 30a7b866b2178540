// The picture puzzle "picture": a round star chart cut into three rings of
// pieces (a clock's hours round its rim, named constellations in the
// middle ring, a compass rose round the sun at the heart), the invisible
// carriers with their flights, a wooden knock "wood_take", the close-up
// it is found in (the chart as the puzzle deals it, and whole as the won
// puzzle leaves it), and the solution input: each ring's pieces swapped onto
// their places one by one. The pieces' places and turns come from the
// hand-written scene.
//
// Every label is drawn upright where its piece belongs, so a piece on
// another place shows its label turned: where each piece goes can be read
// from the picture. Over every label a small arrow points up, which reads
// at any turn where a turned numeral does not, and no label lies across a
// seam: the outer ring is cut between the hours, two whole hours to a
// piece. A piece and a place are each the shape of their sector, so a click
// anywhere on a piece finds it and the place under it.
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
#include "tools/contentgen/Shapes.h"
#include "tools/contentgen/SoundSynth.h"

namespace {

using namespace contentgen;

constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kChart = 480, kTableW = 796, kTableH = 564;
// The chart's radius with its brass rim, and the fixed sun's at its heart.
constexpr float kChartRadius = 232, kCore = 45;

// A ring of pieces: how many, its radii, and the angle (degrees,
// counter-clockwise from +x) of the seam before its first piece.
struct Group {
    int pieces;
    float inner, outer, seam;
};
constexpr Group kGroups[3] = {{6, 170, 230, 105}, {6, 110, 170, 90}, {4, kCore, 110, 90}};
// The arrows over the labels: their colour (found nowhere else on the
// chart), height and width.
constexpr uint32_t kUpMark = 0xFF50D0E0;
constexpr float kUpMarkHeight = 12, kUpMarkWidth = 12;
// The middle ring's constellations, piece by piece clockwise from the top.
const char* const kConstellations[6] = {"LYRA", "LEO", "ARIES", "ORION", "DRACO", "HYDRA"};
// The inner ring's quarters, clockwise from the top.
const char* const kQuarters[4] = {"NE", "SE", "SW", "NW"};

float Radians(float degrees)
{
    return float(degrees * kPi / 180);
}

// The middle angle (degrees, counter-clockwise from +x) of piece k (from
// 1), clockwise from the ring's first seam.
float MiddleAngle(const Group& g, int k)
{
    return g.seam - (float(k) - 0.5f) * 360.0f / float(g.pieces);
}

// The chart's pixel at radius r and angle a (degrees) from its middle m.
float ChartX(float m, float r, float a)
{
    return m + r * std::cos(Radians(a));
}
float ChartY(float m, float r, float a)
{
    return m - r * std::sin(Radians(a));
}

// A compass point from (x0, y0) to its tip (x1, y1), width w at its foot;
// side 1 or -1 keeps only the half on that side of its axis, 0 both.
Distance CompassPoint(float x0, float y0, float x1, float y1, float w, int side)
{
    return [=](float x, float y) {
        const float vx = x1 - x0, vy = y1 - y0, len = Hypot(vx, vy);
        const float along = ((x - x0) * vx + (y - y0) * vy) / len;
        const float across = ((x - x0) * vy - (y - y0) * vx) / len;
        const float t = std::clamp(along / len, 0.0f, 1.0f);
        float d = std::max(std::fabs(across) - w / 2 * (1 - t), std::max(-along, along - len));
        if (side != 0)
            d = std::max(d, -across * float(side));
        return d;
    };
}

// An arrow pointing up over a label of that size centred at (x, y), on a
// rim of the chart's night so that it stands clear of the stars' lines.
void UpMark(Canvas& c, int pixels, int x, int y)
{
    // The capitals' top lies about 0.39 of the size above the label's middle.
    const float base = float(y) - 0.39f * float(pixels) - 3, apex = base - kUpMarkHeight;
    const float half = kUpMarkWidth / 2, side = std::hypot(kUpMarkHeight, half);
    auto triangle = [=](float grow) {
        return [=](float px, float py) {
            const float slope = (std::fabs(px - float(x)) * kUpMarkHeight - (py - apex) * half) / side;
            return std::max({apex - py, py - base, slope}) - grow;
        };
    };
    const float x0 = float(x) - half - 3, x1 = float(x) + half + 3;
    c.Paint(x0, apex - 3, x1, base + 3, triangle(1.5f), 0xFF101830);
    c.Paint(x0, apex - 3, x1, base + 3, triangle(0), kUpMark);
}

// The whole chart, 480 x 480, centre in the middle (pixels y downwards).
Image Chart(TextPainter& text)
{
    const float m = kChart / 2.0f;
    Canvas c(kChart, kChart, 0);
    c.Paint(Circle(m, m, kChartRadius), 0xFF101830, [m](float x, float y) { return 1.3f - std::hypot(x - m, y - m) / 400; });
    c.Paint(Ring(m, m, 170, 230), 0xFF1C2A50);
    c.Paint(Ring(m, m, kCore, 110), 0xFF18264A);
    c.Paint(Ring(m, m, 226, kChartRadius), 0xFFD8B048);
    const char* hours[12] = {"XII", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI"};
    for (int h = 0; h < 12; ++h) {
        const float a = 90.0f - float(h) * 30.0f;
        const int x = int(ChartX(m, 200, a)), y = int(ChartY(m, 200, a));
        text.Draw(c.img, hours[h], 22, x, y, 0xFFF0D070);
        UpMark(c, 22, x, y);
    }
    // The middle ring: in each piece a constellation of four stars round its
    // name; the stars turn with the piece, the name stands upright.
    const Group& middle = kGroups[1];
    for (int k = 1; k <= middle.pieces; ++k) {
        const float a = MiddleAngle(middle, k);
        const float stars[4][2] = {{122, a + 22}, {156, a + 14}, {152, a - 14}, {124, a - 23}};
        for (int i = 0; i < 3; ++i)
            c.Paint(Stroke(ChartX(m, stars[i][0], stars[i][1]), ChartY(m, stars[i][0], stars[i][1]),
                           ChartX(m, stars[i + 1][0], stars[i + 1][1]), ChartY(m, stars[i + 1][0], stars[i + 1][1]), 2),
                    0xFF8090C0);
        for (const auto& s : stars)
            c.Paint(Circle(ChartX(m, s[0], s[1]), ChartY(m, s[0], s[1]), 4.5f), 0xFFFFFFE0);
        const int x = int(ChartX(m, 140, a)), y = int(ChartY(m, 140, a));
        text.Draw(c.img, kConstellations[k - 1], 15, x, y, 0xFFC8D4F8);
        UpMark(c, 15, x, y);
    }
    // The inner ring: a compass rose, its four points on the seams (north
    // red, the others gold, each lit on one side), the quarters named.
    for (int p = 0; p < 4; ++p) {
        const float a = 90.0f - float(p) * 90.0f;
        const float x0 = ChartX(m, 40, a), y0 = ChartY(m, 40, a), x1 = ChartX(m, 108, a), y1 = ChartY(m, 108, a);
        const uint32_t colour = p == 0 ? 0xFFD04030 : 0xFFE8B040;
        c.Paint(CompassPoint(x0, y0, x1, y1, 30, 0), colour);
        c.Paint(CompassPoint(x0, y0, x1, y1, 30, 1), Canvas::Scaled(colour, 0.6f));
    }
    const Group& inner = kGroups[2];
    for (int k = 1; k <= inner.pieces; ++k) {
        const float a = MiddleAngle(inner, k);
        const int x = int(ChartX(m, 80, a)), y = int(ChartY(m, 80, a));
        text.Draw(c.img, kQuarters[k - 1], 20, x, y, 0xFFF8ECD0);
        UpMark(c, 20, x, y);
    }
    // The sun at the heart, which stays on the table.
    c.Paint(Circle(m, m, kCore - 3), 0xFFF8C838);
    c.Paint(Circle(m - 13, m - 8, 5), 0xFF7A4A10);
    c.Paint(Circle(m + 13, m - 8, 5), 0xFF7A4A10);
    c.Paint(Stroke(m - 14, m + 14, m + 14, m + 14, 5), 0xFF7A4A10);
    // The seams between the rings.
    for (float r : {kCore, 110.0f, 170.0f})
        c.Paint(Ring(m, m, r - 1, r + 1), 0xFF000000);
    return std::move(c.img);
}

// Piece k of group g: the chart's sector cut out into a square about the
// sector's middle point, its side a power of two, on the chart's own grid
// of pixels; (x, y) is the middle point in the square's pixels.
struct Cut {
    Image img;
    float x = 0, y = 0;
};

Cut Piece(const Image& chart, const Group& g, int k)
{
    const float m = kChart / 2.0f, a = MiddleAngle(g, k), r = (g.inner + g.outer) / 2;
    const float cx = ChartX(m, r, a), cy = ChartY(m, r, a);
    const uint32_t size = platform::gpu::NextPowerOfTwo(
        2 * uint32_t(std::ceil(g.outer - r + g.outer * float(kPi) / float(g.pieces)) + 2));
    const int left = int(std::floor(cx - float(size) / 2)), top = int(std::floor(cy - float(size) / 2));
    Cut cut{Image(size, size, 0), cx - float(left), cy - float(top)};
    const float span = 180.0f / float(g.pieces);
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            const int px = left + int(x), py = top + int(y);
            const float d = std::hypot(float(px) + 0.5f - m, float(py) + 0.5f - m);
            float angle = float(std::atan2(m - float(py) - 0.5f, float(px) + 0.5f - m) * 180 / kPi) - a;
            while (angle > 180)
                angle -= 360;
            while (angle < -180)
                angle += 360;
            if (d >= g.inner - 1 && d < g.outer + 1 && std::fabs(angle) <= span + 0.5f && px >= 0 && py >= 0 &&
                px < int(kChart) && py < int(kChart))
                cut.img.At(x, y) = chart.At(uint32_t(px), uint32_t(py));
        }
    return cut;
}

// Sector k of group g as a mesh about its middle point (world units, y
// upwards) showing the piece's cut texel for chart pixel. Its box is even
// about the middle, so that the box's middle is the sector's: the puzzle
// measures where a piece lies by it.
ModelDesc SectorAboutMiddle(const Group& g, int k, const Cut& cut, const std::string& texture)
{
    const float a = MiddleAngle(g, k), r = (g.inner + g.outer) / 2, span = 180.0f / float(g.pieces);
    const float mx = r * std::cos(Radians(a)), my = r * std::sin(Radians(a));
    const float side = float(cut.img.width);
    auto uv = [&](float x, float y, float& u, float& v) {
        u = (cut.x + x) / side;
        v = (cut.y - y) / side;
    };
    ModelDesc model = SectorMesh(-mx, -my, g.inner, g.outer, a - span, a + span, uv, texture);
    const float* box = model.box;
    const float ex = std::max(std::fabs(box[0]), std::fabs(box[3])), ey = std::max(std::fabs(box[1]), std::fabs(box[4]));
    model.box = cBoundingBox(-ex, -ey, -1, ex, ey, 1);
    return model;
}

// A wooden knock, 0.25 s.
std::vector<int16_t> WoodTake()
{
    Track track = SilentTrack(0.25);
    AddNote(track, 0.0, 0.2, 420.0, 0.5, 0.5, 0.001, 30.0, {1.0, 0.5, 0.25});
    AddNoise(track, 0.0, 0.05, 0.4, 80.0, 0.5, 1313);
    return ToPcm16(track, 0.7);
}

// The close-up: the table with the chart as dealt ("location3_picture_view",
// its background), the chart's disc alone ("location3_picture_chart", what a
// click opens the puzzle on) and the table with the chart whole
// ("location3_picture_solved", shown once won), all from the table's corner.
bool WriteCloseUp(const Context& ctx, const Image& view, const Image& solved, float tx, float ty)
{
    const std::string closeUp = "location3_picture";
    bool ok = WriteCloseUpView(ctx, closeUp, view) && WriteCloseUpSolved(ctx, closeUp, solved);
    const float side = float(PowerOfTwo(view).width);
    const float cx = tx, cy = float(kTableH) - ty;
    auto uv = [&](float x, float y, float& u, float& v) {
        u = x / side;
        v = (float(kTableH) - y) / side;
    };
    ok &= WriteModelFile(ctx.data + "/" + closeUp + "/" + closeUp + "_chart.model",
                         SectorMesh(cx, cy, 0, kChartRadius, 0, 360, uv, closeUp + "/" + closeUp + "_view.png"));
    return ok;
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

    // The table: dark wood with the chart's empty bed and the sun fixed at
    // its heart; the chart's middle is the middle of the inner ring's places.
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
                if (std::hypot(float(x) + 0.5f - m, float(y) + 0.5f - m) < kCore)
                    core.At(x, y) = chart.At(x, y);
        return core;
    }(), int(tx - kChart / 2.0f), int(ty - kChart / 2.0f));
    bool ok = out.WritePiece("picture_table", table.img, 0, 0, table.img.width, table.img.height);
    ok &= WritePicture(dir + "/picture_place.png", Image(4, 4, 0));

    // Won, the close-up shows the chart whole, pixel for pixel as the solved
    // puzzle does; before, each piece where and as the puzzle deals it.
    Image solved = table.img;
    Paste(solved, chart, int(tx - kChart / 2.0f), int(ty - kChart / 2.0f));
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
        // Pieces, places and flights.
        for (int k = 1; k <= group.pieces; ++k) {
            const std::string id = n + "_" + std::to_string(k);
            const std::string name = "picture_piece_" + id;
            const Cut piece = Piece(chart, group, k);
            const matrix dealt = scene.World("ring_" + id);
            PasteTurned(view, piece.img, piece.x, piece.y, dealt.m[3][0] - origin.x,
                        float(kTableH) - (dealt.m[3][1] - origin.y),
                        std::atan2(dealt.m[0][1], dealt.m[0][0]) * float(180 / kPi));
            ok &= WritePicture(dir + "/" + name + ".png", piece.img);
            ok &= WriteModelFile(dir + "/" + name + ".model", SectorAboutMiddle(group, k, piece, rel + name + ".png"));
            ok &= WriteModelFile(dir + "/picture_place_" + id + ".model",
                                 SectorAboutMiddle(group, k, piece, rel + "picture_place.png"));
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
            ok &= WriteMotionFile(dir + "/picture_fly_" + id + ".motion", fly);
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
    ok &= WriteCloseUp(ctx, view, solved, tx, ty);
    return ok;
}

} // namespace

RQX_GENERATOR("picture", GeneratePicture);
