#pragma once
// "bag": a travelling bag closed by a lock of six wheels ("code_1" ..
// "code_4", "code_6", "code_7"; there is no 5). A click turns the first
// wheel hit one step (clips "hit1".."hit6", 6 wrapping to 1, sound "roll");
// an untouched wheel counts as 6. When every wheel shows its target and
// the clips have ended the bag opens ("open"), and when that has ended the
// victory sound plays and the game is won.

#include <array>
#include <map>
#include <string>
#include <vector>

#include "game/minigames/cMiniGame.h"

class cBagGame : public cMiniGame {
public:
    static constexpr int kWheels = 6;
    static constexpr int kPositions = 6;
    // The code on the bag's luggage tag, wheel by wheel.
    static constexpr std::array<int, kWheels> kTarget{2, 5, 1, 4, 6, 3};
    static constexpr const char* kWheelNames[kWheels] = {"code_1", "code_2", "code_3", "code_4", "code_6", "code_7"};

    explicit cBagGame(cObject* owner);

    // The base, then every wheel counted as untouched (their poses stay).
    void Show() override;
    bool ProcessInput() override;
    // The base, then the opening and the victory once solved and still.
    void Update(float dt) override;

    // The wheels found, in the order above (a missing one is left out).
    const std::vector<cObject*>& GetWheels() const { return m_wheels; }
    // 1..6; 6 for a wheel not turned since Show.
    int GetPosition(cObject* wheel) const;
    bool IsSolved() const { return m_solved; }
    bool IsOpened() const { return m_opened; }

private:
    std::vector<cObject*> m_wheels;
    // Target of each wheel found, by its list position.
    std::vector<int> m_targets;
    std::map<std::string, std::string> m_states;
    bool m_solved = false;
    bool m_opened = false;
};

// Gives the factory's name "bag" this class.
void RegisterBagGame();
