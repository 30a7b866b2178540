#pragma once
// Shared by the mini-game tests: stand-ins for the panel and the
// conversation form, a game on the base alone that can be told it is
// solved, and solution inputs written inline.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/minigames/MiniGameServices.h"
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

// The panel as the puzzles see it: its object, the hint switch and the tooltip recorded.
struct StandInPanel : cMiniGamePanel {
    cObject* object = nullptr;
    bool hintEnabled = true;
    bool pointerOverHint = false;
    std::u16string tooltip = u"shown";
    cObject* GetPanelObject() override { return object; }
    void SetHintEnabled(bool enabled) override { hintEnabled = enabled; }
    void SetTooltip(const std::u16string& text) override { tooltip = text; }
    bool IsPointerOverPanel() override { return pointerOverHint; }
};

struct StandInDialogs : cMiniGameDialogs {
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

// Registers the stand-ins for the test's life.
struct StandIns {
    StandInPanel panel;
    StandInDialogs dialogs;
    StandIns()
    {
        SetMiniGamePanel(&panel);
        SetMiniGameDialogs(&dialogs);
    }
    ~StandIns()
    {
        SetMiniGamePanel(nullptr);
        SetMiniGameDialogs(nullptr);
    }
};

}
