#include "game/location/cLocationForm.h"

#include <algorithm>
#include <climits>
#include <mutex>

#include "engine/core/cLog.h"
#include "engine/forms/cProfileManager.h"
#include "engine/gui/cCursorManager.h"
#include "engine/gui/cPressTracker.h"
#include "engine/input/cInputManager.h"
#include "engine/resources/cResourceHandle.h"
#include "engine/resources/cXmlResource.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/cSceneResource.h"
#include "engine/text/cTextManager.h"
#include "game/core/ItemNames.h"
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

void SetWhite(cObject* object)
{
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    object->GetTransform().SetColor(white);
}

void ClearSoundPlayer()
{
    if (cSoundPlayer::HasInstance())
        cSoundPlayer::GetInstance()->Clear();
}

} // namespace

cLocationForm::cLocationForm(const std::string& name, cLocationForm* parent)
    : cForm(name, parent, false), m_effects(m_fades, *this)
{
    const bool main = parent == nullptr;
    m_findSound.Assign("i_spy");
    if (BuildSceneInto(*this, name)) {
        m_background = GetHierarchy().FindChildByProperty("background", "true");
        if (m_background) {
            const std::string& justClose = m_background->GetProperty("just_close");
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
            if (!RestoreFromProgress()) {
                StartFresh();
            } else {
                cGameProgress* progress = cGameProgress::GetCurrent();
                if (progress) {
                    // The saved inventory goes back into the panel, which adds it to the list again.
                    const std::vector<cInventoryItem> inventory = std::move(progress->inventory);
                    progress->inventory.clear();
                    for (const cInventoryItem& item : inventory)
                        panel.StartFlyEffect(matrix(), item.name, int(std::min<uint32_t>(item.count, INT_MAX)), false);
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
}

void cLocationForm::Classify()
{
    for (cObject* child : GetHierarchy().GetChildren()) {
        m_objects.push_back(child);
        if (child->GetProperty("ispy") == "true") {
            const std::u16string text = GetObjectText(child->GetName());
            auto group = std::find_if(m_ispyGroups.begin(), m_ispyGroups.end(),
                                      [&](const cIspyGroup& g) { return g.text == text; });
            if (group != m_ispyGroups.end())
                group->objects.push_back(child);
            else
                m_ispyGroups.push_back({text, {child}});
            child->SetEnabled(false);
            child->SetVisible(true);
        } else if (child->GetProperty("ignore") != "true") {
            m_clickables.push_back(child);
            if (child->GetProperty("tooltip") != "true") {
                child->SetEnabled(false);
                child->SetVisible(false);
            }
        }
    }
}

void cLocationForm::StartFresh()
{
    m_effects.Reset();
    cGamePanelInterface& panel = GamePanel();
    cGameProgress* progress = cGameProgress::GetCurrent();
    if (IsCurrent()) {
        // A new game in this location.
        if (progress) {
            progress->soundLoops.clear();
            progress->cursorObjects.clear();
            progress->hintCharge = 1.0f;
            progress->aimTexts.clear();
            progress->aims.clear();
            progress->music.clear();
        }
        panel.ResetForLocation();
        panel.ClearIspyList();
        m_ispyActive.clear();
        sIspySearch = false;
        if (progress)
            progress->inventory.clear();
        SetIspyMode(std::string(), false, false);
    }
    if (progress)
        progress->panelShown = false;
    if (panel.IsFormVisible())
        panel.HideFormAtOnce();
    if (cLocationForm* open = m_openSublocation.Get())
        open->SetVisible(false);
    m_openSublocation.Reset();
    for (cObject* object : m_clickables) {
        const bool shown = object->GetProperty("tooltip") == "true";
        object->SetEnabled(shown);
        object->SetVisible(shown);
        SetWhite(object);
    }
    for (const cIspyGroup& group : m_ispyGroups)
        for (cObject* object : group.objects) {
            object->SetEnabled(false);
            object->SetVisible(true);
            SetWhite(object);
        }
    // Without a state "startup" the scenario has nothing to run.
    auto startup = m_states.find("startup");
    m_currentState = startup != m_states.end() ? startup->second->Step() : nullptr;
    m_running = m_currentState;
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

void cLocationForm::AddAim(const std::string& name, int order)
{
    GamePanel().AddAim(name, cTextManager::GetInstance()->Find("aims", GetName(), name), order);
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
    if (m_openSublocation)
        return false;
    if (IsCheatMode() && OnCheatKeys())
        return false;
    m_hovered.clear();
    if (IsLeftPressed()) {
        m_pressed = true;
        if (m_justClose && !IsCurrent() && !panel.IsFormPicked()) {
            Hide();
            return false;
        }
    }
    if (sIspySearch) {
        PickIspyObject();
        return false;
    }
    // The nearest visible and enabled clickable object under the pointer; of
    // two at the same depth the earlier one.
    cObject* best = PickNearest(m_clickables);
    if (!best) {
        panel.SetTooltip(std::u16string());
        return false;
    }
    if (panel.IsPointerTaken())
        return false;
    panel.SetTooltip(GetObjectText(best->GetName()));
    m_hovered = best->GetName();
    if (m_pressed && !panel.IsFormPicked()) {
        m_lastClick = best->GetName();
        m_lastClicked = best->GetName();
    }
    return false;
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
    MapForm().ShowForm();
    sHideAtOnce = true;
    SetNextLocation(target);
    return true;
}

void cLocationForm::Update(float dt)
{
    // 1. Leaving: the disappearing runs on; a replaced location that has
    //    gone out of sight is deleted.
    if (GetState() == Disappear || GetState() == Closing) {
        cForm::Update(dt);
        if (m_closed && sReplaced == this) {
            DeleteSelf();
            sReplaced = nullptr;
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
