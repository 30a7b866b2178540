#pragma once
// "terminal": ten digit buttons ("button0".."button9", taken through their
// "on_click") and a six-cell display ("code0".."code5") that shows the
// digits typed followed by "0" characters. The sixth digit judges the code:
// "418260" plays "correct" and wins when it has run (no victory sound); any
// other plays "mistake", during which clicks are ignored, and the display
// then clears.

#include <string>
#include <vector>

#include "game/minigames/cMiniGame.h"

class cTerminalGame : public cMiniGame {
public:
    static constexpr const char* kAnswer = "418260";
    static constexpr size_t kCells = 6;

    explicit cTerminalGame(cObject* owner);

    // The base, then the entry and the display cleared.
    void Show() override;
    // The base, then the entry cleared once a wrong code's "mistake" has ended.
    void Update(float dt) override;

    // A digit button's click: see the class comment.
    void OnButtonClick(cObject* button);

    const std::vector<cObject*>& GetButtons() const { return m_buttons; }
    const std::vector<cObject*>& GetCells() const { return m_cells; }
    const std::string& GetEntered() const { return m_entered; }

private:
    void RefreshDisplay();

    std::vector<cObject*> m_buttons;
    std::vector<cObject*> m_cells;
    std::string m_entered;
};

// Gives the factory's name "terminal" this class.
void RegisterTerminalGame();
