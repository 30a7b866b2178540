// The panel's hint button: the charge that refills it, its click, and the
// effects that show where a hint points.
#include <algorithm>

#include "engine/gui/WidgetSupport.h"
#include "game/core/cGameProgress.h"
#include "game/core/cGameServices.h"
#include "game/core/cLocationInterface.h"
#include "game/objects/cInventory.h"
#include "game/panel/cGamePanel.h"

namespace {

// The depth of the hint effects; the second one waits off screen without an item.
constexpr float kHintFxZ = -1600.0f;
const float kAwayPosition[3] = {-1000.0f, -1000.0f, 100.0f};

void PlaceAndPlay(cObject* fx, float x, float y, float z)
{
    matrix world;
    world.m[3][0] = x;
    world.m[3][1] = y;
    world.m[3][2] = z;
    fx->GetTransform().SetWorldMatrix(world);
    fx->GetMotionControl().Play("hint");
    fx->GetAnimationControl().Play("hint");
}

} // namespace

void cGamePanel::PoseHintButton(float charge)
{
    m_hintButton->GetAnimationControl().SetPosition(charge);
    m_hintButton->GetMotionControl().SetTime("hint", charge);
    // The charge holds the pose: a clip left running would keep the panel
    // appearing (or working) until the charge is full.
    m_hintButton->GetMotionControl().Stop("hint");
    m_hintButton->GetAnimationControl().Stop("hint");
}

void cGamePanel::StepHintCharge(float dt)
{
    cGameProgress* progress = cGameProgress::GetCurrent();
    if (!progress)
        return;
    float& charge = progress->hintCharge;
    if (charge < 1.0f) {
        // The first update after a hint was used.
        if (charge == 0.0f)
            PlayFormClip("hint");
        charge = std::clamp(charge + m_hintRate * dt, 0.0f, 1.0f);
        if (m_hintButton) {
            PoseHintButton(charge);
            m_hintButton->SetEnabled(false);
        }
        if (charge >= 1.0f) {
            PlayWidgetSound(m_hintFullSound);
            PlayFormClip("glow");
        }
        return;
    }
    if (m_hintButton) {
        PoseHintButton(1.0f);
        m_hintButton->SetEnabled(m_hintAllowed);
    }
}

void cGamePanel::OnHintClick(cObject*)
{
    if (DialogManager().IsActive())
        return;
    UseHintInCurrentLocation();
    m_pointerTaken = true;
}

void cGamePanel::ShowHint(const float position[3], const std::string& item)
{
    if (m_hintFx)
        PlaceAndPlay(m_hintFx, position[0], position[1], kHintFxZ);
    PlayWidgetSound(m_hintSound);
    if (!m_hintFx2)
        return;
    if (item.empty()) {
        PlaceAndPlay(m_hintFx2, kAwayPosition[0], kAwayPosition[1], kAwayPosition[2]);
        return;
    }
    for (cInventory* slot : m_usedSlots)
        if (slot->GetItem() == item) {
            const matrix& world = slot->GetTransform().GetWorld();
            PlaceAndPlay(m_hintFx2, world.m[3][0], world.m[3][1], kHintFxZ);
        }
}
