#pragma once
// "checkbox": a model whose 4 x 2 texture atlas holds the looks of the
// unchecked and checked box (normal, hovered, pressed, disabled). A press
// over the box and a release without leaving it toggles "checked" and raises
// "on_click"; so does writing "checked" with a different state.

#include "engine/gui/cModelVisual.h"
#include "engine/gui/cPressTracker.h"
#include "engine/scene/cObject.h"

class cCheckBox : public cObject {
public:
    cCheckBox(const std::string& name, cObject* parent);
    bool ProcessInput() override;
    void ResetInput() override;
    const char* GetTypeName() const override { return "checkbox"; }

    // When it differs: stores it, refreshes the look, raises "on_click".
    void SetChecked(bool checked);
    bool IsChecked() const { return m_checked; }
    const cPressTracker& GetPress() const { return m_press; }
    cModelVisual* GetModelVisual() const { return m_model; }
    void GetLook(float& u, float& v) const;

private:
    void RefreshLook();

    cModelVisual* m_model;
    cObjectHandler& m_onClick;
    cPressTracker m_press;
    bool m_checked = false;
};
