// The key puzzle: the cloth cleans only while it moves, a piece faded six
// times counts as clean, pieces off the key never count, a released cloth
// glides home and Hide snaps it there, the solution wins, and a scene
// without key pieces is won by the first rub.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/minigames/key/cKeyGame.h"
#include "minigame_support.h"

namespace {

using namespace minigametest;

// An object's world translation in window pixels, "x y".
class Key : public PuzzleTest<cKeyGame> {
protected:
    Key() : PuzzleTest("key") {}
    cObject* Dirt(int k) const { return game->GetDirt()[size_t(k - 1)]; }
    // Press on the cloth at 0.5 s, then one step onto the piece every 0.1 s
    // (each step a rub: the tick has run out), alternating a pixel aside.
    std::string Rubs(cObject* piece, int rubs) const
    {
        std::string text = "press 0.5 " + At(game->GetCloth()) + "\n";
        for (int i = 0; i < rubs; ++i)
            text += "move " + std::to_string(0.6f + 0.1f * float(i)) + " " + At(piece, float(i % 2)) + "\n";
        return text;
    }
};

TEST_F(Key, TheSceneHasKeyPiecesAndPiecesBesideTheKey)
{
    EXPECT_EQ(game->GetDirt().size(), 9u);
    EXPECT_EQ(game->GetKeyPieces().size(), 6u);
    ASSERT_NE(game->GetCloth(), nullptr);
}

TEST_F(Key, SixRubsBringAPieceTo04AndHoldingStillCleansNothing)
{
    cObject* piece = Dirt(1);
    float afterSix = -1;
    rig.Play(game, Events(Rubs(piece, 6)), 2.0f, [&](float t) {
        if (std::fabs(t - 1.2f) < 0.005f)
            afterSix = Alpha(piece);
    });
    EXPECT_NEAR(afterSix, 0.4f, 1e-5f);
    EXPECT_NEAR(Alpha(piece), 0.4f, 1e-5f) << "held still for 0.8 s: no further cleaning";
    EXPECT_TRUE(game->IsGrabbed());
    // The fill counts the colours of the last update: five rubs (alpha 0.5) of one piece of six.
    const float share = (1 - 0.1f / 0.6f) / 6;
    EXPECT_NEAR(game->GetFill(), share * share, 1e-4f);
    EXPECT_FALSE(game->IsVictory());
}

TEST_F(Key, PiecesBesideTheKeyNeverCount)
{
    cObject* smudge = Dirt(7);
    ASSERT_NE(smudge->GetProperty("key"), "true");
    rig.Play(game, Events(Rubs(smudge, 9)), 2.0f);
    EXPECT_NEAR(Alpha(smudge), 0.1f, 1e-5f);
    EXPECT_FLOAT_EQ(game->GetFill(), 0.0f);
    EXPECT_FALSE(game->IsVictory());
    // The tenth rub drops it from the list; it keeps its last colour.
    rig.Play(game, Events("move 0.1 " + At(smudge, 1) + "\nmove 0.2 " + At(smudge)), 0.4f);
    EXPECT_EQ(game->GetDirt().size(), 8u);
    EXPECT_NEAR(Alpha(smudge), 0.1f, 1e-5f);
}

TEST_F(Key, AReleasedClothGlidesHomeAndHideSnapsItThere)
{
    cObject* cloth = game->GetCloth();
    const matrix home = game->GetHome();
    // Dragged 300 units left and let go: 0.3 s home at 1000 units a second.
    const std::string from = At(cloth), to = At(cloth, -300);
    bool glidingAt = false;
    rig.Play(game, Events("drag 0.5 " + from + " " + to + " 0.5"), 1.6f, [&](float t) {
        if (std::fabs(t - 1.15f) < 0.005f)
            glidingAt = game->IsGliding();
    });
    EXPECT_TRUE(glidingAt);
    EXPECT_FALSE(game->IsGliding());
    EXPECT_FLOAT_EQ(cloth->GetTransform().GetWorld().m[3][0], home.m[3][0]);
    EXPECT_FLOAT_EQ(cloth->GetTransform().GetWorld().m[3][1], home.m[3][1]);

    // Held away, then the game hidden: home at once.
    rig.Play(game, Events("press 0.1 " + from + "\nmove 0.2 " + to), 0.4f);
    ASSERT_TRUE(game->IsGrabbed());
    EXPECT_LT(cloth->GetTransform().GetWorld().m[3][0], home.m[3][0] - 200);
    game->Hide();
    EXPECT_FLOAT_EQ(cloth->GetTransform().GetWorld().m[3][0], home.m[3][0]);
    EXPECT_FLOAT_EQ(cloth->GetTransform().GetWorld().m[3][1], home.m[3][1]);
}

TEST_F(Key, TheSolutionCleansTheKeyAndReopeningMakesItDirtyAgain)
{
    const kit::PuzzleOutcome outcome = rig.Play(game, rig.SolutionEvents("key"), 15);
    EXPECT_TRUE(outcome.victory);
    EXPECT_EQ(outcome.result, "win");
    for (cObject* piece : game->GetKeyPieces())
        EXPECT_LE(piece->GetTransform().GetCombinedColor().a, cKeyGame::kCleanAlpha + 1e-5f);
    rig.Open(game);
    rig.Idle(0.1f);
    EXPECT_EQ(game->GetDirt().size(), 9u);
    for (cObject* piece : game->GetDirt())
        EXPECT_FLOAT_EQ(Alpha(piece), 1.0f);
}

// Without key pieces every key piece is clean: the first rub wins, the
// indicator full.
TEST_F(Key, WithoutKeyPiecesTheFirstRubWins)
{
    for (cObject* piece : game->GetKeyPieces())
        piece->SetProperty("key", "false");
    rig.Open(game);
    ASSERT_TRUE(game->GetKeyPieces().empty());
    rig.Play(game, Events(Rubs(Dirt(1), 3)), 1.2f);
    EXPECT_TRUE(game->IsVictory());
    EXPECT_FLOAT_EQ(game->GetFill(), 1.0f);
}

}
