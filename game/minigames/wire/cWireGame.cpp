#include "game/minigames/wire/cWireGame.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/cLog.h"
#include "game/minigames/PuzzlePointer.h"
#include "game/minigames/cMiniGameFactory.h"

namespace {

constexpr float kWinDelay = 1.0f;

cMiniGame* Create(const std::string&, cObject* owner)
{
    return new cWireGame(owner);
}

// The distance in x and y from p to the segment a..b.
float DistanceToSegment(const vector3& p, const vector3& a, const vector3& b)
{
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float length2 = dx * dx + dy * dy;
    float t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

vector3 WorldPlace(cObject* object)
{
    const matrix& world = object->GetTransform().GetWorld();
    return vector3(world.m[3][0], world.m[3][1], world.m[3][2]);
}

} // namespace

cWireGame::cWireGame(cObject* owner) : cMiniGame("wire", owner)
{
    for (int k = 1;; ++k) {
        cObject* left = FindChild("wire_" + std::to_string(k) + "_left");
        cObject* right = FindChild("wire_" + std::to_string(k) + "_right");
        if (!left || !right)
            break;
        m_wires.push_back({left, right});
    }
    if (m_wires.empty())
        LOG_ERROR("Mini-game \"wire\" has no wires (\"wire_1_left\" and \"wire_1_right\"); only skip ends it");
    m_cut.assign(m_wires.size(), false);
    GetSoundHandle("metal_cut").Assign("metal_cut");
}

void cWireGame::Show()
{
    cMiniGame::Show();
    m_strikes = 0;
    m_wire = 0;
    m_cutting = false;
    m_cut.assign(m_wires.size(), false);
}

int cWireGame::WireUnderPointer() const
{
    const vector3 pointer = puzzle::PointerPoint();
    int nearest = 0;
    float best = kReach;
    for (size_t i = 0; i < m_wires.size(); ++i) {
        if (m_cut[i])
            continue;
        const float d = DistanceToSegment(pointer, WorldPlace(m_wires[i].left), WorldPlace(m_wires[i].right));
        if (d < best) {
            best = d;
            nearest = int(i) + 1;
        }
    }
    return nearest;
}

bool cWireGame::ProcessInput()
{
    if (IsVictory() || IsClipPlaying() || !IsLeftPressed())
        return false;
    const int wire = WireUnderPointer();
    if (wire == 0)
        return false;
    ++m_strikes;
    m_wire = wire;
    m_cut[size_t(wire - 1)] = true;
    PlayClip("hit" + std::to_string(wire));
    m_cutting = true;
    return false;
}

void cWireGame::Update(float dt)
{
    cMiniGame::Update(dt);
    if (m_cutting) {
        const float length = std::max(GetAnimationControl().GetPlayingLength(), GetMotionControl().GetPlayingLength());
        const float time = std::max(GetAnimationControl().GetPlayingTime(), GetMotionControl().GetPlayingTime());
        // Nothing playing (a strike without clips) has no half way: no break.
        if (length > 0 && time / length > 0.5f) {
            PlaySound("metal_cut", false, true);
            PlayClip("break" + std::to_string(m_wire));
            m_cutting = false;
        }
    }
    if (!m_wires.empty() && m_strikes >= int(m_wires.size()) && !IsClipPlaying() && !IsVictory())
        StartVictory(kWinDelay);
}

void RegisterWireGame()
{
    cMiniGameFactory::Provide("wire", &Create);
}
