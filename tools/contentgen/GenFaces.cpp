// The faces puzzle "faces": a slate board carved in 8 x 8 cells, eight
// stone heads each with a scowling face (it sees another head) and a calm
// one (it sees none) side by side in its picture, the glowing points and
// the amber rays of the lines of sight, and the solution input: the eight
// queens layout p = [0, 6, 4, 7, 1, 3, 5, 2] (head i to row p[i] of its
// column), each head clicked, then its cell. Places come from the
// hand-written scene.
#include <cmath>
#include <string>

#include "engine/files/cDirectory.h"
#include "tools/contentgen/ContentFiles.h"
#include "tools/contentgen/Drawing.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/PuzzleContent.h"
#include "tools/contentgen/Shapes.h"

namespace {

using namespace contentgen;

constexpr int kSize = 8;
constexpr uint32_t kBoardW = 796, kBoardH = 564;
constexpr float kCell = 60, kHead = 52, kPoint = 56;
constexpr int kQueens[kSize] = {0, 6, 4, 7, 1, 3, 5, 2};
constexpr uint32_t kAmber = 0xFFFFB830;

// The slate board's edges in the table's picture: 20 pixels round the cells.
struct Slate {
    float left, top, right, foot;
};
Slate SlateOf(const SceneLayout& scene)
{
    const vector3 origin = scene.Position("board");
    const vector3 first = scene.Position("point_0_0"), last = scene.Position("point_7_7");
    return {first.x - origin.x - kCell / 2 - 20, float(kBoardH) - (first.y - origin.y) - kCell / 2 - 20,
            last.x - origin.x + kCell / 2 + 20, float(kBoardH) - (last.y - origin.y) + kCell / 2 + 20};
}

// The slate board with its shadow.
std::vector<PicturePoint> BoardOutline(const SceneLayout& scene)
{
    const Slate s = SlateOf(scene);
    return RectangleOutline(s.left, s.top, s.right + 6, s.foot + 8);
}

// A walnut table with a slate board on it, the cells carved in, light and
// dark in turn.
Image Board(const SceneLayout& scene)
{
    Canvas c(kBoardW, kBoardH, 0);
    c.Paint(Box(0, 0, float(kBoardW), float(kBoardH)), 0xFF5A3A22, Grain(1, 0.15f));
    const vector3 origin = scene.Position("board");
    const auto [left, top, right, foot] = SlateOf(scene);
    c.Paint(Box(left + 6, top + 8, right + 6, foot + 8, 14), 0x80000000);
    c.Paint(Box(left, top, right, foot, 14), 0xFF3A4048);
    c.Paint(Box(left + 6, top + 6, right - 6, foot - 6, 10), 0xFF4E565E);
    for (int r = 0; r < kSize; ++r)
        for (int col = 0; col < kSize; ++col) {
            const vector3 at = scene.Position("point_" + std::to_string(r) + "_" + std::to_string(col));
            const float x = at.x - origin.x, y = float(kBoardH) - (at.y - origin.y);
            const float h = kCell / 2 - 2;
            c.Paint(x - h - 2, y - h - 2, x + h + 2, y + h + 2, Box(x - h, y - h, x + h, y + h, 4),
                    (r + col) % 2 ? 0xFF2C3238 : 0xFF6A727A);
            c.Paint(x - h - 2, y - h - 2, x + h + 2, y - h + 4, Box(x - h, y - h, x + h, y - h + 2), 0xFF1C2024);
        }
    return std::move(c.img);
}

// A soft amber dot in the middle of a cell-sized clear square.
Image Point()
{
    const uint32_t size = uint32_t(kPoint);
    Canvas c(size, size, 0);
    c.Paint(Circle(kPoint / 2, kPoint / 2, 10), 0x60FFB830);
    c.Paint(Circle(kPoint / 2, kPoint / 2, 6), kAmber);
    c.Paint(Circle(kPoint / 2 - 2, kPoint / 2 - 2, 2), 0xFFFFF0C0);
    return std::move(c.img);
}

// A ray of light across a picture from (x0, y0) to (x1, y1).
Image Ray(uint32_t w, uint32_t h, float x0, float y0, float x1, float y1)
{
    Canvas c(w, h, 0);
    c.Paint(Stroke(x0, y0, x1, y1, 7), 0x60FFB830);
    c.Paint(Stroke(x0, y0, x1, y1, 3), kAmber);
    return std::move(c.img);
}

// Head i: two 128 x 128 faces, scowling (left) and calm (right), in a stone
// of its own tint.
Image Head(int i)
{
    const uint32_t tints[kSize] = {0xFF9A8E80, 0xFF8A96A0, 0xFFA08A7A, 0xFF8EA08A,
                                   0xFFA09A70, 0xFF968AA4, 0xFFA48A8A, 0xFF8AA0A0};
    Canvas c(256, 128, 0);
    for (int half = 0; half < 2; ++half) {
        const float ox = float(half) * 128, cx = ox + 64;
        c.Paint(Circle(cx, 66, 56), Shade(tints[i], 0.6f));
        c.Paint(Circle(cx, 64, 52), tints[i], [cx](float x, float y) {
            return 1.15f - 0.004f * std::hypot(x - cx + 20, y - 40);
        });
        const bool calm = half == 1;
        for (float dx : {-20.0f, 20.0f}) {
            if (calm) {
                c.Paint(Stroke(cx + dx - 10, 52, cx + dx + 10, 52, 5), 0xFF2A2420);
            } else {
                c.Paint(Circle(cx + dx, 54, 7), 0xFFF0E8D8);
                c.Paint(Circle(cx + dx, 55, 4), 0xFF201810);
                // Brows drawn down towards the nose.
                c.Paint(Stroke(cx + dx * 1.5f, 38, cx + dx * 0.4f, 46, 5), 0xFF2A2420);
            }
        }
        c.Paint(Stroke(cx, 58, cx - 5, 76, 6), Shade(tints[i], 0.7f));
        if (calm) {
            c.Paint(Stroke(cx - 17, 82, cx - 7, 89, 5), 0xFF4A2A22);
            c.Paint(Stroke(cx - 7, 89, cx + 7, 89, 5), 0xFF4A2A22);
            c.Paint(Stroke(cx + 7, 89, cx + 17, 82, 5), 0xFF4A2A22);
        } else {
            c.Paint(Box(cx - 18, 86, cx + 18, 94, 3), 0xFF4A2A22);
        }
    }
    return std::move(c.img);
}

// A quad of w x h centred on the origin showing the left half of a 256 x
// 128 picture (the right half by a texture offset of one half).
ModelDesc HalfQuad(float w, float h, const std::string& texture)
{
    const float x0 = -w / 2, x1 = w / 2, y0 = -h / 2, y1 = h / 2;
    const std::vector<TexturedVertex> v = {
        {x0, y0, 0, 0xFFFFFFFF, 0, 1}, {x0, y1, 0, 0xFFFFFFFF, 0, 0},
        {x1, y1, 0, 0xFFFFFFFF, 0.5f, 0}, {x1, y0, 0, 0xFFFFFFFF, 0.5f, 1}};
    return MeshModel(v, {0, 1, 2, 2, 3, 0}, texture);
}

bool GenerateFaces(const Context& ctx)
{
    PuzzleOutput out;
    if (!out.Open(ctx, "faces"))
        return false;
    const SceneLayout& scene = out.scene;
    const std::string& dir = out.dir;
    const std::string& rel = out.rel;
    bool ok = out.WritePiece("faces_board", Board(scene), 0, 0, kBoardW, kBoardH);
    ok &= out.WritePiece("faces_point", Point(), -kPoint / 2, -kPoint / 2, uint32_t(kPoint), uint32_t(kPoint));
    // Rays join the middles of two neighbouring cells (pictures y downwards).
    const float c = kCell, half = kCell / 2;
    const uint32_t n = uint32_t(c);
    ok &= out.WritePiece("faces_ray_across", Ray(n, 8, 0, 4, c, 4), -half, -4, n, 8);
    ok &= out.WritePiece("faces_ray_down", Ray(8, n, 4, 0, 4, c), -4, -half, 8, n);
    ok &= out.WritePiece("faces_ray_falling", Ray(n, n, 0, 0, c, c), -half, -half, n, n);
    ok &= out.WritePiece("faces_ray_rising", Ray(n, n, c, 0, 0, c), -half, -half, n, n);
    for (int i = 0; i < kSize; ++i) {
        const std::string name = "faces_head_" + std::to_string(i);
        ok &= WritePicture(dir + "/" + name + ".png", Head(i));
        ok &= WriteModelFile(dir + "/" + name + ".model", HalfQuad(kHead, kHead, rel + name + ".png"));
    }

    // The close-up it is found in: the board with the heads on its last row.
    Image view = Board(scene);
    {
        Canvas heads(kBoardW, kBoardH, 0);
        const vector3 origin = scene.Position("board");
        for (int i = 0; i < kSize; ++i) {
            const vector3 at = scene.Position("head_" + std::to_string(i));
            const float x = at.x - origin.x, y = float(kBoardH) - (at.y - origin.y);
            const float r = kHead / 2 + 2;
            heads.Paint(x - r, y - r, x + r, y + r, Circle(x, y, kHead / 2), 0xFF9A8E80);
            heads.Paint(x - r, y - r, x + r, y + r, Stroke(x - 12, y - 4, x - 4, y - 4, 4), 0xFF2A2420);
            heads.Paint(x - r, y - r, x + r, y + r, Stroke(x + 4, y - 4, x + 12, y - 4, 4), 0xFF2A2420);
        }
        Paste(view, heads.img, 0, 0);
    }
    ok &= WriteCloseUpView(ctx, "location3_faces", view);
    // The slate board opens the puzzle, not the table round it.
    ok &= WriteCloseUpPart(ctx, "location3_faces", "board", view, BoardOutline(scene));
    // And as the won puzzle leaves it: the heads where none sees another.
    {
        Image solved = Board(scene);
        Canvas heads(kBoardW, kBoardH, 0);
        const vector3 origin = scene.Position("board");
        for (int i = 0; i < kSize; ++i) {
            const vector3 at = scene.Position("point_" + std::to_string(kQueens[i]) + "_" + std::to_string(i));
            const float x = at.x - origin.x, y = float(kBoardH) - (at.y - origin.y);
            const float r = kHead / 2 + 2;
            heads.Paint(x - r, y - r, x + r, y + r, Circle(x, y, kHead / 2), 0xFF9A8E80);
            heads.Paint(x - r, y - r, x + r, y + r, Stroke(x - 12, y - 4, x - 4, y - 4, 4), 0xFF2A2420);
            heads.Paint(x - r, y - r, x + r, y + r, Stroke(x + 4, y - 4, x + 12, y - 4, 4), 0xFF2A2420);
        }
        Paste(solved, heads.img, 0, 0);
        ok &= WriteCloseUpSolved(ctx, "location3_faces", solved);
    }

    // Each head that leaves row 7 is picked, then its cell clicked; a slide
    // takes 0.2 s.
    SolutionWriter solution;
    solution.Comment("faces: the eight queens, head i to row p[i] of column i");
    float t = 0.5f;
    for (int i = 0; i < kSize; ++i) {
        if (kQueens[i] == kSize - 1)
            continue;
        int x, y;
        scene.ScreenPoint("head_" + std::to_string(i), 0, 0, x, y);
        solution.Click(t, x, y);
        scene.ScreenPoint("point_" + std::to_string(kQueens[i]) + "_" + std::to_string(i), 0, 0, x, y);
        solution.Click(t + 0.3f, x, y);
        t += 0.8f;
    }
    ok &= WriteBytes(SolutionPath(ctx.data, "faces"), solution.Text());
    return ok;
}

} // namespace

RQX_GENERATOR("faces", GenerateFaces);
