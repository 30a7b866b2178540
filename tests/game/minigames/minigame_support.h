#pragma once
// Shared by the mini-game tests: stand-ins for the panel and the
// conversation form, a game on the base alone that can be told it is
// solved, and solution inputs written inline.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/forms/cForm.h"
#include "game/core/cGameServices.h"
#include "game/minigames/cMiniGame.h"
#include "support/puzzle_kit.h"

namespace minigametest {

using kit::PuzzleRig;

// The events of an inline solution input.
inline std::vector<kit::PuzzleEvent> Events(const std::string& text)
{
    std::vector<kit::PuzzleEvent> events;
    std::string error;
    EXPECT_TRUE(kit::ParsePuzzleInput(text, PuzzleRig::kStep, events, &error)) << error;
    return events;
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

}
