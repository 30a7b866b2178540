#pragma once
// "periscope": a view ("esb") slid over a hidden grid of 6 columns by 8 rows
// under the scope ("scope", whose box clips the game camera) with four
// direction buttons and a centre button. One fixed route through the grid is
// right; it passes some cells more than once (the content numbers its
// steps along the trail). Each step onto its next cell keeps the lamp green
// ("green"), a step off it turns the lamp red ("red") until the player
// steps back. At the route's last cell the view's "window" is hidden and
// the game is won with the victory sound. The centre button glides the view
// home (2000 units a second) and starts the route again.
//
// A step plays the clip of its direction ("left", "right", "up", "down") on
// the whole game (the content gives it to the buttons or lamps) and glides
// the view one cell itself over that clip's length. The cell comes from the
// view's property "cell" ("<width> <height>" in world units): a step right
// or up slides the picture one cell left or down under the scope.
// Sound "moving".

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/cObjectWatch.h"
#include "game/minigames/cMiniGame.h"

class cPeriscopeGame : public cMiniGame {
public:
    static constexpr int kColumns = 6;
    static constexpr int kRows = 8;
    // The glide home's speed, world units a second.
    static constexpr float kReturnSpeed = 2000.0f;
    // (row, column) of each cell of the route, in order.
    static const std::array<std::pair<int, int>, 30>& Route();

    explicit cPeriscopeGame(cObject* owner);

    // The view home, the route restarted, the lamp green.
    void Show() override;
    // The base, the victory test, the glide home, the end of a step.
    void Update(float dt) override;

    // The buttons' handlers.
    void OnLeft(cObject*) { Step(0, -1, "left"); }
    void OnRight(cObject*) { Step(0, 1, "right"); }
    void OnUp(cObject*) { Step(1, 0, "up"); }
    void OnDown(cObject*) { Step(-1, 0, "down"); }
    void OnCenter(cObject*);

    int GetRow() const { return m_row; }
    int GetColumn() const { return m_column; }
    int GetIndex() const { return m_index; }
    bool IsOffRoute() const { return m_offRoute; }
    bool IsMoving() const { return m_moving; }
    bool IsReturning() const { return m_returning; }
    float GetReturnDuration() const { return m_returnDuration; }
    // The view's shift for one column and one row (from the content).
    const vector3& GetCellStep() const { return m_cell; }
    cObject* GetView() const { return m_view.Get(); }
    cObject* GetWindow() const { return m_window.Get(); }
    const matrix& GetHome() const { return m_home; }

private:
    void Step(int rows, int columns, const char* clip);
    void CheckRoute();
    // The view's world matrix with its translation moved by v.
    void MoveView(const vector3& v);
    void PutViewHome();

    int m_index = 0;
    int m_row = 0;
    int m_column = 0;
    bool m_offRoute = false;
    bool m_moving = false;
    bool m_returning = false;
    vector3 m_returnVector{0, 0, 0};
    float m_returnTimeLeft = 0;
    float m_returnDuration = 0;
    // The step's glide: what is left of the way and of its time.
    vector3 m_stepVector{0, 0, 0};
    float m_stepTimeLeft = 0;
    vector3 m_cell{0, 0, 0};
    matrix m_home;
    cObjectWatch<cObject> m_view;
    cObjectWatch<cObject> m_scope;
    cObjectWatch<cObject> m_window;
};

// Gives the factory's name "periscope" this class.
void RegisterPeriscopeGame();
