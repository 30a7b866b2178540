/*
 * Simulates power spreading through a graph whose links change as wires are plugged and pulled. A
 * press in ProcessInput calls PickUp or Drop, depending on whether m_carried is set; both turn a
 * socket's link text into a pair of nodes, change m_links and flood the lamps again from node 0.
 * The lamps' visibility is the flood's only memory, so they must be dark before LightNode starts.
 * m_wires, m_restPoses and m_wirePlaces share one index, which also decides a wire's kind of
 * socket.
 */
#include "game/minigames/connectors/cConnectorsGame.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/cLog.h"
#include "engine/gui/cPressTracker.h"
#include "game/minigames/PuzzlePointer.h"
#include "game/minigames/cMiniGameFactory.h"

namespace {

// The board's own wiring, each pair joined both ways.
constexpr std::pair<int, int> kFixedWiring[] = {{0, 1},   {2, 3},   {4, 5},   {3, 8},   {6, 7},   {10, 11}, {7, 12},
                                                {9, 14},  {10, 15}, {13, 18}, {16, 22}, {17, 23}, {19, 26}, {15, 20},
                                                {22, 28}, {24, 30}, {25, 31}, {27, 33}, {31, 32}, {34, 35}};
// Drop picks a wire's sockets by its place here, so the order matters: the first two fit
// horizontal places, the next three diagonal ones and the last a vertical one. That makes
// "wire_02" horizontal and "wire_01" diagonal.
constexpr const char* kWireNames[cConnectorsGame::kWires] = {"wire_00", "wire_02", "wire_01",
                                                             "wire_03", "wire_04", "wire_05"};
// A carried wire floats over the board.
constexpr float kCarriedZ = -326.0f;

cMiniGame* Create(const std::string&, cObject* owner)
{
    return new cConnectorsGame(owner);
}

} // namespace

cConnectorsGame::cConnectorsGame(cObject* owner) : cMiniGame("connectors", owner)
{
    puzzle::ClipCameraTo(GetGameCamera(), FindChild("back"));
    m_vertical = CollectNumbered("v_place_", 1);
    m_horizontal = CollectNumbered("h_place_", 1);
    m_diagonal = CollectNumbered("d_place_", 1);
    m_lamps = CollectNumbered("lamp_", 1);
    // Places are invisible targets: hidden, their visuals still hit.
    for (const std::vector<cObject*>* places : {&m_vertical, &m_horizontal, &m_diagonal})
        for (cObject* place : *places)
            SetShown(place, false);
    for (const char* name : kWireNames) {
        cObject* wire = FindChild(name);
        if (!wire) {
            LOG_ERROR("connectors: the wire \"%s\" is missing; it cannot be used", name);
            wire = nullptr;
        }
        // A missing wire still takes a slot, or the wires after it would shift to other indexes
        // and so to another kind of socket.
        m_wires.push_back(wire);
        m_restPoses.push_back(wire ? wire->GetTransform().GetLocal() : matrix());
    }
    m_wirePlaces.assign(m_wires.size(), nullptr);
    m_indicator = FindChild("indicator");
    for (const auto& [a, b] : kFixedWiring) {
        m_fixedLinks.emplace(a, b);
        m_fixedLinks.emplace(b, a);
    }
    // m_fixedLinks is not changed after this, so Show can copy it again to drop whatever the
    // plugged wires added.
    m_links = m_fixedLinks;
    GetSoundHandle("put").Assign("connect");
    GetSoundHandle("take").Assign("button_click");
}

const std::vector<cObject*>& cConnectorsGame::GetPlaces(char kind) const
{
    return kind == 'v' ? m_vertical : kind == 'h' ? m_horizontal : m_diagonal;
}

void cConnectorsGame::Show()
{
    cMiniGame::Show();
    SetShown(m_indicator, false);
    m_wirePlaces.assign(m_wires.size(), nullptr);
    for (size_t i = 0; i < m_wires.size(); ++i)
        if (m_wires[i])
            m_wires[i]->GetTransform().SetLocal(m_restPoses[i]);
    m_carried = nullptr;
    m_links = m_fixedLinks;
    Relight();
}

void cConnectorsGame::AddLink(int a, int b)
{
    m_links.emplace(a, b);
    m_links.emplace(b, a);
}

void cConnectorsGame::RemoveLink(int a, int b)
{
    // erase returns the entry after the removed one, so the loop steps forward itself only when
    // nothing was erased.
    for (auto it = m_links.begin(); it != m_links.end();) {
        if ((it->first == a && it->second == b) || (it->first == b && it->second == a))
            it = m_links.erase(it);
        else
            ++it;
    }
}

bool cConnectorsGame::ParseLink(cObject* place, int& a, int& b)
{
    // Both numbers must be read: "12-16" gives a = 12 and b = 16, while "12" yields one number and
    // is refused.
    if (std::sscanf(place->GetProperty("link").c_str(), "%i-%i", &a, &b) == 2)
        return true;
    LOG_ERROR("connectors: the socket \"%s\" has no readable link (\"%s\")", place->GetName().c_str(),
              place->GetProperty("link").c_str());
    return false;
}

bool cConnectorsGame::IsLit(int node) const
{
    return node >= 0 && size_t(node) < m_lamps.size() && m_lamps[size_t(node)]->IsVisible();
}

void cConnectorsGame::Relight()
{
    for (cObject* lamp : m_lamps)
        SetShown(lamp, false);
    LightNode(0);
}

void cConnectorsGame::LightNode(int n)
{
    // A node without a lamp is ignored (the flood stops there).
    if (n < 0 || size_t(n) >= m_lamps.size())
        return;
    cObject* lamp = m_lamps[size_t(n)];
    // A lit lamp has been visited already. Since each link runs both ways, the flood would
    // otherwise bounce between two nodes forever: with the fixed wiring alone it lights 0, then 1,
    // and stops when 1 leads back to 0.
    if (lamp->IsVisible())
        return;
    // Comes after the lit test, so several routes to the goal within one flood start the victory
    // once.
    if (n == kGoalNode) {
        SetShown(m_indicator, true);
        StartVictoryWithSound();
    }
    SetShown(lamp, true);
    const auto [first, last] = m_links.equal_range(n);
    std::vector<int> next;
    for (auto it = first; it != last; ++it)
        next.push_back(it->second);
    for (int m : next)
        LightNode(m);
}

bool cConnectorsGame::ProcessInput()
{
    if (IsVictory())
        return false;
    if (!IsLeftPressed()) {
        if (m_carried && puzzle::PointerCrosses(GetPlayRect())) {
            const vector3 point = puzzle::PointerPoint();
            puzzle::SetWorldXY(m_carried, point.x, point.y);
        }
        return false;
    }
    if (m_carried)
        Drop();
    else
        PickUp();
    return false;
}

void cConnectorsGame::PickUp()
{
    for (size_t k = 0; k < m_wires.size(); ++k) {
        cObject* wire = m_wires[k];
        if (!wire || !IsHitByPickRay(wire))
            continue;
        m_carried = wire;
        PlaySound("take", false, true);
        wire->SetLayer(1);
        wire->GetTransform().GetLocalMatrix().m[3][2] = kCarriedZ;
        // Pulling a plugged wire cuts its link at once, so lamps fed only through it go dark
        // before it is dropped anywhere.
        if (cObject* place = m_wirePlaces[k]) {
            int a, b;
            if (ParseLink(place, a, b))
                RemoveLink(a, b);
            m_wirePlaces[k] = nullptr;
            Relight();
        }
        return;
    }
}

void cConnectorsGame::Drop()
{
    const size_t k = size_t(std::find(m_wires.begin(), m_wires.end(), m_carried) - m_wires.begin());
    const std::vector<cObject*>& places = k < 2 ? m_horizontal : k < 5 ? m_diagonal : m_vertical;
    cObject* target = nullptr;
    for (cObject* place : places)
        if (IsHitByPickRay(place)) {
            target = place;
            break;
        }
    // PickUp emptied the carried wire's own entry, so the socket it was just taken from counts as
    // free.
    const bool taken = target && std::find(m_wirePlaces.begin(), m_wirePlaces.end(), target) != m_wirePlaces.end();
    if (!target || taken) {
        m_carried->GetTransform().SetLocal(m_restPoses[k]);
        m_carried = nullptr;
        return;
    }
    PlaySound("put", false, true);
    const matrix& placeWorld = target->GetTransform().GetWorld();
    const float at[3] = {placeWorld.m[3][0], placeWorld.m[3][1], placeWorld.m[3][2]};
    matrix world;
    // Only the socket's position is taken, not its rotation or scale; its depth also replaces the
    // carried one.
    MatrixTranslation(world, at);
    m_carried->GetTransform().SetWorldMatrix(world);
    m_wirePlaces[k] = target;
    m_carried = nullptr;
    int a, b;
    if (ParseLink(target, a, b))
        AddLink(a, b);
    for (cObject* lamp : m_lamps)
        SetShown(lamp, false);
    LightNode(0);
}

void RegisterConnectorsGame()
{
    cMiniGameFactory::Provide("connectors", &Create);
}
