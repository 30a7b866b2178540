/*
 * Runs a jigsaw whose solution is the pose each tile has when the game is built. Show scatters and
 * turns the tiles; a left press then alternates PickUp and Drop, Update moves the carried tile
 * with the pointer in between, and Drop fixes a tile until the next Show when Snaps accepts it.
 * m_tiles, m_restPoses and m_placed share one index, and the last tile placed starts the victory.
 */
#include "game/minigames/device/cDeviceGame.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/gui/cPressTracker.h"
#include "engine/input/cInputManager.h"
#include "engine/math/Random.h"
#include "game/minigames/PuzzlePointer.h"
#include "game/minigames/cMiniGameFactory.h"

namespace {

// 30 degrees in radians, about 0.5236; twelve steps make a full turn.
constexpr float kStep = 30.0f * 0.0174533f;
constexpr float kDegrees = 57.29578f;
// A tile one whole step off its turn is exactly kSnapDegrees off; the turns
// it took leave that a little over or under, so the test keeps this far
// below it: such a tile never snaps, whatever the rounding.
constexpr float kAngleSlack = 0.01f;
// The box of a scattered tile lands inside these.
constexpr float kScatterMinX = 242, kScatterMaxX = 782, kScatterMinY = 194, kScatterMaxY = 574;

// (alpha, red, green, blue)
constexpr float kLoose[4] = {0.8f, 0.6f, 0.6f, 0.6f};
constexpr float kCarried[4] = {0.9f, 0.8f, 0.8f, 0.8f};
constexpr float kPlacedColour[4] = {1, 1, 1, 1};

cMiniGame* Create(const std::string&, cObject* owner)
{
    return new cDeviceGame(owner);
}

void Colour(cObject* tile, const float* argb)
{
    tile->GetTransform().SetColor(argb);
}

} // namespace

cDeviceGame::cDeviceGame(cObject* owner) : cMiniGame("device", owner)
{
    m_tiles = CollectNumbered("mashine_", 1);
    for (cObject* tile : m_tiles) {
        m_restPoses.push_back(tile->GetTransform().GetLocal());
        // Loose tiles share one depth no greater than that of any rest pose, and a carried one
        // goes 10 lower still.
        m_looseDepth = std::min(m_looseDepth, m_restPoses.back().m[3][2]);
    }
    m_liftedDepth = m_looseDepth - 10;
    m_placed.assign(m_tiles.size(), false);
    m_background = FindChild("background");
    puzzle::ClipCameraTo(GetGameCamera(), m_background);
    GetSoundHandle("wire_rotate").Assign("wire_rotate");
    GetSoundHandle("connect").Assign("connect");
}

void cDeviceGame::Show()
{
    cMiniGame::Show();
    for (size_t i = 0; i < m_tiles.size(); ++i) {
        cObject* tile = m_tiles[i];
        matrix m = m_restPoses[i];
        // 0 to 10 steps, so at most 300 degrees: never a full turn, though a tile may also start
        // unturned.
        const int turns = Random() % 11;
        for (int r = 0; r < turns; ++r)
            MatrixRotateZ(m, kStep);
        const float* box = tile->GetBoundingBox();
        // The limits are for the tile's origin, so the box's own reach is taken off: a box from
        // -40 to 40 in y leaves 234 to 534.
        const float y0 = kScatterMinY - box[1], y1 = kScatterMaxY - box[4];
        const float y = y0 + RandomUnit() * (y1 - y0);
        const float x0 = kScatterMinX - box[0], x1 = kScatterMaxX - box[3];
        const float x = x0 + RandomUnit() * (x1 - x0);
        // Written after the turns, so whatever they did to the position row is replaced.
        m.m[3][0] = x;
        m.m[3][1] = y;
        m.m[3][2] = m_looseDepth;
        tile->GetTransform().SetLocal(m);
        Colour(tile, kLoose);
    }
    m_placed.assign(m_tiles.size(), false);
    m_carried = nullptr;
}

bool cDeviceGame::Snaps(const matrix& rest, const matrix& now)
{
    // Depth is left out, as Update holds a carried tile at a lower one than its rest pose.
    const float d = std::hypot(rest.m[3][0] - now.m[3][0], rest.m[3][1] - now.m[3][1]);
    const float up[3] = {0, 1, 0};
    const float a1 = Vec3AngleBetween(rest.m[0], up) * kDegrees;
    const float a2 = Vec3AngleBetween(now.m[0], up) * kDegrees;
    return d < kSnapDistance && std::fabs(a1 - a2) < kSnapDegrees - kAngleSlack;
}

bool cDeviceGame::ProcessInput()
{
    if (IsVictory())
        return false;
    if (IsLeftPressed()) {
        if (m_carried)
            Drop();
        else
            PickUp();
        return false;
    }
    if (m_carried && cInputManager::GetInstance()->IsPressed(cInputManager::kMouseSlot, 1)) {
        MatrixRotateZ(m_carried->GetTransform().GetLocalMatrix(), kStep);
        PlaySound("wire_rotate", false, true);
    }
    return false;
}

void cDeviceGame::PickUp()
{
    // A tile dropped without snapping still has the lifted depth; this puts it back before another
    // one is lifted.
    for (size_t i = 0; i < m_tiles.size(); ++i)
        if (!m_placed[i])
            m_tiles[i]->GetTransform().GetLocalMatrix().m[3][2] = m_looseDepth;
    for (size_t i = 0; i < m_tiles.size(); ++i) {
        cObject* tile = m_tiles[i];
        if (m_placed[i] || !IsHitByPickRay(tile))
            continue;
        m_carried = tile;
        tile->MoveInParent(false);
        Colour(tile, kCarried);
        return;
    }
}

void cDeviceGame::Drop()
{
    // PickUp sets m_carried only to an entry of m_tiles, so the search finds it.
    const size_t i = size_t(std::find(m_tiles.begin(), m_tiles.end(), m_carried) - m_tiles.begin());
    cObject* tile = m_carried;
    m_carried = nullptr;
    Colour(tile, kLoose);
    // A miss leaves the tile where it was let go, loose and free to be picked again.
    if (!Snaps(m_restPoses[i], tile->GetTransform().GetLocal()))
        return;
    // The exact rest pose replaces the near one, so small errors from the repeated turns do not
    // remain.
    tile->GetTransform().SetLocal(m_restPoses[i]);
    Colour(tile, kPlacedColour);
    m_placed[i] = true;
    PlaySound("connect", false, true);
    if (std::all_of(m_placed.begin(), m_placed.end(), [](bool placed) { return placed; }))
        StartVictoryWithSound();
}

void cDeviceGame::Update(float dt)
{
    cMiniGame::Update(dt);
    // The tile follows the pointer, kept over the board.
    if (!m_carried)
        return;
    const vector3 point = puzzle::PointerPoint();
    matrix& local = m_carried->GetTransform().GetLocalMatrix();
    local.m[3][0] = std::clamp(point.x, kMinX, kMaxX);
    local.m[3][1] = std::clamp(point.y, kMinY, kMaxY);
    local.m[3][2] = m_liftedDepth;
}

void RegisterDeviceGame()
{
    cMiniGameFactory::Provide("device", &Create);
}
