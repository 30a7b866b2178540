/*
 * Runs the magnet's drag through the walls to the key. ProcessInput starts the drag on a press,
 * moves the magnet with the pointer and tests its box against the walls and then the key. A drag
 * that fails either puts the magnet home at once or calls StartGlide, after which Update brings it
 * back over kGlideSeconds. Both ways lead to m_home, the local matrix taken at construction.
 */
#include "game/minigames/fan/cFanGame.h"

#include <string>

#include "engine/gui/cPressTracker.h"
#include "game/core/MainThreadServices.h"
#include "game/minigames/PuzzlePointer.h"
#include "game/minigames/cMiniGameFactory.h"

namespace {

constexpr float kMagnetDepth = 100.0f;
constexpr float kWallDepth = 1000.0f;

cMiniGame* Create(const std::string&, cObject* owner)
{
    return new cFanGame(owner);
}

} // namespace

cFanGame::cFanGame(cObject* owner) : cMiniGame("fan", owner)
{
    cObject* back = FindChild("back");
    if (puzzle::WorldBox(back, m_area))
        puzzle::ClipCameraTo(GetGameCamera(), back);
    for (cObject* child : GetHierarchy().GetChildren())
        child->GetHierarchy().CollectNumbered(m_walls, "col_", 1);
    GetHierarchy().CollectNumbered(m_walls, "col_", 4);
    m_key = FindChild("key_parent");
    m_magnet = FindChild("magnit");
    if (m_magnet)
        m_home = m_magnet->GetTransform().GetLocal();
    GetSoundHandle("error").Assign("error");
    GetSoundHandle("vents").Assign("vents");
}

void cFanGame::Show()
{
    cMiniGame::Show();
    m_dragging = false;
    m_returning = false;
    mainthread::PlaySound(GetSoundHandle("vents"), true);
}

// Show resets only the flags, so the magnet has to be put home here, whether a drag or a glide was
// cut short.
void cFanGame::Hide()
{
    cMiniGame::Hide();
    if (m_magnet)
        m_magnet->GetTransform().SetLocal(m_home);
    mainthread::StopSound(GetSoundHandle("vents"));
}

// Keeps the way from home to the magnet, which Update scales down to nothing. The magnet must
// exist; ProcessInput checks that before it calls.
void cFanGame::StartGlide()
{
    m_returning = true;
    m_returnTime = kGlideSeconds;
    const matrix& local = m_magnet->GetTransform().GetLocal();
    m_returnVector = vector3(local.m[3][0] - m_home.m[3][0], local.m[3][1] - m_home.m[3][1],
                             local.m[3][2] - m_home.m[3][2]);
    m_dragging = false;
}

// Width and height come from the visual, while z runs from -depth to depth. The thick boxes let
// objects at somewhat different depths still meet.
cOrientedBox cFanGame::BoxOf(cObject* extents, cObject* placed, float depth)
{
    const float* visual = extents->GetBoundingBox();
    const float box[6] = {visual[0], visual[1], -depth, visual[3], visual[4], depth};
    cOrientedBox oriented;
    oriented.SetBox(box);
    oriented.SetMatrix(placed->GetTransform().GetWorld());
    oriented.UpdateDerived();
    return oriented;
}

bool cFanGame::ProcessInput()
{
    if (!m_magnet || (IsVictory() && !m_returning))
        return false;
    // Tested before the grille's area, so a pointer that has left both makes the magnet glide
    // rather than jump.
    if (m_dragging && !puzzle::PointerCrosses(GetPlayRect())) {
        StartGlide();
        return false;
    }
    if (IsLeftPressed()) {
        m_dragging = IsHitByPickRay(m_magnet);
        return false;
    }
    if (!m_dragging)
        return false;
    if (!puzzle::PointerCrosses(m_area)) {
        m_dragging = false;
        m_magnet->GetTransform().SetLocal(m_home);
        return false;
    }
    if (!IsLeftDown()) {
        StartGlide();
        return false;
    }
    const vector3 point = puzzle::PointerPoint();
    puzzle::SetWorldXY(m_magnet, point.x, point.y);
    // The world matrix just set is the one the boxes are placed by.
    cOrientedBox magnet = BoxOf(m_magnet, m_magnet, kMagnetDepth);
    // StartGlide clears m_dragging, so a magnet that touches a wall and the key in the same frame
    // does not win.
    for (cObject* wall : m_walls) {
        cOrientedBox box = BoxOf(wall, wall, kWallDepth);
        if (magnet.Intersects(box)) {
            StartGlide();
            PlaySound("error", false, true);
            break;
        }
    }
    if (m_dragging && m_key) {
        // The key's box has the magnet's own extents, placed by the key's matrix; the size of the
        // key's picture plays no part.
        cOrientedBox key = BoxOf(m_magnet, m_key, kMagnetDepth);
        if (magnet.Intersects(key)) {
            PlayClip("key");
            StartVictoryWithSound();
        }
    }
    return false;
}

void cFanGame::Update(float dt)
{
    cMiniGame::Update(dt);
    if (!m_returning || !m_magnet)
        return;
    m_returnTime -= dt;
    // The share of the way still left: with 0.1 s of 0.3 remaining, the magnet stands a third of
    // the distance from home. At zero the plain home matrix is set.
    const float k = Clamp(m_returnTime / kGlideSeconds, 0, 1);
    matrix local = m_home;
    if (m_returnTime > 0) {
        local.m[3][0] += m_returnVector.x * k;
        local.m[3][1] += m_returnVector.y * k;
        local.m[3][2] += m_returnVector.z * k;
    } else {
        m_returning = false;
    }
    m_magnet->GetTransform().SetLocal(local);
}

void RegisterFanGame()
{
    cMiniGameFactory::Provide("fan", &Create);
}
