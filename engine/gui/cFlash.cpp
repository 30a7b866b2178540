/*
 * Blinks an object by counting one timer down and flipping a shown flag whenever it drops below
 * zero, then writing that flag into the alpha of the object's colour.
 */
#include "engine/gui/cFlash.h"

#include "engine/gui/WidgetSupport.h"
#include "engine/math/Random.h"

cFlash::cFlash(const std::string& name, cObject* parent)
    : cObject(name, parent), m_model(new cModelVisual(this)), m_random(EntropySeed())
{
    SetVisual(m_model);
    PropertyMap& map = GetProperties().GetValues();
    BindBoolVariable(map, "manual", &m_manual);
    BindFloatVariable(map, "visible_time", &m_visibleTime);
    BindFloatVariable(map, "random_min", &m_randomMin);
    BindFloatVariable(map, "random_max", &m_randomMax);
    BindBoolProperty(map, "show_model", {}, Accessor<bool>([this](bool*) { ShowModel(); }));
}

void cFlash::ApplyShown()
{
    // Alpha comes first, so only it changes: shown gives 1, 1, 1, 1 and hidden 0, 1, 1, 1.
    const float colour[4] = {m_shown ? 1.0f : 0.0f, 1.0f, 1.0f, 1.0f};
    GetTransform().SetColor(colour);
}

void cFlash::ShowModel()
{
    m_shown = true;
    m_timer = m_visibleTime;
    ApplyShown();
}

void cFlash::Update(float dt)
{
    m_timer -= dt;
    if (m_timer < 0.0f) {
        // With the default pauses, a draw of 0.5 hides it for 5 + 5 * 0.5 = 7.5 seconds.
        m_shown = m_manual ? false : !m_shown;
        m_timer = m_shown ? m_visibleTime : m_randomMin + (m_randomMax - m_randomMin) *
                                                  std::uniform_real_distribution<float>(0.0f, 1.0f)(m_random);
        ApplyShown();
    }
    cObject::Update(dt);
}
