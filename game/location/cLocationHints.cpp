// The location's hints, wrong-click remarks and ambient sounds.
#include <algorithm>

#include "engine/math/Random.h"
#include "game/core/cGameProgress.h"
#include "game/core/cGameServices.h"
#include "game/location/cLocationForm.h"
#include "game/scenario/cHintContext.h"

namespace {

// The depth at which the panel shows a location's hint.
constexpr float kHintZ = -1200.0f;
// The wrong-click remarks "wrong1" .. "wrong15" of the group "special".
constexpr int kWrongClickLines = 15;

void SpendHintCharge()
{
    if (cGameProgress* progress = cGameProgress::GetCurrent())
        progress->hintCharge = 0.0f;
}

} // namespace

bool cLocationForm::UseHint()
{
    cGamePanelInterface& panel = GamePanel();
    if (sIspyMode) {
        // A search points at its next object, whatever the scenario offers.
        if (!m_ispyActive.empty() && !m_ispyActive.front().objects.empty()) {
            SpendHintCharge();
            float position[3];
            HintPlace(m_ispyActive.front().objects.front(), position);
            panel.ShowHint(position, std::string());
        }
        return true;
    }
    if (cLocationForm* open = m_openSublocation.Get(); open && open->UseHint())
        return true;
    std::vector<cHintRecord> records;
    CollectHints(records, std::string(), 0);
    if (!records.empty()) {
        SpendHintCharge();
        const cHintRecord& first = records.front();
        const float position[3] = {first.position[0], first.position[1], kHintZ};
        panel.ShowHint(position, first.item);
        return true;
    }
    if (IsCurrent())
        return true;
    // A close-up with nothing left to do tells the player to leave it.
    if (cObject* close = FindByPath("border/close")) {
        HelpManager().ShowHelp("rt", std::string(), close, nullptr);
        return true;
    }
    Hide();
    return false;
}

void cLocationForm::CollectHints(std::vector<cHintRecord>& out, const std::string& object, int dropType)
{
    ResetHintContext();
    if (!m_currentState)
        return;
    if (object.empty()) {
        m_currentState->CollectHints(out, false);
        std::stable_sort(out.begin(), out.end(),
                         [](const cHintRecord& a, const cHintRecord& b) { return a.type < b.type; });
        return;
    }
    HintContext().filterObject = object;
    m_currentState->CollectHints(out, true);
    out.erase(std::remove_if(out.begin(), out.end(), [&](const cHintRecord& r) { return r.type == dropType; }),
              out.end());
}

void cLocationForm::CollectRunningHints(std::vector<cHintRecord>& out)
{
    // Walked inside the location's own walk: its context comes back afterwards.
    const cHintContext saved = HintContext();
    ResetHintContext();
    if (m_running)
        m_running->CollectHints(out, false);
    HintContext() = saved;
}

void cLocationForm::ShowWrongClickRemark()
{
    cDialogManagerInterface& dialogs = DialogManager();
    if (dialogs.IsActive())
        return;
    dialogs.StartDialog("special", "wrong" + std::to_string(Random() % kWrongClickLines + 1));
}

void cLocationForm::StepAmbientSounds(float dt)
{
    m_ambient.Step(dt);
}

