// The tile puzzle "device": a machine's black wiring panel with six sunken
// slots and the terminals where its circuit enters and leaves, six square
// tiles of copper traces (each joining the middles of the sides its
// neighbours continue, so the circuit runs through only when every tile sits
// right) with its number upright in its top left corner, each slot showing
// its tile's traces dimly and its number where the tile's goes (a tile
// snaps there upright or upside down, never tilted or on its side), the plan: a small card of the finished board (every tile in its
// place, as the player is to put them back) in a corner no scattered tile
// reaches, however turned, the click of a tile turned "wire_rotate", and the solution input
// for the scatter the game draws after the seed on its first line: each
// tile taken, turned back, and dropped on its place.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/files/cDirectory.h"
#include "engine/math/Random.h"
#include "tools/contentgen/ContentFiles.h"
#include "tools/contentgen/Drawing.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/PuzzleContent.h"
#include "tools/contentgen/Regulator.h"
#include "tools/contentgen/SoundSynth.h"

namespace {

using namespace contentgen;

constexpr uint32_t kPanelW = 796, kPanelH = 564, kTile = 120;
constexpr uint32_t kSeed = 1789;
// The plan shows the panel's pixels x 134..662, y 186..450 (the slots and
// both terminals) shrunk by 3, on a paper mount.
constexpr uint32_t kPlanX = 134, kPlanY = 186, kPlanW = 528, kPlanH = 264, kShrink = 3, kMount = 4;
// A tile's number: on a dark disc in its top left corner, as its slot shows it.
constexpr float kNumberAt = 19, kNumberDisc = 14;
constexpr int kNumberText = 19;

// Traces from the middle (cx, cy) of a tile's square of side kTile to the
// middles of its sides, in the colours of their edge, body and pads.
void Traces(Image& img, float cx, float cy, const char* sides, uint32_t edge, uint32_t body)
{
    const float h = float(kTile) / 2 - 4;
    for (const char* s = sides; *s; ++s) {
        const float x = *s == 'l' ? cx - h : *s == 'r' ? cx + h : cx, y = *s == 't' ? cy - h : *s == 'b' ? cy + h : cy;
        DrawLine(img, cx, cy, x, y, 10, edge);
        DrawLine(img, cx, cy, x, y, 6, body);
        FillCircle(img, x, y, 7, body);
    }
    FillCircle(img, cx, cy, 9, body);
}

// Tile k's number on its disc, the disc's middle at (x, y), underlined so
// that it shows which way is up at any turn (a 6 is no 9).
void Number(TextPainter& text, Image& img, int k, float x, float y)
{
    FillCircle(img, x, y, kNumberDisc + 1.5f, look::kBrass);
    FillCircle(img, x, y, kNumberDisc, look::kInk);
    text.Draw(img, std::to_string(k), kNumberText, int(x), int(y) - 1, look::kCream);
    FillRect(img, x - 5, y + 8, x + 5, y + 10, look::kCream);
}

Image Panel(TextPainter& text, const SceneLayout& scene)
{
    Image img(kPanelW, kPanelH, 0);
    FillMetal(img, 0, 0, float(kPanelW), float(kPanelH), 0xFF16181C, 0xFF30343A, 101);
    const vector3 origin = scene.Position("background");
    for (int k = 1; scene.Has("mashine_" + std::to_string(k)); ++k) {
        const vector3 p = scene.Position("mashine_" + std::to_string(k));
        const float x = p.x - origin.x, y = float(kPanelH) - (p.y - origin.y), h = float(kTile) / 2;
        FillRect(img, x - h - 3, y - h - 3, x + h + 3, y + h + 3, 0xFF0A0B0D);
        FillRect(img, x - h, y - h, x + h, y + h, 0xFF202328);
        // Where the tile goes and how it is turned: its traces dim, its number.
        Traces(img, x, y, kRegulatorTraces[(k - 1) % 6], 0xFF2E2A24, 0xFF5A4630);
        Number(text, img, k, x - h + kNumberAt, y - h + kNumberAt);
    }
    // Where the circuit enters (left of tile 1) and leaves (right of tile 6).
    const vector3 first = scene.Position("mashine_1"), last = scene.Position("mashine_6");
    const float fy = float(kPanelH) - (first.y - origin.y), ly = float(kPanelH) - (last.y - origin.y);
    FillRect(img, 150, fy - 5, first.x - origin.x - 63, fy + 5, 0xFFD89A48);
    FillRect(img, last.x - origin.x + 63, ly - 5, 646, ly + 5, 0xFFD89A48);
    FillCircle(img, 150, fy, 12, 0xFFC02020);
    FillCircle(img, 646, ly, 12, 0xFF20A040);
    text.Draw(img, "REGULATOR", 22, int(kPanelW / 2), 40, 0xFFB8BEC8);
    return img;
}

// Tile k: dark green fibre board with copper traces from the middle to the
// middles of its sides, pads where they meet the edge, and its number.
Image Tile(TextPainter& text, int k, const char* sides)
{
    Image img(kTile, kTile, 0);
    const float c = float(kTile) / 2;
    FillLitBar(img, 0, 0, kTile, kTile, 0xFF1E5A34, 6);
    Traces(img, c, c, sides, 0xFF8A5A1A, 0xFFE0A450);
    Number(text, img, k, kNumberAt, kNumberAt);
    return img;
}

// The picture shrunk by a whole factor, each pixel the mean of its block
// (colours weighted by their alpha).
Image Shrink(const Image& img, uint32_t factor)
{
    Image out(img.width / factor, img.height / factor, 0);
    for (uint32_t y = 0; y < out.height; ++y)
        for (uint32_t x = 0; x < out.width; ++x) {
            float a = 0, r = 0, g = 0, b = 0;
            for (uint32_t j = 0; j < factor; ++j)
                for (uint32_t i = 0; i < factor; ++i) {
                    const uint32_t c = img.At(x * factor + i, y * factor + j);
                    const float ca = float(c >> 24);
                    a += ca;
                    r += ca * float(c >> 16 & 0xFF);
                    g += ca * float(c >> 8 & 0xFF);
                    b += ca * float(c & 0xFF);
                }
            if (a > 0)
                out.At(x, y) = Argb(uint32_t(a / float(factor * factor)), uint32_t(r / a), uint32_t(g / a),
                                    uint32_t(b / a));
        }
    return out;
}

// The plan: the panel with every tile at its place and turn, shrunk, on a
// paper mount.
Image Plan(const Image& panel, const SceneLayout& scene, const std::vector<Image>& tiles)
{
    Image board = panel;
    const vector3 origin = scene.Position("background");
    for (size_t i = 0; i < tiles.size(); ++i) {
        const std::string name = "mashine_" + std::to_string(i + 1);
        const matrix world = scene.World(name);
        const float degrees = std::atan2(world.m[0][1], world.m[0][0]) * 57.29578f;
        PasteTurned(board, tiles[i], float(kTile) / 2, float(kTile) / 2, world.m[3][0] - origin.x,
                    float(kPanelH) - (world.m[3][1] - origin.y), degrees);
    }
    Image region(kPlanW, kPlanH, 0);
    for (uint32_t y = 0; y < kPlanH; ++y)
        for (uint32_t x = 0; x < kPlanW; ++x)
            region.At(x, y) = board.At(kPlanX + x, kPlanY + y);
    const Image small = Shrink(region, kShrink);
    Image card(small.width + 2 * kMount, small.height + 2 * kMount, 0);
    FillRect(card, 0, 0, float(card.width), float(card.height), 0xFF6A5A40);
    FillRect(card, 1, 1, float(card.width) - 1, float(card.height) - 1, 0xFFE8DEC4);
    Paste(card, small, int(kMount), int(kMount));
    return card;
}

// A small ratchet click, 0.1 s.
std::vector<int16_t> Ratchet()
{
    Track track = SilentTrack(0.1);
    AddNoise(track, 0.0, 0.02, 0.8, 120.0, 0.1, 3131);
    AddNote(track, 0.0, 0.08, 2200.0, 0.2, 0.5, 0.001, 40.0, {1.0});
    return ToPcm16(track, 0.6);
}

bool GenerateDevice(const Context& ctx)
{
    TextPainter text;
    PuzzleOutput out;
    if (!text.Ok() || !out.Open(ctx, "device"))
        return false;
    const SceneLayout& scene = out.scene;
    const std::string& dir = out.dir;
    const std::string& rel = out.rel;
    const Image panel = Panel(text, scene);
    bool ok = out.WritePiece("device_board", panel, 0, 0, kPanelW, kPanelH);
    std::vector<Image> tilePictures;
    for (int k = 1; scene.Has("mashine_" + std::to_string(k)) && k <= 6; ++k) {
        const std::string name = "device_tile_" + std::to_string(k);
        tilePictures.push_back(Tile(text, k, kRegulatorTraces[k - 1]));
        ok &= WritePicture(dir + "/" + name + ".png", PowerOfTwo(tilePictures.back()));
        ok &= WriteModelFile(dir + "/" + name + ".model",
                             PictureQuad(-float(kTile) / 2, -float(kTile) / 2, kTile, kTile, rel + name + ".png"));
    }
    const int tiles = int(tilePictures.size());
    ok &= out.WritePiece("device_plan", Plan(panel, scene, tilePictures), 0, 0);
    CreateDirectoryRecursive(ctx.data + "/sounds");
    ok &= WriteBytes(ctx.data + "/sounds/wire_rotate.wav", Wav(Ratchet()));

    // The scatter as the game draws it after the seed: per tile the turns
    // (30 degrees each), then y, then x, its box inside 242..782 x 194..574.
    SeedRandom(kSeed);
    SolutionWriter solution;
    solution.Comment("seed " + std::to_string(kSeed));
    solution.Comment("device: each tile taken, turned back to a half turn of its place, dropped there");
    const float h = float(kTile) / 2;
    float t = 0.5f;
    std::vector<int> turns;
    std::vector<vector3> at;
    for (int k = 1; k <= tiles; ++k) {
        turns.push_back(Random() % 11);
        const float y = (194 + h) + RandomUnit() * ((574 - h) - (194 + h));
        const float x = (242 + h) + RandomUnit() * ((782 - h) - (242 + h));
        at.emplace_back(x, y, 0);
    }
    for (int k = 1; k <= tiles; ++k) {
        const vector3 home = scene.Position("mashine_" + std::to_string(k));
        const vector3 from = at[size_t(k - 1)];
        const int back = (6 - turns[size_t(k - 1)] % 6) % 6;
        const int fx = int(std::lround(from.x)), fy = int(std::lround(768 - from.y));
        const int hx = int(std::lround(home.x)), hy = int(std::lround(768 - home.y));
        solution.Click(t, fx, fy);
        solution.Move(t + 0.2f, (fx + hx) / 2, (fy + hy) / 2);
        solution.Move(t + 0.4f, hx, hy);
        for (int r = 0; r < back; ++r)
            solution.RightClick(t + 0.5f + 0.25f * float(r), hx, hy);
        solution.Click(t + 0.6f + 0.25f * float(back), hx, hy);
        t += 1.2f + 0.25f * float(back);
    }
    ok &= WriteBytes(SolutionPath(ctx.data, "device"), solution.Text());
    return ok;
}

} // namespace

RQX_GENERATOR("device", GenerateDevice);
