/*
 * Runs a walk over a hidden grid. The button handlers call Step, which changes the cell, starts
 * the clip and the sound, has CheckRoute judge the cell and prepares the glide that Update then
 * carries out frame by frame. m_moving and m_returning tell which glide is under way, and a step
 * is refused during either. Route, lamp and win depend on row, column and index alone, so they
 * work without a view; the view's matrix only follows them.
 */
#include "game/minigames/periscope/cPeriscopeGame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/cLog.h"
#include "engine/math/cBoundingBox.h"
#include "engine/scene/cCameraObject.h"
#include "game/minigames/cMiniGameFactory.h"

namespace {

// Row first, then column; neighbours in the list are one step apart. Cell (2, 3) stands at indices
// 5, 7 and 15, so progress can be told only from the index, not from the cell.
constexpr std::array<std::pair<int, int>, 30> kRoute = {{
    {0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {2, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3},
    {4, 4}, {4, 5}, {3, 5}, {2, 5}, {2, 4}, {2, 3}, {2, 2}, {3, 2}, {4, 2}, {5, 2},
    {5, 1}, {5, 0}, {6, 0}, {7, 0}, {7, 1}, {7, 2}, {7, 3}, {7, 4}, {6, 4}, {5, 4},
}};
constexpr int kLast = int(kRoute.size()) - 1;

cMiniGame* Create(const std::string&, cObject* owner)
{
    return new cPeriscopeGame(owner);
}

vector3 Translation(const matrix& m)
{
    return {m.m[3][0], m.m[3][1], m.m[3][2]};
}

} // namespace

const std::array<std::pair<int, int>, 30>& cPeriscopeGame::Route()
{
    return kRoute;
}

cPeriscopeGame::cPeriscopeGame(cObject* owner) : cMiniGame("periscope", owner)
{
    m_scope.Reset(FindChild("scope"));
    m_view.Reset(FindChild("esb"));
    cObject* view = m_view.Get();
    m_window.Reset(view ? view->FindChild("window") : nullptr);
    if (!view || !m_scope.Get() || !m_window.Get())
        LOG_ERROR("periscope: the scene lacks %s%s%s", view ? "" : "\"esb\" ", m_scope.Get() ? "" : "\"scope\" ",
                  m_window.Get() ? "" : "\"esb/window\"");
    // The clip box and m_home below are read from world matrices, so the transforms are refreshed
    // first.
    RefreshTransforms();

    if (cObject* scope = m_scope.Get(); scope && GetGameCamera()) {
        float box[6];
        CopyBox(box, scope->GetBoundingBox());
        BoxTransform(box, scope->GetTransform().GetWorld());
        box[2] = 0.0f;
        box[5] = 1.0f;
        GetGameCamera()->GetCamera().SetClipRect(true, box);
    }
    if (view) {
        m_home = view->GetTransform().GetWorld();
        // Without a readable cell the view stays where it is and the route
        // is still played by the lamp.
        float w = 0, h = 0;
        // Both numbers must be read, and isfinite turns away "nan" and "inf", which %f accepts and
        // which would spoil the view's later positions.
        if (std::sscanf(view->GetProperty("cell").c_str(), "%f %f", &w, &h) == 2 && std::isfinite(w) &&
            std::isfinite(h))
            m_cell = {w, h, 0};
        else
            LOG_ERROR("periscope: \"esb\" has no cell size (\"%s\"); the view will not move",
                      view->GetProperty("cell").c_str());
    }

    BindChild("button_left", "on_click", [this](cObject* sender) { OnLeft(sender); });
    BindChild("button_right", "on_click", [this](cObject* sender) { OnRight(sender); });
    BindChild("button_up", "on_click", [this](cObject* sender) { OnUp(sender); });
    BindChild("button_down", "on_click", [this](cObject* sender) { OnDown(sender); });
    BindChild("button_center", "on_click", [this](cObject* sender) { OnCenter(sender); });
    GetSoundHandle("moving").Assign("moving9loc");
}

void cPeriscopeGame::Show()
{
    cMiniGame::Show();
    SetShown(m_window.Get(), true);
    PutViewHome();
    m_moving = m_returning = false;
    m_stepTimeLeft = 0;
    m_row = m_column = 0;
    m_index = 0;
    m_offRoute = false;
    PlayClip("green");
}

void cPeriscopeGame::PutViewHome()
{
    if (cObject* view = m_view.Get()) {
        view->GetTransform().SetWorldMatrix(m_home);
        view->GetMotionControl().Rebase();
    }
}

void cPeriscopeGame::MoveView(const vector3& v)
{
    cObject* view = m_view.Get();
    if (!view)
        return;
    matrix world = view->GetTransform().GetWorld();
    world.m[3][0] += v.x;
    world.m[3][1] += v.y;
    world.m[3][2] += v.z;
    view->GetTransform().SetWorldMatrix(world);
}

void cPeriscopeGame::Step(int rows, int columns, const char* clip)
{
    // Once the last cell is reached the route has nothing further to check.
    if (m_moving || m_returning || IsVictory() || m_index >= kLast)
        return;
    const int row = m_row + rows, column = m_column + columns;
    // A step off the grid ends before clip, sound and route test and changes nothing: from (0, 0)
    // both down and left are ignored.
    if (row < 0 || row >= kRows || column < 0 || column >= kColumns)
        return;
    m_row = row;
    m_column = column;
    PlayClip(clip);
    PlaySound("moving", false, true);
    CheckRoute();
    m_moving = true;

    // The view glides to the new cell over the clip's length (at once when
    // the clip has none), ending exactly on the cell.
    if (cObject* view = m_view.Get()) {
        // Reckoned from home by row and column, not from the last position, so rounding errors do
        // not add up. With a cell of 100 by 80, row 2 and column 1 put the view at home plus
        // (-100, -160).
        const vector3 target = Translation(m_home) + vector3(-m_cell.x * float(m_column), -m_cell.y * float(m_row), 0);
        m_stepVector = target - Translation(view->GetTransform().GetWorld());
        m_stepTimeLeft = GetClipLength(clip);
        if (!(m_stepTimeLeft > 0)) {
            MoveView(m_stepVector);
            m_stepTimeLeft = 0;
        }
    }
}

// On the route the index moves on first and is taken back on a miss; off it the index stays at the
// last right cell, the only one that ends the red state. From index 2 at (2, 0) a step up to (3,
// 0) misses (2, 1): red, index 2 again; a step down to (2, 0) then gives green. Step lets nothing
// through at kLast, so the increment stays inside the array.
void cPeriscopeGame::CheckRoute()
{
    if (!m_offRoute)
        ++m_index;
    const auto& [row, column] = kRoute[size_t(m_index)];
    if (m_row == row && m_column == column) {
        if (m_offRoute)
            PlayClip("green");
        m_offRoute = false;
        if (m_index == kLast)
            SetShown(m_window.Get(), false);
        return;
    }
    if (!m_offRoute) {
        PlayClip("red");
        --m_index;
    }
    m_offRoute = true;
}

void cPeriscopeGame::OnCenter(cObject*)
{
    // A press during the glide home is accepted and measures the way afresh from where the view
    // is; a step has to end first.
    if (m_moving || IsVictory())
        return;
    m_row = m_column = 0;
    m_offRoute = false;
    m_index = 0;
    PlayClip("green");
    m_returning = true;
    cObject* view = m_view.Get();
    m_returnVector = view ? Translation(m_home) - Translation(view->GetTransform().GetWorld()) : vector3();
    // A view 1000 units from home gets 0.5 seconds.
    m_returnDuration = m_returnTimeLeft = Vec3Length(m_returnVector) / kReturnSpeed;
}

void cPeriscopeGame::Update(float dt)
{
    cMiniGame::Update(dt);
    // Nothing below asks for victory, so the last step's glide still finishes after the win has
    // started.
    if (!IsVictory() && m_row == kRoute[kLast].first && m_column == kRoute[kLast].second && m_index == kLast)
        StartVictoryWithSound();

    if (m_returning) {
        m_moving = false;
        m_returnTimeLeft -= dt;
        // Time left implies a duration above 0: a glide from home itself
        // (duration 0) snaps at once.
        if (m_returnTimeLeft > 0 && m_returnDuration > 0) {
            // m_returnVector stays whole, so each frame takes dt over the full duration;
            // PutViewHome then sets the exact matrix.
            MoveView(m_returnVector * (dt / m_returnDuration));
            return;
        }
        m_returning = false;
        PutViewHome();
        return;
    }

    if (!m_moving)
        return;
    if (m_stepTimeLeft > 0) {
        // The rest of the way in the share of the time left that dt takes.
        const float share = std::min(1.0f, dt / m_stepTimeLeft);
        // Way and time left shrink together, which keeps the speed even: with 0.4 seconds left a
        // dt of 0.1 takes a quarter, the next one a third of the rest. A dt beyond the time left
        // is cut to a share of 1 and lands on the cell.
        const vector3 move = m_stepVector * share;
        MoveView(move);
        m_stepVector -= move;
        m_stepTimeLeft -= dt;
        if (m_stepTimeLeft > 0)
            return;
    }
    // The glide may be over before the clip; m_moving holds off the next step until both are.
    if (IsClipPlaying())
        return;
    if (cObject* view = m_view.Get())
        view->GetMotionControl().Rebase();
    m_moving = false;
}

void RegisterPeriscopeGame()
{
    cMiniGameFactory::Provide("periscope", &Create);
}
