/*
 * Runs a clickable text whose font and colour follow the hover state. Property values are bound
 * straight to the members, so a newly written font or colour shows only at the next look refresh,
 * which an input step or ResetInput brings about.
 */
#include "engine/gui/cButtonText.h"

#include "engine/gui/WidgetSupport.h"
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
    const bool hover = m_press.IsHover();
    const int font = hover ? m_fontSelected : m_fontNormal;
    const uint32_t colour = hover ? m_colorSelected : m_colorNormal;
    // Font and colour are tested separately, so a state may change one and keep the other.
    if (font != -1)
        m_text->SetFontId(font);
    if (colour != 0) {
        float argb[4];
        ColorFromPacked(argb, colour);
        // The colour goes to the object's transform, whereas the font goes to the text visual.
        GetTransform().SetColor(argb);
    }
}

void cButtonText::ResetInput()
{
    RefreshLook();
}

bool cButtonText::ProcessInput()
{
    const cPressStep step = m_press.Track(this);
    if (step.hoverChanged)
        RefreshLook();
    if (step.pressed) {
        RefreshLook();
        return false;
    }
    if (step.released) {
        // The tracker has already been updated, so the handler finds the look matching the current
        // hover.
        RefreshLook();
        // Last: the handler may delete the text button.
        if (step.over)
            RaiseEvent(m_onClick);
    }
    return false;
}
