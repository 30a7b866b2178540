// "command": one of the game's named actions that have no element of their
// own (the panel, the comics, movie and map screens, help windows, objects on
// the cursor, combining, the phases of a hidden-object search, the hint
// charge, the main menu, a restart, "onshow"). The item's "name" is the
// action; its other attributes are the action's arguments, used by position
// whatever they are called. An item named "hint" makes the command a hint
// target as well. The actions that open a screen, a help window or a search
// wait until it has closed.
//
// A missing argument reads as empty; an action given fewer arguments than it
// needs is logged when the scenario is read and then runs with the empties.
// An action name that is not one of the factory's action names is logged
// when read and does nothing.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <mutex>

#include "engine/core/cLog.h"
#include "engine/core/cXmlNode.h"
#include "engine/forms/cForm.h"
#include "engine/math/Math.h"
#include "engine/scene/cObjectWatch.h"
#include "engine/scene/cSceneManager.h"
#include "game/core/ItemNames.h"
#include "game/core/cGameProgress.h"
#include "game/core/cGameServices.h"
#include "game/core/cLocationInterface.h"
#include "game/scenario/cCommand.h"
#include "game/scenario/cHintContext.h"
#include "game/scenario/cCommandFactory.h"

namespace {

// The map opened by the action sits at this depth on layer 0.
constexpr float kMapZ = -50.0f;

class cActionCommand : public cCommand {
public:
    using cCommand::cCommand;

    ~cActionCommand() override
    {
        if (HasIspyPage())
            GamePanel().RemoveIspyPage(Argument(2), this);
    }

    void ParseItem(const cXmlNode& item) override
    {
        m_action = Attribute(item, "name");
        if (m_action == "hint") {
            m_hint = true;
            return;
        }
        const auto& actions = cCommandFactory::kActionNames;
        if (std::find(std::begin(actions), std::end(actions), m_action) == std::end(actions))
            LOG_ERROR("Scenario of \"%s\": \"%s\" is no action; the command does nothing",
                      m_owner ? m_owner->GetLocationName().c_str() : "", m_action.c_str());
        m_arguments.clear();
        for (const cXmlNode* attribute = item.GetFirstAttribute(); attribute; attribute = attribute->GetNext())
            if (attribute->name != "name")
                m_arguments.emplace_back(attribute->name, attribute->value);
        CheckArgumentCount();
        Prepare();
    }

    void Start() override
    {
        m_opened = Opened::None;
        m_screen = nullptr;
        m_openedForm.Reset();
        cGameProgress* progress = cGameProgress::GetCurrent();
        if (m_action == "show_panel") {
            if (!GamePanel().IsFormVisible())
                cLocationInterface::ShowPanel(true);
        } else if (m_action == "hide_panel") {
            if (GamePanel().IsFormWorking())
                cLocationInterface::ShowPanel(false);
        } else if (m_action == "back_mmenu") {
            cLocationInterface::BackToMainMenu(false);
        } else if (m_action == "fly_start") {
            if (m_owner)
                m_owner->SetLastClicked(Argument(1));
        } else if (m_action == "fill_hint") {
            if (progress)
                progress->hintCharge = 1.0f;
            GamePanel().PlayFormClip("glow");
        } else if (m_action == "comics" || m_action == "movie") {
            OpenScreen();
        } else if (m_action == "map") {
            OpenMap(progress);
        } else if (m_action == "add_to_cursor") {
            if (m_owner)
                m_owner->AddToCursor(Argument(1));
        } else if (m_action == "remove_cursor") {
            if (m_owner)
                m_owner->RemoveFromCursor(Argument(1));
        } else if (m_action == "combine") {
            GamePanel().CombineItems(m_arguments);
        } else if (m_action == "help") {
            // A location's first step runs while it is built, behind the map
            // or before it shows: its help window waits for the location to
            // be in front, or it would hold the input the map's close needs.
            m_helpWaiting = !CanShowHelp();
            if (!m_helpWaiting)
                ShowHelpNow();
        } else if (m_action == "enable_ispy_help") {
            if (m_owner)
                m_owner->EnableIspyHelp();
        } else if (m_action == "restart_game") {
            if (progress)
                progress->restartRequested = true;
        } else if (m_action == "ispy") {
            StartIspy();
        }
    }

    int Update() override
    {
        if (m_action == "onshow")
            return m_owner && m_owner->TakeJustShown() ? kDone : kNotApplicable;
        if (m_opened != Opened::None) {
            if (IsOpenedStillOpen())
                return kRunning;
            if (m_opened == Opened::Screen && m_owner)
                m_owner->SetAmbientOn(true);
            return kDone;
        }
        if (m_action == "ispy") {
            const std::string& phase = Argument(1);
            cGamePanelInterface& panel = GamePanel();
            if (phase == "collect" && (cLocationInterface::sIspySearch || panel.HasCollectFlights()))
                return kRunning;
            if (phase == "stop" && panel.IsFormMotionPlaying("ispy_close"))
                return kRunning;
            return kDone;
        }
        if (m_action == "help") {
            if (m_helpWaiting) {
                if (!CanShowHelp())
                    return kRunning;
                m_helpWaiting = false;
                ShowHelpNow();
            }
            return HelpManager().IsActive() ? kRunning : kDone;
        }
        return kDone;
    }

    bool RestoreState(cStream& stream) override
    {
        if (!cCommand::RestoreState(stream))
            return false;
        // The search's help stays on for the rest of the location's life, and
        // a step after this one (nested in it) runs only once it has run: a
        // location restored there has the help on again.
        if (m_action == "enable_ispy_help" && m_owner && m_owner->GetRunning() &&
            m_owner->GetRunning() != this && Holds(m_owner->GetRunning()))
            m_owner->EnableIspyHelp();
        return true;
    }

    void CollectHints(std::vector<cHintRecord>& out, bool oneObject) override
    {
        if (m_hint)
            AddHintRecord(out, 2, Argument(1), std::string());
        cCommand::CollectHints(out, oneObject);
    }

    const char* GetName() const override { return "command"; }

    // The object a scoped path names: "loc:" (or no scope) a dotted path in
    // the owner location, "gpanel:" a path in the panel with "\" or "/"
    // between the names. Null for another scope, an empty path or a missing
    // object.
    cObject* ResolvePath(const std::string& path) const
    {
        const size_t colon = path.find(':');
        const std::string scope = colon == std::string::npos ? std::string() : path.substr(0, colon);
        std::string rest = colon == std::string::npos ? path : path.substr(colon + 1);
        if (rest.empty())
            return nullptr;
        if (scope.empty() || scope == "loc")
            return m_owner ? m_owner->FindObject(rest) : nullptr;
        if (scope == "gpanel") {
            std::replace(rest.begin(), rest.end(), '\\', '/');
            return GamePanel().FindInForm(rest);
        }
        LOG_ERROR("Scenario action \"%s\": the path \"%s\" has an unknown scope", m_action.c_str(), path.c_str());
        return nullptr;
    }

private:
    enum class Opened { None, Screen, Map };

    // The argument at a place counted from 1; empty past the end.
    const std::string& Argument(size_t place) const
    {
        static const std::string none;
        return place >= 1 && place <= m_arguments.size() ? m_arguments[place - 1].second : none;
    }

    // The help shows over its own location at work, never over the map.
    bool CanShowHelp()
    {
        if (MapForm().IsFormVisible())
            return false;
        return !m_owner || m_owner->GetFormState() == cForm::Working;
    }

    void ShowHelpNow()
    {
        cObject* highlight = m_arguments.size() >= 4 ? ResolvePath(Argument(4)) : nullptr;
        HelpManager().ShowHelp(Argument(1), Argument(2), ResolvePath(Argument(3)), highlight);
    }

    bool HasIspyPage() const { return m_action == "ispy" && Argument(1) == "start" && m_arguments.size() >= 2; }

    void CheckArgumentCount() const
    {
        size_t needed = 0;
        if (m_action == "comics" || m_action == "movie" || m_action == "map" || m_action == "add_to_cursor" ||
            m_action == "ispy")
            needed = 1;
        if (m_action == "help" || (m_action == "ispy" && Argument(1) == "random"))
            needed = 3;
        if (m_arguments.size() < needed)
            LOG_ERROR("Scenario of \"%s\": the action \"%s\" has %zu of its %zu arguments; the rest read as empty",
                      m_owner ? m_owner->GetLocationName().c_str() : "", m_action.c_str(), m_arguments.size(),
                      needed);
    }

    // What the action builds while the scenario is read.
    void Prepare()
    {
        if (!m_owner)
            return;
        if (m_action == "comics" && !Argument(1).empty())
            m_owner->PrepareComics(Argument(1));
        else if (m_action == "movie" && !Argument(1).empty())
            m_owner->PrepareMovie(Argument(1));
        else if (HasIspyPage()) {
            // The panel belongs to the main thread: a loader thread adds the
            // page under the scene lock, between two frames.
            if (!cSceneManager::HasInstance()) {
                GamePanel().AddIspyPage(Argument(2), this);
                return;
            }
            std::lock_guard<std::recursive_mutex> guard(cSceneManager::GetInstance()->GetLock());
            GamePanel().AddIspyPage(Argument(2), this);
        }
    }

    void OpenScreen()
    {
        if (!m_owner)
            return;
        m_owner->SetAmbientOn(false);
        const bool movie = m_action == "movie";
        cGameScreenInterface* screen = movie ? m_owner->OpenMovie(Argument(1)) : m_owner->OpenComics(Argument(1));
        cForm* form = screen ? screen->GetForm() : nullptr;
        if (!form) {
            // Nothing opened: nothing will turn the ambient sounds back on.
            m_owner->SetAmbientOn(true);
            return;
        }
        if (movie)
            form->SetProperty("notclicked", m_arguments.size() >= 2 && Argument(2) == "notclick" ? "true" : "false");
        m_screen = screen;
        m_openedForm.Reset(form);
        m_opened = Opened::Screen;
    }

    void OpenMap(cGameProgress* progress)
    {
        cLocationInterface::LeaveLocationForMap();
        if (m_owner)
            m_owner->SetAmbientOn(false);
        cMapFormInterface& map = MapForm();
        cForm* form = map.GetForm();
        if (!form) {
            LOG_ERROR("%s", "The scenario opens the map, but there is no map");
            return;
        }
        // The location is taken off the list so that "complete" adds it
        // again as the newest and announces it.
        // The list holds location numbers less one; the lowest number has
        // no entry (and no number below it).
        const int32_t number = ParseDecimalInt(Argument(1));
        if (progress && number > INT32_MIN) {
            std::vector<int32_t>& opened = progress->mapLocations;
            const auto found = std::find(opened.begin(), opened.end(), number - 1);
            if (found != opened.end())
                opened.erase(found);
        }
        map.ShowForm();
        form->SetLayer(0);
        matrix place;
        const float at[3] = {0.0f, 0.0f, kMapZ};
        MatrixTranslation(place, at);
        form->GetTransform().SetWorldMatrix(place);
        form->RefreshTransforms();
        form->SetProperty("complete", Argument(1));
        m_openedForm.Reset(form);
        m_opened = Opened::Map;
        // Written by the profile writer's thread: the frame that opens the
        // map does not wait for the disk.
        if (progress && !progress->SaveLater())
            LOG_ERROR("%s", "The progress could not be written when the map opened");
    }

    bool IsOpenedStillOpen()
    {
        // A screen destroyed while waited for counts as closed.
        if (!m_openedForm)
            return false;
        if (m_opened == Opened::Map)
            return MapForm().GetForm() == m_openedForm.Get() && MapForm().IsOpen();
        return m_screen->IsOpen();
    }

    void StartIspy()
    {
        if (!m_owner)
            return;
        const std::string& phase = Argument(1);
        if (phase == "start") {
            m_owner->SetIspyMode(Argument(2), true, false);
        } else if (phase == "random") {
            m_owner->SetIspyTotal(ParseDecimalInt(Argument(2)));
            m_owner->AddRandomIspyItems(ParseDecimalInt(Argument(3)));
        } else if (phase == "collect") {
            m_owner->StartIspySearch();
        } else if (phase == "stop") {
            m_owner->SetIspyMode(std::string(), false, false);
        }
    }

    std::string m_action;
    cActionArguments m_arguments;
    bool m_hint = false;
    bool m_helpWaiting = false;
    Opened m_opened = Opened::None;
    cGameScreenInterface* m_screen = nullptr;
    cObjectWatch<cObject> m_openedForm;
};

} // namespace

RQX_SCENARIO_COMMAND("command", cActionCommand);
