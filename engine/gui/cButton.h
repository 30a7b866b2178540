#pragma once
// "button": a model whose texture atlas holds four looks in its quadrants
// (normal, hovered, pressed, disabled). A press over the button arms it and
// plays the click sound; the release over an armed button raises "on_click".
// Leaving while held clears the pressed look but not the arming, so coming
// back and releasing still clicks; a release anywhere else disarms.

#include "engine/gui/WidgetSupport.h"
#include "engine/gui/cModelVisual.h"
#include "engine/gui/cPressTracker.h"
#include "engine/scene/cObject.h"

class cButton : public cObject {
public:
    // The click sound is "button_click" until "click_snd" names another.
    cButton(const std::string& name, cObject* parent);
    ~cButton() override;

    bool ProcessInput() override;
    void ResetInput() override;
    const char* GetTypeName() const override { return "button"; }

    void SetClickSound(const std::string& name) { AssignSound(m_clickSound, name); }
    // Hover, press and arming (IsDragging: pressed on and not yet released,
    // wherever the pointer is).
    const cPressTracker& GetPress() const { return m_press; }
    cModelVisual* GetModelVisual() const { return m_model; }
    // The texture offset of the current look.
    void GetLook(float& u, float& v) const;

private:
    void RefreshLook();

    cModelVisual* m_model;
    cObjectHandler& m_onClick;
    cSoundHandle m_clickSound;
    cPressTracker m_press;
};
