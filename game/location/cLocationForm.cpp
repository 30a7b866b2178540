#include "game/location/cLocationForm.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <mutex>

#include "engine/core/cLog.h"
#include "engine/forms/cProfileManager.h"
#include "engine/gui/cCursorManager.h"
#include "engine/gui/cPressTracker.h"
#include "engine/input/cInputManager.h"
#include "engine/math/Random.h"
#include "engine/sound/cSoundManager.h"
#include "engine/resources/cResourceHandle.h"
#include "engine/resources/cXmlResource.h"
#include "engine/scene/ObjectColor.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/cMotionPlayer.h"
#include "engine/scene/cSceneResource.h"
#include "engine/scene/cVisual.h"
#include "engine/text/cTextManager.h"
#include "game/core/ItemNames.h"
#include "game/core/MainThreadServices.h"
#include "game/core/cGameProgress.h"
#include "game/core/cGameServices.h"
#include "game/core/cMiniGameInterface.h"
#include "game/objects/cLight.h"
#include "game/scenario/cCommand.h"
#include "platform/input/KeyCodes.h"

namespace {

namespace key = platform::key;

// The locations the cheat keys travel between: "location" and a number.
constexpr size_t kNumberedPrefix = 8;
constexpr int kFirstNumbered = 1;
constexpr int kLastNumbered = 14;
// The hints that do not make the magnifier cursor: opening a sublocation.
constexpr int kSublocationHint = 3;

bool IsKeyPressed(std::uint8_t code)
{
    return cInputManager::GetInstance()->IsPressed(cInputManager::kKeyboardSlot, code);
}

bool IsLeftPressed()
{
    return cInputManager::GetInstance()->IsPressed(cInputManager::kMouseSlot, 0);
}

bool IsCheatMode()
{
    return cProfileManager::GetInstance()->cheatMode;
}

void ClearSoundPlayer()
{
    if (cSoundPlayer::HasInstance())
        cSoundPlayer::GetInstance()->Clear();
}

// The seconds a close-up takes to fade in or out.
constexpr float kSublocationFade = 0.15f;
// Where the conversation form and the panel stand in front of a location.
constexpr float kDialogZ = -1050.0f;

std::atomic<int> g_liveLocations{0};

// The page-effect form "effect" (null when the game has none).
cForm* EffectForm()
{
    return cGameServices::GetEffectForm();
}

// The dotted path of an object: its ancestors' names below the current
// location (or the top of the tree), each followed by ".", then its own.
std::string DottedPath(cObject* object)
{
    cLocationInterface* current = cLocationInterface::sCurrent.Get();
    cObject* top = current ? current->GetForm() : nullptr;
    std::string path = object->GetName();
    for (cObject* at = object->GetParent(); at && at != top; at = at->GetParent())
        path = at->GetName() + "." + path;
    return path;
}

} // namespace

cLocationForm::cLocationForm(const std::string& name, cLocationForm* parent)
    : cForm(name, parent, false), m_effects(m_fades, *this), m_parentLocation(parent)
{
    g_liveLocations.fetch_add(1, std::memory_order_relaxed);
    const bool main = parent == nullptr;
    m_findSound.Assign("i_spy");
    if (BuildSceneInto(*this, name)) {
        m_background = GetHierarchy().FindChildByProperty(kBackgroundProperty, "true");
        if (m_background) {
            const std::string& justClose = m_background->GetProperty(kJustCloseProperty);
            m_justClose = justClose == "1" || justClose == "true";
        }
        Classify();
        // Reading the scenario may build sublocations and puzzles as children.
        cResourceHandle<cXmlResource> scenario(name);
        if (scenario)
            ReadScenarioStates(*scenario->GetRoot(), this, m_states);
        if (main) {
            // The shared references, the progress and the panel belong to the
            // main thread: written under the scene lock (see docs/architecture.md).
            std::lock_guard<std::recursive_mutex> lock(cSceneManager::GetInstance()->GetLock());
            cGamePanelInterface& panel = GamePanel();
            panel.ResetForLocation();
            sCurrent = this;
            sPendingShow = this;
            sHideAtOnce = false;
            panel.RestoreObject(nullptr);
            cGameProgress* saved = cGameProgress::GetCurrent();
            const bool wasSaved = saved && saved->locationRecords.count(name);
            if (!RestoreFromProgress()) {
                // A saved location that cannot come back is no silent restart.
                if (wasSaved)
                    LOG_WARNING("Location '%s' starts afresh: the saved objectives, music and carried "
                                "objects are cleared with it",
                                name.c_str());
                StartFresh();
            } else {
                cGameProgress* progress = cGameProgress::GetCurrent();
                if (progress) {
                    GiveInventoryBack();
                    if (progress->ispyMode || sIspyMode) {
                        // The mode is switched, so it is first set to the opposite.
                        sIspyMode = !progress->ispyMode;
                        SetIspyMode(progress->ispyItems, progress->ispyMode, false);
                    }
                    for (const std::string& remaining : progress->ispyRemaining)
                        if (!remaining.empty())
                            AddIspyItem(remaining);
                }
                Update(0.0f);
                if (progress) {
                    m_ispyFound = int(std::min<uint32_t>(progress->ispyFound, INT_MAX));
                    m_ispyTotal = int(std::min<uint32_t>(progress->ispyTotal, INT_MAX));
                }
            }
        }
    }
    if (main) {
        std::lock_guard<std::recursive_mutex> lock(cSceneManager::GetInstance()->GetLock());
        if (cGameProgress* progress = cGameProgress::GetCurrent())
            progress->currentLocation = name;
        sNextLocation = std::string();
        m_closed = false;
    }
    BindChild("border/close", "on_click", [this](cObject*) { OnCloseClick(); });
}

cLocationForm::~cLocationForm()
{
    ClearSoundPlayer();
    if (IsCurrent()) {
        GamePanel().RestoreObject(nullptr);
        SaveToProgress();
        sCurrent = nullptr;
    }
    // Fades go unfinished; the commands before the scene objects they name.
    m_fades.clear();
    m_states.clear();
    g_liveLocations.fetch_sub(1, std::memory_order_relaxed);
}

int cLocationForm::GetLiveCount()
{
    return g_liveLocations.load(std::memory_order_relaxed);
}

void cLocationForm::Classify()
{
    for (cObject* child : GetHierarchy().GetChildren()) {
        m_objects.push_back(child);
        if (child->GetProperty(kIspyProperty) == "true") {
            const std::u16string text = GetObjectText(child->GetName());
            auto group = std::find_if(m_ispyGroups.begin(), m_ispyGroups.end(),
                                      [&](const cIspyGroup& g) { return g.text == text; });
            if (group != m_ispyGroups.end())
                group->objects.push_back(child);
            else
                m_ispyGroups.push_back({text, {child}});
            child->SetEnabled(false);
            child->SetVisible(true);
        } else if (child->GetProperty(kIgnoreProperty) != "true") {
            m_clickables.push_back(child);
            if (child->GetProperty(kTooltipProperty) != "true") {
                child->SetEnabled(false);
                child->SetVisible(false);
            }
        }
    }
}

void cLocationForm::GiveInventoryBack()
{
    cGameProgress* progress = cGameProgress::GetCurrent();
    if (!progress)
        return;
    // The panel adds each item to the list again.
    const std::vector<cInventoryItem> inventory = std::move(progress->inventory);
    progress->inventory.clear();
    for (const cInventoryItem& item : inventory)
        GamePanel().StartFlyEffect(matrix(), item.name, int(std::min<uint32_t>(item.count, INT_MAX)), false);
}

void cLocationForm::StartFresh()
{
    m_effects.Reset();
    // Until its scenario switches it on again (a restore may have).
    m_ispyHelpOn = false;
    cGamePanelInterface& panel = GamePanel();
    cGameProgress* progress = cGameProgress::GetCurrent();
    if (IsCurrent()) {
        // A new game in this location.
        if (progress) {
            progress->soundLoops.clear();
            progress->cursorObjects.clear();
            progress->hintCharge = 1.0f;
            // This room's objectives start again; the other rooms keep theirs.
            std::erase_if(progress->aims, [&](const auto& aim) { return IsAimOfRoom(aim.first, GetName()); });
            std::erase_if(progress->aimTexts, [&](const auto& aim) { return IsAimOfRoom(aim.first, GetName()); });
            progress->music.clear();
        }
        panel.ResetForLocation();
        panel.ClearIspyList();
        m_ispyActive.clear();
        sIspySearch = false;
        // What the player carries comes along into a room entered for the
        // first time (a new game starts with an empty progress).
        GiveInventoryBack();
        SetIspyMode(std::string(), false, false);
        // The panel is the main location's: a sublocation's fresh start
        // (which follows the main one's first step) leaves it as it is.
        if (progress)
            progress->panelShown = false;
        if (panel.IsFormVisible())
            panel.HideFormAtOnce();
    }
    if (cLocationForm* open = m_openSublocation.Get())
        open->SetVisible(false);
    m_openSublocation.Reset();
    for (cObject* object : m_clickables) {
        const bool shown = object->GetProperty(kTooltipProperty) == "true";
        object->SetEnabled(shown);
        object->SetVisible(shown);
        SetAlpha(object, 1.0f);
    }
    for (const cIspyGroup& group : m_ispyGroups)
        for (cObject* object : group.objects) {
            object->SetEnabled(false);
            object->SetVisible(true);
            SetAlpha(object, 1.0f);
        }
    // Without a state "startup" the scenario has nothing to run. "startup"
    // is the current state until its first step chooses another one, so a
    // first step that waits, or passes (an "onshow" before the showing),
    // goes on from it rather than stopping the scenario.
    // Its name goes with it: a location saved while "startup" is still its
    // state (a close-up with nothing else) must come back in it.
    auto startup = m_states.find("startup");
    m_currentState = startup != m_states.end() ? startup->second.get() : nullptr;
    m_currentStateName = m_currentState ? startup->first : std::string();
    m_running = m_currentState ? m_currentState->Step() : nullptr;
    // A command at which "startup" stopped starts again at the next step.
    for (auto& [stateName, root] : m_states)
        root->ResetStarted();
    for (const cObjectWatch<cLocationForm>& sublocation : m_sublocations)
        if (cLocationForm* form = sublocation.Get())
            form->StartFresh();
}

std::u16string cLocationForm::GetObjectText(const std::string& name)
{
    return cTextManager::GetInstance()->Find("default", GetName(), name);
}

cCommand* cLocationForm::GetScenarioState(const std::string& name)
{
    if (name.empty())
        return m_currentState;
    auto it = m_states.find(name);
    if (it == m_states.end()) {
        LOG_ERROR("Location '%s' error. State '%s' not found.", GetName().c_str(), name.c_str());
        return nullptr;
    }
    return it->second.get();
}

void cLocationForm::SetScenarioState(const std::string& name)
{
    auto it = m_states.find(name);
    if (it == m_states.end()) {
        // The scenario stops: a content error.
        LOG_ERROR("Location '%s' error. State '%s' not found.", GetName().c_str(), name.c_str());
        m_currentState = nullptr;
        m_currentStateName.clear();
        return;
    }
    m_currentState = it->second.get();
    m_currentStateName = name;
}

cObject* cLocationForm::FindObject(const std::string& path, cObject* start)
{
    cObject* at = start ? start : this;
    size_t from = 0;
    for (;;) {
        const size_t dot = path.find('.', from);
        if (dot == std::string::npos)
            return at->FindChild(path.substr(from));
        const std::string head = path.substr(from, dot - from);
        // "parent" is this form's parent wherever it stands in the path.
        at = head == "parent" ? GetParent() : at->FindChild(head);
        if (!at)
            return nullptr;
        from = dot + 1;
    }
}

void cLocationForm::OnCloseClick()
{
    if (!m_openSublocation)
        Hide();
}

void cLocationForm::CollectRenderList(cRenderList& list, const cCamera** camera)
{
    if (cObject* game = m_openMiniGame.Get()) {
        game->CollectRenderList(list, camera);
        return;
    }
    cForm::CollectRenderList(list, camera);
}

void cLocationForm::SetOpenMiniGame(cMiniGameInterface* game)
{
    m_openMiniGame.Reset(game ? game->GetForm() : nullptr);
}

void cLocationForm::StartPickupFly(const std::string& item, int count)
{
    cObject* object = FindChild(m_lastClicked);
    vector3 start;
    if (object) {
        const float* box = object->GetBoundingBox();
        const matrix& world = object->GetTransform().GetWorld();
        start = vector3(world.m[3][0], world.m[3][1], world.m[3][2]) +
                vector3((box[0] + box[3]) * 0.5f, (box[1] + box[4]) * 0.5f, (box[2] + box[5]) * 0.5f);
    }
    matrix from;
    MatrixTranslation(from, start);
    cGamePanelInterface& panel = GamePanel();
    panel.StartFlyEffect(from, item, count, object != nullptr);
    if (object)
        panel.CollectObject(m_lastClick, IdentityMatrix, nullptr);
}

const std::string& cLocationForm::GetRoomName() const
{
    const cLocationForm* room = this;
    while (room->m_parentLocation)
        room = room->m_parentLocation;
    return room->GetName();
}

void cLocationForm::AddAim(const std::string& name, int order)
{
    const std::u16string& text = cTextManager::GetInstance()->Find("aims", GetName(), name);
    // The panel keeps the objective without a line: said here, where the room is known.
    if (text.empty())
        LOG_ERROR("Location '%s' error. Objective '%s' has no text (\"aims\\%s\\%s\")", GetName().c_str(),
                  name.c_str(), GetName().c_str(), name.c_str());
    GamePanel().AddAim(AimKey(GetRoomName(), name), text, order);
}

void cLocationForm::SolveAim(const std::string& name)
{
    GamePanel().SolveAim(AimKey(GetRoomName(), name));
}

void cLocationForm::PreloadModel(const std::string& name)
{
    m_itemModels.push_back(std::make_unique<cModelController>(cModelRef(name)));
}

void cLocationForm::StartFade(cObject* object, bool fadeIn)
{
    auto fade = std::make_shared<cObjectFade>();
    m_fades.push_back(fade);
    fade->Start(object, fadeIn);
    m_effects.AddFade(fade);
}

bool cLocationForm::IsCoveredByOwnForm() const
{
    // A close-up or a puzzle of this location lies over it from its showing
    // until it has faded out (the open close-up is forgotten before that when
    // the scenario closes it).
    for (const cObjectWatch<cLocationForm>& watch : m_sublocations)
        if (const cLocationForm* sublocation = watch.Get(); sublocation && sublocation->IsVisible())
            return true;
    for (cObject* child : GetHierarchy().GetChildren())
        if (child->IsVisible() && dynamic_cast<cMiniGameInterface*>(child))
            return true;
    return false;
}

bool cLocationForm::OnInput()
{
    if (GetState() != Working)
        return false;
    m_pressed = false;
    cGamePanelInterface& panel = GamePanel();
    if (DialogManager().IsActive() || panel.IsBusy() || panel.IsObjectivesOpen())
        return false;
    // The lights under the pointer claim the glow again in this pass.
    if (!HelpManager().IsActive())
        cLight::ClearLit();
    m_lastClick.clear();
    if (m_openSublocation || IsCoveredByOwnForm()) {
        // Covered: nothing of the room stays hovered under what lies in front.
        m_hovered.clear();
        return false;
    }
    if (IsCheatMode() && OnCheatKeys())
        return false;
    m_hovered.clear();
    const bool overPanel = panel.IsFormPicked();
    if (IsLeftPressed()) {
        m_pressed = true;
        if (m_justClose && !IsCurrent() && !overPanel) {
            Hide();
            return false;
        }
    }
    // Where the panel lies over the room, the pointer is the panel's: nothing
    // of the room is hovered, named, clicked or found there (a room's name
    // set before is not set again, so it is not drawn; a slot names its item).
    if (overPanel)
        return false;
    if (sIspySearch) {
        PickIspyObject();
        return false;
    }
    cObject* best = HoverClickable();
    if (best && m_pressed) {
        m_lastClick = best->GetName();
        m_lastClicked = best->GetName();
    }
    return false;
}

cObject* cLocationForm::HoverClickable()
{
    cGamePanelInterface& panel = GamePanel();
    // The nearest visible and enabled clickable object under the pointer; of
    // two at the same depth the earlier one.
    cObject* best = PickNearest(m_clickables);
    if (!best) {
        panel.SetTooltip(std::u16string());
        return nullptr;
    }
    if (panel.IsPointerTaken())
        return nullptr;
    panel.SetTooltip(GetObjectText(best->GetName()));
    m_hovered = best->GetName();
    return best;
}

void cLocationForm::HoverUnderHelp()
{
    // A tutorial note holds the input until the click it waits for, so the
    // input pass passes the room by; the room still names what the pointer
    // rests on, as it does without the note (never what lies under the
    // panel, a close-up, a puzzle or a conversation).
    cHelpManagerInterface& help = HelpManager();
    if (GetState() != Working || !help.IsActive())
        return;
    cForm* note = help.GetForm();
    if (!note || cSceneManager::GetActiveCapture() != note)
        return;
    m_hovered.clear();
    cGamePanelInterface& panel = GamePanel();
    if (DialogManager().IsActive() || panel.IsBusy() || panel.IsObjectivesOpen() || m_openSublocation ||
        IsCoveredByOwnForm() || sIspySearch || panel.IsFormPicked())
        return;
    HoverClickable();
}

bool cLocationForm::OnCheatKeys()
{
    if (IsKeyPressed(key::F2)) {
        // The current location starts over, its search switched off.
        SetIspyMode(std::string(), false, false);
        GamePanel().ClearIspyList();
        m_ispyActive.clear();
        sIspySearch = false;
        if (auto* current = dynamic_cast<cLocationForm*>(sCurrent.Get()))
            current->StartFresh();
    }
    if (!IsCurrent())
        return false;
    // Only "location" followed by a number travels; a shorter name has none.
    const std::string& name = GetName();
    if (name.size() <= kNumberedPrefix)
        return false;
    const int number = ParseDecimalInt(name.substr(kNumberedPrefix));
    std::string target;
    if (IsKeyPressed(key::F5)) {
        if (number > kFirstNumbered)
            target = "location" + std::to_string(number - 1);
    } else if (IsKeyPressed(key::F6)) {
        if (number < kLastNumbered)
            target = "location" + std::to_string(number + 1);
    }
    if (target.empty())
        return false;
    // The map opens at the page of the room travelled to.
    MapForm().SetNextShowPage(ParseDecimalInt(target.substr(kNumberedPrefix)));
    MapForm().ShowForm();
    sHideAtOnce = true;
    SetNextLocation(target);
    return true;
}

void cLocationForm::Update(float dt)
{
    // 1. Leaving: the disappearing runs on; a replaced location that has
    //    gone out of sight is deleted, also when its successor became
    //    current before it had disappeared.
    if (GetState() == Disappear || GetState() == Closing) {
        cForm::Update(dt);
        if (m_closed && IsMain() && (sReplaced == this || !IsCurrent())) {
            if (sReplaced == this)
                sReplaced = nullptr;
            DeleteSelf();
        }
        return;
    }
    // 2. Behind the working map nothing moves.
    if (MapForm().IsFormWorking())
        return;
    cGamePanelInterface& panel = GamePanel();
    cHelpManagerInterface& help = HelpManager();
    // 3. The hidden-object help during a search.
    if (sIspySearch && m_ispyHelpOn && !help.IsActive()) {
        m_ispyHelpTime -= dt;
        if (m_ispyHelpTime < 0.0f) {
            help.ShowHelp("rt", std::string(), panel.FindInForm("help_hint"), nullptr);
            m_ispyHelpTime = kIspyHelpPeriod;
        }
    }
    // The room under a tutorial note names what the pointer rests on.
    HoverUnderHelp();
    // 4. The cursor.
    m_cursorDelay -= dt;
    UpdateCursor();
    // 5. The panel's options or the map cover the location.
    if (panel.IsBusy())
        return;
    // 6. A click beside a sublocation's background closes it.
    if (m_updatedSinceShow && m_pressed && !IsCurrent() && m_background && m_background->IsEnabled() &&
        !m_background->IsPickedInBounds()) {
        if (DialogManager().IsActive() || panel.IsBusy() || panel.IsObjectivesOpen() || panel.IsFormPicked() ||
            GetState() != Working)
            return;
        Hide();
        return;
    }
    // 7.
    m_updatedSinceShow = true;
    // 8. The ambient sounds count down.
    StepAmbientSounds(dt);
    // 9. One step of the scenario, which may take this frame's click.
    cLocationInterface* current = sCurrent.Get();
    if (!panel.IsBusy() && current && current->GetFormState() == Working && !help.IsActive() && !m_openSublocation &&
        m_running && !sIspySearch) {
        m_clickUsed = false;
        m_running = m_running->Step();
        MapForm().SetNextShowIsLoading(true);
        if (!m_clickUsed && !m_lastClick.empty() && !panel.GetCursorItem().empty())
            ShowWrongClickRemark();
        m_lastClick.clear();
    }
    // 10. The ambient sounds count down again.
    StepAmbientSounds(dt);
    const bool cheat = IsCheatMode();
    // 11. F4 fills the hint charge.
    if (cheat && IsKeyPressed(key::F4)) {
        if (cGameProgress* progress = cGameProgress::GetCurrent())
            progress->hintCharge = 1.0f;
        panel.PlayFormClip("glow");
    }
    // 12. The end of a hidden-object search (F3 ends it at once).
    const bool searchDone = sIspySearch && m_ispyFound != 0 && (m_ispyFound == m_ispyTotal || m_ispyActive.empty()) &&
                            panel.IsIspyListIdle();
    if ((cheat && IsKeyPressed(key::F3)) || searchDone) {
        panel.ClearIspyList();
        m_ispyActive.clear();
        sIspySearch = false;
    }
    // 13. A sublocation that has gone out of sight is open no longer.
    if (cLocationForm* open = m_openSublocation.Get(); open && !open->IsVisible())
        m_openSublocation.Reset();
    // 14. The form and its visible children.
    cForm::Update(dt);
    // 15. The fades.
    StepFades(dt);
    // 16. A click in the location puts the carried item down.
    if (m_pressed && !m_openSublocation && !help.IsPassingClick())
        panel.DropCarriedItem();
    // 17. The requested location change starts once no loader runs.
    if (IsCurrent() && !sNextLocation.IsEmpty() && !LocationLoader().IsBusy()) {
        const std::string next = sNextLocation.Get();
        sReplaced = this;
        if (GetState() == Working)
            Hide();
        DialogManager().HideSpeakers();
        if (cGameProgress* progress = cGameProgress::GetCurrent())
            progress->currentLocation = next;
        LocationLoader().StartLoader(next, false);
    }
    // 18.
    m_pressed = false;
    // 19. A current location hidden without a successor removes itself.
    if (m_closed && IsCurrent())
        DeleteSelf();
}

void cLocationForm::UpdateCursor()
{
    if (GetState() != Working || m_openSublocation || m_cursorDelay >= 0.0f || LocationLoader().IsBusy() ||
        DialogManager().IsActive())
        return;
    bool lens = false;
    cObject* capture = cSceneManager::GetActiveCapture();
    if (!m_hovered.empty() && !HelpManager().IsActive() && (!capture || capture == this)) {
        std::vector<cHintRecord> hints;
        CollectHints(hints, m_hovered, kSublocationHint);
        lens = !hints.empty();
    }
    m_lensCursor = lens;
    cCursorManager::GetInstance()->Select(lens ? "lens" : "cursor");
}

void cLocationForm::StepFades(float dt)
{
    for (size_t i = 0; i < m_fades.size();) {
        const std::shared_ptr<cObjectFade> fade = m_fades[i];
        if (fade->Step(dt)) {
            fade->Finish();
            m_fades.erase(m_fades.begin() + long(i));
        } else if (!fade->GetObject()) {
            // Its object is gone: the fade would never end, and a "delay" waiting for it neither.
            m_fades.erase(m_fades.begin() + long(i));
        } else {
            ++i;
        }
    }
}

void cLocationForm::DeleteSelf()
{
    ClearSoundPlayer();
    cSceneManager::GetInstance()->DeleteLater(this);
    ClearSoundPlayer();
}

void cLocationForm::Show()
{
    m_cursorDelay = kCursorDelay;
    m_lastClick.clear();
    m_lensCursor = false;
    m_openMiniGame.Reset();
    m_ambient.SetOn(true);
    m_justShown = true;
    cForm::Show();
    m_ambient.Restart();
    m_pressed = false;
    m_updatedSinceShow = false;
    cGameProgress* progress = cGameProgress::GetCurrent();
    if (IsMain() || IsCurrent()) {
        cGamePanelInterface& panel = GamePanel();
        panel.SetHintEnabled(true);
        ClearSoundPlayer();
        if (cForm* effect = EffectForm()) {
            effect->GetTransform().SetWorldMatrix(matrix());
            effect->Show();
        }
        if (progress && progress->panelShown) {
            if (!panel.IsFormVisible())
                ShowPanel(true);
        } else if (panel.IsFormVisible()) {
            panel.HideForm();
            if (progress)
                progress->panelShown = false;
        }
        cDialogManagerInterface& dialogs = DialogManager();
        dialogs.MoveFormToBack();
        dialogs.SetFormWorldZ(kDialogZ);
        dialogs.ShowForm();
        cHelpManagerInterface& help = HelpManager();
        help.MoveFormToBack();
        help.ShowForm();
        MapForm().SetNextShowIsLoading(false);
    }
    if (progress) {
        // A close-up opened by a first step of "startup" shows on the loader thread.
        AssignSound(m_music, progress->music);
        if (m_music)
            mainthread::PlayMusic(m_music);
        for (const std::string& loop : progress->soundLoops)
            mainthread::PlaySound(cSoundHandle(loop), true);
    }
    if (m_running)
        m_running = m_running->Step();
}

void cLocationForm::Hide()
{
    m_justShown = false;
    const bool current = IsCurrent();
    if (current) {
        // A remark still being said goes with the location: kept, its lines
        // would wait unseen for clicks in the next one.
        DialogManager().EndConversation();
        sReplaced = this;
        if (!sHideAtOnce) {
            // The page effect takes the location with it as it turns.
            if (cForm* effect = EffectForm())
                effect->Hide();
            SetStateValue(Disappear);
        } else {
            cForm::Hide();
            // Black and transparent from this frame on (entering the state
            // whitens the form, so this comes after it).
            SetColor(this, 0.0f, 0.0f, 0.0f, 0.0f);
            for (cFormService* service :
                 std::initializer_list<cFormService*>{&GamePanel(), &DialogManager(), &HelpManager()}) {
                service->HideForm();
                service->HideFormAtOnce();
            }
        }
    } else {
        cForm::Hide();
    }
    for (const std::shared_ptr<cObjectFade>& fade : m_fades)
        fade->Finish();
    m_fades.clear();
    if (current)
        SaveToProgress();
}

void cLocationForm::SetState(int state)
{
    if (state == m_state)
        return;
    cForm::SetState(state);
    switch (state) {
    case Appear:
        m_fadeTime = IsCurrent() ? 0.0f : kSublocationFade;
        SetAlpha(this, m_fadeTime == 0.0f ? 1.0f : 0.0f);
        break;
    case Disappear:
        m_fadeTime = IsCurrent() ? 0.0f : kSublocationFade;
        SetAlpha(this, 1.0f);
        break;
    case Working:
        GetMotionControl().Play("main");
        GetAnimationControl().Play("main");
        break;
    default:
        break;
    }
}

bool cLocationForm::IsAppearFinished(float dt)
{
    if (IsCurrent())
        return cForm::IsAppearFinished(dt);
    m_fadeTime -= dt;
    SetAlpha(this, 1.0f - std::clamp(m_fadeTime / kSublocationFade, 0.0f, 1.0f));
    if (m_fadeTime >= 0.0f)
        return false;
    return cForm::IsAppearFinished(dt);
}

bool cLocationForm::IsDisappearFinished(float dt)
{
    if (IsCurrent()) {
        cForm* effect = EffectForm();
        if (effect && (effect->GetAnimationControl().IsPlaying("disappear") ||
                       effect->GetMotionControl().IsPlaying("disappear")))
            return false;
        cGamePanelInterface& panel = GamePanel();
        panel.HideForm();
        panel.HideFormAtOnce();
        cDialogManagerInterface& dialogs = DialogManager();
        dialogs.HideForm();
        dialogs.HideFormAtOnce();
        HelpManager().HideForm();
        return true;
    }
    m_fadeTime -= dt;
    SetAlpha(this, std::clamp(m_fadeTime / kSublocationFade, 0.0f, 1.0f));
    if (m_fadeTime >= 0.0f)
        return false;
    return cForm::IsDisappearFinished(dt);
}

void cLocationForm::OnHidden()
{
    // A replaced location closes too when its successor is already current,
    // so that it is deleted rather than left invisible in the tree.
    if (IsCurrent() || (IsMain() && sReplaced == this))
        m_closed = true;
}

bool cLocationForm::TakeJustShown()
{
    const bool shown = m_justShown;
    m_justShown = false;
    return shown;
}

void cLocationForm::SaveToProgress()
{
    cGameProgress* progress = cGameProgress::GetCurrent();
    if (!progress)
        return;
    // A close-up's scenario fades its room's objects too: the fades of the
    // room and of every close-up it has built.
    const cLocationForm* room = this;
    while (room->m_parentLocation)
        room = room->m_parentLocation;
    cFadeEnds fadeEnds;
    room->CollectFadeEnds(fadeEnds);
    SaveRecord(*progress, fadeEnds);
}

void cLocationForm::CollectFadeEnds(cFadeEnds& out) const
{
    for (const std::shared_ptr<cObjectFade>& fade : m_fades)
        if (const cObject* object = fade->GetObject())
            out[object] = fade->IsFadeIn();
    for (const cObjectWatch<cLocationForm>& sublocation : m_sublocations)
        if (const cLocationForm* form = sublocation.Get())
            form->CollectFadeEnds(out);
}

void cLocationForm::SaveRecord(cGameProgress& progress, const cFadeEnds& fadeEnds)
{
    const std::string& name = GetName();
    progress.SetLocationStateName(name, m_currentStateName);
    if (m_currentState) {
        progress.SaveScenario(name, *m_currentState);
    } else {
        // No state to run: the run position is empty (and the record's empty
        // state name keeps it from being restored).
        progress.BeginScenarioSave(name);
    }
    if (IsCurrent()) {
        progress.ispySearching = sIspySearch;
        progress.ispyMode = sIspyMode;
        progress.ispyFound = uint32_t(std::max(m_ispyFound, 0));
        progress.ispyTotal = uint32_t(std::max(m_ispyTotal, 0));
        progress.ispyRemaining.clear();
        for (const cIspyGroup& group : m_ispyActive)
            for (cObject* object : group.objects)
                progress.ispyRemaining.push_back(object->GetName());
    }
    cObjectState& objects = progress.locationRecords[name].objects;
    objects.children.clear();
    for (cObject* object : m_objects) {
        objects.children.emplace_back();
        FillObjectState(objects.children.back(), object, fadeEnds);
    }
    for (const cObjectWatch<cLocationForm>& sublocation : m_sublocations)
        if (cLocationForm* form = sublocation.Get())
            form->SaveRecord(progress, fadeEnds);
    // The bytes are built here; the file is written on the profile writer's
    // thread, so a change's frames never wait for the disk.
    progress.SaveLater();
}

void cLocationForm::FillObjectState(cObjectState& state, cObject* object, const cFadeEnds& fadeEnds)
{
    state.name = object->GetName();
    state.enabled = object->IsEnabled();
    const auto fade = fadeEnds.find(object);
    state.visible = fade != fadeEnds.end() ? fade->second : object->IsVisible();
    cMotionPlayer* motion = object->GetMotionControl().GetPlayer();
    state.motion = motion && motion->IsPlaying() ? motion->GetCurrentName() : std::string();
    cVisual* visual = object->GetVisual();
    state.animation = visual && visual->IsPlaying() ? visual->GetCurrentName() : std::string();
    const cHierarchy& children = object->GetHierarchy();
    state.children.clear();
    state.children.resize(children.GetChildCount());
    for (size_t i = 0; i < children.GetChildCount(); ++i)
        FillObjectState(state.children[i], children.GetChild(i), fadeEnds);
}

bool cLocationForm::RestoreFromProgress()
{
    cGameProgress* progress = cGameProgress::GetCurrent();
    if (!progress)
        return false;
    const std::string& name = GetName();
    const auto record = progress->locationRecords.find(name);
    // Never saved: a first visit.
    if (record == progress->locationRecords.end())
        return false;
    const std::string stateName = record->second.stateName;
    if (stateName.empty()) {
        // A location that never has a state (its scenario has no "startup")
        // keeps only its objects; any other one was saved incompletely.
        if (m_states.count("startup")) {
            LOG_WARNING("Location '%s': its saved state names no scenario state; the saved state is not used",
                        name.c_str());
            return false;
        }
        m_currentState = nullptr;
        m_currentStateName.clear();
        m_running = nullptr;
    } else {
        if (m_states.find(stateName) == m_states.end()) {
            LOG_WARNING("Location '%s': its saved state '%s' is no longer in its scenario; the saved state is not used",
                        name.c_str(), stateName.c_str());
            return false;
        }
        SetScenarioState(stateName);
        m_running = nullptr;
        if (!progress->RestoreScenario(name, *m_currentState)) {
            LOG_WARNING("Location '%s': its saved scenario position (%u bytes) does not fit the state '%s'; the saved "
                        "state is not used",
                        name.c_str(), unsigned(record->second.scenario.GetSize()), stateName.c_str());
            return false;
        }
        if (!m_running) {
            // The command it waited at is gone from the scenario: the state
            // goes on from its beginning rather than never again.
            LOG_WARNING("Location '%s': the command its state '%s' waited at is no longer in its scenario; the state "
                        "starts again from its beginning",
                        name.c_str(), stateName.c_str());
            m_running = m_currentState;
        }
    }
    std::string missing;
    if (!progress->RestoreObjects(name, m_objects, &missing)) {
        LOG_WARNING("Location '%s': its scene object '%s' has no saved state; the saved state is not used",
                    name.c_str(), missing.c_str());
        return false;
    }
    for (const cObjectWatch<cLocationForm>& sublocation : m_sublocations) {
        cLocationForm* form = sublocation.Get();
        if (form && !form->RestoreFromProgress()) {
            LOG_WARNING("Location '%s': its close-up '%s' has no usable saved state; the saved state is not used",
                        name.c_str(), form->GetName().c_str());
            return false;
        }
    }
    return true;
}

cLocationInterface* cLocationForm::GetSublocation(const std::string& name)
{
    for (const cObjectWatch<cLocationForm>& sublocation : m_sublocations)
        if (cLocationForm* form = sublocation.Get(); form && form->GetName() == name)
            return form;
    // A close-up of itself (directly or further up) would build for ever.
    for (cLocationForm* at = this; at; at = at->m_parentLocation)
        if (at->GetName() == name) {
            LOG_ERROR("Location '%s' error. Sublocation '%s' is the location itself or one it belongs to; it is not built",
                      GetName().c_str(), name.c_str());
            return nullptr;
        }
    auto* form = new cLocationForm(name, this);
    if (form->GetParent() != this)
        form->SetParent(this, false);
    m_sublocations.emplace_back(form);
    return form;
}

void cLocationForm::OpenSublocation(cLocationInterface* sublocation)
{
    auto* form = dynamic_cast<cLocationForm*>(sublocation);
    if (!form)
        return;
    GamePanel().SetTooltip(std::u16string());
    mainthread::SelectCursor("cursor");
    m_openSublocation.Reset(form);
    form->Show();
}

void cLocationForm::CloseSublocation()
{
    if (cLocationForm* open = m_openSublocation.Get()) {
        open->Hide();
        m_openSublocation.Reset();
    } else if (!IsCurrent()) {
        Hide();
    }
}

void cLocationForm::AddToCursor(const std::string& path)
{
    cObject* object = FindObject(path);
    if (!object)
        return;
    const std::string full = DottedPath(object);
    if (cGameProgress* progress = cGameProgress::GetCurrent()) {
        std::vector<std::string>& carried = progress->cursorObjects;
        if (std::find(carried.begin(), carried.end(), full) == carried.end())
            carried.push_back(full);
    }
    GamePanel().AddCursorObject(object);
}

void cLocationForm::RemoveFromCursor(const std::string& path)
{
    cGameProgress* progress = cGameProgress::GetCurrent();
    if (path.empty()) {
        GamePanel().RestoreObject(nullptr);
        if (progress)
            progress->cursorObjects.clear();
        return;
    }
    cObject* object = FindObject(path);
    if (!object)
        return;
    if (progress) {
        std::vector<std::string>& carried = progress->cursorObjects;
        auto found = std::find(carried.begin(), carried.end(), DottedPath(object));
        if (found != carried.end())
            carried.erase(found);
    }
    GamePanel().RestoreObject(object);
}

void cLocationForm::PrepareScreen(PreparedScreens& screens, const std::string& name, bool comics)
{
    if (screens.count(name))
        return;
    cGameScreenFactoryInterface& factory = GameScreenFactory();
    cGameScreenInterface* screen = comics ? factory.CreateComics(name, this) : factory.CreateMovie(name, this);
    if (!screen)
        return;
    PreparedScreen& prepared = screens[name];
    prepared.screen = screen;
    prepared.form.Reset(screen->GetForm());
}

cGameScreenInterface* cLocationForm::OpenScreen(PreparedScreens& screens, const std::string& name)
{
    GamePanel().SetTooltip(std::u16string());
    auto found = screens.find(name);
    // A screen whose form has gone is no longer there to open.
    if (found == screens.end() || !found->second.form)
        return nullptr;
    found->second.screen->ShowForm();
    return found->second.screen;
}

void cLocationForm::PrepareComics(const std::string& name)
{
    PrepareScreen(m_comics, name, true);
}

void cLocationForm::PrepareMovie(const std::string& name)
{
    PrepareScreen(m_movies, name, false);
}

cGameScreenInterface* cLocationForm::OpenComics(const std::string& name)
{
    return OpenScreen(m_comics, name);
}

cGameScreenInterface* cLocationForm::OpenMovie(const std::string& name)
{
    return OpenScreen(m_movies, name);
}
