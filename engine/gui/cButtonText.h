#pragma once
// "button_text": a text that clicks. Hovered it takes the selected font and
// colour ("fontid_s", "color_s"), otherwise the normal ones ("fontid_n",
// "color_n"); a font of -1 and a colour of 0 leave the look alone. A release
// over it raises "on_click" wherever the press was; there is no sound. A
// disabled text button keeps the look it had.

#include <cstdint>

#include "engine/gui/cPressTracker.h"
#include "engine/gui/cTextVisual.h"
#include "engine/scene/cObject.h"

class cButtonText : public cObject {
public:
    cButtonText(const std::string& name, cObject* parent);
    bool ProcessInput() override;
    void ResetInput() override;
    const char* GetTypeName() const override { return "button_text"; }

    cTextVisual* GetTextVisual() const { return m_text; }
    const cPressTracker& GetPress() const { return m_press; }

private:
    void RefreshLook();

    cTextVisual* m_text;
    cObjectHandler& m_onClick;
    cPressTracker m_press;
    int m_fontSelected = -1;
    int m_fontNormal = -1;
    uint32_t m_colorSelected = 0x2000ff00u;
    uint32_t m_colorNormal = 0xffffffffu;
};
