/*
 * Turns an integer into an offset of the knob and a dragged cursor back into the integer. OnLoaded
 * measures the track and knob boxes into m_start and m_range; until it has run, the setters only
 * store. From then on the property setters and ProcessInput all go through SetValue, which clamps,
 * moves the knob and raises the event. m_applied holds the offset already put into the knob's
 * matrix, so the two must change together.
 */
#include "engine/gui/cSlider.h"

#include <cmath>

#include "engine/gui/WidgetSupport.h"
#include "engine/input/cInputManager.h"
#include "engine/scene/cSceneManager.h"

namespace {

// Searches direct children only and returns the first match, or null.
cObject* ChildWithRole(cObject* parent, const char* role)
{
    cHierarchy& children = parent->GetHierarchy();
    for (size_t i = 0; i < children.GetChildCount(); ++i)
        if (children.GetChild(i)->GetProperty("object") == role)
            return children.GetChild(i);
    return nullptr;
}

} // namespace

cSlider::cSlider(const std::string& name, cObject* parent)
    : cObject(name, parent), m_model(new cModelVisual(this)), m_onChange(CreateEvent("on_change"))
{
    SetVisual(m_model);
    PropertyMap& map = GetProperties().GetValues();
    // Writes to min and max go through the setters, so that the current value is clamped again
    // each time.
    BindIntProperty(map, "min", {}, Accessor<int>([this](int* v) { SetMin(*v); }));
    BindIntProperty(map, "max", {}, Accessor<int>([this](int* v) { SetMax(*v); }));
    BindIntProperty(map, "cur", Accessor<int>([this](int* v) { *v = m_cur; }),
                    Accessor<int>([this](int* v) { SetValue(*v); }));
    BindBoolVariable(map, "vertical", &m_vertical);
}

void cSlider::OnLoaded()
{
    cObject* knobObject = ChildWithRole(this, "button");
    cObject* trackObject = ChildWithRole(this, "tracker");
    if (!trackObject)
        trackObject = this;
    m_knob = knobObject;
    m_track = trackObject;
    // Children placed by scene data: their world matrices must be current.
    RefreshTransforms();
    const float* track = trackObject->GetBoundingBox();
    const float* knob = knobObject ? knobObject->GetBoundingBox() : nullptr;
    // A box whose minimum lies above its maximum is empty and counts as having no size.
    const bool knobBox = knob && knob[0] <= knob[3];
    if (!(track[0] <= track[3])) {
        m_start = vector3(0, 0, 0);
        m_range = vector3(0, 0, 0);
    } else {
        const vector3 knobMax = knobBox ? vector3(knob[3], knob[4], knob[5]) : vector3(0, 0, 0);
        const float knobWidth = knobBox ? knob[3] - knob[0] : 0.0f;
        const float knobHeight = knobBox ? knob[4] - knob[1] : 0.0f;
        // A track from 0 to 100 with a knob from -5 to 5 gives a start of 5 and a range of 95.
        m_start = vector3(track[0] + knobMax.x, track[1] + knobMax.y, track[2] + knobMax.z);
        m_range = vector3((track[3] - track[0]) - 0.5f * knobWidth, (track[4] - track[1]) - 0.5f * knobHeight,
                          track[5] - track[2]);
    }
    // The knob's present place becomes offset zero. m_loaded must be set before SetValue, which
    // would otherwise only store the value.
    m_applied = vector3(0, 0, 0);
    m_loaded = true;
    // What was set before loading takes effect now.
    SetValue(m_cur);
}

// Once loaded, a min of 150 with max still 100 makes the value 150; a later max of 200 keeps it.
void cSlider::SetMin(int value)
{
    m_min = value;
    SetValue(m_cur);
}

void cSlider::SetMax(int value)
{
    m_max = value;
    SetValue(m_cur);
}

void cSlider::SetValue(int value)
{
    if (!m_loaded) {
        // Kept as given: min and max may still come.
        m_cur = value;
        return;
    }
    // Clamped with max first, so that a max below min leaves min.
    if (value > m_max)
        value = m_max;
    if (value < m_min)
        value = m_min;
    m_cur = value;
    // Subtracted as doubles, because max - min can overflow an int.
    const double span = double(m_max) - double(m_min);
    const float fraction = span > 0 ? float((double(m_cur) - double(m_min)) / span) : 0.0f;
    const vector3 target = m_vertical ? vector3(0, m_range.y * fraction, 0) : vector3(m_range.x * fraction, 0, 0);
    if (cObject* knob = GetKnob()) {
        // Only the difference is added: with a range of 200 over 0 to 100, going from 25 to 75
        // moves the knob by 150 - 50 = 100.
        const vector3 step = target - m_applied;
        matrix move;
        const float t[3] = {step.x, step.y, step.z};
        MatrixTranslation(move, t);
        matrix world;
        MatrixMultiply(world, knob->GetTransform().GetWorld(), move);
        knob->GetTransform().SetWorldMatrix(world);
        knob->RefreshTransforms();
    }
    m_applied = target;
    // Raised last, when value and offset already agree, and even if the value did not change.
    RaiseEvent(m_onChange);
}

bool cSlider::ProcessInput()
{
    cInputManager* input = cInputManager::GetInstance();
    if (input->IsDown(cInputManager::kMouseSlot, 0) && m_dragging) {
        const Ray& ray = cSceneManager::GetInstance()->GetPickRay();
        const matrix& world = GetTransform().GetWorld();
        const float along = m_vertical ? ray.origin.y - world.m[3][1] - m_start.y : ray.origin.x - world.m[3][0] - m_start.x;
        const float range = m_vertical ? m_range.y : m_range.x;
        // The negated test also refuses NaN, before range is used as a divisor.
        if (!(range > 0.0f))
            return false;
        const float clamped = along < 0.0f ? 0.0f : along > range ? range : along;
        // With min 10, max 20 and range 50, a distance of 27 gives 5.4, cut to 5, so the value is
        // 15.
        const int value = int(std::trunc(double(clamped) * (double(m_max) - double(m_min)) / double(range))) + m_min;
        if (value != m_cur)
            SetValue(value);
        return false;
    }
    cObject* knob = GetKnob();
    const bool over = knob && knob->GetVisual() && IsHovered(knob);
    if (over != m_dragging) {
        m_dragging = over;
        SetCapture(over);
    } else if (over && cSceneManager::GetActiveCapture() != this) {
        // The capture was taken from it (its form was hidden): take it again.
        SetCapture(true);
    }
    return false;
}
