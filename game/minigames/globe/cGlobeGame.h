#pragma once
// "globe": a globe on its stand with eight figures on its surface and a
// ruler that swings over it with a nail at its tip. Dragging the globe top
// sideways turns the globe (its clip "globroot1", 300 window pixels a
// second), dragging the ruler up and down swings it (its clip "rule_on", 200
// pixels a second), and a click on the nail pricks the figure under it. Five
// figures must be pricked in a fixed order; a plaque fades in to name the
// next one. After the fifth the globe opens ("globopen") with the jingle
// "keys", and once it has opened the game is won.
//
// No input is taken while any clip of the game plays: the nail's, a
// plaque's fade or the opening. A figure clicked itself (pressed and let go
// without turning the globe) is answered by the nail's bob and its click,
// so that the player sees what pricks.

#include <array>
#include <vector>

#include "game/minigames/cMiniGame.h"

class cGlobeGame : public cMiniGame {
public:
    static constexpr int kFigures = 8;
    static constexpr int kPlaques = 4;
    static constexpr int kSteps = 5;
    // Window pixels of a drag per second of the globe's and the ruler's clips.
    static constexpr float kGlobePixelsPerSecond = 300.0f;
    static constexpr float kRulerPixelsPerSecond = 200.0f;
    // The figures, by index; the order to prick is 0, 2, 3, 5, 7.
    static constexpr const char* kFigureNames[kFigures] = {"withe_house", "eagle", "octopus", "alifant",
                                                           "bear",        "tiger", "camel",   "shark"};
    static constexpr const char* kPlaqueNames[kPlaques] = {"table_sprut", "table_alifant", "table_tiger",
                                                           "table_shark"};

    explicit cGlobeGame(cObject* owner);

    // The base, then a fresh puzzle: the globe turned to a random place,
    // the ruler at its start, no figure pricked, every plaque out.
    void Show() override;
    bool ProcessInput() override;
    // The base, then the opening and the victory once the fifth figure is pricked.
    void Update(float dt) override;

    // Wraps a globe time into [0, length]; 0 for a clip without length.
    static float WrapGlobeTime(float time, float length);

    int GetStep() const { return m_step; }
    int GetTarget() const { return m_target; }
    bool IsDone() const { return m_done; }
    bool IsOpened() const { return m_opened; }
    float GetGlobeTime() const { return m_globeTime; }
    float GetGlobeLength() const { return m_globeLength; }
    float GetRulerTime() const { return m_rulerTime; }
    float GetRulerLength() const { return m_rulerLength; }
    cObject* GetNail() const { return m_nail; }
    cObject* GetFigure(int i) const { return i >= 0 && i < kFigures ? m_figures[size_t(i)] : nullptr; }
    cObject* GetPlaque(int i) const { return i >= 0 && i < kPlaques ? m_plaques[size_t(i)] : nullptr; }

private:
    enum class Dragged { None, GlobeTop, Ruler };

    // The nail under the pointer: the prick judged, the nail's clip played.
    void Prick();
    // The nail's box meets the target figure's.
    bool NailMeetsTarget() const;
    // The row of the prick table for the current step.
    void Advance();
    void FadePlaque(int plaque, const char* clip);
    void DragStep();
    // Whether a figure is under the pointer.
    bool IsFigureUnderPointer() const;

    cObject* m_background = nullptr;
    cObject* m_globeTop = nullptr;
    cObject* m_ruler = nullptr;
    cObject* m_nail = nullptr;
    cObject* m_globeBody = nullptr;
    std::vector<cObject*> m_figures;
    std::array<cObject*, kPlaques> m_plaques{};
    Dragged m_dragged = Dragged::None;
    int m_step = 0;
    int m_target = 0;
    float m_globeTime = 0;
    float m_globeLength = 0;
    float m_rulerTime = 0;
    float m_rulerLength = 0;
    bool m_done = false;
    bool m_opened = false;
    float m_lastCursor[3] = {0, 0, 0};
    // Where a press on a figure began (the globe then turned no further
    // than a click's slip), for its answer on release.
    bool m_figurePressed = false;
    float m_pressCursor[3] = {0, 0, 0};
    // A click's slip, in window pixels.
    static constexpr float kClickSlip = 4.0f;
};

// Gives the factory's name "globe" this class.
void RegisterGlobeGame();
