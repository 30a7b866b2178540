// The periscope puzzle: the route checked step by step (a wrong step turns
// the lamp red until the player steps back), the grid's edges, the view
// gliding one cell per step and home on the centre button (at home at once),
// the 29-step win and a click after it, the route's cells in order, and
// every step's number drawn on the trail.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/minigames/periscope/cPeriscopeGame.h"
#include "minigame_support.h"
#include "platform/gpu/ImageDecode.h"
#include "support/sample_content.h"
#include "support/temp_dir.h"
#include "tools/contentgen/Drawing.h"

namespace {

using namespace minigametest;

// The buttons' middles in window pixels.
const char* Button(char c)
{
    switch (c) {
    case 'u': return "720 208";
    case 'd': return "720 368";
    case 'l': return "640 288";
    case 'r': return "800 288";
    default: return "720 288";
    }
}

class Periscope : public PuzzleTest<cPeriscopeGame> {
protected:
    Periscope() : PuzzleTest("periscope") {}
    // Clicks the buttons of the letters (u, d, l, r, c) 0.6 s apart, each
    // step ended before the next.
    void Press(const std::string& buttons)
    {
        std::string text;
        float t = 0.05f;
        for (char c : buttons) {
            text += "click " + std::to_string(t) + " " + Button(c) + "\n";
            t += 0.6f;
        }
        rig.Run(Events(text), t + 0.1f, [](float) { return false; });
    }
    float Glow(const char* lamp) { return game->FindByPath(std::string("lamp/") + lamp)->GetTransform().GetLocalColor().a; }
    bool Red() { return Glow("lamp_red") > 0.9f && Glow("lamp_green") < 0.1f; }
    bool Green() { return Glow("lamp_green") > 0.9f && Glow("lamp_red") < 0.1f; }
    // The view's world translation less home's.
    vector3 Offset()
    {
        const matrix& world = game->GetView()->GetTransform().GetWorld();
        const matrix& home = game->GetHome();
        return {world.m[3][0] - home.m[3][0], world.m[3][1] - home.m[3][1], world.m[3][2] - home.m[3][2]};
    }
};

TEST_F(Periscope, EachStepIsCheckedAgainstTheRouteAndTheViewEndsOnItsCell)
{
    rig.Idle(0.5f);
    ASSERT_NE(game->GetView(), nullptr);
    ASSERT_EQ(game->GetCellStep().x, 240.0f) << "the cell from the content";
    EXPECT_TRUE(Green());
    struct Case {
        const char* buttons;
        int row, column, index;
        bool red;
    };
    // Each case goes on from the one before.
    const Case cases[] = {
        {"r", 0, 1, 0, true},     // off the route at once
        {"r", 0, 2, 0, true},     // further off: only the cell changes
        {"l", 0, 1, 0, true},     // still off route[0]
        {"l", 0, 0, 0, false},    // back on it: green
        {"ld", 0, 0, 0, false},   // the edges: nothing
        {"u", 1, 0, 1, false},    // on along the route
        {"urrr", 2, 3, 5, false},
        {"d", 1, 3, 6, false},    // down to (1, 3) is the route's
        {"u", 2, 3, 7, false},    // and back up to (2, 3)
        {"l", 2, 2, 7, true},     // (2, 2) comes later, not now
        {"r", 2, 3, 7, false},
    };
    for (const Case& c : cases) {
        Press(c.buttons);
        EXPECT_EQ(game->GetRow(), c.row) << c.buttons;
        EXPECT_EQ(game->GetColumn(), c.column) << c.buttons;
        EXPECT_EQ(game->GetIndex(), c.index) << c.buttons;
        EXPECT_EQ(game->IsOffRoute(), c.red) << c.buttons;
        EXPECT_EQ(Red(), c.red) << c.buttons;
        EXPECT_EQ(Green(), !c.red) << c.buttons;
        EXPECT_FALSE(game->IsMoving()) << c.buttons;
        // A step right or up slides the picture one cell left or down.
        const vector3 at = Offset();
        EXPECT_NEAR(at.x, -240.0f * float(c.column), 1e-3f) << c.buttons;
        EXPECT_NEAR(at.y, -240.0f * float(c.row), 1e-3f) << c.buttons;
    }
    EXPECT_FALSE(game->IsVictory());
}

TEST_F(Periscope, EdgesAndClicksDuringAStepAreSilentAndChangeNothing)
{
    rig.Idle(0.5f);
    // Left and down at (0, 0): no step, no sound, nothing moving.
    for (char c : std::string("ld")) {
        rig.Run(Events(std::string("click 0.05 ") + Button(c)), 0.2f, [](float) { return false; });
        EXPECT_FALSE(game->IsSoundPlaying("moving")) << c;
        EXPECT_FALSE(game->IsMoving()) << c;
        EXPECT_EQ(game->GetRow() + game->GetColumn(), 0) << c;
    }
    // Up, then up again and the centre while the first step plays: one step.
    int halfway = 0;
    rig.Run(Events(std::string("click 0.05 ") + Button('u') + "\nclick 0.2 " + Button('u') + "\nclick 0.3 " +
                   Button('c')),
            1.0f, [&](float t) {
                // The glide under way while the second click comes: between home and the cell.
                if (t > 0.2f && t < 0.3f)
                    halfway += Offset().y < -10.0f && Offset().y > -230.0f;
                return false;
            });
    EXPECT_GT(halfway, 0);
    EXPECT_EQ(game->GetRow(), 1);
    EXPECT_EQ(game->GetIndex(), 1);
    EXPECT_FALSE(game->IsReturning());
    EXPECT_NEAR(Offset().y, -240.0f, 1e-3f);
}

TEST_F(Periscope, TheCentreGlidesHomeAndAtHomeSnapsWithoutDividingByZero)
{
    rig.Idle(0.5f);
    // At home: a glide of no length, ended by the next update.
    Press("c");
    EXPECT_EQ(game->GetReturnDuration(), 0.0f);
    EXPECT_FALSE(game->IsReturning());
    const matrix& world = game->GetView()->GetTransform().GetWorld();
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(std::isfinite(world.m[i / 4][i % 4])) << i;
    EXPECT_EQ(Offset().x, 0.0f);
    EXPECT_EQ(Offset().y, 0.0f);

    // Off the route two cells away: home at 2000 units a second, the route restarted.
    Press("urr");
    ASSERT_TRUE(game->IsOffRoute());
    rig.Run(Events(std::string("click 0.05 ") + Button('c')), 0.25f, [](float) { return false; });
    EXPECT_TRUE(game->IsReturning());
    EXPECT_NEAR(game->GetReturnDuration(), std::hypot(480.0f, 240.0f) / 2000.0f, 1e-4f);
    rig.Idle(0.3f);
    EXPECT_TRUE(Green());
    EXPECT_FALSE(game->IsReturning());
    EXPECT_NEAR(Offset().x, 0.0f, 1e-3f);
    EXPECT_NEAR(Offset().y, 0.0f, 1e-3f);
    EXPECT_EQ(game->GetIndex(), 0);
    Press("u");
    EXPECT_EQ(game->GetIndex(), 1) << "the route from its start again";
}

TEST_F(Periscope, The29StepsWinAtTheLastStepAndALaterClickIsIgnored)
{
    int clicks = 0;
    float last = 0;
    for (const kit::PuzzleEvent& e : rig.SolutionEvents("periscope"))
        if (e.kind == kit::PuzzleEvent::Kind::Press) {
            ++clicks;
            last = e.time;
        }
    EXPECT_EQ(clicks, 29);
    std::vector<kit::PuzzleEvent> input = rig.SolutionEvents("periscope");
    // A step down 0.6 s after the win, the step before it long ended.
    for (const kit::PuzzleEvent& e : Events("click " + std::to_string(last + 0.6f) + " " + Button('d')))
        input.push_back(e);
    bool hiddenAtWin = false, sawLaterClick = false;
    const kit::PuzzleOutcome outcome = rig.Play(game, input, 30, [&](float t) {
        if (game->IsVictory() && !hiddenAtWin)
            hiddenAtWin = !game->GetWindow()->IsVisible() && game->GetIndex() == 29;
        if (t > last + 0.7f && game->IsVisible() && !sawLaterClick) {
            sawLaterClick = true;
            EXPECT_EQ(game->GetRow(), 5);
            EXPECT_EQ(game->GetColumn(), 4);
            EXPECT_EQ(game->GetIndex(), 29);
            EXPECT_FALSE(game->IsMoving());
        }
    });
    EXPECT_TRUE(hiddenAtWin) << "the window hidden in the frame the victory began";
    EXPECT_TRUE(sawLaterClick) << "the game still open after the later click";
    EXPECT_TRUE(outcome.victory);
    EXPECT_EQ(outcome.result, "win");
}

TEST(PeriscopeRoute, RunsItsThirtyCellsInOrderThroughSomeOfThemMoreThanOnce)
{
    using Cell = std::pair<int, int>;
    const std::vector<Cell> route = {
        {0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {2, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3},
        {4, 4}, {4, 5}, {3, 5}, {2, 5}, {2, 4}, {2, 3}, {2, 2}, {3, 2}, {4, 2}, {5, 2},
        {5, 1}, {5, 0}, {6, 0}, {7, 0}, {7, 1}, {7, 2}, {7, 3}, {7, 4}, {6, 4}, {5, 4},
    };
    EXPECT_EQ(std::vector<Cell>(cPeriscopeGame::Route().begin(), cPeriscopeGame::Route().end()), route);
}

// The view's picture as the sample holds it: every step's number on a dark
// tag by the lantern it leaves from, on the side it goes, so that a cell
// passed more than once shows each of its numbers; no tag on a side no step
// leaves by.
TEST_F(Periscope, EveryStepsNumberIsDrawnByTheLanternItLeavesOnTheSideItGoes)
{
    const kit::Bytes bytes = kit::ReadBytes(kit::SampleFolder() + "/data/minigames/periscope/periscope_view.png");
    platform::gpu::Image view;
    ASSERT_EQ(platform::gpu::DecodeImage(bytes.data(), bytes.size(), view), platform::gpu::ImageError::None);
    // The picture's pixels are the view's model units, its top left the picture's.
    const float* box = game->GetView()->GetBoundingBox();
    const int cell = int(std::lround((box[3] - box[0]) / float(cPeriscopeGame::kColumns)));
    const int height = int(std::lround(box[4] - box[1]));
    ASSERT_EQ(cell * cPeriscopeGame::kRows, height);
    auto channel = [](uint32_t c, int shift) { return int(c >> shift & 0xFF); };
    auto tagDark = [&](uint32_t c) { return channel(c, 16) < 40 && channel(c, 8) < 32 && channel(c, 0) < 32; };
    auto ink = [&](uint32_t c) { return channel(c, 16) > 150 && channel(c, 8) > 150 && channel(c, 0) > 120; };
    // The tag's dark disc in the half of the cell (row, column) towards (dr,
    // dc): the box of its pixels, empty when there is none.
    struct Tag {
        int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1, pixels = 0;
    };
    auto findTag = [&](int row, int column, int dr, int dc) {
        Tag tag;
        const int cx = column * cell + cell / 2, cy = height - row * cell - cell / 2;
        for (int y = cy - cell / 2; y < cy + cell / 2; ++y)
            for (int x = cx - cell / 2; x < cx + cell / 2; ++x) {
                const int along = (x - cx) * dc - (y - cy) * dr, across = (x - cx) * dr + (y - cy) * dc;
                if (along < 12 || std::abs(across) > 24 || !tagDark(view.At(uint32_t(x), uint32_t(y))))
                    continue;
                tag = {std::min(tag.x0, x), std::min(tag.y0, y), std::max(tag.x1, x + 1), std::max(tag.y1, y + 1),
                       tag.pixels + 1};
            }
        return tag;
    };
    // The number whose glyphs, cream on the tag's ink as the sample writes
    // its labels, cover the same pixels as the tag's (any size a player
    // reads, the text moved by a pixel at most).
    contentgen::TextPainter text;
    ASSERT_TRUE(text.Ok());
    constexpr int kWindow = 24;
    struct Glyphs {
        int number;
        std::vector<uint8_t> ink;
    };
    std::vector<Glyphs> candidates;
    for (int size = 13; size <= 22; ++size)
        for (int number = 1; number < 30; ++number) {
            platform::gpu::Image glyphs(kWindow, kWindow, contentgen::look::kInk);
            text.Draw(glyphs, std::to_string(number), size, kWindow / 2, kWindow / 2, contentgen::look::kCream);
            candidates.push_back({number, {}});
            for (uint32_t i = 0; i < kWindow * kWindow; ++i)
                candidates.back().ink.push_back(ink(glyphs.At(i % kWindow, i / kWindow)));
        }
    auto readTag = [&](const Tag& tag) {
        const int mx = (tag.x0 + tag.x1) / 2, my = (tag.y0 + tag.y1) / 2;
        int best = -1, fewest = 1 << 20;
        for (int sy = -1; sy <= 1; ++sy)
            for (int sx = -1; sx <= 1; ++sx) {
                std::vector<uint8_t> seen;
                for (int i = 0; i < kWindow * kWindow; ++i)
                    seen.push_back(ink(view.At(uint32_t(mx - kWindow / 2 + i % kWindow + sx),
                                               uint32_t(my - kWindow / 2 + i / kWindow + sy))));
                for (const Glyphs& c : candidates) {
                    int differ = 0;
                    for (size_t i = 0; i < seen.size(); ++i)
                        differ += seen[i] != c.ink[i];
                    if (differ < fewest) {
                        fewest = differ;
                        best = c.number;
                    }
                }
            }
        return std::pair{best, fewest};
    };
    using Cell = std::pair<int, int>;
    const auto& route = cPeriscopeGame::Route();
    std::set<std::pair<Cell, Cell>> leaving;
    for (size_t i = 1; i < route.size(); ++i) {
        const Cell from = route[i - 1], to = route[i];
        leaving.insert({from, {to.first - from.first, to.second - from.second}});
        const Tag tag = findTag(from.first, from.second, to.first - from.first, to.second - from.second);
        ASSERT_GT(tag.pixels, 200) << "no tag for step " << i;
        const auto [number, differ] = readTag(tag);
        EXPECT_EQ(number, int(i)) << "the tag in (" << from.first << ", " << from.second << ")";
        EXPECT_LT(differ, 12) << "step " << i;
    }
    for (int row = 0; row < cPeriscopeGame::kRows; ++row)
        for (int column = 0; column < cPeriscopeGame::kColumns; ++column)
            for (const Cell& d : {Cell{1, 0}, Cell{-1, 0}, Cell{0, 1}, Cell{0, -1}})
                if (!leaving.count({{row, column}, d}))
                    EXPECT_LT(findTag(row, column, d.first, d.second).pixels, 20)
                        << "a tag in (" << row << ", " << column << ") towards (" << d.first << ", " << d.second << ")";
}

TEST(PeriscopeWithoutItsView, TheRouteStillPlaysWhenTheViewIsGone)
{
    PuzzleRig rig(PuzzleRig::Device::Null);
    ASSERT_TRUE(rig.Ok());
    auto* game = dynamic_cast<cPeriscopeGame*>(rig.Make("periscope"));
    ASSERT_NE(game, nullptr);
    // The view and its window leave the tree before the game is opened.
    delete game->FindChild("esb");
    EXPECT_EQ(game->GetView(), nullptr);
    EXPECT_EQ(game->GetWindow(), nullptr);
    rig.Open(game);
    std::string text;
    float t = 0.5f;
    for (char c : std::string("urc")) {
        text += "click " + std::to_string(t) + " " + Button(c) + "\n";
        t += 0.6f;
    }
    rig.Run(Events(text), t + 0.5f, [](float) { return false; });
    EXPECT_EQ(game->GetIndex(), 0) << "home again";
    EXPECT_FALSE(game->IsOffRoute());
    EXPECT_FALSE(game->IsMoving());
    EXPECT_FALSE(game->IsReturning());
}

}
