#include "engine/gui/cCheckBox.h"

#include "engine/gui/WidgetSupport.h"
#include "engine/input/cInputManager.h"

cCheckBox::cCheckBox(const std::string& name, cObject* parent)
    : cObject(name, parent), m_model(new cModelVisual(this)), m_onClick(CreateEvent("on_click"))
{
    SetVisual(m_model);
    BindBoolProperty(GetProperties().GetValues(), "checked", Accessor<bool>([this](bool* out) { *out = m_checked; }),
                     Accessor<bool>([this](bool* in) { SetChecked(*in); }));
}

void cCheckBox::GetLook(float& u, float& v) const
{
    if (!m_checked) {
        if (!IsEnabled())
            u = 0.5f, v = 0.5f;
        else if (m_pressed)
            u = 0.5f, v = 0.0f;
        else if (m_hover)
            u = 0.25f, v = 0.0f;
        else
            u = 0.0f, v = 0.0f;
    } else {
        if (!IsEnabled())
            u = 0.75f, v = 0.5f;
        else if (m_pressed)
            u = 0.25f, v = 0.5f;
        else if (m_hover)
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
    if (checked == m_checked)
        return;
    m_checked = checked;
    RefreshLook();
    RaiseEvent(m_onClick);
}

bool cCheckBox::ProcessInput()
{
    cInputManager* input = cInputManager::GetInstance();
    if (FollowPointer(this, m_hover, m_pressed) && !m_pressed)
        RefreshLook();
    if (m_hover && input->IsPressed(cInputManager::kMouseSlot, 0)) {
        m_pressed = true;
        RefreshLook();
        return false;
    }
    if (input->IsReleased(cInputManager::kMouseSlot, 0)) {
        const bool toggle = m_pressed;
        m_pressed = false;
        if (toggle) {
            m_checked = !m_checked;
            RefreshLook();
            // Last: the handler may delete the box.
            RaiseEvent(m_onClick);
        }
    }
    return false;
}
