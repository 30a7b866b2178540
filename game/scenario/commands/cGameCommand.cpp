// "game": plays a puzzle. The puzzle of the item's "name" is made when the
// scenario is read (on the thread that builds the location), as a hidden
// child of the location; running the command brings it in front of the
// location at z -500 and shows it, with the "need_code" conversation first
// when the item has an "arg". The command waits while the puzzle is visible
// and then answers with the puzzle's result: "win" after a victory or a
// skip, empty after a close. A name that makes no puzzle counts as won at
// once (stored scenarios rely on it), logged with the name. A win is saved
// when the frame ends, with whatever the scenario makes of it in that frame.
#include <memory>

#include "engine/core/cLog.h"
#include "engine/forms/cForm.h"
#include "engine/math/Math.h"
#include "engine/scene/cObjectWatch.h"
#include "game/core/cGameProgress.h"
#include "game/core/cGameServices.h"
#include "game/core/cLocationInterface.h"
#include "game/core/cMiniGameInterface.h"
#include "game/scenario/cCommand.h"
#include "game/scenario/cCommandFactory.h"
#include "game/scenario/cHintContext.h"

namespace {

constexpr float kGameZ = -500.0f;

class cGameCommand : public cCommand {
public:
    using cCommand::cCommand;

    void ParseItem(const cXmlNode& item) override
    {
        const std::string name = Attribute(item, "name");
        m_game = MiniGameFactory().CreateMiniGame(m_owner, name);
        m_form = m_game ? m_game->GetForm() : nullptr;
        m_made = m_form.Get() != nullptr;
        m_code = Attribute(item, "arg");
        if (!m_made) {
            m_game = nullptr;
            LOG_ERROR("Scenario of \"%s\": the game \"%s\" makes no puzzle; the command counts it as won",
                      m_owner ? m_owner->GetLocationName().c_str() : "", name.c_str());
        }
    }
    void Start() override
    {
        cMiniGameInterface* game = Game();
        if (!game)
            return;
        GamePanel().SetTooltip(std::u16string());
        cForm* form = game->GetForm();
        form->MoveInParent(false);
        matrix place;
        const float at[3] = {0.0f, 0.0f, kGameZ};
        MatrixTranslation(place, at);
        form->GetTransform().SetWorldMatrix(place);
        form->RefreshTransforms();
        game->ShowForm();
        if (!m_code.empty())
            game->ShowNeedCode(m_owner ? m_owner->GetLocationName() : std::string());
        // A sublocation draws only the puzzle while it is open.
        if (game->HasBorder() && m_owner)
            m_owner->SetOpenMiniGame(m_owner->IsCurrent() ? nullptr : game);
    }
    int Update() override
    {
        if (!m_made) {
            m_result = "win";
            return kDone;
        }
        cMiniGameInterface* game = Game();
        if (game && game->IsFormVisible())
            return kRunning;
        if (m_owner)
            m_owner->SetOpenMiniGame(nullptr);
        // A puzzle gone with its form was never won.
        m_result = game ? game->GetResult() : std::string();
        if (m_result == "win")
            cGameProgress::RequestSave();
        return kDone;
    }
    // A puzzle to play where the walk stands. A hint only points at a puzzle
    // whose win leads somewhere (a branch keyed "win"): one that can never
    // be won, or whose win changes nothing, does not move the player on.
    // The pointer's lens still shows over it: it answers a click.
    void CollectHints(std::vector<cHintRecord>& out, bool oneObject) override
    {
        const cHintContext& context = HintContext();
        if (oneObject || HasWinBranch())
            AddHintRecord(out, 5, context.object, context.item);
        cCommand::CollectHints(out, oneObject);
    }
    const char* GetName() const override { return "game"; }

private:
    bool HasWinBranch() const
    {
        for (size_t i = 0; i < GetChildCount(); ++i)
            if (GetChild(i)->GetResultKey() == "win")
                return true;
        return false;
    }
    // The puzzle while its form lives.
    cMiniGameInterface* Game() const { return m_form ? m_game : nullptr; }

    cMiniGameInterface* m_game = nullptr;
    cObjectWatch<cObject> m_form;
    bool m_made = false;
    std::string m_code;
};

} // namespace

RQX_SCENARIO_COMMAND("game", cGameCommand);
