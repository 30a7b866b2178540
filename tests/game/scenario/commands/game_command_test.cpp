// The "game" command on the sample's puzzles and a location of the test's
// own: the puzzle made while reading, brought in front of the location at
// z -500 and shown, the command waiting while it is visible and answering
// with its result, the sublocation drawing only the puzzle, the need-code
// conversation, an unknown name counted as won, and the hint it adds.
#include <gtest/gtest.h>

#include <memory>

#include "engine/forms/cForm.h"
#include "engine/scene/cSceneManager.h"
#include "game/core/cLocationInterface.h"
#include "game/minigames/cMiniGame.h"
#include "game/scenario/cCommand.h"
#include "game/scenario/cHintContext.h"
#include "tests/game/minigames/minigame_support.h"
#include "support/log_catcher.h"

namespace {

using namespace minigametest;


class GameCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(rig.Ok());
        location.form = new cForm("location4_engine", rig.GetLocation(), false);
        location.form->SetVisible(true);
        standIns.panel.form = new cForm("game_panel", cSceneManager::GetInstance()->GetRoot(), false);
        standIns.Register();
    }
    void TearDown() override { cLocationInterface::sCurrent = nullptr; }

    // The command read from its element, as a scenario file gives it.
    std::unique_ptr<cCommand> Read(const std::string& xml) { return ReadCommand(xml, &location); }
    cMiniGame* GameIn(const std::string& name) { return dynamic_cast<cMiniGame*>(location.form->FindChild(name)); }

    PuzzleRig rig{PuzzleRig::Device::Null};
    StandIns standIns;
    TestLocation location;
};

TEST_F(GameCommand, ThePuzzleIsShownInFrontAndItsResultTakenOnceItHasGone)
{
    std::unique_ptr<cCommand> command = Read(R"(<game><item name="wire"/></game>)");
    cMiniGame* game = GameIn("wire");
    ASSERT_NE(game, nullptr) << "made while reading";
    EXPECT_FALSE(game->IsVisible());
    auto* later = new cObject("later", location.form);

    // Closed by its close button: the command waits, then answers "".
    command->Start();
    EXPECT_EQ(location.form->GetHierarchy().GetChildren().back(), game) << "in front of the location";
    EXPECT_NE(location.form->GetHierarchy().GetChildren().back(), later);
    EXPECT_FLOAT_EQ(game->GetTransform().GetWorld().m[3][2], -500.0f);
    EXPECT_TRUE(game->IsVisible());
    EXPECT_EQ(location.open, game) << "a sublocation draws only the puzzle";
    EXPECT_EQ(command->Update(), cCommand::kRunning);
    const kit::PuzzleOutcome closed = rig.Play(game, Events("click 0.6 886 92"), 3);
    ASSERT_TRUE(closed.closed);
    EXPECT_EQ(command->Update(), cCommand::kDone);
    EXPECT_EQ(command->GetResult(), "");
    EXPECT_EQ(location.open, nullptr);

    // Shown again and won by its solution: "win".
    command->Start();
    EXPECT_EQ(command->Update(), cCommand::kRunning);
    ASSERT_TRUE(rig.Play(game, rig.SolutionEvents("wire"), 10).closed);
    EXPECT_EQ(command->Update(), cCommand::kDone);
    EXPECT_EQ(command->GetResult(), "win");
}

TEST_F(GameCommand, InTheCurrentLocationTheLocationIsStillDrawn)
{
    cLocationInterface::sCurrent = &location;
    std::unique_ptr<cCommand> command = Read(R"(<game><item name="glass"/></game>)");
    command->Start();
    EXPECT_EQ(location.openCalls, 1);
    EXPECT_EQ(location.open, nullptr);
}

TEST_F(GameCommand, AnArgumentStartsTheNeedCodeConversationOfTheLocation)
{
    std::unique_ptr<cCommand> command = Read(R"(<game><item name="phone" arg="1"/></game>)");
    command->Start();
    ASSERT_EQ(standIns.dialogs.started.size(), 1u);
    EXPECT_EQ(standIns.dialogs.started[0].first, "location4_engine");
    EXPECT_EQ(standIns.dialogs.started[0].second, "need_code");
    EXPECT_FALSE(GameIn("phone")->IsEnabled()) << "no input until the conversation ends";
}

TEST_F(GameCommand, ANameThatMakesNoPuzzleCountsAsWonAtOnceAndIsLogged)
{
    kit::LogCatcher log;
    std::unique_ptr<cCommand> command = Read(R"(<game><item name="Wire"/></game>)");
    EXPECT_TRUE(log.Contains("\"Wire\"")) << log.Text();
    command->Start();
    EXPECT_EQ(command->Update(), cCommand::kDone);
    EXPECT_EQ(command->GetResult(), "win");
    EXPECT_EQ(location.openCalls, 0);
}

// Its hint is a puzzle to play where the walk stands, when its win leads
// somewhere; a puzzle without a "win" branch (one that wins nothing) is left
// out of the hints, though the pointer still finds it worth a click.
TEST_F(GameCommand, ItsHintIsAPuzzleToPlayWhereTheWalkStandsWhenItsWinLeadsSomewhere)
{
    struct Case {
        const char* scenario;
        bool oneObject;
        bool hinted;
    };
    const Case cases[] = {
        {R"(<game><item name="wire"/><hide result="win"><item name="box"/></hide></game>)", false, true},
        {R"(<game><item name="wire"/></game>)", false, false},
        {R"(<game><item name="wire"/><hide result=""><item name="box"/></hide></game>)", false, false},
        {R"(<game><item name="wire"/></game>)", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scenario);
        std::unique_ptr<cCommand> command = Read(c.scenario);
        ResetHintContext();
        HintContext().object = "fuse_box";
        HintContext().item = "cutters";
        HintContext().position[0] = 10;
        HintContext().position[1] = 20;
        std::vector<cHintRecord> hints;
        command->CollectHints(hints, c.oneObject);
        ASSERT_EQ(hints.size(), c.hinted ? 1u : 0u);
        if (!c.hinted)
            continue;
        EXPECT_EQ(hints[0].type, 5);
        EXPECT_EQ(hints[0].object, "fuse_box");
        EXPECT_EQ(hints[0].item, "cutters");
        EXPECT_FLOAT_EQ(hints[0].position[0], 10);
        EXPECT_FLOAT_EQ(hints[0].position[1], 20);
    }
}

}
