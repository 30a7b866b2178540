/*
 * Carries one piece at a time from its home to the spot under the pointer. ProcessInput takes a
 * piece, keeps it under the cursor and decides whether a click or the end of a drag puts it down.
 * Drop sends it home and judges the spot, and Update turns an exhausted m_remaining into the win.
 * m_carried is null whenever no piece is in hand.
 */
#include "game/minigames/fingers/cFingersGame.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/gui/cPressTracker.h"
#include "game/minigames/PuzzlePointer.h"
#include "game/minigames/cMiniGameFactory.h"

namespace {

cMiniGame* Create(const std::string&, cObject* owner)
{
    return new cFingersGame(owner);
}

// The index of the first object hit by the pick ray, -1 when none.
int FirstHit(const std::vector<cObject*>& objects, bool enabledOnly)
{
    // Pieces are searched with enabledOnly, which passes over those already placed; spots are
    // searched without it.
    for (size_t i = 0; i < objects.size(); ++i)
        if ((!enabledOnly || objects[i]->IsEnabled()) && IsHitByPickRay(objects[i]))
            return int(i);
    return -1;
}

} // namespace

cFingersGame::cFingersGame(cObject* owner) : cMiniGame("fingers", owner)
{
    puzzle::ClipCameraTo(GetGameCamera(), FindChild("background"));
    m_spots = CollectNumbered("red_", 1);
    m_pieces = CollectNumbered("finger_d", 1);
    GetSoundHandle("bip").Assign("bip");
    GetSoundHandle("error").Assign("error");
}

void cFingersGame::Show()
{
    cMiniGame::Show();
    for (cObject* piece : m_pieces) {
        SetLocalColour(piece, 1, 1, 1, 1);
        piece->SetEnabled(true);
    }
    m_carried = nullptr;
    m_held = false;
    m_dragged = false;
    m_remaining = int(m_pieces.size());
}

bool cFingersGame::ProcessInput()
{
    if (IsVictory())
        return false;
    const vector3 point = puzzle::PointerPoint();
    if (IsLeftPressed()) {
        if (!m_carried) {
            const int hit = FirstHit(m_pieces, true);
            if (hit >= 0) {
                m_carried = m_pieces[size_t(hit)];
                m_carriedHome = m_carried->GetTransform().GetWorld();
                m_held = true;
                m_dragged = false;
                m_pressPoint = point;
            }
        } else {
            Drop();
        }
        return false;
    }
    if (!m_carried)
        return false;
    const float* box = m_carried->GetBoundingBox();
    float centre[3];
    BoxCenter(box, centre);
    // Starting from the home matrix keeps the piece's depth and turn. Taking off the box's centre
    // puts its middle under the cursor: for an unscaled, unturned piece with its centre at x = 20
    // and the pointer at 300, the origin goes to 280.
    matrix world = m_carriedHome;
    world.m[3][0] = point.x - centre[0];
    world.m[3][1] = point.y - centre[1];
    m_carried->GetTransform().SetWorldMatrix(world);
    if (!m_held)
        return false;
    // Held since the press that took it: a move makes it a drag, whose
    // release puts the piece down; a release without one leaves it carried
    // for the next click.
    if (IsLeftDown()) {
        // Once set, the flag stays, even if the pointer returns to where it started. A move of (6,
        // 8) is 10 units and counts as a drag; (5, 5) is about 7.1 and does not.
        m_dragged = m_dragged || std::hypot(point.x - m_pressPoint.x, point.y - m_pressPoint.y) > kDragDistance;
        return false;
    }
    m_held = false;
    if (m_dragged)
        Drop();
    return false;
}

// Needs a carried piece. The pick ray chooses the spot, so what counts is where the pointer is,
// not how much of the spot the piece covered.
void cFingersGame::Drop()
{
    m_held = false;
    m_dragged = false;
    m_carried->GetTransform().SetWorldMatrix(m_carriedHome);
    const int spot = FirstHit(m_spots, false);
    if (spot < 0) {
        m_carried = nullptr;
        return;
    }
    // Pieces and spots are matched by their index in the two lists, so both must be collected in
    // the same order.
    const int piece = int(std::find(m_pieces.begin(), m_pieces.end(), m_carried) - m_pieces.begin());
    if (spot != piece) {
        PlaySound("error", false, true);
        m_carried = nullptr;
        return;
    }
    --m_remaining;
    m_spots[size_t(spot)]->GetMotionControl().Play("fadeon");
    m_carried->SetEnabled(false);
    SetLocalColour(m_carried, 0.3f, 1, 1, 1);
    PlaySound("bip", false, true);
    m_carried = nullptr;
}

// The count stays at zero after the last piece, so the victory test keeps the win from being
// started again each frame.
void cFingersGame::Update(float dt)
{
    cMiniGame::Update(dt);
    if (!IsVictory() && m_remaining < 1)
        StartVictoryWithSound();
}

void RegisterFingersGame()
{
    cMiniGameFactory::Provide("fingers", &Create);
}
