/*
 * Runs a clickable model: an input pass feeds the press tracker, and the step it returns decides
 * whether the look changes, the sound plays or the event is raised. The look is not stored but
 * derived from the enabled state and the tracker, so a refresh has to follow the change.
 */
#include "engine/gui/cButton.h"


cButton::cButton(const std::string& name, cObject* parent)
    : cObject(name, parent), m_model(new cModelVisual(this)), m_onClick(CreateEvent("on_click"))
{
    SetVisual(m_model);
    AssignSound(m_clickSound, "button_click");
    BindStringProperty(GetProperties().GetValues(), "click_snd", {},
                       Accessor<std::string>([this](std::string* name) { SetClickSound(*name); }));
}

cButton::~cButton()
{
    m_clickSound.Reset();
}

void cButton::GetLook(float& u, float& v) const
{
    u = v = 0.0f;
    if (!IsEnabled())
        u = v = 0.5f;
    else if (m_press.IsPressed())
        v = 0.5f;
    else if (m_press.IsHover())
        u = 0.5f;
}

void cButton::RefreshLook()
{
    float u, v;
    GetLook(u, v);
    m_model->SetTextureOffset(u, v);
}

void cButton::ResetInput()
{
    RefreshLook();
}

bool cButton::ProcessInput()
{
    // Read before Track updates the tracker, so a press reported while already held does not sound
    // again.
    const bool held = m_press.IsPressed();
    const cPressStep step = m_press.Track(this);
    // While pressed, hover does not affect the offset, so no refresh is needed.
    if (step.hoverChanged && !m_press.IsPressed())
        RefreshLook();
    if (step.pressed) {
        if (!held)
            PlayWidgetSound(m_clickSound);
        RefreshLook();
        return false;
    }
    if (step.released) {
        RefreshLook();
        // Last: the handler may delete the button.
        if (step.over && step.fromPress)
            RaiseEvent(m_onClick);
    }
    return false;
}
