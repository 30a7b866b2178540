#pragma once
// "safe": a combination dial with eight symbols round it. The handle is
// gripped and turned by circling the pointer about the dial's centre (the
// dial follows the pointer's angle, wrapping at a full turn; near the
// centre the pointer turns nothing); on release
// the symbol the dial points at is read. The four symbols of the
// combination, set in order, light up one by one ("light", sound "match");
// a wrong or unread symbol changes nothing. The fourth wins with the
// victory sound. The dial ticks ("rotate") at most once per 0.3 s of its
// silence.

#include <vector>

#include "engine/math/Math.h"
#include "game/minigames/cMiniGame.h"

class cSafeGame : public cMiniGame {
public:
    static constexpr float kSoundPause = 0.3f;

    explicit cSafeGame(cObject* owner);

    // The base; the dial at 0 ("rotate" current at its start), nothing
    // held, no symbol set. Lit symbols stay lit.
    void Show() override;
    bool ProcessInput() override;
    // The base, then the tick's pause runs down while no tick sounds.
    void Update(float dt) override;

    float GetPosition() const { return m_position; }
    int GetProgress() const { return m_progress; }
    bool IsDragging() const { return m_dragging; }
    float GetSoundPause() const { return m_soundPause; }
    const vector3& GetDialCentre() const { return m_centre; }
    // "symbol_1_active".."symbol_8_active" (null where missing).
    const std::vector<cObject*>& GetSymbols() const { return m_symbols; }
    // A position wrapped into 0..1 (0 and 1 stay as they are).
    static float Wrap(float position);

private:
    void PoseDial();

    vector3 m_lastCursor;
    vector3 m_centre;
    cObject* m_handle = nullptr;
    std::vector<cObject*> m_symbols;
    int m_progress = 0;
    bool m_dragging = false;
    float m_position = 0;
    float m_soundPause = 0;
};

// Gives the factory's name "safe" this class.
void RegisterSafeGame();
