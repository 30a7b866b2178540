#pragma once
// "menu_item": a text that clicks and stays checked. The items under one
// parent form a radio group: checking one writes "menu_select" = "false" to
// every other child of the parent. The direct child "selection" is visible
// exactly while the item is checked. A release over the item (wherever the
// press was) checks it and then raises "on_click".

#include "engine/gui/cPressTracker.h"
#include "engine/gui/cTextVisual.h"
#include "engine/scene/cObject.h"

class cMenuItem : public cObject {
public:
    cMenuItem(const std::string& name, cObject* parent);
    // Finds the "selection" child and gives it the checked state's visibility.
    void OnLoaded() override;
    bool ProcessInput() override;
    const char* GetTypeName() const override { return "menu_item"; }

    // Nothing when unchanged; else stores it, unchecks the siblings when
    // checked, and shows or hides the selection child.
    void SetChecked(bool checked);
    bool IsChecked() const { return m_checked; }
    cTextVisual* GetTextVisual() const { return m_text; }
    // Looked up by name each time, so a removed child is never used.
    cObject* GetSelection() const { return FindChild("selection"); }

private:
    cTextVisual* m_text;
    cObjectHandler& m_onClick;
    cPressTracker m_press;
    bool m_checked = false;
};
