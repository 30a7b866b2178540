// The faces puzzle: the lines of sight drawn at Show, a line ending at the
// first head, a pick and a move, a taken cell refused.
#include <gtest/gtest.h>

#include <string>

#include "game/minigames/faces/cFacesGame.h"
#include "minigame_support.h"

namespace {

using namespace minigametest;

// Cell (row, column) in window pixels, plus a nudge.
std::string Cell(int row, int column, int dx = 0, int dy = 0)
{
    return std::to_string(302 + 60 * column + dx) + " " + std::to_string(148 + 60 * row + dy);
}

class Faces : public PuzzleTest<cFacesGame> {
protected:
    Faces() : PuzzleTest("faces") {}
    // Clicks at window points 0.4 s apart (a slide takes 0.2 s).
    void Clicks(const std::vector<std::string>& points)
    {
        std::string text;
        float t = 0.05f;
        for (const std::string& p : points) {
            text += "click " + std::to_string(t) + " " + p + "\n";
            t += 0.4f;
        }
        rig.Run(Events(text), t + 0.3f, [](float) { return false; });
    }
    bool Shown(const std::string& name) { return game->FindChild(name)->IsVisible(); }
};

TEST_F(Faces, AtShowEveryHeadSeesItsNeighboursAlongTheLastRow)
{
    ASSERT_TRUE(game->IsComplete());
    for (int i = 0; i < cFacesGame::kSize; ++i) {
        EXPECT_FALSE(game->IsFree(i)) << i;
        EXPECT_EQ(game->GetBoard(7, i), i + 1);
        EXPECT_TRUE(Shown("point_7_" + std::to_string(i))) << i;
        EXPECT_FALSE(Shown("point_6_" + std::to_string(i))) << i;
    }
    EXPECT_TRUE(Shown("ray_70_71"));
    EXPECT_TRUE(Shown("ray_76_77"));
    EXPECT_FALSE(Shown("ray_60_70"));
    EXPECT_FALSE(Shown("ray_60_71"));
}

TEST_F(Faces, ALineEndsAtTheFirstHeadAndATakenCellIsRefused)
{
    rig.Idle(0.5f);
    // A cell without a pick: nothing. Then head 2 to (5, 0), head 4 to (2, 0).
    Clicks({Cell(3, 3), Cell(7, 2), Cell(5, 0), Cell(7, 4), Cell(2, 0)});
    EXPECT_EQ(game->GetBoard(3, 3), 0);
    EXPECT_EQ(game->GetHeadCell(2), std::make_pair(5, 0));
    EXPECT_EQ(game->GetHeadCell(4), std::make_pair(2, 0));
    int row = -1, column = -1;
    ASSERT_TRUE(game->FindInDirection(7, 0, 0, 0, row, column));
    EXPECT_EQ(std::make_pair(row, column), std::make_pair(5, 0)) << "head 0 sees head 2, not head 4 behind it";
    EXPECT_TRUE(Shown("point_6_0"));
    EXPECT_TRUE(Shown("point_3_0"));
    EXPECT_FALSE(Shown("point_1_0")) << "nothing sees past head 4";
    EXPECT_TRUE(Shown("ray_20_30"));
    EXPECT_FALSE(Shown("ray_10_20"));

    // Head 5 picked (it grows), then the corner of head 2's cell, outside
    // head 2's picture: refused, the pick dropped.
    Clicks({Cell(7, 5)});
    EXPECT_EQ(game->GetPickedHead(), 5);
    EXPECT_NEAR(game->FindChild("head_5")->GetTransform().GetLocal().m[0][0], 1.1f, 1e-4f);
    Clicks({Cell(5, 0, 27, 27)});
    EXPECT_EQ(game->GetPickedHead(), -1);
    EXPECT_EQ(game->GetHeadCell(5), std::make_pair(7, 5));
    EXPECT_EQ(game->GetBoard(5, 0), 3);
    EXPECT_NEAR(game->FindChild("head_5")->GetTransform().GetLocal().m[0][0], 1.0f, 1e-4f);
}

}
