/*
 * Lets the player turn a globe and slide a ruler until the ruler's nail lies over the wanted
 * figure, then prick it. Globe and ruler are posed through the times of two stopped clips, which
 * DragStep changes with the cursor. A press on the nail runs Prick, and a hit makes Advance take
 * the next row of kRows, which names the next figure and the plaques to fade. After the last row
 * m_done ends the input, and Update plays the opening and then starts the victory.
 */
#include "game/minigames/globe/cGlobeGame.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/cLog.h"
#include "engine/gui/cPressTracker.h"
#include "engine/input/cInputManager.h"
#include "engine/math/Random.h"
#include "engine/math/cOrientedBox.h"
#include "game/minigames/PuzzlePointer.h"
#include "game/minigames/cMiniGameFactory.h"

namespace {

constexpr const char* kGlobeClip = "globroot1";
constexpr const char* kRulerClip = "rule_on";
constexpr const char* kFigurePath = "glob_stoika/south_bottom/sever_top/";

// What a prick of the target does at each step: the figure to prick next,
// the plaque faded in and the one faded out (-1: none), and the "roll".
struct Row {
    int next;
    int plaqueOn;
    int plaqueOff;
    bool roll;
};
// With the target starting at 0, the figures are pricked in the order 0, 2, 3, 5, 7. The last
// row's next figure is never asked for, because m_done is set with it.
constexpr Row kRows[cGlobeGame::kSteps] = {
    {2, 0, -1, true},
    {3, 1, 0, true},
    {5, 2, 1, true},
    {7, 3, 2, true},
    {7, -1, 3, false},
};

cMiniGame* Create(const std::string&, cObject* owner)
{
    return new cGlobeGame(owner);
}

// The box follows the object's world matrix, so a figure is tested as it stands after the globe
// has been turned.
cOrientedBox BoxOf(cObject* object)
{
    cOrientedBox box;
    box.SetBox(object->GetBoundingBox());
    box.SetMatrix(object->GetTransform().GetWorld());
    box.UpdateDerived();
    return box;
}

} // namespace

cGlobeGame::cGlobeGame(cObject* owner) : cMiniGame("globe", owner)
{
    m_background = FindChild("background");
    for (int i = 0; i < kPlaques; ++i)
        m_plaques[size_t(i)] = FindChild(kPlaqueNames[i]);
    m_ruler = FindByPath("glob_stoika/ruller");
    m_nail = FindByPath("glob_stoika/ruller/nail");
    m_globeTop = FindByPath("glob_stoika/south_bottom/sever_top");
    m_globeBody = FindByPath("glob_stoika/south_bottom");
    for (const char* name : kFigureNames) {
        cObject* figure = FindByPath(std::string(kFigurePath) + name);
        if (figure)
            figure->SetOwnLayer(1);
        else
            LOG_ERROR("globe: the figure \"%s\" is missing; it can never be pricked", name);
        // A missing figure is stored as null, so that the others keep the indices used in kRows.
        m_figures.push_back(figure);
    }
    if (!m_ruler || !m_nail || !m_globeTop || !m_globeBody)
        LOG_ERROR("globe: the ruler, its nail or the globe is missing; the puzzle cannot be solved");

    m_globeLength = m_globeBody ? m_globeBody->GetMotionControl().GetLength(kGlobeClip) : 0.0f;
    m_rulerLength = m_ruler ? m_ruler->GetMotionControl().GetLength(kRulerClip) : 0.0f;
    if (!(m_globeLength > 0))
        LOG_ERROR("globe: the clip \"%s\" has no length; the globe does not turn", kGlobeClip);

    puzzle::ClipCameraTo(GetGameCamera(), m_background);
    for (const char* sound : {"button_click", "roll", "keys"})
        GetSoundHandle(sound).Assign(sound);
    if (cObject* border = GetBorder()) {
        border->GetTransform().GetLocalMatrix().m[3][2] = -1100.0f;
        RefreshTransforms();
    }
}

void cGlobeGame::Show()
{
    cMiniGame::Show();
    m_opened = false;
    m_step = 0;
    cMotionControl& motion = GetMotionControl();
    motion.SetLoop(kGlobeClip, true);
    GetAnimationControl().SetLoop(kGlobeClip, true);
    // Both clips made current and held. Only they are stopped: the frame's
    // fade-in has just started and would stay frozen out of sight.
    motion.Play(kRulerClip);
    motion.Play(kGlobeClip);
    motion.Stop(kRulerClip);
    motion.Stop(kGlobeClip);
    const float start = RandomUnit();
    m_globeTime = m_globeLength > 0 ? start * m_globeLength : 0.0f;
    m_dragged = Dragged::None;
    m_rulerTime = 0;
    // The stopped clips do not run by themselves; setting their time is what poses the globe, here
    // at a random point, and the ruler at its start.
    motion.SetTime(kGlobeClip, m_globeTime);
    motion.SetTime(kRulerClip, 0);
    m_target = 0;
    m_done = false;
    // A game closed half way reopens at the first figure: a plaque left
    // lit would name the wrong one.
    for (cObject* plaque : m_plaques)
        if (plaque) {
            cMotionControl& fade = plaque->GetMotionControl();
            // Jumping to the end of the fade hides the plaque at once instead of letting it fade
            // out in view.
            fade.Play("fade_off");
            fade.SetTime("fade_off", fade.GetLength("fade_off"));
        }
}

// Brings a time into 0 to length, both ends included, so the globe can be turned round without
// end. With length 10, 12 gives 2 and -3 gives 7. A length that is zero, negative or not a number
// gives 0, which also keeps fmod from dividing by zero.
float cGlobeGame::WrapGlobeTime(float time, float length)
{
    if (!(length > 0))
        return 0.0f;
    if (time > length)
        return std::fmod(time, length);
    if (time < 0)
        return length - std::fmod(std::fabs(time), length);
    return time;
}

bool cGlobeGame::ProcessInput()
{
    // Dropping the drag here also means that a figure pressed earlier gets no answer from the nail
    // when the button is released.
    if (IsVictory() || m_done || IsClipPlaying()) {
        m_dragged = Dragged::None;
        return false;
    }
    if (IsLeftPressed()) {
        const bool nail = IsHitByPickRay(m_nail);
        if (nail)
            Prick();
        m_figurePressed = false;
        const bool figure = IsFigureUnderPointer();
        // The ruler is tested before the globe, so it is the one taken where both lie under the
        // pointer. A press on the nail can prick and start a drag as well.
        if (IsHitByPickRay(m_ruler)) {
            m_dragged = Dragged::Ruler;
        } else if (IsHitByPickRay(m_globeTop) || figure) {
            m_dragged = Dragged::GlobeTop;
            // If the same press hit the nail, Prick has already given the click and the nail's
            // motion, and the release must not repeat them.
            m_figurePressed = !nail && figure;
        } else {
            return false;
        }
        const float* cursor = cInputManager::GetInstance()->GetCursorPosition();
        std::copy(cursor, cursor + 3, m_lastCursor);
        std::copy(cursor, cursor + 3, m_pressCursor);
        return false;
    }
    if (!IsLeftDown()) {
        if (m_figurePressed && m_dragged == Dragged::GlobeTop && m_nail) {
            // A figure clicked, not pricked: the nail answers, to be seen.
            const float* cursor = cInputManager::GetInstance()->GetCursorPosition();
            // Compares only the places of press and release: a globe dragged away and back to
            // within kClickSlip still counts as clicked.
            if (std::hypot(cursor[0] - m_pressCursor[0], cursor[1] - m_pressCursor[1]) <= kClickSlip) {
                PlaySound("button_click", false, true);
                m_nail->GetMotionControl().Play("nail_miss");
            }
        }
        m_figurePressed = false;
        m_dragged = Dragged::None;
    } else if (m_dragged != Dragged::None) {
        DragStep();
    }
    return false;
}

bool cGlobeGame::IsFigureUnderPointer() const
{
    return std::any_of(m_figures.begin(), m_figures.end(),
                       [](cObject* figure) { return figure && IsHitByPickRay(figure); });
}

void cGlobeGame::DragStep()
{
    const float* cursor = cInputManager::GetInstance()->GetCursorPosition();
    if (m_dragged == Dragged::GlobeTop) {
        // Moving right by kGlobePixelsPerSecond pixels takes the clip one second on; moving left
        // takes it back, across the clip's start if need be.
        m_globeTime = WrapGlobeTime(m_globeTime + (cursor[0] - m_lastCursor[0]) / kGlobePixelsPerSecond, m_globeLength);
        std::copy(cursor, cursor + 3, m_lastCursor);
        if (m_globeBody)
            m_globeBody->GetMotionControl().SetTime(kGlobeClip, m_globeTime);
        return;
    }
    float d = (cursor[1] - m_lastCursor[1]) / kRulerPixelsPerSecond;
    // Steps below a thousandth of a second are ignored. The cursor is stored all the same, so they
    // do not add up.
    if (std::fabs(d) < 0.001f)
        d = 0;
    std::copy(cursor, cursor + 3, m_lastCursor);
    // Unlike the globe, the ruler stops at both ends. The max keeps the upper bound from falling
    // below the lower one, which std::clamp does not allow.
    m_rulerTime = std::clamp(m_rulerTime + d, 0.0f, std::max(m_rulerLength, 0.0f));
    if (m_ruler)
        m_ruler->GetMotionControl().SetTime(kRulerClip, m_rulerTime);
}

// Advance has to come before the nail's clip is chosen, since it may set m_done: "nail_hit"
// belongs to the prick that completes the last step.
void cGlobeGame::Prick()
{
    PlaySound("button_click", false, true);
    if (NailMeetsTarget())
        Advance();
    m_nail->GetMotionControl().Play(m_done ? "nail_hit" : "nail_miss");
}

// Compares the boxes in the world, not the pointer, so the result depends on how far globe and
// ruler have been moved.
bool cGlobeGame::NailMeetsTarget() const
{
    cObject* figure = GetFigure(m_target);
    if (!m_nail || !figure)
        return false;
    cOrientedBox nail = BoxOf(m_nail);
    cOrientedBox target = BoxOf(figure);
    return nail.Intersects(target);
}

void cGlobeGame::Advance()
{
    const Row& row = kRows[m_step];
    if (row.roll)
        PlaySound("roll", false, true);
    FadePlaque(row.plaqueOn, "fade_on");
    FadePlaque(row.plaqueOff, "fade_off");
    // m_step stays on the last row instead of running past it, so it remains a valid index into
    // kRows.
    if (m_step == kSteps - 1)
        m_done = true;
    else
        ++m_step;
    m_target = row.next;
}

// The table's -1 is passed on as it is; when GetPlaque gives null, nothing is played.
void cGlobeGame::FadePlaque(int plaque, const char* clip)
{
    if (cObject* object = GetPlaque(plaque))
        object->GetMotionControl().Play(clip);
}

void cGlobeGame::Update(float dt)
{
    cMiniGame::Update(dt);
    if (IsVictory() || !m_done || IsClipPlaying())
        return;
    // Goes through twice once the last prick's clips are over: the first pass starts the opening,
    // and m_opened lets a later one, after that clip has ended, start the victory.
    if (!m_opened) {
        m_opened = true;
        GetMotionControl().Play("globopen");
        PlaySound("keys", false, true);
        return;
    }
    StartVictoryWithSound();
}

void RegisterGlobeGame()
{
    cMiniGameFactory::Provide("globe", &Create);
}
