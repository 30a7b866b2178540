// The fingerprint puzzle: a print dropped on another outline sounds an
// error and stays usable, one dropped on empty bench goes back silently,
// a dragged print is put down where the button comes up, a placed print
// can no longer be taken, and the solution wins.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/minigames/fingers/cFingersGame.h"
#include "minigame_support.h"

namespace {

using namespace minigametest;

// The middle of an object's picture in window pixels, "x y".
std::string Middle(cObject* o)
{
    const float* box = o->GetBoundingBox();
    const float local[3] = {(box[0] + box[3]) / 2, (box[1] + box[4]) / 2, 0};
    vector3 world;
    Vec3TransformCoord(world, local, o->GetTransform().GetWorld());
    return std::to_string(int(std::lround(world.x))) + " " + std::to_string(int(std::lround(768 - world.y)));
}

class Fingers : public PuzzleTest<cFingersGame> {
protected:
    Fingers() : PuzzleTest("fingers") {}
    cObject* Piece(int k) const { return game->GetPieces()[size_t(k - 1)]; }
    cObject* Spot(int k) const { return game->GetSpots()[size_t(k - 1)]; }
};

TEST_F(Fingers, AWrongOutlineSoundsAnErrorAndThePrintStaysUsable)
{
    ASSERT_EQ(game->GetPieces().size(), 4u);
    ASSERT_EQ(game->GetSpots().size(), 4u);
    const matrix home = Piece(2)->GetTransform().GetWorld();
    bool carriedOverSpot = false, errorAfterDrop = false, newSoundOnBench = true;
    size_t soundsBeforeBench = 0;
    const std::string input = "click 0.5 " + Middle(Piece(2)) + "\nmove 0.8 " + Middle(Spot(3)) + "\nclick 1.0 " +
                              Middle(Spot(3)) + "\nclick 1.5 " + Middle(Piece(2)) + "\nclick 3.0 100 100" +
                              "\nclick 3.5 " + Middle(Piece(2));
    rig.Play(game, Events(input), 4.0f, [&](float t) {
        if (std::fabs(t - 0.9f) < 0.005f)
            carriedOverSpot = game->GetCarried() == Piece(2) && Middle(Piece(2)) == Middle(Spot(3));
        if (std::fabs(t - 1.05f) < 0.005f)
            errorAfterDrop = game->IsSoundPlaying("error"); // 0.35 s long, started at 1.0 s
        if (std::fabs(t - 2.98f) < 0.005f)
            soundsBeforeBench = cSoundPlayer::GetInstance()->GetInstanceCount();
        if (std::fabs(t - 3.05f) < 0.005f)
            newSoundOnBench = cSoundPlayer::GetInstance()->GetInstanceCount() > soundsBeforeBench;
    });
    EXPECT_TRUE(carriedOverSpot) << "the print's middle follows the cursor";
    EXPECT_TRUE(errorAfterDrop);
    EXPECT_FALSE(newSoundOnBench) << "dropped on the bench: back without a sound";
    EXPECT_EQ(game->GetCarried(), Piece(2)) << "taken again after both drops";
    EXPECT_EQ(game->GetRemaining(), 4);
    // Every drop put it back where it lay.
    rig.Play(game, Events("click 0.1 100 100"), 0.3f);
    EXPECT_EQ(game->GetCarried(), nullptr);
    EXPECT_FLOAT_EQ(Piece(2)->GetTransform().GetWorld().m[3][0], home.m[3][0]);
    EXPECT_FLOAT_EQ(Piece(2)->GetTransform().GetWorld().m[3][1], home.m[3][1]);
}

// Taken by a press and moved with the button held, a print is put down at
// the release wherever the pointer went; only a press and release in place
// leaves it on the cursor for the next click.
TEST_F(Fingers, ADraggedPrintIsPutDownWhereTheButtonComesUp)
{
    const std::string from = Middle(Piece(2)), own = Middle(Spot(2));
    const matrix home = Piece(2)->GetTransform().GetWorld();
    const struct {
        const char* path;
        std::string input;
        bool placed, error, carried;
    } cases[] = {
        {"onto its own outline", "drag 0.5 " + from + " " + own + " 0.4", true, false, false},
        {"onto another outline", "drag 0.5 " + from + " " + Middle(Spot(3)) + " 0.4", false, true, false},
        {"onto the bench", "drag 0.5 " + from + " 850 400 0.4", false, false, false},
        {"onto another print", "drag 0.5 " + from + " " + Middle(Piece(4)) + " 0.4", false, false, false},
        // Away from the window the input keeps a held button down: the
        // release counts once the pointer is back.
        {"out of the window", "drag 0.5 " + from + " 1100 900 0.4\nmove 1.2 850 400", false, false, false},
        {"out of the window and back onto its outline",
         "press 0.5 " + from + "\nmove 0.7 1100 900\nmove 0.9 " + own + "\nrelease 1.0 " + own, true, false, false},
        {"away and back to where it lay", "press 0.5 " + from + "\nmove 0.7 " + own + "\nrelease 0.9 " + from, false,
         false, false},
        {"nowhere: a click", "click 0.5 " + from, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        rig.Open(game);
        bool error = false;
        rig.Play(game, Events(c.input), 1.6f, [&](float) { error = error || game->IsSoundPlaying("error"); });
        EXPECT_EQ(game->GetCarried(), c.carried ? Piece(2) : nullptr);
        EXPECT_FALSE(game->IsDragging());
        EXPECT_EQ(game->GetRemaining(), c.placed ? 3 : 4);
        EXPECT_EQ(Piece(2)->IsEnabled(), !c.placed);
        EXPECT_EQ(error, c.error);
        if (!c.carried) {
            EXPECT_FLOAT_EQ(Piece(2)->GetTransform().GetWorld().m[3][0], home.m[3][0]) << "back where it lay";
            EXPECT_FLOAT_EQ(Piece(2)->GetTransform().GetWorld().m[3][1], home.m[3][1]);
        }
        // Let go, it no longer follows the pointer.
        rig.Play(game, Events("move 0.1 600 300"), 0.3f);
        if (!c.carried)
            EXPECT_FLOAT_EQ(Piece(2)->GetTransform().GetWorld().m[3][0], home.m[3][0]) << "followed the pointer";
        rig.Play(game, Events("click 0.1 850 400"), 0.3f);
    }
}

TEST_F(Fingers, APlacedPrintShowsOnItsOutlineAndCannotBeTakenAgain)
{
    const std::string input = "click 0.5 " + Middle(Piece(1)) + "\nclick 1.0 " + Middle(Spot(1)) + "\nclick 2.0 " +
                              Middle(Piece(1));
    rig.Play(game, Events(input), 2.3f);
    EXPECT_EQ(game->GetRemaining(), 3);
    EXPECT_FALSE(Piece(1)->IsEnabled());
    EXPECT_FLOAT_EQ(Piece(1)->GetTransform().GetLocalColor().a, 0.3f);
    EXPECT_EQ(game->GetCarried(), nullptr) << "a placed print is not taken";
    EXPECT_NEAR(Spot(1)->FindChild("print")->GetTransform().GetLocalColor().a, 1.0f, 1e-3f) << "the print faded in";
    EXPECT_NEAR(Spot(2)->FindChild("print")->GetTransform().GetLocalColor().a, 0.0f, 1e-3f);
}

TEST_F(Fingers, TheSolutionPlacesEveryPrintAndWins)
{
    const kit::PuzzleOutcome outcome = rig.Play(game, rig.SolutionEvents("fingers"), 15);
    EXPECT_TRUE(outcome.victory);
    EXPECT_EQ(outcome.result, "win");
    EXPECT_EQ(game->GetRemaining(), 0);
    // Reopened: every print opaque and available again.
    rig.Open(game);
    rig.Idle(0.1f);
    EXPECT_EQ(game->GetRemaining(), 4);
    for (cObject* piece : game->GetPieces()) {
        EXPECT_TRUE(piece->IsEnabled());
        EXPECT_FLOAT_EQ(piece->GetTransform().GetLocalColor().a, 1.0f);
    }
}

}
