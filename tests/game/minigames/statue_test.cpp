// The statue puzzle: the feathers, then the head, then the arms; a part's
// poses alternate; a part without its clips keeps its pose; the doors open
// and the game is won once all eight parts are raised.
#include <gtest/gtest.h>

#include <string>

#include "game/minigames/statue/cStatueGame.h"
#include "minigame_support.h"
#include "puzzles_gl_support.h"

namespace {

using namespace minigametest;

class Statue : public PuzzleTest<cStatueGame> {
protected:
    Statue() : PuzzleTest("statue") {}

    // A click on the middle of the part's picture, then time for its move.
    void Click(const std::string& part)
    {
        cObject* object = game->FindByPath(Path(part));
        ASSERT_NE(object, nullptr) << part;
        int x, y;
        ScreenCentre(object, x, y);
        rig.Run(Events("click 0.05 " + std::to_string(x) + " " + std::to_string(y)), 0.9f,
                [](float) { return false; });
    }
    static std::string Path(const std::string& part)
    {
        if (part == "head")
            return "body/neck/head";
        if (part == "l_arm")
            return "body/left_shoulder/l_arm";
        if (part == "r_arm")
            return "body/right_shoulder/r_arm";
        return "body/feather_" + part.substr(0, 1) + "/" + part;
    }
};

TEST_F(Statue, PartsMoveOnlyInTheirOrderAndTheDoorsOpenBeforeTheWin)
{
    rig.Idle(0.5f);
    struct Step {
        const char* part;
        const char* pose;
    };
    const Step steps[] = {
        {"l_arm", ""},      // an arm before the head
        {"head", ""},       // the head before the feathers
        {"1_pero", "hit1"}, {"2_pero", "hit1"}, {"3_pero", "hit1"}, {"4_pero", "hit1"},
        {"head", ""},       // one feather still folded
        {"5_pero", "hit1"},
        {"head", "hit1"},
        {"2_pero", "hit1"}, // the feathers locked while the head is up
        {"l_arm", "hit1"},
        {"head", "hit2"},   // the head lowered: the feathers move again
        {"2_pero", "hit2"}, {"2_pero", "hit1"},
        {"head", "hit1"},
    };
    for (const Step& step : steps) {
        Click(step.part);
        EXPECT_EQ(game->GetPose(step.part), step.pose) << step.part;
    }
    EXPECT_FALSE(game->IsDone());
    EXPECT_FALSE(game->IsOpened());
    Click("r_arm");
    EXPECT_TRUE(game->IsDone());
    EXPECT_TRUE(game->IsOpened());
    EXPECT_FALSE(game->IsVictory()) << "the doors first";
    bool doorsSeen = false;
    const kit::PuzzleOutcome outcome = rig.Play(game, {}, 5, [&](float) {
        doorsSeen = doorsSeen || game->FindByPath("left_hinge/door_left")->GetMotionControl().IsPlaying("open_doors");
    });
    EXPECT_TRUE(doorsSeen);
    EXPECT_TRUE(outcome.victory);
    EXPECT_EQ(outcome.result, "win");
}

TEST_F(Statue, APartsPosesAlternateWithTheirClipsAndWithoutThemItStays)
{
    rig.Idle(0.5f);
    cObject* feather = game->FindByPath(Path("1_pero"));
    std::string clips;
    for (const char* pose : {"hit1", "hit2", "hit1"}) {
        Click("1_pero");
        EXPECT_EQ(game->GetPose("1_pero"), pose);
        clips += feather->GetMotionControl().GetCurrentClipName() + " ";
    }
    EXPECT_EQ(clips, "1_pero_hit1 1_pero_hit2 1_pero_hit1 ");

    // Feather 2 without its motion: no clip plays and it keeps no pose.
    game->FindByPath(Path("2_pero"))->GetMotionControl().SetPlayer(nullptr);
    Click("2_pero");
    EXPECT_EQ(game->GetPose("2_pero"), "");
}

TEST_F(Statue, APressWhileAPartMovesIsLost)
{
    rig.Idle(0.5f);
    int x, y;
    ScreenCentre(game->FindByPath(Path("1_pero")), x, y);
    // The second press comes during the first move (0.5 s).
    rig.Run(Events("click 0.05 " + std::to_string(x) + " " + std::to_string(y) + "\nclick 0.3 " +
                   std::to_string(x) + " " + std::to_string(y)),
            1.2f, [](float) { return false; });
    EXPECT_EQ(game->GetPose("1_pero"), "hit1");
}

}
