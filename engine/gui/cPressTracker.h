#pragma once
// Press, drag and release of the left mouse button on one scene object,
// followed frame by frame from the object's input pass: whether the pointer
// is over the object, a press made over it, the button held since (a drag:
// the pointer may leave the object and come back) and the release, over the
// object or elsewhere. Widgets, the location's clicks and the puzzles' drags
// all read the mouse this way.
//
// A tracker made with CaptureWhileHeld takes the scene's input capture for
// its object from the press to the release, so only that object gets input
// while it is dragged; without it, every object keeps getting input.
//
// When several objects lie under the pointer, PickNearest chooses the one
// nearest to the viewer.

#include "engine/math/Math.h"
#include "engine/scene/cObjectWatch.h"

class cObject;

// What one frame of Track brought.
struct cPressStep {
    // The pointer came onto the object or left it.
    bool hoverChanged = false;
    // The button went down over the object. A frame with a press over the
    // object reports no release.
    bool pressed = false;
    // The button went up, wherever the pointer is.
    bool released = false;
    // The pointer is over the object (after this frame's move).
    bool over = false;
    // With released: it ends a press made over the object (a drag), whether
    // or not the pointer left the object in between.
    bool fromPress = false;
    // With released: it ends a press made over the object, and the pointer
    // has not left the object since.
    bool stayed = false;
};

class cPressTracker {
public:
    enum Capture { NoCapture, CaptureWhileHeld };

    explicit cPressTracker(Capture capture = NoCapture) : m_capture(capture) {}

    // One frame for object: over it when the pick ray, in the object's local
    // space, crosses its visual's bounding box (never without a visual).
    cPressStep Track(cObject* object);
    // The same with the caller's own hover test (say, a pick among several
    // objects).
    cPressStep Track(cObject* object, bool over);

    bool IsHover() const { return m_hover; }
    // Held since a press over the object, and the pointer has not left it.
    bool IsPressed() const { return m_pressed; }
    // Held since a press over the object, wherever the pointer is now.
    bool IsDragging() const { return m_dragging; }
    // The pointer in world space (the scene's pick ray origin) at the last
    // Track, and at the last press over the object.
    const vector3& GetPointer() const { return m_pointer; }
    const vector3& GetPressPoint() const { return m_pressPoint; }

private:
    Capture m_capture;
    bool m_hover = false;
    bool m_pressed = false;
    bool m_dragging = false;
    vector3 m_pointer{0, 0, 0};
    vector3 m_pressPoint{0, 0, 0};
};

// The pick ray, taken into the object's local space, hits its visual
// (never without a visual).
bool IsHitByPickRay(cObject* object);

// Visible and enabled: what PickNearest takes by default.
bool IsPickable(const cObject* object);

namespace pick_detail {
inline cObject* ObjectOf(cObject* object) { return object; }
template <class T>
cObject* ObjectOf(const cObjectWatch<T>& watch)
{
    return watch.Get();
}
// object's world z is below best's (or there is no best) and the pick ray hits it.
bool HitsNearer(cObject* object, const cObject* best);
} // namespace pick_detail

// Of the candidates (object pointers or watches; null ones skipped) that
// accept lets through, the one hit by the pick ray nearest to the viewer:
// the smallest world z, the earlier one at equal z. Null when none is hit.
template <class Range, class Accept>
cObject* PickNearest(const Range& candidates, Accept accept)
{
    cObject* best = nullptr;
    for (const auto& candidate : candidates) {
        cObject* object = pick_detail::ObjectOf(candidate);
        if (object && accept(object) && pick_detail::HitsNearer(object, best))
            best = object;
    }
    return best;
}

template <class Range>
cObject* PickNearest(const Range& candidates)
{
    return PickNearest(candidates, &IsPickable);
}
