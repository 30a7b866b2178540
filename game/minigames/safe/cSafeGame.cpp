/*
 * Turns pointer movement round the handle into a dial position from 0 to 1, and checks the symbol
 * under that position when the button is released. ProcessInput grips, turns and releases over
 * successive calls, with m_dragging holding the state between them. m_position is the single
 * source for the dial's pose and for the symbol read, while m_progress counts how much of the
 * combination is done.
 */
#include "game/minigames/safe/cSafeGame.h"

#include <cmath>
#include <string>

#include "engine/core/cLog.h"
#include "engine/gui/cPressTracker.h"
#include "engine/scene/cSceneManager.h"
#include "engine/sound/cSoundPlayer.h"
#include "game/minigames/PuzzlePointer.h"
#include "game/minigames/cMiniGameFactory.h"
#include "game/minigames/safe/SafeWindows.h"

namespace {

cMiniGame* Create(const std::string&, cObject* owner)
{
    return new cSafeGame(owner);
}

vector3 PointerPosition()
{
    return cSceneManager::GetInstance()->GetPickRay().origin;
}

} // namespace

cSafeGame::cSafeGame(cObject* owner) : cMiniGame("safe", owner)
{
    m_handle = FindChild("handle");
    for (int i = 1; i <= 8; ++i) {
        cObject* symbol = FindChild("symbol_" + std::to_string(i) + "_active");
        if (!symbol)
            LOG_ERROR("Mini-game \"safe\" has no \"symbol_%d_active\"; it does not light", i);
        // A missing symbol is stored as null, so that the index still equals the symbol number:
        // symbol 0 is "symbol_1_active".
        m_symbols.push_back(symbol);
    }
    if (m_handle) {
        // The centre is taken once, in world space, from the handle's box. Every later turn is
        // measured about this point.
        float box[6];
        CopyBox(box, m_handle->GetBoundingBox());
        BoxTransform(box, m_handle->GetTransform().GetWorld());
        BoxCenter(box, m_centre);
    } else {
        LOG_ERROR("Mini-game \"safe\" has no \"handle\"; its dial cannot be turned");
    }
    GetSoundHandle("rotate").Assign("safe_rotate");
    GetSoundHandle("match").Assign("bingo");
}

void cSafeGame::Show()
{
    cMiniGame::Show();
    m_position = 0;
    m_dragging = false;
    // "rotate" current at its start. Only it is stopped: stopping every
    // clip would also stop the frame's fade-in, which Show has started, and
    // leave the frame with its close and skip buttons unseen.
    GetAnimationControl().Play("rotate");
    GetMotionControl().Play("rotate");
    GetAnimationControl().Stop("rotate");
    GetMotionControl().Stop("rotate");
    m_soundPause = 0;
    m_progress = 0;
}

void cSafeGame::Update(float dt)
{
    cMiniGame::Update(dt);
    // The pause runs down only in silence, so it is counted from the end of a tick and not from
    // its start.
    if (!cSoundPlayer::GetInstance()->HasSound(GetSoundHandle("rotate")))
        m_soundPause -= dt;
}

// 1.25 becomes 0.25 and -0.25 becomes 0.75. Exactly -1 gives 1 rather than 0, which reads as the
// same symbol.
float cSafeGame::Wrap(float position)
{
    if (position > 1)
        return std::fmod(position, 1.0f);
    if (position < 0)
        return 1 - std::fmod(-position, 1.0f);
    return position;
}

// Needs "rotate" to be the current clip, as Show leaves it. The position is a share of the clip:
// 0.25 sets the motion to a quarter of its length.
void cSafeGame::PoseDial()
{
    GetAnimationControl().SetPositionOf("rotate", m_position);
    GetMotionControl().SetTime("rotate", GetMotionControl().GetLength("rotate") * m_position);
}

bool cSafeGame::ProcessInput()
{
    if (IsVictory() || !m_handle)
        return false;
    if (!m_dragging) {
        if (IsLeftPressed() && IsHitByPickRay(m_handle)) {
            m_lastCursor = PointerPosition();
            m_dragging = true;
        }
        return false;
    }
    if (IsLeftDown()) {
        const vector3 p = PointerPosition();
        const vector3 moved(p.x - m_lastCursor.x, p.y - m_lastCursor.y, p.z - m_lastCursor.z);
        if (Vec3Length(moved) == 0)
            return false;
        // The dial follows the pointer's angle about its centre: a whole
        // circle of the pointer is one turn of the dial, the whole clip.
        const float turns = puzzle::SweptTurns(m_centre, m_lastCursor, p);
        if (turns == 0)
            return false;
        m_position = Wrap(m_position + turns);
        PoseDial();
        // The pause must be below 0, not just 0, so after Show an update has to pass before the
        // first tick.
        if (!cSoundPlayer::GetInstance()->HasSound(GetSoundHandle("rotate")) && m_soundPause < 0) {
            PlaySound("rotate", false, true);
            m_soundPause = kSoundPause;
        }
        return false;
    }
    // The button has been let go. A release at 0.35 reads symbol 3, which counts only if the
    // combination expects 3 at m_progress; otherwise the progress so far is kept.
    m_dragging = false;
    const int symbol = SafeSymbolAt(m_position);
    // The progress test comes before the lookup, since m_progress equals the array's size once the
    // combination is complete.
    if (symbol < 0 || m_progress >= int(kSafeAnswer.size()) || symbol != kSafeAnswer[size_t(m_progress)])
        return false;
    if (cObject* lamp = m_symbols[size_t(symbol)]) {
        lamp->GetAnimationControl().Play("light");
        lamp->GetMotionControl().Play("light");
    }
    PlaySound("match", false, true);
    if (++m_progress == int(kSafeAnswer.size()))
        StartVictoryWithSound();
    return false;
}

void RegisterSafeGame()
{
    cMiniGameFactory::Provide("safe", &Create);
}
