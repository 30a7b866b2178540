#include "engine/gui/cButtonText.h"

#include "engine/gui/WidgetSupport.h"
#include "engine/input/cInputManager.h"
#include "engine/math/Math.h"

cButtonText::cButtonText(const std::string& name, cObject* parent)
    : cObject(name, parent), m_text(new cTextVisual(this)), m_onClick(CreateEvent("on_click"))
{
    SetVisual(m_text);
    BindTextProperties(this, m_text);
    PropertyMap& map = GetProperties().GetValues();
    BindIntVariable(map, "fontid_n", &m_fontNormal);
    BindIntVariable(map, "fontid_s", &m_fontSelected);
    BindColorVariable(map, "color_n", &m_colorNormal);
    BindColorVariable(map, "color_s", &m_colorSelected);
}

void cButtonText::RefreshLook()
{
    if (!IsEnabled())
        return;
    const int font = m_hover ? m_fontSelected : m_fontNormal;
    const uint32_t colour = m_hover ? m_colorSelected : m_colorNormal;
    if (font != -1)
        m_text->SetFontId(font);
    if (colour != 0) {
        float argb[4];
        ColorFromPacked(argb, colour);
        GetTransform().SetColor(argb);
    }
}

void cButtonText::ResetInput()
{
    RefreshLook();
}

bool cButtonText::ProcessInput()
{
    cInputManager* input = cInputManager::GetInstance();
    if (FollowPointer(this, m_hover, m_pressed))
        RefreshLook();
    if (m_hover && input->IsPressed(cInputManager::kMouseSlot, 0)) {
        m_pressed = true;
        RefreshLook();
        return false;
    }
    if (input->IsReleased(cInputManager::kMouseSlot, 0)) {
        m_pressed = false;
        RefreshLook();
        // Last: the handler may delete the text button.
        if (m_hover)
            RaiseEvent(m_onClick);
    }
    return false;
}
