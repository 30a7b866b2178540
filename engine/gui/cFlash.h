#pragma once
// "flash": a model that shows for "visible_time" seconds, then hides for a
// random pause between "random_min" and "random_max" seconds, and again. In
// "manual" mode it stays hidden after each showing until "show_model" is
// written. Hidden means alpha 0, which keeps it and its children out of the
// render pass. A new flash is shown with its timer at 0, so its first update
// with a positive step hides it and starts a pause.

#include <random>

#include "engine/gui/cModelVisual.h"
#include "engine/scene/cObject.h"

class cFlash : public cObject {
public:
    cFlash(const std::string& name, cObject* parent);
    void Update(float dt) override;
    const char* GetTypeName() const override { return "flash"; }

    // Shown now, for the visible time.
    void ShowModel();
    bool IsShown() const { return m_shown; }
    float GetTimer() const { return m_timer; }

private:
    void ApplyShown();

    cModelVisual* m_model;
    float m_timer = 0.0f;
    float m_visibleTime = 0.3f;
    float m_randomMin = 5.0f;
    float m_randomMax = 10.0f;
    bool m_shown = true;
    bool m_manual = false;
    // The pauses are drawn from a generator of the flash's own, seeded once:
    // the game's seeded sequence stays the puzzles'.
    std::minstd_rand m_random;
};
