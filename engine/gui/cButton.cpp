#include "engine/gui/cButton.h"

#include "engine/input/cInputManager.h"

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
    else if (m_pressed)
        v = 0.5f;
    else if (m_hover)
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
    cInputManager* input = cInputManager::GetInstance();
    if (FollowPointer(this, m_hover, m_pressed) && !m_pressed)
        RefreshLook();
    if (m_hover && input->IsPressed(cInputManager::kMouseSlot, 0)) {
        if (!m_pressed)
            PlayWidgetSound(m_clickSound);
        m_pressed = true;
        m_armed = true;
        RefreshLook();
        return false;
    }
    if (input->IsReleased(cInputManager::kMouseSlot, 0)) {
        m_pressed = false;
        RefreshLook();
        const bool click = m_hover && m_armed;
        m_armed = false;
        // Last: the handler may delete the button.
        if (click)
            RaiseEvent(m_onClick);
    }
    return false;
}
