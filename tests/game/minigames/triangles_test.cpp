// The triangles puzzle: a tile's three turns and their clips, a fixed lamp
// that needs the side facing it, every lamp refreshed after a turn, the win.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/minigames/triangles/cTrianglesGame.h"
#include "minigame_support.h"

namespace {

using namespace minigametest;

class Triangles : public PuzzleTest<cTrianglesGame> {
protected:
    Triangles() : PuzzleTest("triangles") {}
    // Shown again with a start dealt from the numbers given (then 5: home).
    void Deal(std::vector<int> numbers)
    {
        game->SetRandom([numbers, next = size_t(0)]() mutable { return next < numbers.size() ? numbers[next++] : 5; });
        game->Show();
        rig.Idle(0.5f);
    }
    // A click on the tile's centre, then time for its turn.
    void Click(int tile)
    {
        const float* m = game->FindChild("triangle_" + std::to_string(tile))->GetTransform().GetLocal().m[3];
        rig.Run(Events("click 0.05 " + std::to_string(int(m[0])) + " " + std::to_string(int(768 - m[1]))), 0.7f,
                [](float) { return false; });
    }
    bool Lit(const std::string& path) { return game->FindByPath(path)->IsVisible(); }
};

TEST_F(Triangles, ThreeClicksBringATileHomeThroughItsThreeClips)
{
    Deal({5, 3});  // tile 0 home, tile 1 a third turned
    ASSERT_TRUE(game->IsComplete());
    std::string clips;
    for (int expected : {1, 2, 0}) {
        Click(0);
        EXPECT_EQ(game->GetTurn(0), expected);
        clips += game->FindChild("triangle_0")->GetMotionControl().GetCurrentClipName() + " ";
    }
    EXPECT_EQ(clips, "rotation0 rotation1 rotation2 ");
    EXPECT_FALSE(game->IsVictory()) << "tile 1 is still turned";
}

TEST_F(Triangles, AFixedLampNeedsTheSideFacingItAndEveryLampIsRefreshed)
{
    // Tile 0 (green left, white right, yellow bottom) a third turned: its
    // bottom shows white, its left yellow, its right green.
    Deal({3});
    EXPECT_EQ(game->GetTurn(0), 1);
    struct Lamp {
        const char* path;
        bool lit[3];  // after Show, after one click, after two
    };
    const Lamp lamps[] = {
        {"light_green_0", {false, false, true}},           // tile 0's left side
        {"light_white_1", {false, false, true}},           // white is on tile 0, not on its right side
        {"triangle_2/light_yellow_top", {false, false, true}},  // the neighbour below
        {"triangle_0/light_yellow_bottom", {false, false, true}},
        {"triangle_1/light_red_left", {true, true, true}}, // far away, home all along
    };
    for (int step = 0; step < 3; ++step) {
        if (step > 0)
            Click(0);
        for (const Lamp& lamp : lamps)
            EXPECT_EQ(Lit(lamp.path), lamp.lit[step]) << lamp.path << " at step " << step;
    }
    EXPECT_TRUE(game->IsVictory());
    // A click once won turns nothing.
    Click(1);
    EXPECT_EQ(game->GetTurn(1), 0);
}

TEST(TrianglesColours, ColourFromNameTestsInItsOrder)
{
    const std::pair<const char*, int> cases[] = {{"light_red_0", 0},   {"light_white_1", 1}, {"light_green_2", 2},
                                                 {"light_yellow_3", 3}, {"light_blue", 3},    {"greenred", 0}};
    for (const auto& [name, code] : cases)
        EXPECT_EQ(cTrianglesGame::ColourFromName(name), code) << name;
}

}
