/*
 * Keeps one checked flag per item and makes it exclusive among siblings through their properties,
 * not their types. Clicks and property writes both go through SetChecked, which also updates the
 * selection child.
 */
#include "engine/gui/cMenuItem.h"

#include "engine/gui/WidgetSupport.h"

cMenuItem::cMenuItem(const std::string& name, cObject* parent)
    : cObject(name, parent), m_text(new cTextVisual(this)), m_onClick(CreateEvent("on_click"))
{
    SetVisual(m_text);
    BindTextProperties(this, m_text);
    PropertyMap& map = GetProperties().GetValues();
    // Both names read and write the same flag.
    for (const char* property : {"checked", "menu_select"})
        BindBoolProperty(map, property, Accessor<bool>([this](bool* out) { *out = m_checked; }),
                         Accessor<bool>([this](bool* in) { SetChecked(*in); }));
}

void cMenuItem::OnLoaded()
{
    m_selection = FindChild("selection");
    // Applied directly, because SetChecked returns early when the state is unchanged.
    if (cObject* selection = GetSelection())
        selection->SetVisible(m_checked);
}

void cMenuItem::SetChecked(bool checked)
{
    // An item already unchecked stops here; one being unchecked never writes to its siblings, so
    // the calls cannot go round in circles.
    if (checked == m_checked)
        return;
    m_checked = checked;
    if (checked) {
        if (cObject* parent = GetParent()) {
            // By position: a sibling's setter does not change the list, but
            // stay within it whatever happens.
            cHierarchy& siblings = parent->GetHierarchy();
            for (size_t i = 0; i < siblings.GetChildCount(); ++i) {
                cObject* sibling = siblings.GetChild(i);
                if (sibling != this)
                    sibling->SetProperty("menu_select", "false");
            }
        }
    }
    if (cObject* selection = GetSelection())
        selection->SetVisible(m_checked);
}

bool cMenuItem::ProcessInput()
{
    const cPressStep step = m_press.Track(this);
    if (step.released && step.over) {
        // Checked before the event, so handlers see the new state. Clicking an item already
        // checked still raises the event.
        SetChecked(true);
        RaiseEvent(m_onClick);
    }
    return false;
}
