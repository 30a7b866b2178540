// The triangles puzzle "triangles": a slate table with a triangular recess,
// sixteen tiles whose faces carry a dim band of each side's colour, glowing
// lamps in four colours and the dim sockets the fixed lamps shine from, the
// tiles' third turns, the close-up it is found in (its tiles as dealt, and
// as the won puzzle leaves them, every lamp lit), and the solution input for
// the start the game deals after the seed kTrianglesSeed (on the solution's
// first line): each tile clicked until it stands home again.
// Places and colours come from the hand-written scene.
#include <cmath>
#include <string>
#include <utility>

#include "engine/files/cDirectory.h"
#include "engine/math/Random.h"
#include "tools/contentgen/ContentFiles.h"
#include "tools/contentgen/Drawing.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/MotionWriter.h"
#include "tools/contentgen/PuzzleContent.h"
#include "tools/contentgen/Shapes.h"

namespace {

using namespace contentgen;

constexpr int kTiles = 16;
constexpr float kSide = 120;
const float kHeight = kSide * std::sqrt(3.0f) / 2;
const float kInradius = kSide / (2 * std::sqrt(3.0f));
constexpr uint32_t kTableW = 796, kTableH = 564, kFace = 128;
// The seed of the start the solution input is written for.
constexpr unsigned kTrianglesSeed = 2027;
const char* const kColourNames[4] = {"red", "white", "green", "yellow"};
constexpr uint32_t kColours[4] = {0xFFE03030, 0xFFF4F4F4, 0xFF30C040, 0xFFF0C820};

struct Side {
    const char* name;
    // The side's ends in the face picture (pixels, y downwards).
    float x0, y0, x1, y1;
};

bool PointsUp(const SceneLayout& scene, int tile)
{
    return scene.Has("triangle_" + std::to_string(tile) + "/light_red_bottom") ||
           scene.Has("triangle_" + std::to_string(tile) + "/light_white_bottom") ||
           scene.Has("triangle_" + std::to_string(tile) + "/light_green_bottom") ||
           scene.Has("triangle_" + std::to_string(tile) + "/light_yellow_bottom");
}

// The colour index of the tile's lamp on that side (0 when none is found).
int SideColour(const SceneLayout& scene, int tile, const char* side)
{
    for (int c = 0; c < 4; ++c)
        if (scene.Has("triangle_" + std::to_string(tile) + "/light_" + kColourNames[c] + "_" + side))
            return c;
    return 0;
}

float LineDistance(float x, float y, const Side& s)
{
    const float dx = s.x1 - s.x0, dy = s.y1 - s.y0;
    return std::fabs((x - s.x0) * dy - (y - s.y0) * dx) / std::hypot(dx, dy);
}

// A tile's face: carved stone with a dim band of each side's colour.
Image Face(const SceneLayout& scene, int tile)
{
    const float h = kHeight * float(kFace) / kSide, w = float(kFace);
    const bool up = PointsUp(scene, tile);
    const Side upSides[3] = {{"left", w / 2, 0, 0, h}, {"right", w / 2, 0, w, h}, {"bottom", 0, h, w, h}};
    const Side downSides[3] = {{"top", 0, 0, w, 0}, {"right", w, 0, w / 2, h}, {"left", 0, 0, w / 2, h}};
    const Side* sides = up ? upSides : downSides;
    Image img(kFace, kFace, 0);
    for (uint32_t y = 0; y < kFace; ++y)
        for (uint32_t x = 0; x < kFace; ++x) {
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            // Inside when on the inner side of all three sides.
            const float t = up ? py / h : 1 - py / h;
            if (py > h || std::fabs(px - w / 2) > t * w / 2)
                continue;
            float nearest = 1e9f;
            int which = 0;
            for (int s = 0; s < 3; ++s) {
                const float d = LineDistance(px, py, sides[s]);
                if (d < nearest) {
                    nearest = d;
                    which = s;
                }
            }
            uint32_t c = Mix(0xFF5A5650, 0xFF7A766E, py / h);
            if (nearest < 14)
                c = Shade(kColours[SideColour(scene, tile, sides[which].name)], 0.5f);
            if (nearest < 2)
                c = 0xFF201C18;
            img.At(x, y) = c;
        }
    return img;
}

// The face as a textured triangle about the tile's centre; its box, the
// part that takes a click, is a square well inside the triangle so no two
// tiles' boxes meet however they are turned.
ModelDesc TileModel(bool up, const std::string& texture)
{
    const float s = kSide, h = kHeight, v = kHeight / float(kFace);
    std::vector<TexturedVertex> corners;
    if (up)
        corners = {{-s / 2, -h / 3, 0, 0xFFFFFFFF, 0, v}, {0, 2 * h / 3, 0, 0xFFFFFFFF, 0.5f, 0},
                   {s / 2, -h / 3, 0, 0xFFFFFFFF, 1, v}};
    else
        corners = {{-s / 2, h / 3, 0, 0xFFFFFFFF, 0, 0}, {s / 2, h / 3, 0, 0xFFFFFFFF, 1, 0},
                   {0, -2 * h / 3, 0, 0xFFFFFFFF, 0.5f, v}};
    ModelDesc m = MeshModel(corners, {0, 1, 2}, texture);
    const float half = 0.6f * kInradius;
    m.box = cBoundingBox(-half, -half, -1, half, half, 1);
    return m;
}

// A fixed lamp's socket: its colour dim under a dark rim, so the colour it
// asks for shows before the lamp shines over it.
Image Socket(uint32_t colour)
{
    Canvas c(24, 24, 0);
    c.Paint(Circle(12, 12, 10.5f), 0xFF141210);
    c.Paint(Circle(12, 12, 7.5f), Shade(colour, 0.5f));
    return std::move(c.img);
}

Image Lamp(uint32_t colour)
{
    Canvas c(24, 24, 0);
    c.Paint(Circle(12, 12, 11), (colour & 0x00FFFFFF) | 0x70000000);
    c.Paint(Circle(12, 12, 7), colour);
    c.Paint(Circle(10, 10, 2.5f), 0xFFFFFFFF);
    return std::move(c.img);
}

// The triangular recess under the tiles in the table's picture: its apex
// (ax, ay) over the top tile and its height.
struct Recess {
    float ax, ay, rise;
};
Recess RecessOf(const SceneLayout& scene)
{
    const vector3 origin = scene.Position("table"), top = scene.Position("triangle_0");
    return {top.x - origin.x, float(kTableH) - (top.y - origin.y) - 2 * kHeight / 3 - 14, 4 * kHeight + 40};
}

// Slate with a darker triangular recess under the tiles.
Image Table(const SceneLayout& scene)
{
    Canvas c(kTableW, kTableH, 0xFF2E3236);
    c.Paint(Box(8, 8, kTableW - 8.0f, kTableH - 8.0f, 12), 0xFF3C4246);
    const Recess r = RecessOf(scene);
    const float ax = r.ax, ay = r.ay, rise = r.rise;
    c.Paint([=](float x, float y) {
        const float t = (y - ay) / rise;
        return std::max(std::fabs(x - ax) - t * (rise / std::sqrt(3.0f)), std::max(ay - y, y - ay - rise));
    }, 0xFF1A1C1E);
    return std::move(c.img);
}

bool GenerateTriangles(const Context& ctx)
{
    PuzzleOutput out;
    if (!out.Open(ctx, "triangles"))
        return false;
    const SceneLayout& scene = out.scene;
    const std::string& dir = out.dir;
    const std::string& rel = out.rel;
    const Image table = Table(scene);
    bool ok = out.WritePiece("triangles_table", table, 0, 0, table.width, table.height);
    for (int t = 0; t < kTiles; ++t) {
        const std::string name = "triangles_tile_" + std::to_string(t);
        ok &= WritePicture(dir + "/" + name + ".png", Face(scene, t));
        ok &= WriteModelFile(dir + "/" + name + ".model", TileModel(PointsUp(scene, t), rel + name + ".png"));
    }
    for (int c = 0; c < 4; ++c) {
        const std::string name = std::string("triangles_lamp_") + kColourNames[c];
        ok &= out.WritePiece(name, Lamp(kColours[c]), -12, -12, 24, 24);
        ok &= out.WritePiece(std::string("triangles_socket_") + kColourNames[c], Socket(kColours[c]), -12, -12, 24, 24);
    }
    MotionData turn;
    turn.rotations = {TurnKey(0), TurnKey(-120), TurnKey(-240), TurnKey(-360)};
    turn.keyTimes = {0, 1, 2, 3};
    ok &= WriteMotionFile(dir + "/triangles_turn.motion", turn);

    // The start dealt after the seed: each tile's turn state.
    int dealt[kTiles];
    SeedRandom(kTrianglesSeed);
    for (int t = 0; t < kTiles; ++t) {
        int r = Random() % 10;
        if (r % 2 == 0)
            ++r;
        dealt[t] = (r % 3 + 1) % 3;
    }

    // The close-up it is found in: the table with the tiles as dealt and the
    // fixed lamps' sockets; once won, the tiles home and every lamp lit.
    const vector3 origin = scene.Position("table");
    auto pixel = [&](const vector3& at) { return std::pair{at.x - origin.x, float(kTableH) - (at.y - origin.y)}; };
    auto paintBoard = [&](const int* turns, bool lit) {
        Image view = table;
        const float scale = kSide / float(kFace), faceHeight = kHeight / scale;
        for (int t = 0; t < kTiles; ++t) {
            const std::string tile = "triangle_" + std::to_string(t);
            const auto [x, y] = pixel(scene.Position(tile));
            // A turn state is a third clockwise each; the face turns about the tile's middle.
            const float middle = PointsUp(scene, t) ? 2 * faceHeight / 3 : faceHeight / 3;
            PasteTurned(view, Face(scene, t), float(kFace) / 2, middle, x, y, -120.0f * float(turns[t]), scale, scale);
            if (!lit)
                continue;
            for (int c = 0; c < 4; ++c)
                for (const char* side : {"left", "right", "top", "bottom"}) {
                    const std::string lamp = tile + "/light_" + kColourNames[c] + "_" + side;
                    if (!scene.Has(lamp))
                        continue;
                    const auto [lx, ly] = pixel(scene.Position(lamp));
                    Paste(view, Lamp(kColours[c]), int(std::lround(lx)) - 12, int(std::lround(ly)) - 12);
                }
        }
        for (int c = 0; c < 4; ++c)
            for (int n = 0; n < kTiles + 1; ++n) {
                const std::string lamp = std::string("light_") + kColourNames[c] + "_" + std::to_string(n);
                if (!scene.Has(lamp))
                    continue;
                const auto [lx, ly] = pixel(scene.Position(lamp));
                Paste(view, Socket(kColours[c]), int(std::lround(lx)) - 12, int(std::lround(ly)) - 12);
                if (lit)
                    Paste(view, Lamp(kColours[c]), int(std::lround(lx)) - 12, int(std::lround(ly)) - 12);
            }
        return view;
    };
    const Image view = paintBoard(dealt, false);
    ok &= WriteCloseUpView(ctx, "location3_triangles", view);
    // The recess with the tiles in it opens the puzzle, not the slate round it.
    {
        const auto [ax, ay, rise] = RecessOf(scene);
        const float half = rise / std::sqrt(3.0f);
        ok &= WriteCloseUpPart(ctx, "location3_triangles", "tiles", view,
                               {{ax, ay}, {ax + half, ay + rise}, {ax - half, ay + rise}});
    }
    const int home[kTiles] = {};
    ok &= WriteCloseUpSolved(ctx, "location3_triangles", paintBoard(home, true));

    // Each tile of the seeded start clicked back to turn state 0 (a turn
    // takes 0.4 s).
    SolutionWriter solution;
    solution.Comment("seed " + std::to_string(kTrianglesSeed));
    solution.Comment("triangles: for the start dealt after the seed, every tile turned home");
    float time = 0.5f;
    for (int t = 0; t < kTiles; ++t) {
        const int turnState = dealt[t];
        int x, y;
        scene.ScreenPoint("triangle_" + std::to_string(t), 0, 0, x, y);
        for (int k = 0; k < (3 - turnState) % 3; ++k, time += 0.6f)
            solution.Click(time, x, y);
    }
    ok &= WriteBytes(SolutionPath(ctx.data, "triangles"), solution.Text());
    return ok;
}

} // namespace

RQX_GENERATOR("triangles", GenerateTriangles);
