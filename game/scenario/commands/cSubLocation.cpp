// "sublocation": with a name, the close-up of that name (built as a child of
// the owner while the scenario is read) opens over the owner, when its scene
// has anything in it, and the scenario waits here until it is closed again;
// without a name, the owner's open close-up closes, or the owner itself when
// it is a close-up.
#include "engine/forms/cForm.h"
#include "engine/scene/cObjectWatch.h"
#include "game/core/cLocationInterface.h"
#include "game/scenario/cCommand.h"
#include "game/scenario/cCommandFactory.h"
#include "game/scenario/cHintContext.h"

namespace {

class cSubLocation : public cCommand {
public:
    using cCommand::cCommand;

    void ParseItem(const cXmlNode& item) override
    {
        const std::string name = Attribute(item, "name");
        if (name.empty())
            return;
        m_named = true;
        m_sublocation = m_owner->GetSublocation(name);
        m_form.Reset(m_sublocation ? m_sublocation->GetForm() : nullptr);
    }
    void Start() override
    {
        if (!m_named) {
            m_owner->CloseSublocation();
            return;
        }
        // A close-up that could not be built, or whose scene is empty, is not opened.
        cForm* form = m_form.Get();
        if (form && !form->GetHierarchy().GetChildren().empty())
            m_owner->OpenSublocation(m_sublocation);
    }
    int Update() override
    {
        cForm* form = m_form.Get();
        return form && form->IsVisible() ? kRunning : kDone;
    }
    const char* GetName() const override { return "sublocation"; }

    // Opening the close-up is a step the hint points at: always when one
    // object's hints are asked (the magnifier leaves these out), otherwise
    // only while something is left to do inside it.
    void CollectHints(std::vector<cHintRecord>& out, bool oneObject) override
    {
        if (m_sublocation && m_form) {
            bool worth = oneObject;
            if (!worth) {
                std::vector<cHintRecord> inside;
                m_sublocation->CollectRunningHints(inside);
                worth = !inside.empty();
            }
            if (worth)
                AddHintRecord(out, kHintType, m_sublocation->GetLocationName(), std::string());
        }
        cCommand::CollectHints(out, oneObject);
    }

    // The hint record of a close-up to open.
    static constexpr int kHintType = 3;

private:
    cLocationInterface* m_sublocation = nullptr;
    cObjectWatch<cForm> m_form;
    bool m_named = false;
};

} // namespace

RQX_SCENARIO_COMMAND("sublocation", cSubLocation);
