#pragma once
// "code_enter1" and "code_enter2": three number wheels ("vall_1", "vall_2",
// "vall_3"), each turned one step by a click (motions "hit1".."hit10", 10
// wrapping to 1, sound "roll"). The lock opens one second after the three
// wheels clicked since Show read the game's answer; no victory sound. A
// wheel not clicked since Show does not count, whatever it shows. A press
// outside the play area object ("square" or "okno") closes the game, with
// or without a border.

#include <array>
#include <string>
#include <vector>

#include "game/minigames/cMiniGame.h"

class cCodeEnterGame : public cMiniGame {
public:
    static constexpr int kWheels = 3;
    static constexpr int kPositions = 10;
    using Answer = std::array<int, kWheels>;

    // Wheel values reset: every wheel -1.
    void Show() override;
    bool ProcessInput() override;
    void Update(float dt) override;

    const std::vector<cObject*>& GetWheels() const { return m_wheels; }
    // The position set on a wheel by a click since Show, 1..10; -1 when none.
    int GetWheelValue(int i) const { return m_values[size_t(i)]; }
    const Answer& GetAnswer() const { return m_answer; }
    // The position a wheel shows: the number of its current "hit<n>" motion
    // clip, 0 for any other clip or none.
    static int ShownPosition(cObject* wheel);

protected:
    cCodeEnterGame(const std::string& name, cObject* owner, const std::string& playArea, const Answer& answer);

private:
    std::vector<cObject*> m_wheels;
    Answer m_values{-1, -1, -1};
    Answer m_answer;
};

class cCodeEnter1Game : public cCodeEnterGame {
public:
    static constexpr Answer kAnswer{3, 7, 2};
    explicit cCodeEnter1Game(cObject* owner);
};

class cCodeEnter2Game : public cCodeEnterGame {
public:
    static constexpr Answer kAnswer{8, 1, 5};
    explicit cCodeEnter2Game(cObject* owner);
};

// Gives the factory's names "code_enter1" and "code_enter2" these classes.
void RegisterCodeEnterGames();
