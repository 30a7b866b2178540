// The periscope puzzle: the route checked step by step (a wrong step turns
// the lamp red until the player steps back), the grid's edges, the view
// gliding one cell per step and home on the centre button (at home at once),
// the 29-step win and a click after it, and the trail drawn so that every
// cell of it shows the way on.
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
        {"urr", 2, 2, 4, false},
        {"d", 1, 2, 5, false},    // down to (1, 2) is the route's
        {"d", 0, 2, 6, false},
        {"u", 1, 2, 6, true},     // the route never goes back
        {"d", 0, 2, 6, false},
        {"r", 0, 3, 7, false},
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

// The view's picture as the sample holds it: from every cell of the route
// the trail's cobbles cross the cell's sides only towards the cells before
// and after it, so the way on can be read wherever the player stands.
TEST_F(Periscope, FromEveryCellOfTheRouteTheTrailLeadsOnlyToTheCellsBeforeAndAfterIt)
{
    const kit::Bytes bytes = kit::ReadBytes(kit::SampleFolder() + "/data/minigames/periscope/periscope_view.png");
    platform::gpu::Image view;
    ASSERT_EQ(platform::gpu::DecodeImage(bytes.data(), bytes.size(), view), platform::gpu::ImageError::None);
    // The picture's pixels are the view's model units, its top left the picture's.
    const float* box = game->GetView()->GetBoundingBox();
    const float cell = (box[3] - box[0]) / float(cPeriscopeGame::kColumns), height = box[4] - box[1];
    ASSERT_NEAR(cell, (box[4] - box[1]) / float(cPeriscopeGame::kRows), 0.5f);
    auto cobbles = [&](float x, float y) {
        int n = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const uint32_t c = view.At(uint32_t(x) + uint32_t(dx), uint32_t(y) + uint32_t(dy));
                const int r = int(c >> 16 & 0xFF), g = int(c >> 8 & 0xFF), b = int(c & 0xFF);
                n += r > 80 && g > 75 && b > 60 && std::abs(r - g) < 30;
            }
        return n > 12;
    };
    using Cell = std::pair<int, int>;
    const auto& route = cPeriscopeGame::Route();
    for (size_t i = 0; i < route.size(); ++i) {
        const auto [row, column] = route[i];
        const float x = (float(column) + 0.5f) * cell, y = height - (float(row) + 0.5f) * cell;
        std::set<Cell> drawn, wanted;
        for (const Cell& d : {Cell{1, 0}, Cell{-1, 0}, Cell{0, 1}, Cell{0, -1}}) {
            const Cell next{row + d.first, column + d.second};
            // Just inside the cell's side towards that neighbour.
            if (next.first >= 0 && next.first < cPeriscopeGame::kRows && next.second >= 0 &&
                next.second < cPeriscopeGame::kColumns && cobbles(x + float(d.second) * (cell / 2 - 5), y - float(d.first) * (cell / 2 - 5)))
                drawn.insert(next);
        }
        if (i > 0)
            wanted.insert(route[i - 1]);
        if (i + 1 < route.size())
            wanted.insert(route[i + 1]);
        EXPECT_EQ(drawn, wanted) << "route cell " << i << " (" << row << ", " << column << ")";
    }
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
