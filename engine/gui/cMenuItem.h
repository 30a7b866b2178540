#pragma once
// "menu_item": a text that clicks and stays checked. The items under one
// parent form a radio group: checking one writes "menu_select" = "false" to
// every other child of the parent. The direct child "selection" is visible
// exactly while the item is checked. A release over the item (wherever the
// press was) checks it and then raises "on_click".

#include "engine/gui/WidgetSupport.h"
#include "engine/gui/cPressTracker.h"
#include "engine/gui/cTextVisual.h"
#include "engine/scene/cObject.h"

class cMenuItem : public cObject {
public:
    cMenuItem(const std::string& name, cObject* parent);
    // Finds the direct child "selection" and gives it the checked state's
    // visibility.
    void OnLoaded() override;
    bool ProcessInput() override;
    const char* GetTypeName() const override { return "menu_item"; }

    // Nothing when unchanged; else stores it, unchecks the siblings when
    // checked, and shows or hides the selection child.
    void SetChecked(bool checked);
    bool IsChecked() const { return m_checked; }
    cTextVisual* GetTextVisual() const { return m_text; }
    // The child found when loaded, while it is still a child of the item
    // (null once it was deleted or moved away).
    cObject* GetSelection() { return ChildStill(m_selection, this); }

private:
    cTextVisual* m_text;
    cObjectHandler& m_onClick;
    cPressTracker m_press;
    cObjectWatch<cObject> m_selection;
    bool m_checked = false;
};
