#pragma once
// "tube": a flute with five valves to press in an order drawn anew each
// time the game is shown. A pressed valve sounds its note ("flute<n>") and
// stays down; a wrong one lets every pressed valve up again and the player
// starts over. The stages "open_<s>" show how far the player has come;
// after the fifth valve the clip "key" and the sound "keys" play, and once
// both have ended the game is won.

#include <vector>

#include "game/minigames/cMiniGame.h"

class cTubeGame : public cMiniGame {
public:
    static constexpr int kValves = 5;

    explicit cTubeGame(cObject* owner);

    // The base, every valve up, the first stage, a new order, no progress.
    void Show() override;
    bool ProcessInput() override;
    // The base, then the judging of a press once its clips have ended, then the victory.
    void Update(float dt) override;
    // Every valve up enabled and shown.
    void ReleaseAllValves();

    const std::vector<int>& GetOrder() const { return m_order; }
    int GetProgress() const { return m_progress; }
    const std::vector<cObject*>& GetValvesUp() const { return m_valvesUp; }

private:
    int IndexOfValve(const cObject* valve) const;
    void Judge();

    std::vector<cObject*> m_stages;
    std::vector<cObject*> m_valvesDown;
    std::vector<cObject*> m_valvesUp;
    std::vector<int> m_order;
    int m_progress = 0;
    cObject* m_pressed = nullptr;
};

// Gives the factory's name "tube" this class.
void RegisterTubeGame();
