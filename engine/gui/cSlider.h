#pragma once
// "slider": an integer between "min" and "max" chosen by dragging a knob
// along a track. The knob is the child whose property "object" is "button",
// the track the one whose "object" is "tracker" (the slider itself without
// one); both are found when the slider is loaded, and the knob's place in the
// scene is its place for the minimum. Every setting of the value raises
// "on_change". Hovering over the knob takes the input capture, so a drag
// goes on when the cursor leaves the knob.
//
// Sound where the plain arithmetic is not: min equal to max, or a track with
// no room, puts the knob at the start and never divides by zero; values set
// before loading (scene properties come before the children) are kept and
// applied when the slider is loaded.

#include "engine/gui/WidgetSupport.h"
#include "engine/gui/cModelVisual.h"
#include "engine/math/Math.h"
#include "engine/scene/cObject.h"

class cSlider : public cObject {
public:
    cSlider(const std::string& name, cObject* parent);
    void OnLoaded() override;
    bool ProcessInput() override;
    const char* GetTypeName() const override { return "slider"; }

    // Clamps to [min, max], moves the knob, raises "on_change".
    void SetValue(int value);
    int GetValue() const { return m_cur; }
    int GetMin() const { return m_min; }
    int GetMax() const { return m_max; }
    bool IsDragging() const { return m_dragging; }
    bool IsLoaded() const { return m_loaded; }
    // The knob while it is still a child of the slider (null once it was
    // deleted or moved away); the track while it lives.
    cObject* GetKnob() { return ChildStill(m_knob, this); }
    cObject* GetTrack() const { return m_track.Get(); }
    const vector3& GetStart() const { return m_start; }
    const vector3& GetRange() const { return m_range; }

private:
    void SetMin(int value);
    void SetMax(int value);

    cModelVisual* m_model;
    cObjectHandler& m_onChange;
    cObjectWatch<cObject> m_knob;
    cObjectWatch<cObject> m_track;
    vector3 m_start{0, 0, 0};
    vector3 m_range{0, 0, 0};
    vector3 m_applied{0, 0, 0};
    int m_cur = 0;
    int m_min = 0;
    int m_max = 100;
    bool m_vertical = false;
    bool m_dragging = false;
    bool m_loaded = false;
};
