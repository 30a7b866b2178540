/*
 * Lets the player swap rings within a group by two clicks. ProcessInput stores the first ring and
 * the place under it, and on the second click hangs both rings on their places and starts the
 * places' flights. Update waits for the flights to end, hands the rings back to the game, sends
 * the places home and tests for the win. The four watched pointers hold the state: one ring set
 * means a selection, both mean a swap, during which clicks are ignored.
 */
#include "game/minigames/picture/cPictureGame.h"

#include <cmath>
#include <string>

#include "engine/core/cLog.h"
#include "engine/gui/cPressTracker.h"
#include "game/minigames/cMiniGameFactory.h"

namespace {

constexpr float kNear = 10.0f;

cMiniGame* Create(const std::string&, cObject* owner)
{
    return new cPictureGame(owner);
}

} // namespace

cPictureGame::cPictureGame(cObject* owner) : cMiniGame("picture", owner)
{
    // Groups count from 0 in the arrays and from 1 in the names. Likewise the flight names and
    // IsSolved take position i of a list as number i + 1, so the order of the lists matters.
    for (int g = 0; g < kGroups; ++g) {
        const std::string n = std::to_string(g + 1);
        m_rings[size_t(g)] = CollectNumbered("ring_" + n + "_", 1);
        m_places[size_t(g)] = CollectNumbered("dummy_" + n + "_", 1);
        if (m_rings[size_t(g)].size() != m_places[size_t(g)].size())
            LOG_ERROR("picture: group %d has %d rings and %d places", g + 1, int(m_rings[size_t(g)].size()),
                      int(m_places[size_t(g)].size()));
    }
    GetSoundHandle("switch").Assign("wood_take");
}

void cPictureGame::Show()
{
    cMiniGame::Show();
    for (const auto& group : m_rings)
        for (cObject* ring : group)
            SetLocalColour(ring, 1, 1, 1, 1);
    m_placeA.Reset(nullptr);
    m_placeB.Reset(nullptr);
    m_ringA.Reset(nullptr);
    m_ringB.Reset(nullptr);
    m_skipUpdate = false;
}

int cPictureGame::FirstHit(const std::vector<cObject*>& list, const cObject* skip)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] != skip && IsHitByPickRay(list[i]))
            return int(i);
    return -1;
}

bool cPictureGame::ProcessInput()
{
    if (IsVictory() || IsSwapping() || !IsLeftPressed())
        return false;
    cObject* ringA = m_ringA.Get();
    if (!ringA) {
        for (int g = 0; g < kGroups; ++g) {
            const int hit = FirstHit(m_rings[size_t(g)]);
            if (hit < 0)
                continue;
            // The place is sought under the pointer, not under the ring's middle. If none is hit
            // the ring is still selected, but the second click can then only deselect it.
            const int place = FirstHit(m_places[size_t(g)]);
            m_placeA.Reset(place >= 0 ? m_places[size_t(g)][size_t(place)] : nullptr);
            m_ringA.Reset(m_rings[size_t(g)][size_t(hit)]);
            m_group = g;
            SetLocalColour(m_ringA.Get(), 1, 0.7f, 0.7f, 0.7f);
            return false;
        }
        return false;
    }
    const std::vector<cObject*>& rings = m_rings[size_t(m_group)];
    const std::vector<cObject*>& places = m_places[size_t(m_group)];
    // Only the selected ring's group is searched, without that ring itself, so a click that meets
    // no other ring of the group deselects.
    const int hit = FirstHit(rings, ringA);
    const int placeB = hit >= 0 ? FirstHit(places) : -1;
    SetLocalColour(ringA, 1, 1, 1, 1);
    // A swap needs both places: a ring off its places is only deselected.
    cObject* placeA = m_placeA.Get();
    if (hit < 0 || placeB < 0 || !placeA) {
        if (hit >= 0)
            LOG_ERROR("picture: a ring of group %d lies on none of its places; no swap", m_group + 1);
        m_ringA.Reset(nullptr);
        m_placeA.Reset(nullptr);
        return false;
    }
    cObject* ringB = rings[size_t(hit)];
    cObject* b = places[size_t(placeB)];
    m_ringB.Reset(ringB);
    m_placeB.Reset(b);
    int a = 0;
    for (size_t i = 0; i < places.size(); ++i)
        if (places[i] == placeA)
            a = int(i) + 1;
    ringA->SetParent(placeA, true);
    ringB->SetParent(b, true);
    // Each carrier flies to the other's number, counted from 1: with the first ring on place 2 and
    // the second on place 5, place 2 plays "fly_to_5" and place 5 plays "fly_to_2".
    placeA->GetMotionControl().Play("fly_to_" + std::to_string(placeB + 1));
    b->GetMotionControl().Play("fly_to_" + std::to_string(a));
    PlaySound("switch", false, true);
    // The next Update stops after the base, so the flights get one round before IsAnimating is
    // asked whether they are over.
    m_skipUpdate = true;
    return false;
}

void cPictureGame::Update(float dt)
{
    cMiniGame::Update(dt);
    if (m_skipUpdate) {
        m_skipUpdate = false;
        return;
    }
    cObject* placeA = m_placeA.Get();
    cObject* placeB = m_placeB.Get();
    if (placeA && placeB && !IsAnimating()) {
        // The flights' last poses are in the places' local matrices already,
        // not yet in the world matrices: each ring's place under the game is
        // its own local matrix times its carrier's.
        auto release = [this](cObject* ring, cObject* place) {
            if (!ring)
                return;
            // Taken before SetParent changes the carrier. The ring's matrix comes first in the
            // product, then the place's; this gives the pose under the game for places that are
            // its direct children.
            const matrix local = MatrixProduct(ring->GetTransform().GetLocal().m[0], place->GetTransform().GetLocal().m[0]);
            ring->SetParent(this, false);
            ring->GetTransform().SetLocal(local);
        };
        release(m_ringA.Get(), placeA);
        release(m_ringB.Get(), placeB);
        // The rings have left the places by now, so "start" brings the carriers back without them.
        placeA->GetMotionControl().Play("start");
        placeB->GetMotionControl().Play("start");
        m_placeA.Reset(nullptr);
        m_placeB.Reset(nullptr);
        m_ringA.Reset(nullptr);
        m_ringB.Reset(nullptr);
    }
    if (!IsVictory() && IsSolved())
        StartVictoryWithSound();
}

// The middle of the object's box in world x and y; depth is dropped. An object without a visual
// has no centre and gives false, leaving x and y unset.
bool cPictureGame::Centre(const cObject* object, float& x, float& y)
{
    if (!object->GetVisual())
        return false;
    const float* box = object->GetBoundingBox();
    const float middle[3] = {(box[0] + box[3]) / 2, (box[1] + box[4]) / 2, (box[2] + box[5]) / 2};
    vector3 world;
    Vec3TransformCoord(world, middle, object->GetTransform().GetWorld());
    x = world.x;
    y = world.y;
    return true;
}

// A ring without a centre makes the answer false, while a place without one is passed over. A
// group with no rings counts as solved.
bool cPictureGame::IsSolved() const
{
    for (int g = 0; g < kGroups; ++g) {
        const std::vector<cObject*>& rings = m_rings[size_t(g)];
        const std::vector<cObject*>& places = m_places[size_t(g)];
        for (size_t j = 0; j < rings.size(); ++j) {
            float rx, ry;
            if (!Centre(rings[j], rx, ry))
                return false;
            const cObject* named = nullptr;
            for (const cObject* place : places) {
                float px, py;
                // The distance must be below 10: offsets of 6 and 7 give about 9.2 and count as
                // near, 8 and 7 give about 10.6 and do not. The search ends at the first near
                // place, even if a later one is closer.
                if (Centre(place, px, py) && std::hypot(px - rx, py - ry) < kNear) {
                    named = place;
                    break;
                }
            }
            const std::string own = "dummy_" + std::to_string(g + 1) + "_" + std::to_string(j + 1);
            if (!named || named->GetName() != own)
                return false;
        }
    }
    return true;
}

void RegisterPictureGame()
{
    cMiniGameFactory::Provide("picture", &Create);
}
