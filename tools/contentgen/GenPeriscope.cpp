// The periscope puzzle "periscope": the housing with the eyepiece's round
// hole, the town at night under it (6 by 8 cells; a lantern trail from the
// lower left cell along the route to the clockmaker's window, each step's
// number on a tag by the lantern it leaves from, pointing the way it goes:
// a cell the route passes more than once shows each of its numbers), the shutters
// over that window, the four arrow buttons and the home button, the lamp's
// green and red glass, the buttons' nudges and the lamp's glow, the crank's
// whir "moving9loc", the close-up "location3_periscope" it is found in (and
// its eyepiece once won), and the solution input: the route's 29 steps. Places come from the
// hand-written scene.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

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

constexpr int kColumns = 6, kRows = 8;
// The route, (row, column); row 0 at the bottom, column 0 at the left.
constexpr std::array<std::pair<int, int>, 30> kRoute = {{
    {0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {2, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3},
    {4, 4}, {4, 5}, {3, 5}, {2, 5}, {2, 4}, {2, 3}, {2, 2}, {3, 2}, {4, 2}, {5, 2},
    {5, 1}, {5, 0}, {6, 0}, {7, 0}, {7, 1}, {7, 2}, {7, 3}, {7, 4}, {6, 4}, {5, 4},
}};
// The view's picture: a cell of kPixelCell pixels, shown at kViewScale.
constexpr float kPixelCell = 120, kViewScale = 2;
constexpr uint32_t kViewW = uint32_t(kColumns * kPixelCell), kViewH = uint32_t(kRows * kPixelCell);
constexpr uint32_t kHousingW = 796, kHousingH = 564;
constexpr float kHole = 112;
constexpr uint32_t kButton = 64;
constexpr float kButtonNudge = 5;
constexpr uint32_t kWindow = 80;
// A step's tag: a dark disc with a brass rim and the step's number, its
// middle kTagOut from the lantern towards the next cell, and a brass point
// beyond it; all inside the eyepiece's hole (kHole / kViewScale).
constexpr float kTagOut = 30, kTagRadius = 14;
constexpr int kTagText = 17;

// The directions: button name, clip, nudge (x, y upwards).
struct Direction {
    const char* name;
    int rows, columns;
};
constexpr Direction kDirections[4] = {{"up", 1, 0}, {"down", -1, 0}, {"left", 0, -1}, {"right", 0, 1}};

// A triangle pointing along (dx, dy) (picture pixels, y downwards) round (cx, cy).
Distance Arrow(float cx, float cy, float dx, float dy, float size)
{
    const float ax = cx + dx * size, ay = cy + dy * size;
    const float bx = cx - dx * size * 0.6f - dy * size * 0.8f, by = cy - dy * size * 0.6f + dx * size * 0.8f;
    const float qx = cx - dx * size * 0.6f + dy * size * 0.8f, qy = cy - dy * size * 0.6f - dx * size * 0.8f;
    const float px[3] = {ax, bx, qx}, py[3] = {ay, by, qy};
    return [=](float x, float y) {
        // The largest signed distance to the three edges (inside: all negative).
        float d = -1e9f;
        for (int i = 0; i < 3; ++i) {
            const float x0 = px[i], y0 = py[i], x1 = px[(i + 1) % 3], y1 = py[(i + 1) % 3];
            const float ex = x1 - x0, ey = y1 - y0, len = std::hypot(ex, ey);
            // Clockwise on screen (y downwards): the inside lies to the right of each edge.
            d = std::max(d, ((x - x0) * ey - (y - y0) * ex) / len);
        }
        return d;
    };
}

// Four looks (normal, hovered, pressed, disabled) of a brass push button
// with a dark arrow (or a ring for home) in the quadrants of a 128 x 128 atlas.
Image ButtonLooks(float dx, float dy)
{
    Canvas c(2 * kButton, 2 * kButton, 0);
    const uint32_t bodies[4] = {0xFFB88A38, 0xFFE0B458, 0xFF8A6420, 0xFF6A6A6A};
    for (int look = 0; look < 4; ++look) {
        const float ox = float(look % 2) * kButton, oy = float(look / 2) * kButton, m = float(kButton) / 2;
        c.Paint(ox, oy, ox + kButton, oy + kButton, Circle(ox + m, oy + m, 30), 0xFF2A1A08);
        c.Paint(ox, oy, ox + kButton, oy + kButton, Circle(ox + m, oy + m, 27), bodies[look],
                [oy](float, float y) { return 1.15f - 0.4f * (y - oy) / float(kButton); });
        const uint32_t mark = look == 3 ? 0xFF3A3A3A : 0xFF20140A;
        if (dx == 0 && dy == 0)
            c.Paint(ox, oy, ox + kButton, oy + kButton, Ring(ox + m, oy + m, 8, 14), mark);
        else
            c.Paint(ox, oy, ox + kButton, oy + kButton, Arrow(ox + m, oy + m, dx, dy, 16), mark);
    }
    return std::move(c.img);
}

Image Lamp(uint32_t colour)
{
    Canvas c(48, 48, 0);
    c.Paint(Circle(24, 24, 22), Shade(colour, 0.5f));
    c.Paint(Circle(24, 24, 18), colour, [](float x, float y) { return 1.2f - 0.015f * std::hypot(x - 18, y - 18); });
    c.Paint(Circle(18, 17, 5), 0xB0FFFFFF);
    return std::move(c.img);
}

// A cell's centre in the view's picture (pixels, y downwards).
std::pair<float, float> CellCentre(int row, int column)
{
    return {(float(column) + 0.5f) * kPixelCell, float(kViewH) - (float(row) + 0.5f) * kPixelCell};
}

bool OnRoute(int row, int column)
{
    return std::any_of(kRoute.begin(), kRoute.end(), [&](const auto& cell) { return cell == std::pair{row, column}; });
}

// The tag of step `number`, from the lantern at (x, y) towards (dx, dy).
void StepTag(Canvas& c, TextPainter& text, int number, float x, float y, float dx, float dy)
{
    const float tx = x + dx * kTagOut, ty = y + dy * kTagOut;
    const float r = kTagRadius, point = kTagOut + kTagRadius + 3;
    c.Paint(tx - 34, ty - 34, tx + 34, ty + 34, Arrow(x + dx * point, y + dy * point, dx, dy, 7), look::kBrass);
    c.Paint(tx - r - 3, ty - r - 3, tx + r + 3, ty + r + 3, Circle(tx, ty, r + 2), look::kBrassDark);
    c.Paint(tx - r - 3, ty - r - 3, tx + r + 3, ty + r + 3, Ring(tx, ty, r - 1.5f, r + 1), look::kBrass);
    c.Paint(tx - r, ty - r, tx + r, ty + r, Circle(tx, ty, r - 1.5f), look::kInk);
    text.Draw(c.img, std::to_string(number), kTagText, int(std::lround(tx)), int(std::lround(ty)), look::kCream);
}

// The town at night from above: lawns and cobbles, roofs on the cells off
// the trail, the trail itself with a lantern in each of its cells and each
// step's tag, and the clockmaker's lit window at its end (shuttered by
// "window" until the end).
Image View(TextPainter& text, float windowX, float windowY)
{
    Canvas c(kViewW, kViewH, 0xFF1C2E22);
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            const auto [x, y] = CellCentre(row, column);
            const float h = kPixelCell / 2;
            // Each cell a lawn with a darker hedge round it.
            c.Paint(x - h, y - h, x + h, y + h, Box(x - h + 3, y - h + 3, x + h - 3, y + h - 3, 8), 0xFF24402C,
                    [row, column](float px, float py) {
                        return 0.9f + 0.1f * std::sin(px * 0.21f + float(row)) * std::cos(py * 0.17f + float(column));
                    });
            if (OnRoute(row, column))
                continue;
            // A house: a slate roof with its ridge, a chimney.
            const uint32_t roof = (row + column) % 2 ? 0xFF5A3A34 : 0xFF3E4652;
            c.Paint(x - h, y - h, x + h, y + h, Box(x - 40, y - 34, x + 40, y + 34, 4), roof,
                    [ridge = y](float, float py) { return py < ridge ? 1.15f : 0.8f; });
            c.Paint(x - h, y - h, x + h, y + h, Stroke(x - 40, y, x + 40, y, 4), Shade(roof, 0.6f));
            c.Paint(x - h, y - h, x + h, y + h, Box(x + 16, y - 28, x + 28, y - 14, 2), 0xFF2A2020);
        }
    // The trail: cobbles between the route's cells, then a lantern in each.
    for (size_t i = 0; i + 1 < kRoute.size(); ++i) {
        const auto [ax, ay] = CellCentre(kRoute[i].first, kRoute[i].second);
        const auto [bx, by] = CellCentre(kRoute[i + 1].first, kRoute[i + 1].second);
        c.Paint(std::min(ax, bx) - 24, std::min(ay, by) - 24, std::max(ax, bx) + 24, std::max(ay, by) + 24,
                Stroke(ax, ay, bx, by, 34), 0xFF8A8270, [](float px, float py) {
                    return 0.85f + 0.15f * std::sin(px * 0.9f) * std::sin(py * 0.9f);
                });
    }
    for (const auto& [row, column] : kRoute) {
        const auto [x, y] = CellCentre(row, column);
        c.Paint(x - 40, y - 40, x + 40, y + 40, Circle(x, y, 30), 0x40FFD070);
        c.Paint(x - 40, y - 40, x + 40, y + 40, Circle(x, y, 9), 0xFFFFD860);
    }
    for (size_t i = 0; i + 1 < kRoute.size(); ++i) {
        const auto [x, y] = CellCentre(kRoute[i].first, kRoute[i].second);
        const float dx = float(kRoute[i + 1].second - kRoute[i].second);
        const float dy = -float(kRoute[i + 1].first - kRoute[i].first);
        StepTag(c, text, int(i) + 1, x, y, dx, dy);
    }
    // The clockmaker's house at the end and its lit window.
    const auto [ex, ey] = CellCentre(kRoute.back().first, kRoute.back().second);
    c.Paint(ex - 60, ey - 60, ex + 60, ey + 60, Box(ex - 52, ey - 52, ex + 52, ey + 52, 4), 0xFF4A3020);
    c.Paint(windowX - 4, windowY - 4, windowX + kWindow + 4, windowY + kWindow + 4,
            Box(windowX + 4, windowY + 4, windowX + kWindow - 4, windowY + kWindow - 4, 3), 0xFFFFD050);
    c.Paint(windowX, windowY, windowX + kWindow, windowY + kWindow,
            Stroke(windowX + kWindow / 2, windowY + 4, windowX + kWindow / 2, windowY + kWindow - 4, 4), 0xFF4A3020);
    c.Paint(windowX, windowY, windowX + kWindow, windowY + kWindow,
            Stroke(windowX + 4, windowY + kWindow / 2, windowX + kWindow - 4, windowY + kWindow / 2, 4), 0xFF4A3020);
    return std::move(c.img);
}

// Two wooden shutters over the window.
Image Shutters()
{
    Canvas c(kWindow, kWindow, 0);
    const float w = float(kWindow);
    for (float x0 : {0.0f, w / 2}) {
        c.Paint(Box(x0 + 1, 1, x0 + w / 2 - 1, w - 1, 3), 0xFF6A4424, Grain(0, 0.6f));
        for (float y = 12; y < w - 6; y += 14)
            c.Paint(Stroke(x0 + 5, y, x0 + w / 2 - 5, y, 2), 0xFF3A2410);
    }
    return std::move(c.img);
}

// The housing: blued steel with a brass bezel round the eyepiece's hole
// (see-through), a plate for the buttons and the lamp's socket. (hx, hy) is
// the hole's centre, (lx, ly) the lamp's, (bx0, by0)-(bx1, by1) the buttons'
// plate, all picture pixels.
Image Housing(float hx, float hy, float lx, float ly, float bx0, float by0, float bx1, float by1)
{
    Canvas c(kHousingW, kHousingH, 0);
    c.Paint(Box(0, 0, float(kHousingW), float(kHousingH), 0), 0xFF2C3440, [](float x, float y) {
        return 0.85f + 0.2f * (1 - y / float(kHousingH)) + 0.04f * std::sin(x * 0.5f);
    });
    c.Paint(Box(10, 10, float(kHousingW) - 10, float(kHousingH) - 10, 12), 0x30000000);
    c.Paint(Circle(hx, hy, kHole + 26), 0xFF6E5020);
    c.Paint(Ring(hx, hy, kHole, kHole + 20), 0xFFC89B3C, [hx, hy](float x, float y) {
        return 0.8f + 0.35f * (1 - ((x - hx) + (y - hy)) / (4 * kHole));
    });
    for (int k = 0; k < 8; ++k) {
        const float a = float(k) * 0.785398f, r = kHole + 10;
        c.Paint(Circle(hx + r * std::cos(a), hy + r * std::sin(a), 3), 0xFF3A2808);
    }
    c.Paint(bx0, by0, bx1, by1, Box(bx0, by0, bx1, by1, 14), 0xFF1E242C);
    c.Paint(Circle(lx, ly, 30), 0xFF6E5020);
    c.Paint(Circle(lx, ly, 25), 0xFF101010);
    // The hole itself stays clear: the view behind shows through.
    for (uint32_t y = 0; y < kHousingH; ++y)
        for (uint32_t x = 0; x < kHousingW; ++x)
            if (std::hypot(float(x) + 0.5f - hx, float(y) + 0.5f - hy) < kHole)
                c.img.At(x, y) = 0;
    return std::move(c.img);
}

// The crank's whir, 0.4 s.
std::vector<int16_t> Whir()
{
    Track track = SilentTrack(0.4);
    AddNoise(track, 0.0, 0.38, 0.35, 6.0, 0.8, 1288);
    AddNote(track, 0.0, 0.38, 220.0, 0.3, 0.5, 0.02, 5.0, {1.0, 0.5, 0.3});
    return ToPcm16(track, 0.6);
}

// The scene's cell size (the view's "cell", world units); 0 when unreadable.
float SceneCell(const std::string& resourceFile)
{
    std::ifstream in(resourceFile);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    const size_t at = s.find("cell=\"");
    float w = 0, h = 0;
    if (at == std::string::npos || std::sscanf(s.c_str() + at + 6, "%f %f", &w, &h) != 2 || w != h)
        return 0;
    return w;
}

bool GeneratePeriscope(const Context& ctx)
{
    TextPainter text;
    PuzzleOutput out;
    if (!text.Ok() || !out.Open(ctx, "periscope"))
        return false;
    const SceneLayout& scene = out.scene;
    const std::string& dir = out.dir;
    const float cell = SceneCell(ctx.data + "/minigames/periscope/periscope.resource");
    if (cell != kPixelCell * kViewScale) {
        std::fprintf(stderr, "periscope: the view's cell is %g, the art is drawn for %g\n", double(cell),
                     double(kPixelCell * kViewScale));
        return false;
    }

    // Housing pixels from world points (y upwards).
    const vector3 housing = scene.Position("scope");
    auto hx = [&](float x) { return x - housing.x; };
    auto hy = [&](float y) { return float(kHousingH) - (y - housing.y); };
    // The hole is over the view's cell (0, 0) at home.
    const vector3 view = scene.Position("esb");
    const float holeX = view.x + kPixelCell * kViewScale / 2, holeY = view.y + kPixelCell * kViewScale / 2;
    const vector3 lamp = scene.Position("lamp");
    const vector3 left = scene.Position("button_left"), right = scene.Position("button_right");
    const vector3 up = scene.Position("button_up"), down = scene.Position("button_down");
    const Image housingPicture = Housing(hx(holeX), hy(holeY), hx(lamp.x), hy(lamp.y), hx(left.x) - 12,
                                         hy(up.y + kButton) - 12, hx(right.x + kButton) + 12, hy(down.y) + 12);
    bool ok = out.WritePiece("periscope_housing", housingPicture, 0, 0);

    // The window's place in the view's picture: the view is only scaled and moved.
    const vector3 window = scene.Position("esb/window");
    const float windowX = (window.x - view.x) / kViewScale;
    const float windowY = float(kViewH) - (window.y - view.y) / kViewScale - float(kWindow);
    const Image viewPicture = View(text, windowX, windowY);
    ok &= out.WritePiece("periscope_view", viewPicture, 0, 0);
    const Image shutters = Shutters();
    ok &= out.WritePiece("periscope_window", shutters, 0, 0);
    const std::pair<const char*, std::pair<float, float>> arrows[] = {
        {"up", {0, -1}}, {"down", {0, 1}}, {"left", {-1, 0}}, {"right", {1, 0}}, {"center", {0, 0}}};
    for (const auto& [name, d] : arrows) {
        const std::string file = std::string("periscope_arrow_") + name;
        ok &= WritePicture(dir + "/" + file + ".png", ButtonLooks(d.first, d.second));
        ok &= WriteModelFile(dir + "/" + file + ".model", CellQuad(kButton, kButton, 0.5f, 0.5f, out.rel + file + ".png"));
    }
    ok &= out.WritePiece("periscope_lamp_green", Lamp(0xFF30E050), -24, -24);
    ok &= out.WritePiece("periscope_lamp_red", Lamp(0xFFF03828), -24, -24);

    // Each direction button nudges its way and back (keys: rest, nudged, rest).
    for (const Direction& d : kDirections) {
        const vector3 at = scene.Position(std::string("button_") + d.name);
        MotionData nudge;
        nudge.positions = {MotionKeyOf(at.x, at.y, at.z),
                           MotionKeyOf(at.x + kButtonNudge * float(d.columns), at.y + kButtonNudge * float(d.rows), at.z),
                           MotionKeyOf(at.x, at.y, at.z)};
        nudge.keyTimes = {0, 1, 2};
        ok &= WriteMotionFile(dir + "/periscope_button_" + d.name + ".motion", nudge);
    }
    // The lamp's glass: dark, lit, lit, dark.
    ok &= WriteMotionFile(dir + "/periscope_glow.motion", WhiteFade({0, 1, 1, 0}));
    CreateDirectoryRecursive(ctx.data + "/sounds");
    ok &= WriteBytes(ctx.data + "/sounds/moving9loc.wav", Wav(Whir()));

    // The close-up: the housing over the view at home, the buttons, the lamp green.
    Image closeUp(kHousingW, kHousingH, 0xFF000000);
    for (uint32_t y = 0; y < kHousingH; ++y)
        for (uint32_t x = 0; x < kHousingW; ++x) {
            const float wx = housing.x + float(x) + 0.5f, wy = housing.y + float(kHousingH) - float(y) - 0.5f;
            const int vx = int((wx - view.x) / kViewScale), vy = int(float(kViewH) - (wy - view.y) / kViewScale);
            if (vx >= 0 && vy >= 0 && vx < int(kViewW) && vy < int(kViewH) &&
                std::hypot(wx - holeX, wy - holeY) < kHole + 2)
                closeUp.At(x, y) = viewPicture.At(uint32_t(vx), uint32_t(vy));
        }
    Paste(closeUp, housingPicture, 0, 0);
    for (const auto& [name, d] : arrows) {
        const vector3 at = scene.Position(std::string("button_") + name);
        const Image looks = ButtonLooks(d.first, d.second);
        Image normal(kButton, kButton, 0);
        for (uint32_t y = 0; y < kButton; ++y)
            for (uint32_t x = 0; x < kButton; ++x)
                normal.At(x, y) = looks.At(x, y);
        Paste(closeUp, normal, int(hx(at.x)), int(hy(at.y + kButton)));
    }
    Paste(closeUp, Lamp(0xFF30E050), int(hx(lamp.x)) - 24, int(hy(lamp.y)) - 24);
    ok &= WriteCloseUpView(ctx, "location3_periscope", closeUp);
    // The eyepiece in its brass bezel opens the puzzle.
    ok &= WriteCloseUpPart(ctx, "location3_periscope", "eyepiece", closeUp, CircleOutline(hx(holeX), hy(holeY), kHole + 26));
    // Once won the close-up's eyepiece shows the lit window: the view at the
    // route's last cell, a disc as large as the hole.
    const auto [lastRow, lastColumn] = kRoute.back();
    const uint32_t disc = uint32_t(2 * kHole);
    Image lit(disc, disc, 0);
    for (uint32_t y = 0; y < disc; ++y)
        for (uint32_t x = 0; x < disc; ++x) {
            const float dx = float(x) + 0.5f - kHole, dy = kHole - float(y) - 0.5f;
            if (std::hypot(dx, dy) >= kHole)
                continue;
            const float wx = holeX + dx + cell * float(lastColumn), wy = holeY + dy + cell * float(lastRow);
            const int vx = int((wx - view.x) / kViewScale), vy = int(float(kViewH) - (wy - view.y) / kViewScale);
            if (vx >= 0 && vy >= 0 && vx < int(kViewW) && vy < int(kViewH))
                lit.At(x, y) = viewPicture.At(uint32_t(vx), uint32_t(vy));
        }
    ok &= WritePictureQuad(ctx.data + "/location3_periscope", "location3_periscope/", "location3_periscope_lit", lit, 0,
                           0, disc, disc);


    // The route's 29 steps, each a click on its direction's button; a step
    // (0.4 s) ends before the next.
    SolutionWriter solution;
    solution.Comment("periscope: the route's 29 steps from the lower left cell");
    float t = 0.6f;
    for (size_t i = 1; i < kRoute.size(); ++i) {
        const int rows = kRoute[i].first - kRoute[i - 1].first, columns = kRoute[i].second - kRoute[i - 1].second;
        const Direction* d = std::find_if(std::begin(kDirections), std::end(kDirections),
                                          [&](const Direction& e) { return e.rows == rows && e.columns == columns; });
        if (d == std::end(kDirections)) {
            std::fprintf(stderr, "periscope: the route jumps at step %zu\n", i);
            return false;
        }
        int x, y;
        scene.ScreenPoint(std::string("button_") + d->name, float(kButton) / 2, float(kButton) / 2, x, y);
        solution.Click(t, x, y);
        t += 0.6f;
    }
    ok &= WriteBytes(SolutionPath(ctx.data, "periscope"), solution.Text());
    return ok;
}

} // namespace

RQX_GENERATOR("periscope", GeneratePeriscope);
