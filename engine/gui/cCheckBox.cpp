/*
 * Runs a two-state box that toggles through mouse input or a property write; both routes store the
 * state, refresh the texture offset and then raise the event, so a handler reads the new state.
 */
#include "engine/gui/cCheckBox.h"

#include "engine/gui/WidgetSupport.h"

cCheckBox::cCheckBox(const std::string& name, cObject* parent)
    : cObject(name, parent), m_model(new cModelVisual(this)), m_onClick(CreateEvent("on_click"))
{
    SetVisual(m_model);
    BindBoolProperty(GetProperties().GetValues(), "checked", Accessor<bool>([this](bool* out) { *out = m_checked; }),
                     Accessor<bool>([this](bool* in) { SetChecked(*in); }));
}

// The atlas is filled in reading order, not one row per state. The top row holds unchecked normal,
// hovered, pressed, then checked normal; the bottom row holds checked hovered, checked pressed,
// unchecked disabled, checked disabled. A checked, hovered box thus gives (0, 0.5).
void cCheckBox::GetLook(float& u, float& v) const
{
    const bool pressed = m_press.IsPressed();
    const bool hover = m_press.IsHover();
    if (!m_checked) {
        if (!IsEnabled())
            u = 0.5f, v = 0.5f;
        else if (pressed)
            u = 0.5f, v = 0.0f;
        else if (hover)
            u = 0.25f, v = 0.0f;
        else
            u = 0.0f, v = 0.0f;
    } else {
        if (!IsEnabled())
            u = 0.75f, v = 0.5f;
        else if (pressed)
            u = 0.25f, v = 0.5f;
        else if (hover)
            u = 0.0f, v = 0.5f;
        else
            u = 0.75f, v = 0.0f;
    }
}

void cCheckBox::RefreshLook()
{
    float u, v;
    GetLook(u, v);
    m_model->SetTextureOffset(u, v);
}

void cCheckBox::ResetInput()
{
    RefreshLook();
}

void cCheckBox::SetChecked(bool checked)
{
    // Also stops a handler that writes the same state back from raising the event again.
    if (checked == m_checked)
        return;
    m_checked = checked;
    RefreshLook();
    RaiseEvent(m_onClick);
}

bool cCheckBox::ProcessInput()
{
    const cPressStep step = m_press.Track(this);
    if (step.hoverChanged && !m_press.IsPressed())
        RefreshLook();
    if (step.pressed) {
        RefreshLook();
        return false;
    }
    if (step.released && step.stayed) {
        m_checked = !m_checked;
        RefreshLook();
        // Last: the handler may delete the box.
        RaiseEvent(m_onClick);
    }
    return false;
}
