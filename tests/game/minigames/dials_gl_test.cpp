// The safe's dial and the lock's hairpin turned on the real window by a
// player's drag through SDL's queue: each follows the pointer's angle about
// its centre (measured at the rim, a pixel of the pointer turns the part by
// as many degrees as the pixel sweeps), and a drag close to the centre,
// where a pixel sweeps many degrees, turns nothing. The safe's frames are
// read back: its red pointer mark stands where the dial turned to.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "game/minigames/lock/cLockGame.h"
#include "game/minigames/safe/cSafeGame.h"
#include "puzzles_gl_support.h"

namespace {

using namespace minigametest;
using platform::gpu::Image;

constexpr double kDegrees = 57.29577951308232;

// The clockwise turn of an object's picture on the screen, in degrees
// (its x axis against the screen's, y upwards).
double TurnOf(cObject* o)
{
    const matrix& w = o->GetTransform().GetWorld();
    return -std::atan2(double(w.m[0][1]), double(w.m[0][0])) * kDegrees;
}

// The bearing, clockwise from the top, of the window point (x, y) about
// the window point (cx, cy), in degrees.
double Bearing(double x, double y, double cx, double cy)
{
    return std::atan2(x - cx, cy - y) * kDegrees;
}

// The difference of two angles in degrees, in -180..180.
double Difference(double a, double b)
{
    return std::remainder(a - b, 360.0);
}

std::string Point(double x, double y)
{
    return std::to_string(int(std::lround(x))) + " " + std::to_string(int(std::lround(y)));
}

// A drag's moves along the horizontal line at height y, a pixel apart,
// from x0 for count pixels (right for a positive step), one a frame and a
// bit; the press, when asked, at the first point.
std::string Moves(float& t, int x0, int y, int count, int step, bool press)
{
    std::string input;
    if (press) {
        input += "press " + std::to_string(t) + " " + Point(x0, y) + "\n";
        t += 0.1f;
    }
    for (int i = 1; i <= count; ++i) {
        input += "move " + std::to_string(t) + " " + Point(x0 + step * i, y) + "\n";
        t += 0.02f;
    }
    return input;
}

// The bearing of the dial's red pointer mark about the window point (cx,
// cy), from the pixels of the mark within radius r of it.
bool MarkBearing(const Image& frame, int cx, int cy, int r, double& bearing)
{
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x) {
            const uint32_t c = frame.At(uint32_t(x), uint32_t(y));
            const int red = int(c >> 16 & 0xFF), green = int(c >> 8 & 0xFF), blue = int(c & 0xFF);
            if (red > 150 && green < 60 && blue < 60) {
                sx += x;
                sy += y;
                ++n;
            }
        }
    if (n < 20)
        return false;
    bearing = Bearing(sx / n, sy / n, cx, cy);
    return true;
}

TEST(DialsOnTheWindow, TheSafesDialFollowsThePointerDegreeForDegreeAndNothingNearItsCentreTurnsIt)
{
    PuzzleRig rig(PuzzleRig::Device::Gl);
    ASSERT_TRUE(rig.Ok());
    auto* safe = dynamic_cast<cSafeGame*>(rig.Open("safe"));
    ASSERT_NE(safe, nullptr);
    rig.Idle(0.5f);
    cObject* dial = safe->FindChild("handle");
    ASSERT_NE(dial, nullptr);
    const vector3& c = safe->GetDialCentre();
    const int cx = int(std::lround(c.x)), cy = int(std::lround(768 - c.y));
    const Image before = rig.Capture();
    double markBefore = 0;
    ASSERT_TRUE(MarkBearing(before, cx, cy, 125, markBefore));
    EXPECT_NEAR(markBefore, 0.0, 3.0) << "the mark at the top";

    // At the rim: gripped 100 pixels above the centre, then 20 pixels to
    // the right, a pixel at a time.
    float t = 0.2f;
    const double turn0 = TurnOf(dial);
    const std::string rim = Moves(t, cx, cy - 100, 20, 1, true);
    rig.Play(safe, Events(rim), t + 0.1f);
    ASSERT_TRUE(safe->IsDragging());
    const double swept = Bearing(cx + 20, cy - 100, cx, cy);
    const double turned = Difference(TurnOf(dial), turn0);
    EXPECT_NEAR(turned, swept, 0.5) << "a degree of the dial for a degree swept";
    EXPECT_LT(turned / 20, 0.7) << "at the rim a pixel turns the dial by about half a degree, not eight";
    const Image after = rig.Capture();
    PuzzleRig::SaveFrame(after, "safe_dial_turned");
    double markAfter = 0;
    ASSERT_TRUE(MarkBearing(after, cx, cy, 125, markAfter));
    EXPECT_NEAR(Difference(markAfter, markBefore), swept, 2.0) << "the mark on the screen turned as far";

    // Near the centre, where a pixel sweeps many degrees: a drag across it
    // turns nothing.
    const double turn1 = TurnOf(dial);
    t = 0.1f;
    std::string near = "move " + std::to_string(t) + " " + Point(cx - 10, cy - 8) + "\n";
    t += 0.05f;
    near += Moves(t, cx - 10, cy - 8, 20, 1, false);
    rig.Play(safe, Events(near), t + 0.1f);
    EXPECT_NEAR(Difference(TurnOf(dial), turn1), 0.0, 1e-3);
    // Out at the rim again, on the other side of the centre: the dial
    // catches up with the pointer's angle.
    t = 0.1f;
    rig.Play(safe, Events("move 0.1 " + Point(cx + 100, cy)), 0.3f);
    EXPECT_NEAR(Difference(TurnOf(dial), turn0), 90.0, 0.5) << "where the pointer is: a quarter round from the grip";
}

TEST(DialsOnTheWindow, TheLocksHairpinFollowsThePointerDegreeForDegreeAndNothingNearItsMiddleTurnsIt)
{
    PuzzleRig rig(PuzzleRig::Device::Gl);
    ASSERT_TRUE(rig.Ok());
    auto* lock = dynamic_cast<cLockGame*>(rig.Open("lock"));
    ASSERT_NE(lock, nullptr);
    rig.Idle(0.5f);
    cObject* pin = lock->GetPin();
    ASSERT_NE(pin, nullptr);
    const vector3& c = lock->GetPinCentre();
    const int cx = int(std::lround(c.x)), cy = int(std::lround(768 - c.y));
    // Gripped on the pin 60 pixels right of its middle, then 20 pixels
    // down, a pixel at a time (clockwise on the screen).
    const double turn0 = TurnOf(pin);
    std::string input = "press 0.2 " + Point(cx + 60, cy) + "\n";
    float t = 0.3f;
    for (int i = 1; i <= 20; ++i, t += 0.02f)
        input += "move " + std::to_string(t) + " " + Point(cx + 60, cy + i) + "\n";
    rig.Play(lock, Events(input), t + 0.1f);
    ASSERT_TRUE(lock->IsDragging());
    const double swept = Difference(Bearing(cx + 60, cy + 20, cx, cy), 90.0);
    const double turned = Difference(TurnOf(pin), turn0);
    EXPECT_NEAR(turned, swept, 0.5) << "a degree of the pin for a degree swept";
    EXPECT_LT(turned / 20, 1.0) << "at 60 pixels a pixel turns the pin by about a degree";
    // On the screen the pin's two light grey wires lie either side of its
    // turned direction (the brass plug shows between them), no longer
    // along the line it started on.
    const Image frame = rig.Capture();
    PuzzleRig::SaveFrame(frame, "lock_pin_turned");
    auto greyAlong = [&](double degrees) {
        int n = 0;
        for (int d = 25; d <= 55; ++d) {
            const int x = int(std::lround(cx + d * std::cos(degrees / kDegrees)));
            const int y = int(std::lround(cy + d * std::sin(degrees / kDegrees)));
            for (int dy = -4; dy <= 4; ++dy) {
                const uint32_t p = frame.At(uint32_t(x), uint32_t(y + dy));
                const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
                n += r > 150 && std::abs(r - g) < 25 && std::abs(g - b) < 25;
            }
        }
        return n;
    };
    EXPECT_GT(greyAlong(swept), 25) << "the pin drawn turned";
    EXPECT_LT(greyAlong(0.0), greyAlong(swept) / 2) << "and no longer where it lay";
    // Near the middle: nothing turns.
    const double turn1 = TurnOf(pin);
    t = 0.1f;
    std::string near = "move " + std::to_string(t) + " " + Point(cx + 8, cy + 8) + "\n";
    t += 0.05f;
    near += Moves(t, cx + 8, cy + 8, 16, -1, false);
    rig.Play(lock, Events(near), t + 0.1f);
    EXPECT_NEAR(Difference(TurnOf(pin), turn1), 0.0, 1e-3);
}

// A try close to the target lights the padlock's lamps on the window: the
// pin 0.08 short of the target lights two of the three, which stay lit
// while the plug turns back.
TEST(DialsOnTheWindow, ACloseTryLightsThePadlocksLamps)
{
    PuzzleRig rig(PuzzleRig::Device::Gl);
    ASSERT_TRUE(rig.Ok());
    auto* lock = dynamic_cast<cLockGame*>(rig.Open("lock"));
    ASSERT_NE(lock, nullptr);
    rig.Idle(0.5f);
    ASSERT_EQ(lock->GetLamps().size(), 3u);
    lock->SetTarget(0.08f);
    // The plug across the pin, which lies at its start.
    const vector3& c = lock->GetPinCentre();
    std::vector<std::pair<float, Image>> frames;
    rig.Run(Events("click 0.2 " + Point(c.x, 768 - c.y - 50)), 1.2f, [](float) { return false; }, {0.1f, 1.1f}, &frames);
    ASSERT_EQ(frames.size(), 2u);
    PuzzleRig::SaveFrame(frames[1].second, "lock_close_try");
    auto lit = [](int r, int g, int b) { return g > 180 && g > r + 60 && g > b + 40; };
    for (size_t i = 0; i < 3; ++i) {
        int x, y;
        ScreenCentre(lock->GetLamps()[i], x, y);
        EXPECT_LT(Count(frames[0].second, x - 10, y - 10, x + 10, y + 10, lit), 10) << "lamp " << i + 1 << " before";
        const int after = Count(frames[1].second, x - 10, y - 10, x + 10, y + 10, lit);
        if (i < 2)
            EXPECT_GT(after, 150) << "lamp " << i + 1 << " lit";
        else
            EXPECT_LT(after, 10) << "lamp 3 out";
    }
    EXPECT_FALSE(lock->IsVictory());
}

} // namespace
