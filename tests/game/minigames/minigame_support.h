#pragma once
// Shared by the mini-game tests: a fixture per puzzle, stand-ins for the
// panel, the conversation form and a location, a game on the base alone
// that can be told it is solved, the "game" command read from its element,
// and solution inputs written inline.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/cXmlDocument.h"
#include "engine/forms/cForm.h"
#include "engine/scene/cObject.h"
#include "game/core/cGameServices.h"
#include "game/core/cLocationInterface.h"
#include "game/scenario/cCommand.h"
#include "game/scenario/cCommandFactory.h"
#include "game/minigames/cMiniGame.h"
#include "support/puzzle_kit.h"

namespace minigametest {

using kit::PuzzleRig;

// "x y": a world point's window pixel (y downwards on the 768-row window).
inline std::string Px(float x, float y)
{
    return std::to_string(int(std::lround(x))) + " " + std::to_string(int(std::lround(768 - y)));
}

// "x y": the window pixel of an object's origin, dx units to its right.
inline std::string At(cObject* o, float dx = 0)
{
    const matrix& w = o->GetTransform().GetWorld();
    return Px(w.m[3][0] + dx, w.m[3][1]);
}

// The alpha of an object's own colour.
inline float Alpha(cObject* o)
{
    return o->GetTransform().GetLocalColor().a;
}

// The events of an inline solution input.
inline std::vector<kit::PuzzleEvent> Events(const std::string& text)
{
    std::vector<kit::PuzzleEvent> events;
    std::string error;
    EXPECT_TRUE(kit::ParsePuzzleInput(text, PuzzleRig::kStep, events, &error)) << error;
    return events;
}

// A solution input written for a seeded generator names the seed on its
// first line ("# seed <n>"); true and the seed given then.
inline bool SolutionSeed(const std::string& solution, unsigned& seed)
{
    return std::sscanf(solution.c_str(), "# seed %u", &seed) == 1;
}

// The panel as the puzzles see it: its form (picked against the pointer),
// the objectives list, the hint switch and the tooltip recorded.
struct StandInPanel : cGamePanelInterface {
    cForm* form = nullptr;
    bool objectivesOpen = false;
    bool pointerOverHint = false;
    bool hintEnabled = true;
    std::u16string tooltip = u"shown";
    cForm* GetForm() override { return form; }
    bool IsObjectivesOpen() override { return objectivesOpen; }
    bool IsPointerOverPanel() override { return pointerOverHint; }
    void SetHintEnabled(bool enabled) override { hintEnabled = enabled; }
    void SetTooltip(const std::u16string& text) override { tooltip = text; }
};

struct StandInDialogs : cDialogManagerInterface {
    bool active = false;
    std::vector<std::pair<std::string, std::string>> started;
    bool IsActive() override { return active; }
    void StartDialog(const std::string& group, const std::string& name) override
    {
        started.emplace_back(group, name);
        active = true;
    }
};

// A game of the base alone over a puzzle's scene, solved when told.
class ProbeGame : public cMiniGame {
public:
    using cMiniGame::cMiniGame;
    void WinWithSound() { StartVictoryWithSound(); }
    void WinQuietly(float seconds) { StartVictory(seconds); }
};

// The stand-ins registered with the game's services for the test's life.
struct StandIns {
    StandInPanel panel;
    StandInDialogs dialogs;
    // Once the panel's form exists (a form service is watched from then on).
    void Register()
    {
        cGameServices::Panel().Set(&panel);
        cGameServices::Dialogs().Set(&dialogs);
    }
    ~StandIns()
    {
        cGameServices::Panel().Clear(&panel);
        cGameServices::Dialogs().Clear(&dialogs);
    }
};

// One puzzle of the sample, made through the factory and shown, on the
// CPU-only device.
template <class Game>
class PuzzleTest : public ::testing::Test {
    // First: the rig below is made with it.
    const char* m_name;

protected:
    explicit PuzzleTest(const char* name) : m_name(name) {}
    void SetUp() override
    {
        ASSERT_TRUE(rig.Ok());
        game = dynamic_cast<Game*>(rig.Make(m_name));
        ASSERT_NE(game, nullptr) << m_name;
        rig.Open(game);
    }
    PuzzleRig rig{PuzzleRig::Device::Null};
    Game* game = nullptr;
};

// A location of the test's own: its form holds the puzzles, its name is the
// need-code conversation's group, and what it is told to draw is recorded.
class TestLocation : public cLocationInterface {
public:
    cForm* form = nullptr;
    std::string name = "location4_engine";
    cMiniGameInterface* open = nullptr;
    int openCalls = 0;
    cForm* GetForm() override { return form; }
    const std::string& GetLocationName() override { return name; }
    void SetOpenMiniGame(cMiniGameInterface* game) override
    {
        open = game;
        ++openCalls;
    }
};

// A command read from its scenario element for owner.
inline std::unique_ptr<cCommand> ReadCommand(const std::string& xml, cLocationInterface* owner)
{
    cXmlDocument doc;
    EXPECT_TRUE(doc.ParseText(xml));
    std::unique_ptr<cCommand> command(cCommandFactory::GetInstance()->Create(doc.root.name, owner));
    EXPECT_NE(command, nullptr) << doc.root.name << ": its class is registered at its name";
    if (command)
        command->LoadXml(doc.root);
    return command;
}

}
