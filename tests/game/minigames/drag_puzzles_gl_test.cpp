// The engine room's puzzles on the real window, each opened from its
// close-up in the sample's location4 (the room's thing clicked, then the
// close-up's) and won by its solution input through SDL's queue (real drags:
// press, moves, release); the close-up's lamp lights and the room shows the
// win; frames read back where each puzzle draws (saved under
// build/puzzle_frames for a look).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/minigames/device/cDeviceGame.h"
#include "puzzles_gl_support.h"

namespace {

using namespace minigametest;
using platform::gpu::Image;

bool Grime(int r, int g, int b)
{
    return r > 50 && r < 110 && g > 30 && g < 80 && b < 50 && r > g;
}

bool Brass(int r, int g, int b)
{
    return r > 180 && g > 130 && b < 90;
}

bool RedMark(int r, int g, int b)
{
    return r > 170 && g < 60 && b < 60;
}

bool Ink(int r, int g, int b)
{
    return r < 60 && g < 60 && b < 60;
}

// A jumper's red insulation.
bool JumperRed(int r, int g, int b)
{
    return r > 130 && g < 70 && b < 70;
}

// Jumper-red pixels within 3 pixels of the line through (x, y) along
// (dx, dy), as far as that on either side, leaving out 14 pixels round
// (x, y), where two diagonals would cross.
int RedAlong(const Image& frame, int x, int y, int dx, int dy)
{
    const float length = std::hypot(float(dx), float(dy));
    int n = 0;
    for (int py = y - std::abs(dy) - 3; py <= y + std::abs(dy) + 3; ++py)
        for (int px = x - std::abs(dx) - 3; px <= x + std::abs(dx) + 3; ++px) {
            const float along = (float(px - x) * float(dx) + float(py - y) * float(dy)) / length;
            const float across = (float(px - x) * float(dy) - float(py - y) * float(dx)) / length;
            if (std::fabs(across) > 3 || std::fabs(along) < 14 || std::fabs(along) > length)
                continue;
            const uint32_t c = frame.At(uint32_t(px), uint32_t(py));
            n += JumperRed(int(c >> 16 & 0xFF), int(c >> 8 & 0xFF), int(c & 0xFF));
        }
    return n;
}

// Won by its own victory from its close-up, and the room shows it.
bool WonThere(const InEngineRoom& run, size_t pictures)
{
    EXPECT_TRUE(run.closeUpOpened);
    EXPECT_TRUE(run.roomChanged) << "the room shows the win";
    return Won(run.played, pictures);
}

TEST(EngineRoomPuzzlesOnTheWindow, TheKeyIsRubbedCleanAndWon)
{
    const InEngineRoom run = PlayInEngineRoom("key", "dirty_key", {0.4f});
    ASSERT_TRUE(WonThere(run, 1));
    // Grime on the key's shank before; the finished frame shows the key itself.
    EXPECT_GT(Count(run.played.Picture(0), 280, 335, 690, 361, Grime), 1500);
    EXPECT_GT(Count(run.played.Picture(0), 280, 335, 690, 361, Brass), 100);
}

TEST(EngineRoomPuzzlesOnTheWindow, ThePrintsArePlacedOnTheirOutlinesAndWon)
{
    // Whole, then with print 1 placed (its clicks at 0.5 s and 1.1 s, 0.5 s
    // to fade in), then with print 3 dragged onto its outline (released at
    // 3.5 s).
    const InEngineRoom run = PlayInEngineRoom("fingers", "plate", {0.4f, 1.9f, 4.1f});
    ASSERT_TRUE(WonThere(run, 3));
    // Outline 1 at (330, 248): red, empty, then with the print's ink inside.
    EXPECT_GT(Count(run.played.Picture(0), 280, 190, 380, 306, RedMark), 300);
    EXPECT_LT(Count(run.played.Picture(0), 310, 220, 350, 276, Ink), 50);
    EXPECT_GT(Count(run.played.Picture(1), 310, 220, 350, 276, Ink), 300);
    // Outline 3 at (640, 248) empty until the drag's release put print 3
    // there; its card let go of the cursor, back in its place and greyed.
    EXPECT_LT(Count(run.played.Picture(1), 620, 220, 660, 276, Ink), 50);
    EXPECT_GT(Count(run.played.Picture(2), 620, 220, 660, 276, Ink), 300);
    auto card = [](int r, int g, int b) { return r > 220 && g > 220 && b > 210; };
    EXPECT_GT(Count(run.played.Picture(1), 542, 420, 648, 546, card), 3000) << "card 3 white in its place";
    EXPECT_LT(Count(run.played.Picture(2), 542, 420, 648, 546, card), 300) << "card 3 greyed in its place";
}

TEST(EngineRoomPuzzlesOnTheWindow, TheLockIsPickedAndWon)
{
    const InEngineRoom run = PlayInEngineRoom("lock", "padlock", {0.4f});
    ASSERT_TRUE(WonThere(run, 1));
    // The brass plug around the keyhole at (512, 408).
    EXPECT_GT(Count(run.played.Picture(0), 452, 348, 572, 468, Brass), 3000);
}

TEST(EngineRoomPuzzlesOnTheWindow, TheStoneIsBrokenBySevenGoodStrikesAndWon)
{
    // Whole, then after four good strikes: the stone cracked, four good
    // blows counted.
    const InEngineRoom run = PlayInEngineRoom("hammer", "stone", {0.4f, 6.0f});
    ASSERT_TRUE(WonThere(run, 2));
    auto crack = [](int r, int g, int b) { return r < 50 && g < 50 && b < 50; };
    // The stone's top middle: grey rock, then cracked.
    EXPECT_LT(Count(run.played.Picture(0), 360, 380, 400, 470, crack), 20);
    EXPECT_GT(Count(run.played.Picture(1), 360, 380, 400, 470, crack), 100);
    // The tally's seven marks (window 174, 228 and every 32 pixels to the
    // right): dark, then the first four lit.
    auto lit = [](int r, int g, int b) { return g > 180 && g > r + 80 && g > b + 60; };
    for (int k = 1; k <= 7; ++k) {
        const int x = 174 + 32 * (k - 1), y = 228;
        EXPECT_LT(Count(run.played.Picture(0), x - 5, y - 5, x + 6, y + 6, lit), 5) << "mark " << k << " at the start";
        if (k <= 4)
            EXPECT_GT(Count(run.played.Picture(1), x - 5, y - 5, x + 6, y + 6, lit), 60) << "mark " << k;
        else
            EXPECT_LT(Count(run.played.Picture(1), x - 5, y - 5, x + 6, y + 6, lit), 5) << "mark " << k;
    }
}

TEST(EngineRoomPuzzlesOnTheWindow, TheMagnetIsSteeredToTheKeyAndWon)
{
    // The magnet at its start, then half way up the passage.
    const InEngineRoom run = PlayInEngineRoom("fan", "vent", {0.4f, 1.4f});
    ASSERT_TRUE(WonThere(run, 2));
    // The red magnet at (260, 488), then gone from there.
    EXPECT_GT(Count(run.played.Picture(0), 236, 464, 284, 512, RedMark), 300);
    EXPECT_LT(Count(run.played.Picture(1), 236, 464, 284, 512, RedMark), 20);
    // Its own steel plate fills the frame beside the duct: the close-up's
    // dark brown behind the puzzle never shows through.
    auto steel = [](int r, int, int b) { return b >= r && b > 60; };
    EXPECT_EQ(Count(run.played.Picture(0), 124, 100, 184, 540, steel), 60 * 440);
}

TEST(EngineRoomPuzzlesOnTheWindow, TheJumpersCloseTheCircuitAndWinWithTheLightClearOfTheCloseButton)
{
    // Unlit, then with the first jumper plugged (node 2's lamp lit), then
    // won (the last jumper's click at 6.0 s): where the circuit's light and
    // the close button are drawn on that frame is recorded as it is read.
    constexpr float kWon = 6.3f;
    WindowRect light, close;
    bool lightShown = false, recorded = false;
    const Feed look = [&](cMiniGame* game, float t, std::vector<kit::PuzzleEvent>&) {
        cObject* indicator = game->FindChild("indicator");
        cObject* border = game->FindChild("border");
        cObject* button = border ? border->FindChild("close") : nullptr;
        if (recorded || t < kWon - 1e-4f || !indicator || !button)
            return;
        recorded = true;
        lightShown = indicator->IsVisible();
        light = RectOf(indicator);
        close = RectOf(button);
    };
    const InEngineRoom run = PlayInEngineRoom("connectors", "board", {0.4f, 1.5f, kWon}, look);
    ASSERT_TRUE(WonThere(run, 3));
    auto lit = [](int r, int g, int b) { return r > 230 && g > 190 && b < 120; };
    // Node 2's lamp at (380, 148).
    EXPECT_LT(Count(run.played.Picture(0), 366, 134, 394, 162, lit), 20);
    EXPECT_GT(Count(run.played.Picture(1), 366, 134, 394, 162, lit), 200);
    // A diagonal jumper is drawn joining the upper left and the lower right
    // of its square only, as it joins those two nodes: the three at rest,
    // and the first plugged between nodes 8 and 15 (its socket at 425, 253).
    struct Diagonal {
        const Image& frame;
        int x, y;
    };
    for (const Diagonal& d : {Diagonal{run.played.Picture(0), 800, 328}, Diagonal{run.played.Picture(0), 800, 408},
                              Diagonal{run.played.Picture(0), 800, 488}, Diagonal{run.played.Picture(2), 425, 253}}) {
        EXPECT_GT(RedAlong(d.frame, d.x, d.y, 26, 19), 100) << d.x << ", " << d.y;
        EXPECT_LT(RedAlong(d.frame, d.x, d.y, 26, -19), 10) << d.x << ", " << d.y;
    }

    ASSERT_TRUE(recorded);
    EXPECT_TRUE(lightShown);
    const Image& won = run.played.Picture(2);
    // The light's green bar and its dark "CIRCUIT OK" drawn where the light
    // is; the close button's red disc and pale cross where it is.
    auto bar = [](int r, int g, int b) { return g > 150 && g > r + 80 && g > b + 80; };
    auto ink = [](int r, int g, int b) { return r < 40 && g < 60 && b < 30 && g > r; };
    auto disc = [](int r, int g, int b) { return r > 150 && g < 90 && b < 90; };
    auto cross = [](int r, int g, int b) { return r > 220 && g > 220 && b > 200; };
    const int lightArea = (light.x1 - light.x0) * (light.y1 - light.y0);
    EXPECT_GT(Count(won, light.x0, light.y0, light.x1, light.y1, bar), lightArea / 2);
    const WindowRect text = Bounds(won, light, ink);
    ASSERT_LT(text.x0, text.x1) << "no text on the light";
    EXPECT_GT(text.x1 - text.x0, (light.x1 - light.x0) / 2) << "the whole text, not a speck";
    EXPECT_GT(Count(won, close.x0, close.y0, close.x1, close.y1, disc), 300);
    const WindowRect button = Bounds(won, close, [&](int r, int g, int b) { return disc(r, g, b) || cross(r, g, b); });
    ASSERT_LT(button.x0, button.x1);
    // Neither the text nor the light's bar reaches under the button.
    EXPECT_FALSE(text.Overlaps(button)) << "text " << text.x0 << "," << text.y0 << "-" << text.x1 << "," << text.y1
                                        << " button " << button.x0 << "," << button.y0 << "-" << button.x1 << ","
                                        << button.y1;
    EXPECT_FALSE(light.Overlaps(close));
}

TEST(EngineRoomPuzzlesOnTheWindow, TheTilesArePutBackAndWon)
{
    // Each right click through SDL's queue turns the carried tile once, by
    // 30 degrees: the turns seen between frames, and the right presses fed.
    std::vector<float> turns;
    int rightPresses = 0;
    const cObject* carried = nullptr;
    float lastAngle = 0;
    const Feed watch = [&](cMiniGame* game, float, std::vector<kit::PuzzleEvent>& input) {
        if (rightPresses == 0)
            for (const kit::PuzzleEvent& e : input)
                rightPresses += e.kind == kit::PuzzleEvent::Kind::RightPress;
        auto* device = dynamic_cast<cDeviceGame*>(game);
        cObject* tile = device ? device->GetCarried() : nullptr;
        if (!tile) {
            carried = nullptr;
            return;
        }
        const matrix& m = tile->GetTransform().GetLocal();
        const float angle = std::atan2(m.m[0][1], m.m[0][0]) * 57.29578f;
        if (tile == carried && std::fabs(angle - lastAngle) > 0.01f)
            turns.push_back(std::remainder(angle - lastAngle, 360.0f));
        carried = tile;
        lastAngle = angle;
    };
    // Scattered; then with tiles 1 and 2 dropped on their places (the
    // second at 3.3 s after four right clicks).
    const InEngineRoom run = PlayInEngineRoom("device", "panel", {0.4f, 3.6f}, watch);
    ASSERT_TRUE(WonThere(run, 2));
    EXPECT_GT(rightPresses, 0);
    EXPECT_EQ(int(turns.size()), rightPresses);
    for (float turn : turns)
        EXPECT_NEAR(turn, 30.0f, 0.01f);
    // Placed tiles snap to their slots in their full colour (tile 1 at
    // window 392, 324, tile 2 at 512, 324); tile 3's slot still empty.
    auto placed = [](int r, int g, int b) { return g > 75 && g > r + 30 && g > b + 20; };
    EXPECT_GT(Count(run.played.Picture(1), 342, 274, 442, 374, placed), 5000) << "tile 1";
    EXPECT_GT(Count(run.played.Picture(1), 462, 274, 562, 374, placed), 5000) << "tile 2";
    EXPECT_LT(Count(run.played.Picture(1), 582, 274, 682, 374, placed), 500) << "tile 3's slot";
    // Scattered and greyed: the tiles' green board shows off their slots too.
    auto board = [](int r, int g, int b) { return g > 35 && g > r + 15 && g > b + 8; };
    const Image& scattered = run.played.Picture(0);
    EXPECT_GT(Count(scattered, 114, 144, 910, 630, board), 20000);
    // The plan in the top left corner: every tile at its place, a third of
    // its size (tile 1's middle at (172, 100), 40 pixels apart), the
    // circuit's red entry left of tile 1 and green exit right of tile 6.
    auto copper = [](int r, int g, int b) { return r > 150 && g > 90 && b < 110 && r > b + 60; };
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col) {
            const int x = 172 + 40 * col, y = 100 + 40 * row;
            EXPECT_GT(Count(scattered, x - 16, y - 16, x + 16, y + 16, board), 300) << "tile " << 3 * row + col + 1;
            EXPECT_GT(Count(scattered, x - 16, y - 16, x + 16, y + 16, copper), 20) << "tile " << 3 * row + col + 1;
        }
    auto entry = [](int r, int g, int b) { return r > 150 && g < 80 && b < 80; };
    auto exit = [](int r, int g, int b) { return g > 120 && r < 80 && b < 110; };
    EXPECT_GT(Count(scattered, 124, 92, 142, 108, entry), 10);
    EXPECT_GT(Count(scattered, 290, 132, 304, 148, exit), 10);
}


// The colours of three wires drawn level across x0..x1 at the rows (window
// pixels), each named by the colour most of its pixels have.
std::string WireColours(const Image& frame, const int (&rows)[3], int x0, int x1)
{
    struct Named {
        const char* name;
        bool (*test)(int, int, int);
    };
    const Named colours[] = {
        {"red", [](int r, int g, int b) { return r > 150 && g < 80 && b < 80; }},
        {"blue", [](int r, int g, int b) { return b > 150 && r < 90 && g < 140; }},
        {"yellow", [](int r, int g, int b) { return r > 180 && g > 140 && b < 90; }},
    };
    std::string out;
    for (int y : rows) {
        const char* best = "none";
        int most = (x1 - x0) / 2;
        for (const Named& c : colours) {
            const int n = Count(frame, x0, y - 2, x1, y + 3, c.test);
            if (n > most) {
                most = n;
                best = c.name;
            }
        }
        out += out.empty() ? best : std::string(" ") + best;
    }
    return out;
}

TEST(EngineRoomPuzzlesOnTheWindow, TheWiresAreCutOneByOneAndWonWithTheCloseUpsColours)
{
    const InEngineRoom run = PlayInEngineRoom("wire", "fusebox", {0.4f, 1.9f, 5.0f});
    ASSERT_TRUE(WonThere(run, 3));
    const Image& before = run.played.Picture(0);
    const Image& oneCut = run.played.Picture(1);
    const Image& after = run.played.Picture(2);
    // The same wires, top to bottom, on the close-up and in the puzzle.
    const std::string closeUp = WireColours(run.closeUp, {242, 320, 398}, 470, 560);
    EXPECT_EQ(closeUp, "red blue yellow");
    EXPECT_EQ(WireColours(before, {208, 328, 448}, 300, 480), closeUp);
    // The solution's first click cut the top wire only.
    EXPECT_EQ(WireColours(oneCut, {208, 328, 448}, 300, 480), "none blue yellow");
    // The frame's brass along its left edge, drawn over everything.
    EXPECT_GT(Count(before, 98, 200, 112, 600, FrameBrass), 3000);
    // The red wire runs level at y 208 until it is cut; then its halves hang.
    EXPECT_GT(Count(before, 300, 202, 480, 214, Red), 1000);
    EXPECT_LT(Count(after, 300, 202, 480, 214, Red), 100);
    EXPECT_GT(Count(after, 300, 214, 480, 400, Red), 500);
}
}
