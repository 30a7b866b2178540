// "click": done when the player clicked an object of the location in this
// frame, with the object's name as its result, so that its children keyed by
// that name run. The item named by the element's "name" must be carried on
// the cursor (none: nothing may be carried), unless the magnifier shows.
#include <algorithm>
#include <set>

#include "engine/core/cLog.h"
#include "engine/scene/cObject.h"
#include "game/core/cGameServices.h"
#include "game/core/cLocationInterface.h"
#include "game/scenario/cCommandFactory.h"
#include "game/scenario/cHintContext.h"
#include "game/scenario/commands/cNamedCommand.h"

namespace {

class cClick : public cNamedCommand {
public:
    using cNamedCommand::cNamedCommand;

    void Start() override { m_result.clear(); }
    int Update() override
    {
        if (!m_owner->IsLensCursor() && GamePanel().GetCursorItem() != m_elementName)
            return kNotApplicable;
        m_result = m_owner->GetLastClick();
        return m_result.empty() ? kNotApplicable : kDone;
    }
    // The click is used once one of its branches runs.
    void OnChildRun() override { m_owner->SetClickUsed(); }
    const char* GetName() const override { return "click"; }

    // The records of the branches whose objects are enabled and visible,
    // each walked with the branch's object, needed item and place; a click
    // needing an item that no slot holds (or any item in one-object mode)
    // adds nothing.
    void CollectHints(std::vector<cHintRecord>& out, bool oneObject) override
    {
        cHintContext& context = HintContext();
        const cHintContext saved = context;
        const bool needsItem = !m_elementName.empty();
        if (!needsItem || GamePanel().HasInventoryItem(m_elementName, 0)) {
            context.item = m_elementName;
            if (!needsItem || !oneObject)
                CollectBranches(out, oneObject);
        }
        context.object = saved.object;
        context.item = saved.item;
        std::copy(saved.position, saved.position + 3, context.position);
    }

private:
    void CollectBranches(std::vector<cHintRecord>& out, bool oneObject)
    {
        cHintContext& context = HintContext();
        for (size_t i = 0; i < GetChildCount(); ++i) {
            cCommand* child = GetChild(i);
            const std::string& key = child->GetResultKey();
            cObject* object = m_owner->FindObject(key);
            if (!object) {
                // Once per object: the walk runs for every hovered frame.
                if (m_reported.insert(key).second)
                    LOG_ERROR("Object: %s not found!", key.c_str());
                continue;
            }
            if (oneObject && key != context.filterObject)
                continue;
            if (!object->IsEnabled() || !object->IsVisible())
                continue;
            context.object = key;
            HintPlace(object, context.position);
            if (!context.item.empty())
                AddHintRecord(out, 2, context.object, context.item);
            const std::string item = context.item;
            float position[3];
            std::copy(context.position, context.position + 3, position);
            child->CollectHints(out, oneObject);
            context.item = item;
            std::copy(position, position + 3, context.position);
        }
    }

    std::set<std::string> m_reported;
};

} // namespace

RQX_SCENARIO_COMMAND("click", cClick);
