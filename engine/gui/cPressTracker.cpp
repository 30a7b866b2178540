/*
 * Turns the mouse button's state and a hover test into one step report per frame, and offers the
 * ray tests used for picking. Hover is settled first, then a press, then a release, each relying
 * on the flags left by the one before. Track therefore has to run every frame with the same
 * object.
 */
#include "engine/gui/cPressTracker.h"

#include "engine/gui/WidgetSupport.h"
#include "engine/input/cInputManager.h"
#include "engine/scene/cSceneManager.h"

cPressStep cPressTracker::Track(cObject* object)
{
    return Track(object, IsHovered(object));
}

cPressStep cPressTracker::Track(cObject* object, bool over)
{
    cPressStep step;
    // Read first, so that a press below records this frame's position.
    m_pointer = cSceneManager::GetInstance()->GetPickRay().origin;
    if (over != m_hover) {
        m_hover = over;
        step.hoverChanged = true;
        // Leaving lets go of the press, not of the drag.
        if (!over)
            m_pressed = false;
    }
    step.over = m_hover;

    cInputManager* input = cInputManager::GetInstance();
    if (m_hover && input->IsPressed(cInputManager::kMouseSlot, 0)) {
        step.pressed = true;
        m_pressed = true;
        m_dragging = true;
        m_pressPoint = m_pointer;
        if (m_capture == CaptureWhileHeld)
            object->SetCapture(true);
        return step;
    }
    if (input->IsReleased(cInputManager::kMouseSlot, 0)) {
        step.released = true;
        // Both flags are read before they are cleared. Press, leave, return, release gives
        // fromPress true but stayed false.
        step.fromPress = m_dragging;
        step.stayed = m_pressed;
        // Capture is given back only if a press here took it.
        if (m_dragging && m_capture == CaptureWhileHeld)
            object->SetCapture(false);
        m_pressed = false;
        m_dragging = false;
    }
    return step;
}

bool IsHitByPickRay(cObject* object)
{
    if (!object || !object->GetVisual())
        return false;
    float ray[6];
    object->GetLocalPickRay(ray);
    return object->HitTestVisual(ray);
}

bool IsPickable(const cObject* object)
{
    return object->IsVisible() && object->IsEnabled();
}

bool pick_detail::HitsNearer(cObject* object, const cObject* best)
{
    // The cheap depth comparison spares farther objects the ray test; at equal z the earlier
    // candidate stays.
    if (best && !(object->GetTransform().GetWorldZ() < best->GetTransform().GetWorldZ()))
        return false;
    return IsHitByPickRay(object);
}
