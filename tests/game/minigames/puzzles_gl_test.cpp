// Each puzzle of the sample game on the real window: a location's click
// opens it through the scenario's "game" command, its solution input
// through SDL's queue wins it (the phone, which has no solution, is closed),
// and the scenario goes on; frames read back where the puzzle draws (saved
// under build/puzzle_frames for a look).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "game/minigames/cMiniGame.h"
#include "game/minigames/triangles/cTrianglesGame.h"
#include "puzzles_gl_support.h"

namespace {

using namespace minigametest;
using platform::gpu::Image;

bool Amber(int r, int g, int b)
{
    return r > 150 && g > 70 && g < 210 && b < 100;
}

bool Emerald(int r, int g, int b)
{
    return g > r + 40 && g > b + 20;
}

bool NightSky(int r, int g, int b)
{
    return r < 60 && g < 60 && b < 110 && b >= r;
}

// The observatory on the window, its thing whose click opens the close-up,
// the close-up and the puzzle its scenario made.
struct Observatory {
    cLocationForm* room = nullptr;
    cObject* thing = nullptr;
    cLocationForm* closeUp = nullptr;
    cMiniGame* game = nullptr;
};

Observatory EnterObservatory(const std::string& thing, const std::string& closeUp, const std::string& puzzle)
{
    Observatory at;
    at.room = new cLocationForm("location3", nullptr);
    at.room->SetParent(cSceneManager::GetInstance()->GetRoot(), false);
    at.room->Show();
    at.thing = at.room->FindObject(thing);
    cLocationInterface* sublocation = at.room->GetSublocation(closeUp);
    at.closeUp = sublocation ? dynamic_cast<cLocationForm*>(sublocation->GetForm()) : nullptr;
    at.game = at.closeUp ? dynamic_cast<cMiniGame*>(at.closeUp->FindChild(puzzle)) : nullptr;
    EXPECT_NE(at.thing, nullptr) << thing;
    EXPECT_NE(at.game, nullptr) << "made while the close-up's scenario was read";
    return at;
}

TEST(PuzzlesOnTheWindow, TheStatueIsRaisedFromItsCloseUpAndWon)
{
    // At rest; then with the doors open (the last arm at 6.0 s, the doors 1 s).
    const Played played = PlayInCloseUp("statue", "location3_statue", "view", "open", {0.4f, 7.8f});
    ASSERT_TRUE(Won(played, 2));
    const Image& rest = played.Picture(0);
    const Image& open = played.Picture(1);
    auto bronze = [](int r, int g, int b) { return r > 110 && r < 200 && g > 60 && g < 140 && b < 80 && r > g + 25; };
    auto light = [](int r, int g, int b) { return r > 170 && g > 130 && b < 110 && r > b + 80; };
    // The left door's upper panel beside the idol's head, then the light behind it.
    EXPECT_GT(Count(rest, 330, 120, 400, 260, bronze), 3000);
    EXPECT_GT(Count(open, 330, 120, 400, 260, light), 3000);
    // A raised feather reaches above the head's band (y 175 in the window).
    auto red = [](int r, int g, int b) { return r > 170 && g < 80 && b < 80; };
    EXPECT_LT(Count(rest, 440, 60, 590, 130, red), 50);
    EXPECT_GT(Count(open, 440, 60, 590, 130, red), 300);
}

TEST(PuzzlesOnTheWindow, TheFacesAreSetAsEightQueensFromTheirCloseUpAndWon)
{
    // At Show; then the last move made (the last click at 6.4 s, 0.2 s to slide).
    const Played played = PlayInCloseUp("faces", "location3_faces", "view", "solved", {0.4f, 6.9f});
    ASSERT_TRUE(Won(played, 2));
    const Image& start = played.Picture(0);
    const Image& solved = played.Picture(1);
    auto amber = [](int r, int g, int b) { return r > 220 && g > 150 && g < 210 && b < 90; };
    // The rays along the last row (between cells 0 and 1), then none.
    EXPECT_GT(Count(start, 327, 565, 335, 571, amber), 12);
    EXPECT_LT(Count(solved, 327, 565, 335, 571, amber), 3);
    // Head 0 has left its cell (7, 0) for (0, 0).
    auto stone = [](int r, int g, int b) { return r > 110 && r < 200 && std::abs(r - g) < 30 && std::abs(g - b) < 30; };
    EXPECT_GT(Count(start, 290, 550, 314, 570, stone), 250);
    EXPECT_GT(Count(solved, 290, 130, 314, 160, stone), 250);
}

TEST(PuzzlesOnTheWindow, TheTowerBallsAreSortedFromTheirCloseUpAndWon)
{
    // At the start; then the last ball arrived (the 17th click at 13.3 s).
    const Played played = PlayInCloseUp("tower", "location3_tower", "view", "solved", {0.4f, 14.0f});
    ASSERT_TRUE(Won(played, 2));
    const Image& start = played.Picture(0);
    const Image& sorted = played.Picture(1);
    auto yellow = [](int r, int g, int b) { return r > 180 && g > 150 && b < 90; };
    auto green = [](int r, int g, int b) { return g > 120 && g > r + 50 && g > b + 50; };
    // Place 2 (window 372, 348) starts yellow and ends white; place 1 (512,
    // 208) starts white and ends green.
    EXPECT_GT(Count(start, 362, 338, 382, 358, yellow), 200);
    EXPECT_LT(Count(sorted, 362, 338, 382, 358, yellow), 20);
    EXPECT_LT(Count(start, 502, 198, 522, 218, green), 20);
    EXPECT_GT(Count(sorted, 502, 198, 522, 218, green), 200);
}

TEST(PuzzlesOnTheWindow, ThePeriscopeIsFoundInTheObservatoryAndFollowsItsTrailToTheWin)
{
    // The observatory, its brass periscope clicked, then the close-up's eyepiece.
    PuzzleRig rig(PuzzleRig::Device::Gl);
    ASSERT_TRUE(rig.Ok());
    const Observatory at = EnterObservatory("scope_tube", "location3_periscope", "periscope");
    cLocationForm *room = at.room, *closeUp = at.closeUp;
    cObject* tube = at.thing;
    cMiniGame* game = at.game;
    ASSERT_TRUE(tube && game);
    cObject* eyepiece = closeUp->FindObject("view");
    ASSERT_NE(eyepiece, nullptr);
    rig.Idle(0.3f);
    const Image inRoom = rig.Capture();
    PuzzleRig::SaveFrame(inRoom, "periscope_room");
    // The tube's brass between the telescope and the door.
    auto brass = [](int r, int g, int b) { return r > 180 && g > 130 && b < 110 && r > b + 80; };
    EXPECT_GT(Count(inRoom, 718, 400, 742, 500, brass), 1000);
    ASSERT_TRUE(ClickToOpen(rig, tube, [&] { return room->GetOpenSublocation() == closeUp && closeUp->IsVisible(); }));
    const Image shown = rig.Capture();
    PuzzleRig::SaveFrame(shown, "periscope_closeup");
    // The close-up's eyepiece over the room: the brass bezel left of the lantern.
    EXPECT_GT(Count(shown, 200, 290, 216, 306, brass), 150);
    ASSERT_TRUE(ClickToOpen(rig, eyepiece, [&] { return game->IsVisible(); }));

    // Home; at (2, 3) after the fifth step (its click at 3.0 s, 0.4 s to
    // glide); then after the last step (its click at 17.4 s).
    const Played played = PlayOpened(rig, game, "periscope", {0.4f, 3.5f, 18.0f},
                                     [&] { return closeUp->GetCurrentStateName() == "solved"; });
    ASSERT_TRUE(Won(played, 3));
    const Image& home = played.Picture(0);
    const Image& fifth = played.Picture(1);
    const Image& end = played.Picture(2);
    // The steps' numbered tags in the eyepiece, a cell from its middle: at
    // home step 1's above the lantern; at (2, 3), which the route passes
    // three times, one below (step 6), one above (8) and one on the left
    // (16), none on the right.
    auto tag = [](int r, int g, int b) { return r < 40 && g < 32 && b < 32; };
    auto cream = [](int r, int g, int b) { return r > 220 && g > 210 && b > 170; };
    const struct {
        const Image* frame;
        int dx, dy;
        bool shown;
    } tags[] = {{&home, 0, -60, true},    {&home, 0, 60, false},  {&home, -60, 0, false}, {&fifth, 0, 60, true},
                {&fifth, 0, -60, true},   {&fifth, -60, 0, true}, {&fifth, 60, 0, false}};
    for (const auto& t : tags) {
        const int x = 330 + t.dx, y = 298 + t.dy;
        const int dark = Count(*t.frame, x - 20, y - 20, x + 20, y + 20, tag);
        EXPECT_EQ(dark > 600, t.shown) << (t.frame == &home ? "home" : "(2, 3)") << " " << t.dx << "," << t.dy
                                        << ": " << dark;
        if (t.shown)
            EXPECT_GT(Count(*t.frame, x - 20, y - 20, x + 20, y + 20, cream), 60) << "the number on the tag";
    }
    auto golden = [](int r, int g, int b) { return r > 220 && g > 170 && b < 120; };
    auto lawn = [](int r, int g, int b) { return g > r + 15 && g > b + 10 && g < 110; };
    auto lamp = [](int r, int g, int b) { return g > 170 && g > r + 80 && g > b + 60; };
    // The eyepiece (window 330, 298): the first lantern, then the
    // clockmaker's lit window with its shutters gone.
    EXPECT_GT(Count(home, 320, 288, 340, 308, golden), 250);
    EXPECT_LT(Count(home, 295, 262, 345, 300, golden), 900);
    EXPECT_GT(Count(end, 295, 262, 345, 300, golden), 1200);
    EXPECT_GT(Count(played.after, 295, 262, 345, 300, golden), 1200) << "the close-up's eyepiece once won";
    // At home the view reaches far right of the housing; the clip keeps it inside.
    EXPECT_LT(Count(home, 935, 60, 1020, 400, lawn), 20);
    // The lamp green on the trail throughout.
    EXPECT_GT(Count(home, 708, 476, 732, 500, lamp), 200);
    EXPECT_GT(Count(end, 708, 476, 732, 500, lamp), 200);
}

TEST(PuzzlesOnTheWindow, TheTrianglesAreTurnedHomeFromTheirCloseUpAndWon)
{
    // The fixed lamps by the edge: where each is drawn (window pixels) and
    // its colour (0 red, 1 white, 2 green, 3 yellow).
    struct Lamp {
        std::string name;
        int x, y, colour;
    };
    std::vector<Lamp> lamps;
    // The start its solution input was written for is dealt after the seed
    // on its first line. At the start; then after the last turn (its click
    // at 12.5 s).
    auto deal = [&](cMiniGame* game) {
        ASSERT_NE(dynamic_cast<cTrianglesGame*>(game), nullptr);
        for (cObject* child : game->GetHierarchy().GetChildren())
            if (child->GetName().rfind("light_", 0) == 0) {
                const matrix& at = child->GetTransform().GetLocal();
                lamps.push_back({child->GetName(), int(std::lround(at.m[3][0])), int(std::lround(768 - at.m[3][1])),
                                 cTrianglesGame::ColourFromName(child->GetName())});
            }
    };
    const Played played = PlayInCloseUp("triangles", "location3_triangles", "view", "solved", {0.4f, 13.1f}, deal);
    ASSERT_TRUE(Won(played, 2));
    const Image& start = played.Picture(0);
    const Image& solved = played.Picture(1);
    // Tile 0's green lamp (window 493, 186) and the fixed green lamp on its
    // left (468, 172): lit at the end, not both at the start.
    auto green = [](int r, int g, int b) { return g > 150 && g > r + 60 && g > b + 60; };
    EXPECT_GT(Count(solved, 487, 180, 499, 192, green), 40);
    EXPECT_GT(Count(solved, 462, 166, 474, 178, green), 40);
    EXPECT_LT(Count(start, 487, 180, 499, 192, green) + Count(start, 462, 166, 474, 178, green), 80);

    // Every fixed lamp shows its colour from the start, dim until the tile
    // beside it shows that colour back, brighter once it does; the close-up
    // afterwards shows them all lit where the puzzle drew them.
    ASSERT_EQ(lamps.size(), 12u);
    const std::function<bool(int, int, int)> colours[4] = {
        [](int r, int g, int b) { return r > g + 50 && r > b + 50; },
        [](int r, int g, int b) { return std::min({r, g, b}) > 90 && std::max({r, g, b}) - std::min({r, g, b}) < 30; },
        [](int r, int g, int b) { return g > r + 40 && g > b + 30; },
        [](int r, int g, int b) { return r > b + 50 && g > b + 40 && std::abs(r - g) < 60; },
    };
    // The lamp's middle (5 x 5 pixels): how many show its colour, and how bright they are.
    auto look = [&](const Image& frame, const Lamp& lamp, int& shown, int& brightness) {
        shown = Count(frame, lamp.x - 2, lamp.y - 2, lamp.x + 3, lamp.y + 3, colours[lamp.colour]);
        brightness = 0;
        for (int y = lamp.y - 2; y <= lamp.y + 2; ++y)
            for (int x = lamp.x - 2; x <= lamp.x + 2; ++x) {
                const uint32_t c = frame.At(uint32_t(x), uint32_t(y));
                brightness += int(std::max({c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF}));
            }
        brightness /= 25;
    };
    int dimAtStart = 0;
    for (const Lamp& lamp : lamps) {
        int shownStart, atStart, shownSolved, whenSolved, shownAfter, after;
        look(start, lamp, shownStart, atStart);
        look(solved, lamp, shownSolved, whenSolved);
        look(played.after, lamp, shownAfter, after);
        EXPECT_GT(shownStart, 18) << lamp.name << " at the start";
        EXPECT_GT(shownSolved, 18) << lamp.name << " solved";
        EXPECT_GT(shownAfter, 18) << lamp.name << " on the close-up afterwards";
        EXPECT_GT(whenSolved, 150) << lamp.name;
        EXPECT_GT(after * 10, whenSolved * 8) << lamp.name << " lit on the close-up afterwards";
        if (atStart * 10 < whenSolved * 7)
            ++dimAtStart;
        else
            EXPECT_GT(atStart * 10, whenSolved * 9) << lamp.name << " neither dim nor lit at the start";
    }
    EXPECT_GT(dimAtStart, 0) << "the start leaves some fixed lamp unmatched";
}

TEST(PuzzlesOnTheWindow, ThePictureRingsAreSwappedWholeFromTheirCloseUpAndWon)
{
    // Shuffled; then whole, before the victory closes it.
    const Played played = PlayInCloseUp("picture", "location3_picture", "view", "solved", {0.4f, 16.3f});
    ASSERT_TRUE(Won(played, 2));
    const Image &shuffled = played.Picture(0), &whole = played.Picture(1);
    PuzzleRig::SaveFrame(played.closeUp, "picture_closeup");
    // The pixels of the upper half of the rings (above the overlay) that differ between two frames.
    auto differing = [](const Image& one, const Image& other) {
        int n = 0;
        for (int y = 130; y < 290; ++y)
            for (int x = 300; x < 720; ++x) {
                const uint32_t a = one.At(uint32_t(x), uint32_t(y)), b = other.At(uint32_t(x), uint32_t(y));
                int d = 0;
                for (int shift : {0, 8, 16})
                    d += std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF));
                n += d > 60;
            }
        return n;
    };
    // The close-up before showed the chart as the puzzle deals it, not
    // whole: the player is not shown the answer.
    const int dealt = differing(played.closeUp, shuffled), answer = differing(played.closeUp, whole);
    EXPECT_GT(answer, 3000);
    EXPECT_LT(dealt * 3, answer) << "the close-up before the win shows the chart dealt";
    // The close-up afterwards shows the chart whole where the puzzle drew
    // it: it matches the solved frame, not the shuffled one.
    const int unsolved = differing(played.after, shuffled), solved = differing(played.after, whole);
    EXPECT_GT(unsolved, 3000);
    EXPECT_LT(solved * 3, unsolved) << "the overlay's first rays and the pointer differ only";
}

// An observatory's close-up: the room's thing that opens it, the puzzle in
// it, and what it shows of its puzzle where (window pixels, a colour, how
// many pixels of it at least).
struct ObservatoryCloseUp {
    const char* thing;
    const char* closeUp;
    const char* puzzle;
    WindowRect seen;
    bool (*colour)(int r, int g, int b);
    int pixels;
};

bool ChartGold(int r, int g, int b)
{
    return r > 200 && g > 170 && b < 150;
}
bool IdolBronze(int r, int g, int b)
{
    return r > 110 && r < 200 && g > 60 && g < 140 && b < 80 && r > g + 25;
}
bool HeadStone(int r, int g, int b)
{
    return r > 110 && r < 200 && std::abs(r - g) < 30 && std::abs(g - b) < 30;
}
bool BallYellow(int r, int g, int b)
{
    return r > 180 && g > 150 && b < 90;
}
bool BezelBrass(int r, int g, int b)
{
    return r > 180 && g > 130 && b < 110 && r > b + 80;
}

void PrintTo(const ObservatoryCloseUp& c, std::ostream* os)
{
    *os << c.closeUp;
}

class ObservatoryCloseUps : public ::testing::TestWithParam<ObservatoryCloseUp> {};

// Each close-up over the observatory, unsolved: its close button and a
// click beside its frame each leave it without opening the puzzle; a click
// on its frame away from the puzzle's own thing does nothing; a click on
// that thing opens the puzzle. The thing is drawn with the frame's own
// pixels: the close-up looks the same with it or without it.
TEST_P(ObservatoryCloseUps, AreLeftByTheCloseButtonOrAClickBesideAndOpenOnlyOnThePuzzle)
{
    const ObservatoryCloseUp& c = GetParam();
    PuzzleRig rig(PuzzleRig::Device::Gl);
    ASSERT_TRUE(rig.Ok());
    const Observatory at = EnterObservatory(c.thing, c.closeUp, c.puzzle);
    cLocationForm *room = at.room, *closeUp = at.closeUp;
    cObject* thing = at.thing;
    cMiniGame* game = at.game;
    ASSERT_TRUE(thing && game);
    cObject* close = closeUp->FindObject("border.close");
    cObject* puzzleThing = closeUp->FindObject("view");
    ASSERT_NE(close, nullptr);
    ASSERT_NE(puzzleThing, nullptr);
    rig.Idle(0.3f);
    auto open = [&] { return room->GetOpenSublocation() == closeUp && closeUp->IsVisible(); };
    // Clicks through SDL's queue; true when the puzzle showed meanwhile.
    auto clickAt = [&](int x, int y, const std::function<bool()>& done) {
        bool puzzleOpened = false;
        rig.Run(Events("click 0.1 " + std::to_string(x) + " " + std::to_string(y)), 2, [&](float t) {
            puzzleOpened |= game->IsVisible();
            return t > 0.3f && done();
        });
        rig.Idle(0.1f);
        return puzzleOpened || game->IsVisible();
    };
    int x, y;
    ScreenCentre(close, x, y);
    const struct {
        const char* what;
        int x, y;
    } leaves[] = {{"the close button", x, y}, {"beside the frame", 60, 400}, {"below the frame", 512, 690}};
    for (const auto& leave : leaves) {
        ASSERT_TRUE(ClickToOpen(rig, thing, open)) << leave.what;
        rig.Idle(0.3f);
        if (leave.x == x) {
            const Image shown = rig.Capture();
            PuzzleRig::SaveFrame(shown, std::string(c.closeUp));
            EXPECT_GT(Count(shown, c.seen.x0, c.seen.y0, c.seen.x1, c.seen.y1, c.colour), c.pixels)
                << "the close-up shows its puzzle";
            // Without the puzzle's thing the frame below shows the same.
            puzzleThing->SetVisible(false);
            const Image below = rig.Capture();
            puzzleThing->SetVisible(true);
            const WindowRect r = RectOf(puzzleThing);
            int differ = 0, all = 0;
            for (int py = std::max(r.y0, 0); py < std::min(r.y1, 768); ++py)
                for (int px = std::max(r.x0, 0); px < std::min(r.x1, 1024); ++px, ++all) {
                    const uint32_t a = shown.At(uint32_t(px), uint32_t(py)), b = below.At(uint32_t(px), uint32_t(py));
                    for (int shift : {0, 8, 16})
                        if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > 8) {
                            ++differ;
                            break;
                        }
                }
            EXPECT_GT(all, 10000);
            EXPECT_LT(differ * 100, all) << differ << " of " << all << " pixels of the puzzle's thing differ";
        }
        EXPECT_FALSE(clickAt(leave.x, leave.y, [&] { return !closeUp->IsVisible(); })) << leave.what << " opens no puzzle";
        EXPECT_FALSE(closeUp->IsVisible()) << leave.what << " leaves the close-up";
        EXPECT_EQ(room->GetOpenSublocation(), nullptr) << leave.what;
    }
    ASSERT_TRUE(ClickToOpen(rig, thing, open));
    rig.Idle(0.3f);
    // On the frame's left, away from the puzzle's thing: nothing.
    EXPECT_FALSE(clickAt(150, 300, [] { return false; })) << "the frame off the puzzle's thing opens no puzzle";
    EXPECT_TRUE(open()) << "a click on the frame stays in the close-up";
    // On the puzzle's thing: the puzzle.
    EXPECT_TRUE(ClickToOpen(rig, puzzleThing, [&] { return game->IsVisible(); }));
}

INSTANTIATE_TEST_SUITE_P(
    EveryOne, ObservatoryCloseUps,
    ::testing::Values(
        // The chart's gold XII; the idol's bronze door beside its head; the
        // heads on the board's last row; a yellow ball in its socket; the
        // green sides of the bottom row's tiles; the eyepiece's brass bezel.
        ObservatoryCloseUp{"picture", "location3_picture", "picture", {490, 136, 535, 160}, ChartGold, 60},
        ObservatoryCloseUp{"statue", "location3_statue", "statue", {330, 120, 400, 260}, IdolBronze, 3000},
        ObservatoryCloseUp{"faces", "location3_faces", "faces", {290, 550, 314, 570}, HeadStone, 250},
        ObservatoryCloseUp{"tower", "location3_tower", "tower", {362, 338, 382, 358}, BallYellow, 200},
        ObservatoryCloseUp{"triangles", "location3_triangles", "triangles", {390, 440, 520, 545}, Emerald, 2000},
        ObservatoryCloseUp{"scope_tube", "location3_periscope", "periscope", {200, 290, 216, 306}, BezelBrass, 150}),
    [](const ::testing::TestParamInfo<ObservatoryCloseUp>& info) { return std::string(info.param.puzzle); });

TEST(PuzzlesOnTheWindow, TheWireIsCutThreeTimesAndWon)
{
    const Played played = PlayInRoom("wire", "wire_box", true, {0.4f, 5.0f});
    ASSERT_TRUE(Won(played, 2));
    const Image& before = played.Picture(0);
    const Image& after = played.Picture(1);
    // The frame's brass along its left edge, drawn over everything.
    EXPECT_GT(Count(before, 98, 200, 112, 600, FrameBrass), 3000);
    // The red wire runs level at y 208 until it is cut; then its halves hang.
    EXPECT_GT(Count(before, 300, 202, 480, 214, Red), 1000);
    EXPECT_LT(Count(after, 300, 202, 480, 214, Red), 100);
    EXPECT_GT(Count(after, 300, 214, 480, 400, Red), 500);
}

TEST(PuzzlesOnTheWindow, TheRollersMelodiesArePlayedBackAndWon)
{
    // The solution clicks back each melody the game draws after the seed on
    // its first line. Every lamp out; then the first melody repeated (green
    // lamp 1 lit).
    const Played played = PlayInSublocation("platens", "location5_platens", "music_box", {0.4f, 4.2f});
    ASSERT_TRUE(Won(played, 2));
    auto green = [](int r, int g, int b) { return g > 180 && g > r + 60 && g > b + 40; };
    const Image& out = played.Picture(0);
    const Image& one = played.Picture(1);
    EXPECT_LT(Count(out, 297, 113, 327, 143, green), 20);
    EXPECT_GT(Count(one, 297, 113, 327, 143, green), 300);
    EXPECT_LT(Count(one, 397, 113, 427, 143, green), 20) << "lamp 2 still out";
}

TEST(PuzzlesOnTheWindow, TheGlassIsBrokenRingByRingAndWon)
{
    // Whole, then with rings 1 to 6 fallen (ring 6's click at 5.0 s, 0.6 s to fall).
    const Played played = PlayInSublocation("glass", "location5_glass", "window", {0.4f, 5.7f});
    ASSERT_TRUE(Won(played, 2));
    const Image& whole = played.Picture(0);
    const Image& broken = played.Picture(1);
    // The outer ring (amber glass) at the window's left, then the sky behind it.
    EXPECT_GT(Count(whole, 270, 340, 286, 356, Amber), 150);
    EXPECT_GT(Count(broken, 270, 340, 286, 356, NightSky), 150);
    // The middle disc (ring 9, emerald) is still whole.
    EXPECT_GT(Count(whole, 504, 340, 520, 356, Emerald), 150);
    EXPECT_GT(Count(broken, 504, 340, 520, 356, Emerald), 150);
}

// A click on the window's middle while its outer ring is due breaks
// nothing: the outer ring blinks dark, light, dark again, then stays light.
TEST(PuzzlesOnTheWindow, AClickOnALaterRingOfTheGlassMakesTheDueRingBlink)
{
    PuzzleRig rig(PuzzleRig::Device::Gl);
    ASSERT_TRUE(rig.Ok());
    cMiniGame* game = rig.Open("glass");
    ASSERT_NE(game, nullptr);
    const kit::PuzzleOutcome outcome =
        rig.Play(game, Events("click 0.5 512 348"), 1.5f, {}, {0.4f, 0.6f, 0.8f, 1.0f, 1.45f});
    ASSERT_EQ(outcome.pictures.size(), 5u);
    PuzzleRig::SaveFrame(outcome.pictures[1].second, "glass_blink");
    // The outer ring's amber at the window's left: lit before, dark, lit,
    // dark, lit once the blink is over.
    const bool lit[] = {true, false, true, false, true};
    for (size_t i = 0; i < outcome.pictures.size(); ++i) {
        const int amber = Count(outcome.pictures[i].second, 270, 340, 286, 356, Amber);
        if (lit[i])
            EXPECT_GT(amber, 150) << outcome.pictures[i].first << " s";
        else
            EXPECT_LT(amber, 20) << outcome.pictures[i].first << " s";
    }
    // The middle disc's emerald: whole.
    EXPECT_GT(Count(outcome.pictures[1].second, 504, 340, 520, 356, Emerald), 150) << "the middle disc whole";
}

TEST(PuzzlesOnTheWindow, TheSkullsTubesSendEveryBeamHomeAndWin)
{
    // No tube placed; then tubes 1 to 3 in their sockets (the fourth drops at 4.8 s).
    const Played played = PlayInSublocation("skull", "location5_skull", "skull_stand", {0.4f, 4.7f});
    ASSERT_TRUE(Won(played, 2));
    const Image& bare = played.Picture(0);
    const Image& set = played.Picture(1);
    auto blue = [](int r, int, int b) { return b > 200 && b > r + 40; };
    auto red = [](int r, int g, int b) { return r > 200 && g < 170 && b < 170; };
    auto green = [](int r, int g, int b) { return g > 200 && r < 200 && b < 200; };
    // Blue and red run along their rows (window y 188 and 268) into the skull.
    EXPECT_GT(Count(bare, 400, 185, 480, 192, blue), 200);
    EXPECT_GT(Count(bare, 400, 265, 480, 272, red), 200);
    EXPECT_LT(Count(bare, 377, 110, 384, 180, red), 20);
    // Then blue turns up at x 280, red at x 380 to their reflectors, and
    // green right along y 438 to its own; none reaches the skull's row any more.
    EXPECT_GT(Count(set, 277, 110, 284, 180, blue), 200);
    EXPECT_GT(Count(set, 377, 110, 384, 180, red), 200);
    EXPECT_GT(Count(set, 540, 435, 840, 442, green), 400);
    EXPECT_LT(Count(set, 400, 185, 480, 192, blue), 20);
}

TEST(PuzzlesOnTheWindow, TheGlobesFiguresArePrickedInOrderAndWon)
{
    // The music room: its globe clicked opens the close-up, whose globe
    // opens the puzzle; won, the close-up shows the globe open for good.
    PuzzleRig rig(PuzzleRig::Device::Gl);
    ASSERT_TRUE(rig.Ok());
    auto* room = new cLocationForm("location5", nullptr);
    room->SetParent(cSceneManager::GetInstance()->GetRoot(), false);
    room->Show();
    cObject* inRoom = room->FindObject("globe_stand");
    auto* closeUp = dynamic_cast<cLocationForm*>(room->FindChild("location5_globe"));
    cObject* onCloseUp = closeUp ? closeUp->FindObject("globe_stand") : nullptr;
    auto* game = closeUp ? dynamic_cast<cMiniGame*>(closeUp->FindChild("globe")) : nullptr;
    ASSERT_NE(inRoom, nullptr);
    ASSERT_NE(onCloseUp, nullptr);
    ASSERT_NE(game, nullptr) << "made while the close-up's scenario was read";
    ASSERT_TRUE(ClickToOpen(rig, inRoom, [&] { return room->GetOpenSublocation() == closeUp && closeUp->IsVisible(); }));
    SeedFromSolution(rig, "globe");
    ASSERT_TRUE(ClickToOpen(rig, onCloseUp, [&] { return game->IsVisible(); }));
    // Nothing pricked yet; the white house pricked at 2.0 s (the nail over it
    // at window 440, 456) and the plaque naming the octopus faded in; the
    // globe opening after the fifth prick (10.8 s).
    const Played played = PlayOpened(rig, game, "globe", {0.4f, 2.7f, 12.6f}, [&] {
        return closeUp->GetCurrentStateName() == "open" && !onCloseUp->IsVisible();
    });
    ASSERT_TRUE(Won(played, 3));
    auto sea = [](int r, int g, int b) { return b > 140 && b > r + 60 && b > g + 20; };
    auto brass = [](int r, int g, int b) { return r > 150 && g > 110 && b < 90 && r > b + 80; };
    auto purple = [](int r, int g, int b) { return r > 130 && b > 160 && g < 110; };
    auto white = [](int r, int g, int b) { return r > 235 && g > 235 && b > 235; };
    auto gold = [](int r, int g, int b) { return r > 220 && g > 170 && b < 90; };
    const Image& start = played.Picture(0);
    const Image& pricked = played.Picture(1);
    // The frame faded in down the left (nothing stopped its fade), the
    // globe's sea under the ruler and figures, the plaque's place bare.
    EXPECT_GT(Count(start, 99, 150, 111, 550, brass), 3000);
    EXPECT_GT(Count(start, 220, 150, 620, 550, sea), 40000);
    EXPECT_LT(Count(start, 690, 488, 890, 588, brass), 200);
    EXPECT_GT(Count(pricked, 410, 426, 470, 486, white), 150) << "the white house under the nail";
    EXPECT_GT(Count(pricked, 690, 488, 890, 588, brass), 5000) << "the plaque faded in";
    EXPECT_GT(Count(pricked, 690, 488, 890, 588, purple), 300) << "naming the octopus";
    // The fifth prick: the north half lifting away from the keys inside.
    EXPECT_GT(Count(played.Picture(2), 330, 260, 510, 440, gold), 1000);
    EXPECT_LT(Count(played.Picture(2), 220, 150, 620, 550, sea), 2000);
    // Back in the close-up: the globe stands open, the clock's dark hands
    // lying in its hollow's pale silk.
    auto silk = [](int r, int g, int b) { return r > 170 && g > 150 && b > 110 && r > b + 20; };
    auto steel = [](int r, int g, int b) { return r < 70 && g < 70 && b < 70 && std::abs(r - b) < 15; };
    EXPECT_GT(Count(played.after, 504, 309, 584, 389, silk), 1000);
    EXPECT_GT(Count(played.after, 504, 309, 584, 389, steel), 100);
    EXPECT_LT(Count(played.after, 504, 309, 584, 389, sea), 20);
}

TEST(PuzzlesOnTheWindow, TheFlutesValvesArePressedInTheDrawnOrderAndWon)
{
    // The solution presses the valves in the order the game draws after the
    // seed on its first line; the valve of each press is read from its place
    // (valve i's middle at window x 250 + 100 i).
    std::vector<int> order;
    const Arrange asWritten = [&](cMiniGame*, const std::vector<kit::PuzzleEvent>& events) {
        for (const kit::PuzzleEvent& e : events)
            if (e.kind == kit::PuzzleEvent::Kind::Press)
                order.push_back(int(std::lround((e.x - 250) / 100.0)));
        return events;
    };
    // Every valve up; then the first two of the order pressed (1.6 s).
    const Played played = PlayInSublocation("tube", "location5_tube", "flute", {0.4f, 2.2f}, asWritten);
    ASSERT_TRUE(Won(played, 2));
    ASSERT_EQ(order.size(), 5u);
    auto silver = [](int r, int g, int b) { return r > 175 && g > 175 && b > 175; };
    auto gold = [](int r, int g, int b) { return r > 220 && g > 170 && b < 110; };
    auto valve = [&](const Image& frame, int i) {
        const int x = 250 + 100 * i;
        return Count(frame, x - 16, 332, x, 348, silver); // the upper left, clear of the pointer
    };
    const Image& up = played.Picture(0);
    const Image& two = played.Picture(1);
    for (int i = 0; i < 5; ++i)
        EXPECT_GT(valve(up, i), 60) << "valve " << i << " up";
    EXPECT_LT(valve(two, order[0]), 15) << "pressed";
    EXPECT_LT(valve(two, order[1]), 15);
    EXPECT_GT(valve(two, order[2]), 60);
    // The plaque's notes: none lit, then two.
    EXPECT_LT(Count(up, 362, 133, 662, 183, gold), 20);
    EXPECT_GT(Count(two, 362, 133, 662, 183, gold), 200);
}

TEST(PuzzlesOnTheWindow, ThePhoneIsDialledAndClosed)
{
    // Every key up; then "talk" held (2.0 s to 2.6 s).
    const Played played = PlayFromCloseUp("phone", {"location1", "telephone", "location1_phone", "handset"}, false, {0.4f, 2.3f});
    EXPECT_EQ(played.outcome.result, "") << "closed, not won";
    EXPECT_FALSE(played.outcome.victory);
    EXPECT_TRUE(played.scenarioWentOn);
    ASSERT_EQ(played.outcome.pictures.size(), 2u);
    const Image& up = played.Picture(0);
    const Image& held = played.Picture(1);
    auto lightKey = [](int r, int g, int b) { return r > 190 && g > 190 && b > 190; };
    auto green = [](int r, int g, int b) { return g > 90 && g > r + 50 && g > b + 40; };
    auto darkGreen = [](int r, int g, int b) { return g > 50 && g < 85 && g > r + 25 && g > b + 20; };
    // The "5" key's face, and the "talk" key up, then held down.
    EXPECT_GT(Count(up, 490, 370, 535, 386, lightKey), 300);
    EXPECT_GT(Count(up, 420, 262, 464, 276, green), 200);
    EXPECT_LT(Count(held, 420, 262, 464, 276, green), 20);
    EXPECT_GT(Count(held, 420, 262, 464, 276, darkGreen), 200);
}

TEST(PuzzlesOnTheWindow, AVictoryShowsTheOverlayInFrontOfThePuzzle)
{
    PuzzleRig rig(PuzzleRig::Device::Gl);
    ASSERT_TRUE(rig.Ok());
    auto* game = new ProbeGame("wire", rig.GetLocation());
    rig.Open(game);
    rig.Idle(0.5f);
    game->WinWithSound();
    const kit::PuzzleOutcome outcome = rig.Play(game, {}, 5, {}, {0.8f});
    EXPECT_TRUE(outcome.closed);
    EXPECT_EQ(outcome.result, "win");
    ASSERT_EQ(outcome.pictures.size(), 1u);
    const Image& frame = outcome.pictures[0].second;
    PuzzleRig::SaveFrame(frame, "victory_overlay");
    // The red plaque "Solved!" over the middle of the puzzle (its wires hidden there).
    EXPECT_GT(Count(frame, 470, 350, 560, 370, Red), 1000);
}

}
