// The tower puzzle "tower": a clock tower's stone face with twelve sockets
// and the grooves between them, a brass ring with four cups, eight glass
// balls in four colours, the dummies' rolls to their neighbours, the ring's
// quarter turns, the ring's grinding "metal_move_hard", and the solution
// input: the shortest win, searched breadth first over the board's rules
// from the start layout. Places come from the hand-written scene.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <unordered_map>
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
constexpr int kPlaces = 12;
constexpr uint32_t kFaceW = 796, kFaceH = 564;
constexpr float kBall = 56, kRingOuter = 262, kRingInner = 218;

// Each place: its dummy, its start colour (0 empty, 1 white, 2 red, 3
// green, 4 yellow), its neighbours up, down, left, right (-1: none).
struct PlaceRule {
    int dummy;
    int colour;
    int links[4];
};
constexpr PlaceRule kRules[kPlaces] = {
    {9, 0, {-1, 1, -1, -1}}, {3, 1, {0, 4, 2, 3}},   {0, 4, {1, 7, 5, 6}},    {1, 2, {1, 7, 10, 11}},
    {7, 2, {1, -1, 6, 10}},  {8, 0, {-1, -1, -1, 2}}, {4, 3, {4, 9, 2, -1}},   {2, 1, {9, 8, 2, 3}},
    {11, 0, {7, -1, -1, -1}}, {6, 4, {-1, 7, 6, 10}}, {5, 3, {4, 9, -1, 3}},   {10, 0, {-1, -1, 3, -1}},
};
constexpr int kRingPlaces[4] = {0, 11, 8, 5};
constexpr int kGoal[kPlaces] = {0, 3, 1, 4, 3, 0, 1, 2, 0, 2, 4, 0};
const char* const kColourNames[5] = {"", "white", "red", "green", "yellow"};
constexpr uint32_t kColours[5] = {0, 0xFFF4F4F0, 0xFFD02828, 0xFF28A038, 0xFFE8C020};

struct State {
    std::array<int, kPlaces> colours;
    int ring;
    uint64_t Key() const
    {
        uint64_t k = uint64_t(ring);
        for (int c : colours)
            k = k * 5 + uint64_t(c);
        return k;
    }
};

bool IsOpen(const State& s, int place)
{
    for (int r = 0; r < 4; ++r)
        if (kRingPlaces[r] == place)
            return r == s.ring;
    return true;
}

// A click: the place of the ball clicked, or -1 for the ring. False when it
// changes nothing.
bool Apply(State& s, int click)
{
    if (click < 0) {
        const int a = kRingPlaces[s.ring];
        s.ring = (s.ring + 1) % 4;
        std::swap(s.colours[size_t(a)], s.colours[size_t(kRingPlaces[s.ring])]);
        return true;
    }
    if (s.colours[size_t(click)] == 0)
        return false;
    for (int to : kRules[click].links)
        if (to >= 0 && s.colours[size_t(to)] == 0 && IsOpen(s, to)) {
            std::swap(s.colours[size_t(click)], s.colours[size_t(to)]);
            return true;
        }
    return false;
}

bool Solved(const State& s)
{
    for (int p = 0; p < kPlaces; ++p)
        if (kGoal[p] != 0 && s.colours[size_t(p)] != kGoal[p])
            return false;
    return true;
}

// The shortest list of clicks from the start to a win (empty when none).
std::vector<int> ShortestWin()
{
    State start{};
    for (int p = 0; p < kPlaces; ++p)
        start.colours[size_t(p)] = kRules[p].colour;
    std::unordered_map<uint64_t, std::pair<uint64_t, int>> from;  // key -> (previous key, click)
    std::vector<State> frontier{start};
    from[start.Key()] = {start.Key(), 0};
    while (!frontier.empty()) {
        std::vector<State> next;
        for (const State& s : frontier)
            for (int click = -1; click < kPlaces; ++click) {
                State t = s;
                if (!Apply(t, click) || from.count(t.Key()))
                    continue;
                from[t.Key()] = {s.Key(), click};
                if (Solved(t)) {
                    std::vector<int> clicks;
                    for (uint64_t k = t.Key(); k != start.Key(); k = from[k].first)
                        clicks.insert(clicks.begin(), from[k].second);
                    return clicks;
                }
                next.push_back(t);
            }
        frontier.swap(next);
    }
    return {};
}

// The stone face: ashlar, a darker disc inside the ring, the grooves and the sockets.
Image Face(const SceneLayout& scene, const std::array<vector3, kPlaces>& at)
{
    Canvas c(kFaceW, kFaceH, 0xFF6A645C);
    for (int row = 0; row < 12; ++row)
        for (int col = -1; col < 9; ++col) {
            const float x0 = float(col * 100 + (row % 2) * 50), y0 = float(row * 48);
            c.Paint(x0, y0, x0 + 100, y0 + 48, Box(x0 + 2, y0 + 2, x0 + 98, y0 + 46, 3), 0xFF8C857A);
        }
    const vector3 origin = scene.Position("face"), centre = scene.Position("ring");
    auto px = [&](const vector3& v) { return v.x - origin.x; };
    auto py = [&](const vector3& v) { return float(kFaceH) - (v.y - origin.y); };
    c.Paint(Circle(px(centre), py(centre), kRingOuter + 8), 0xFF3A3630);
    c.Paint(Circle(px(centre), py(centre), kRingInner), 0xFF4E4840);
    for (int p = 0; p < kPlaces; ++p)
        for (int to : kRules[p].links)
            if (to >= 0) {
                const float ax = px(at[size_t(p)]), ay = py(at[size_t(p)]), bx = px(at[size_t(to)]), by = py(at[size_t(to)]);
                c.Paint(std::min(ax, bx) - 10, std::min(ay, by) - 10, std::max(ax, bx) + 10, std::max(ay, by) + 10,
                        Stroke(ax, ay, bx, by, 18), 0xFF2A2622);
            }
    for (int p = 0; p < kPlaces; ++p) {
        const float x = px(at[size_t(p)]), y = py(at[size_t(p)]), r = kBall / 2 + 10;
        c.Paint(x - r, y - r, x + r, y + r, Circle(x, y, kBall / 2 + 4), 0xFF1E1A16);
        // The target colour rims the socket.
        if (kGoal[p] != 0)
            c.Paint(x - r, y - r, x + r, y + r, Ring(x, y, kBall / 2 + 4, kBall / 2 + 9), kColours[kGoal[p]]);
    }
    return std::move(c.img);
}

// The brass ring, centred, with four places at the compass points: the one
// open cup at the top (the first ring place, where the cup starts; each turn
// of the ring carries it a quarter on) and three closed brass plates.
Image RingPicture()
{
    const uint32_t size = uint32_t(2 * kRingOuter + 4);
    const float m = float(size) / 2;
    Canvas c(size, size, 0);
    c.Paint(Ring(m, m, kRingInner, kRingOuter), 0xFFC89838, [m](float x, float y) {
        return 0.8f + 0.35f * (1 - (x + y) / (4 * m));
    });
    for (int k = 0; k < 4; ++k) {
        const float a = float(k * kPi / 2), r = (kRingInner + kRingOuter) / 2 + 2;
        const float x = m + r * std::cos(a), y = m + r * std::sin(a);
        // k 3 is the top: the picture's y runs downwards.
        if (k == 3) {
            c.Paint(Circle(x, y, kBall / 2 + 8), 0xFFF4D070);
            c.Paint(Circle(x, y, kBall / 2 + 4), 0xFF6A4A18);
            c.Paint(Circle(x, y, kBall / 2), 0xFF2A1E10);
        } else {
            c.Paint(Circle(x, y, kBall / 2 + 4), 0xFF6A4A18);
            c.Paint(Circle(x, y, kBall / 2), 0xFFA07828, [x, y](float px, float py) {
                return 1.15f - 0.3f * ((px - x) + (py - y) + kBall) / (2 * kBall);
            });
            c.Paint(Stroke(x - 12, y, x + 12, y, 4), 0xFF6A4A18);
        }
    }
    for (int k = 0; k < 12; ++k) {
        const float a = float((k + 0.5) * kPi / 6), r = (kRingInner + kRingOuter) / 2;
        if (k % 3 != 1)
            c.Paint(Circle(m + r * std::cos(a), m + r * std::sin(a), 4), 0xFFF4E0A0);
    }
    return std::move(c.img);
}

Image Ball(uint32_t colour)
{
    const uint32_t size = uint32_t(kBall);
    Canvas c(size, size, 0);
    const float m = kBall / 2;
    c.Paint(Circle(m, m, m - 1), Shade(colour, 0.55f));
    c.Paint(Circle(m - 2, m - 2, m - 5), colour, [m](float x, float y) {
        return 1.1f - 0.012f * std::hypot(x - m + 8, y - m + 8);
    });
    c.Paint(Circle(m - 9, m - 9, 6), 0xC0FFFFFF);
    return std::move(c.img);
}

// A grinding of metal on metal, 0.6 s.
std::vector<int16_t> MetalMoveHard()
{
    Track track = SilentTrack(0.6);
    AddNoise(track, 0.0, 0.55, 0.5, 4.0, 0.6, 3131);
    AddNote(track, 0.0, 0.55, 180.0, 0.25, 0.5, 0.05, 3.0, {1.0, 0.6, 0.4, 0.3});
    return ToPcm16(track, 0.7);
}

bool GenerateTower(const Context& ctx)
{
    PuzzleOutput out;
    if (!out.Open(ctx, "tower"))
        return false;
    const SceneLayout& scene = out.scene;
    const std::string& dir = out.dir;
    std::array<vector3, kPlaces> at;
    for (int p = 0; p < kPlaces; ++p)
        at[size_t(p)] = scene.Position("dummy_" + std::to_string(kRules[p].dummy));
    const Image face = Face(scene, at);
    bool ok = out.WritePiece("tower_face", face, 0, 0, face.width, face.height);
    const Image ring = RingPicture();
    ok &= out.WritePiece("tower_ring", ring, -float(ring.width) / 2, -float(ring.height) / 2, ring.width, ring.height);
    for (int colour = 1; colour <= 4; ++colour)
        ok &= out.WritePiece(std::string("tower_ball_") + kColourNames[colour], Ball(kColours[colour]), -kBall / 2, -kBall / 2,
                             uint32_t(kBall), uint32_t(kBall));

    // Each dummy rolls to its neighbour in each direction and back (keys:
    // rest, up, rest, down, rest, left, rest, right, rest).
    for (int p = 0; p < kPlaces; ++p) {
        MotionData roll;
        const vector3 rest = at[size_t(p)];
        for (int d = 0; d < 4; ++d) {
            const int to = kRules[p].links[d];
            const vector3 there = to >= 0 ? at[size_t(to)] : rest;
            roll.positions.push_back(MotionKeyOf(rest.x, rest.y, rest.z));
            roll.positions.push_back(MotionKeyOf(there.x, there.y, rest.z));
        }
        roll.positions.push_back(MotionKeyOf(rest.x, rest.y, rest.z));
        roll.keyTimes = {0, 1, 2, 3, 4, 5, 6, 7, 8};
        ok &= WriteMotionFile(dir + "/tower_dummy_" + std::to_string(kRules[p].dummy) + ".motion", roll);
    }
    // A quarter turn clockwise per click; the ring stays where it turned to
    // (its open cup shows where a ball can go in) until the puzzle is shown
    // again, which brings it to rest.
    MotionData turn;
    turn.rotations = {TurnKey(0), TurnKey(-90), TurnKey(-180), TurnKey(-270), TurnKey(-360), TurnKey(0)};
    turn.keyTimes = {0, 1, 2, 3, 4, 5};
    ok &= WriteMotionFile(dir + "/tower_ring.motion", turn);
    CreateDirectoryRecursive(ctx.data + "/sounds");
    ok &= WriteBytes(ctx.data + "/sounds/metal_move_hard.wav", Wav(MetalMoveHard()));

    // The close-up it is found in: the face with the ring and the balls at the start.
    Image view = face;
    const vector3 origin = scene.Position("face"), centre = scene.Position("ring");
    Paste(view, ring, int(centre.x - origin.x - float(ring.width) / 2),
          int(float(kFaceH) - (centre.y - origin.y) - float(ring.height) / 2));
    for (int p = 0; p < kPlaces; ++p)
        if (kRules[p].colour != 0)
            Paste(view, Ball(kColours[kRules[p].colour]), int(at[size_t(p)].x - origin.x - kBall / 2),
                  int(float(kFaceH) - (at[size_t(p)].y - origin.y) - kBall / 2));
    ok &= WriteCloseUpView(ctx, "location3_tower", view);
    // The face's dark disc with the ring and every socket's rim opens the puzzle.
    {
        float reach = kRingOuter + 8;
        for (const vector3& p : at)
            reach = std::max(reach, std::hypot(p.x - centre.x, p.y - centre.y) + kBall / 2 + 9);
        ok &= WriteCloseUpPart(ctx, "location3_tower", "disc", view,
                               CircleOutline(centre.x - origin.x, float(kFaceH) - (centre.y - origin.y), reach));
    }
    // And as the won puzzle leaves it: every ball on a socket of its colour.
    {
        Image solved = face;
        Paste(solved, ring, int(centre.x - origin.x - float(ring.width) / 2),
              int(float(kFaceH) - (centre.y - origin.y) - float(ring.height) / 2));
        for (int p = 0; p < kPlaces; ++p)
            if (kGoal[p] != 0)
                Paste(solved, Ball(kColours[kGoal[p]]), int(at[size_t(p)].x - origin.x - kBall / 2),
                      int(float(kFaceH) - (at[size_t(p)].y - origin.y) - kBall / 2));
        ok &= WriteCloseUpSolved(ctx, "location3_tower", solved);
    }

    // The shortest win: a ball click on its place, a ring click on the ring's
    // band between two cups; a roll (0.4 s) or a turn (0.6 s) ends before the next.
    const std::vector<int> clicks = ShortestWin();
    if (clicks.empty()) {
        std::fprintf(stderr, "tower: the board cannot be won\n");
        return false;
    }
    SolutionWriter solution;
    solution.Comment("tower: the shortest win, " + std::to_string(clicks.size()) + " clicks");
    float t = 0.5f;
    for (int click : clicks) {
        int x, y;
        if (click < 0) {
            const float r = (kRingInner + kRingOuter) / 2, a = float(kPi / 4);
            scene.ScreenPoint("ring", r * std::cos(a), r * std::sin(a), x, y);
        } else {
            scene.ScreenPoint("dummy_" + std::to_string(kRules[click].dummy), 0, 0, x, y);
        }
        solution.Click(t, x, y);
        t += 0.8f;
    }
    ok &= WriteBytes(SolutionPath(ctx.data, "tower"), solution.Text());
    return ok;
}

} // namespace

RQX_GENERATOR("tower", GenerateTower);
