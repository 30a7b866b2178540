// The glass puzzle "glass": a round window of leaded glass in nine
// concentric rings of coloured panes in a panelled wall, a night sky with a
// moon behind it, the lead between the panes, each pane's shape (as many
// panes per ring as the scene lists, "pane_<ring>_<n>"), the drop-and-fade
// of a broken pane, the crash "glass_crash", and the solution input: each
// ring clicked in turn at its top, once the last ring has fallen.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/files/cDirectory.h"
#include "tools/contentgen/ContentFiles.h"
#include "tools/contentgen/Drawing.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/MotionWriter.h"
#include "tools/contentgen/PuzzleContent.h"
#include "tools/contentgen/SoundSynth.h"

namespace {

using namespace contentgen;

constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kWallW = 796, kWallH = 564;
// The window's middle from the wall's lower left corner, its glass radius,
// the width of a ring and of the lead between rings and panes.
constexpr float kCentreX = 398, kCentreY = 282, kRadius = 250, kRingWidth = 27.5f, kLead = 3;
constexpr int kRings = 9;
// Where a ring's first pane starts (degrees, counter-clockwise from +x).
constexpr float kFirstAngle = 15;
constexpr uint32_t kGlassSide = 512;

float OuterRadius(int ring)
{
    return kRadius - float(ring - 1) * kRingWidth;
}

float InnerRadius(int ring)
{
    return ring == kRings ? 0.0f : OuterRadius(ring) - kRingWidth + kLead;
}

// Amber, ruby, cobalt, emerald and clear in turn from the outside in.
uint32_t RingTint(int ring)
{
    const uint32_t tints[5] = {0xD8F0A020, 0xD8C02838, 0xD83050D0, 0xD830A050, 0xC8C8E0E8};
    return tints[(ring - 1) % 5];
}

int RingAt(float r)
{
    for (int ring = 1; ring <= kRings; ++ring)
        if (r >= OuterRadius(ring) - kRingWidth && r <= OuterRadius(ring))
            return ring;
    return kRings;
}

// The glass over the whole window (side x side, the window's middle at the
// picture's): each ring's tint, streaked, lighter towards the upper left.
Image Glass()
{
    Image img(kGlassSide, kGlassSide, 0);
    const float half = float(kGlassSide) / 2, scale = kRadius / half;
    for (uint32_t y = 0; y < kGlassSide; ++y)
        for (uint32_t x = 0; x < kGlassSide; ++x) {
            const float dx = (float(x) - half) * scale, dy = (half - float(y)) * scale;
            const float r = std::hypot(dx, dy);
            if (r > kRadius + 2)
                continue;
            const uint32_t tint = RingTint(RingAt(r));
            const float streak = 0.12f * std::sin(dx * 0.09f + std::sin(dy * 0.05f) * 2.0f);
            const float light = std::clamp(0.85f + streak + 0.25f * (-dx + dy) / kRadius, 0.4f, 1.3f);
            auto channel = [&](int shift) {
                return uint32_t(std::clamp(float((tint >> shift) & 0xFF) * light, 0.0f, 255.0f));
            };
            img.At(x, y) = Argb(tint >> 24, channel(16), channel(8), channel(0));
        }
    return img;
}

// The wall: dark panelling with the window's iron ring, the lead (circles
// between rings, spokes between panes) over a night sky with a moon.
Image Wall(const std::vector<int>& panes)
{
    Image img(kWallW, kWallH, 0);
    FillMetal(img, 0, 0, float(kWallW), float(kWallH), 0xFF2A1608, 0xFF5A3418, 21);
    for (float x = 0; x < float(kWallW); x += 132)
        FillRect(img, x, 0, x + 4, float(kWallH), 0xFF1A0C04);
    const float cx = kCentreX, cy = float(kWallH) - kCentreY;
    FillCircle(img, cx, cy, kRadius + 2, 0xFF0A1030);
    for (uint32_t y = 0; y < kWallH; ++y)
        for (uint32_t x = 0; x < kWallW; ++x) {
            const float r = std::hypot(float(x) - cx, float(y) - cy);
            if (r < kRadius && ((x * 7919u + y * 104729u) % 997u) == 0)
                img.At(x, y) = 0xFFE8F0FF;
        }
    FillCircle(img, cx + 90, cy - 110, 34, 0xFFF0E8C0);
    FillCircle(img, cx + 104, cy - 120, 30, 0xFF0A1030);
    const uint32_t lead = 0xFF202428;
    for (int ring = 1; ring < kRings; ++ring)
        FillRing(img, cx, cy, InnerRadius(ring) - 1, InnerRadius(ring) + 1.5f, lead);
    for (int ring = 1; ring < kRings; ++ring) {
        const int n = panes[size_t(ring - 1)];
        for (int i = 0; n > 1 && i < n; ++i) {
            const double a = (kFirstAngle + 360.0 * i / n) * kPi / 180.0;
            const float c = float(std::cos(a)), s = float(std::sin(a));
            DrawLine(img, cx + c * InnerRadius(ring), cy - s * InnerRadius(ring), cx + c * OuterRadius(ring),
                     cy - s * OuterRadius(ring), 3, lead);
        }
    }
    FillRing(img, cx, cy, kRadius - 1, kRadius + 16, 0xFF3A3E44);
    FillRing(img, cx, cy, kRadius + 3, kRadius + 6, 0xFF6A7078);
    for (int i = 0; i < 16; ++i) {
        const double a = i * kPi / 8;
        FillCircle(img, cx + float(std::cos(a)) * (kRadius + 10), cy + float(std::sin(a)) * (kRadius + 10), 3.5f,
                   0xFF9AA0A8);
    }
    return img;
}

// One pane: the ring's sector from a0 to a1 degrees less half the lead on
// each side, in world units around the window's middle (cx, cy).
ModelDesc Pane(int ring, float a0, float a1, float cx, float cy, const std::string& texture)
{
    const float inner = InnerRadius(ring), outer = OuterRadius(ring);
    const float half = float(kGlassSide) / 2;
    auto uv = [&](float x, float y, float& u, float& v) {
        u = (half + (x - cx) * half / kRadius) / float(kGlassSide);
        v = (half - (y - cy) * half / kRadius) / float(kGlassSide);
    };
    // Half the lead's width off each end, as an angle at the middle radius.
    const float trim = inner <= 0 || a1 - a0 >= 359 ? 0 : (kLead / 2) / ((inner + outer) / 2) * float(180 / kPi);
    return SectorMesh(cx, cy, inner, outer, a0 + trim, a1 - trim, uv, texture);
}

// Breaking glass: a sharp crack and a shower of high tinkles, 0.8 s.
std::vector<int16_t> GlassCrash()
{
    Track track = SilentTrack(0.8);
    AddNoise(track, 0.0, 0.25, 1.0, 18.0, 0.0, 777);
    const double tinkles[8][2] = {{0.02, 3520}, {0.06, 4186}, {0.1, 2960}, {0.15, 3951},
                                  {0.22, 3136}, {0.3, 4699}, {0.38, 3729}, {0.47, 2794}};
    for (const auto& t : tinkles)
        AddNote(track, t[0], 0.3, t[1], 0.25, 0.2 + 0.6 * std::fmod(t[0] * 7.0, 1.0), 0.001, 14.0, {1.0, 0.0, 0.4});
    return ToPcm16(track, 0.7);
}

bool GenerateGlass(const Context& ctx)
{
    PuzzleOutput out;
    if (!out.Open(ctx, "glass"))
        return false;
    const SceneLayout& scene = out.scene;
    // Panes per ring, as the scene lists them.
    std::vector<int> panes;
    for (int ring = 1; ring <= kRings; ++ring) {
        int n = 0;
        while (scene.Has("pane_" + std::to_string(ring) + "_" + std::to_string(n + 1)))
            ++n;
        if (n == 0) {
            std::fprintf(stderr, "contentgen: the glass scene has no pane of ring %d\n", ring);
            return false;
        }
        panes.push_back(n);
    }
    const std::string& dir = out.dir;
    const std::string& rel = out.rel;
    bool ok = WritePicture(dir + "/glass_wall.png", PowerOfTwo(Wall(panes)));
    ok &= WriteModelFile(dir + "/glass_wall.model", PictureQuad(0, 0, kWallW, kWallH, rel + "glass_wall.png"));
    ok &= WritePicture(dir + "/glass_panes.png", Glass());

    const vector3 wall = scene.Position("background");
    const float cx = wall.x + kCentreX, cy = wall.y + kCentreY;
    for (int ring = 1; ring <= kRings; ++ring) {
        const int n = panes[size_t(ring - 1)];
        for (int i = 0; i < n; ++i) {
            const float a0 = n == 1 ? 0 : kFirstAngle + 360.0f * float(i) / float(n);
            const float a1 = n == 1 ? 360 : a0 + 360.0f / float(n);
            const std::string name = "glass_pane_" + std::to_string(ring) + "_" + std::to_string(i + 1);
            ok &= WriteModelFile(dir + "/" + name + ".model", Pane(ring, a0, a1, cx, cy, rel + "glass_panes.png"));
        }
    }
    // A broken pane drops and fades; "start" is its place, whole.
    MotionData shatter;
    shatter.positions = {MotionKeyOf(0, 0, 0), MotionKeyOf(0, -160, 0)};
    shatter.colours = {MotionKeyOf(1, 1, 1, 1), MotionKeyOf(1, 1, 1, 0)};
    shatter.keyTimes = {0, 1};
    ok &= WriteMotionFile(dir + "/glass_shatter.motion", shatter);

    CreateDirectoryRecursive(ctx.data + "/sounds");
    ok &= WriteBytes(ctx.data + "/sounds/glass_crash.wav", Wav(GlassCrash()));

    // A ring falls in 0.6 s: one click at the top of each ring every 0.9 s.
    SolutionWriter solution;
    solution.Comment("glass: the rings from the outside in, each at its top");
    for (int ring = 1; ring <= kRings; ++ring) {
        const float r = ring == kRings ? 0.0f : (InnerRadius(ring) + OuterRadius(ring)) / 2;
        solution.Click(0.5f + 0.9f * float(ring - 1), int(std::lround(cx)), int(std::lround(768 - (cy + r))));
    }
    ok &= WriteBytes(SolutionPath(ctx.data, "glass"), solution.Text());
    return ok;
}

} // namespace

RQX_GENERATOR("glass", GenerateGlass);
