#include "game/panel/cGamePanel.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "engine/core/StringFunctions.h"
#include "engine/core/cConfigManager.h"
#include "engine/core/cLog.h"
#include "engine/forms/cOptionsForm.h"
#include "engine/gui/cPressTracker.h"
#include "engine/input/cInputManager.h"
#include "engine/render/cGraphics.h"
#include "engine/scene/cSceneManager.h"
#include "engine/text/cTextManager.h"
#include "game/core/cGameProgress.h"
#include "game/core/cGameServices.h"
#include "game/core/cLocationInterface.h"
#include "game/objects/cInventory.h"

std::atomic<bool> cGamePanel::sPanelExists{false};

namespace {

// The objectives list's backgrounds: the k-th serves a list of k + 1 lines,
// the last one five or more.
const char* const kObjectiveBackgrounds[] = {"objectives_02", "objectives_01", "objectives_03", "objectives_00",
                                             "objectives_04"};
constexpr size_t kMaxObjectiveLines = 5;

// Objective states in the progress.
constexpr int32_t kAimNotGiven = 0;
constexpr int32_t kAimActive = 1;
constexpr int32_t kAimSolved = 2;

// The text after the ordering prefix (everything up to the first "#").
std::u16string WithoutOrderPrefix(const std::u16string& text)
{
    const size_t hash = text.find(u'#');
    return hash == std::u16string::npos ? text : text.substr(hash + 1);
}

void HideAtOnce(cObject* object)
{
    if (object)
        object->SetVisible(false);
}

bool IsSomethingPlaying(const cObject* object)
{
    return object->GetAnimationControl().IsAnyPlaying() || object->GetMotionControl().IsAnyPlaying();
}

// The seconds of the recharge setting, or the built-in time without a
// usable one.
float ReadHintRecharge()
{
    const std::string text = cConfigManager::HasInstance()
                                 ? cConfigManager::GetInstance()->GetValue(cGamePanel::kHintRechargeSetting)
                                 : std::string();
    if (text.empty())
        return cGamePanel::kHintRechargeSeconds;
    const float seconds = StringToFloat(text);
    if (seconds > 0.0f && std::isfinite(seconds))
        return seconds;
    LOG_ERROR("The setting \"%s\" is \"%s\", not a positive number of seconds: the hint recharges in %g",
              cGamePanel::kHintRechargeSetting, text.c_str(), double(cGamePanel::kHintRechargeSeconds));
    return cGamePanel::kHintRechargeSeconds;
}

vector3 Cursor()
{
    return cSceneManager::GetInstance()->GetPickRay().origin;
}

} // namespace

cGamePanel::cGamePanel(cForm* effectForm)
    : cForm("game_panel", nullptr, false), m_hintRate(1.0f / ReadHintRecharge())
{
    sPanelExists = true;
    Build(effectForm);
    cGameServices::Panel().Set(this);
}

cGamePanel::~cGamePanel()
{
    // Nobody reaches the panel through the registry while it goes.
    cGameServices::Panel().Clear(this);
    sPanelExists = false;
    // The options window outlives the panel: it no longer calls back here.
    if (cOptionsForm* options = m_optionsForm.Get())
        options->SetEventHandler("back_to_mmenu", cObjectHandler());
    m_carriedModel.reset();
}

void cGamePanel::Build(cForm* effectForm)
{
    // Built detached and handed to the tree last of all: the main thread
    // never reaches a panel still being built on the loading thread.
    LoadScene("gamepanel", false);

    m_ispyPages[""] = FindByPath("diary/lines_parent");
    if (!m_ispyPages[""])
        LOG_ERROR("%s", "The panel's scene has no \"diary/lines_parent\": no word list is shown");
    m_ispyList.Attach(m_ispyPages[""], "text_items_");
    ReadEffectsDesc();
    m_objectives = FindChild("objectives");
    if (m_objectives) {
        for (const char* name : kObjectiveBackgrounds)
            m_objectiveBackgrounds.push_back(m_objectives->FindChild(name));
    }
    m_hintFx = FindChild("hint_fx");
    m_hintFx2 = FindChild("hint_fx_2");
    for (cObject* fx : {m_hintFx, m_hintFx2}) {
        if (fx) {
            fx->SetEnabled(false);
            fx->SetLayer(100);
        }
    }
    m_clothes = FindChild("clothes");
    SetOwnLayer(100);
    SetCollectFlag(true);
    // Input only while working (SetStateValue); a new panel is hidden.
    SetEnabled(false);

    BindSlots();
    BindButtons();

    m_hintButton = FindChild("hint_button");
    if (m_hintButton) {
        m_hintButton->GetAnimationControl().Play("hint");
        m_hintButton->GetAnimationControl().StopAll();
        m_hintButton->GetMotionControl().Play("hint");
        m_hintButton->GetMotionControl().StopAll();
    }

    // The options window queues itself for the scene root as it is built,
    // so the main thread may already hold it: it is set up under the lock.
    auto* options = new cOptionsForm("in_game_options");
    {
        std::unique_lock<std::recursive_mutex> guard = LockScene();
        options->SetName("in_game_options");
        options->SetLayer(90);
        options->SetEventHandler("back_to_mmenu", ObjectHandler([this](cObject* o) { OnBackToMainMenu(o); }));
        options->SetShowSound("menu_appear");
        m_optionsForm = options;
    }

    m_tooltipFont = kTooltipFont;
    AssignSound(m_hintSound, "hint");
    AssignSound(m_hintFullSound, "hint_full");
    PlayFormClip("reset");

    cObject* parent = effectForm ? effectForm->FindByPath("rt/target") : nullptr;
    if (effectForm && !parent)
        LOG_WARNING("The page effect \"%s\" has no \"rt/target\": the panel goes to the scene root",
                    effectForm->GetName().c_str());
    // Where the slots' row stands once the panel is in its place.
    RefreshTransforms();
    if (cObject* slotsParent = FindChild("slots_parent")) {
        m_slotsParentMatrix = slotsParent->GetTransform().GetWorld();
        if (parent)
            m_slotsParentMatrix = m_slotsParentMatrix * parent->GetTransform().GetWorld();
    }
    AttachLater(parent);
}

void cGamePanel::BindSlots()
{
    cObject* slotsParent = FindChild("slots_parent");
    if (!slotsParent) {
        LOG_ERROR("%s", "The panel's scene has no \"slots_parent\": the inventory shows nothing");
        return;
    }
    std::vector<cObject*> numbered;
    slotsParent->GetHierarchy().CollectNumbered(numbered, "inventory_", 0);
    for (cObject* object : numbered) {
        auto* slot = dynamic_cast<cInventory*>(object);
        if (!slot) {
            LOG_ERROR("Panel slot \"%s\" is not of the type \"inventory\" and is not used", object->GetName().c_str());
            continue;
        }
        m_slotMatrices.push_back(slot->GetTransform().GetLocal());
        m_freeSlots.push_back(slot);
        slot->SetEventHandler("click", ObjectHandler([this](cObject* o) { OnSlotClick(o); }));
        slot->SetEventHandler("select", ObjectHandler([this](cObject* o) { OnInventorySelect(o); }));
        slot->SetEventHandler("drop", ObjectHandler([this](cObject* o) { OnSlotDrop(o); }));
    }
}

void cGamePanel::BindButtons()
{
    BindChild("menu_button", "on_click", [this](cObject* o) { OnMenuClick(o); });
    BindChild("hint_button", "on_click", [this](cObject* o) { OnHintClick(o); });
    BindChild("room_button", "on_click", [this](cObject* o) { OnRoomClick(o); });
    BindChild("button_aims_back/aims", "on_click", [this](cObject* o) { OnAimsClick(o); });
}

cGameProgress* cGamePanel::Progress()
{
    cGameProgress* progress = cGameProgress::GetCurrent();
    if (!progress && !m_noProgressLogged) {
        LOG_ERROR("%s", "The panel has no player's progress: inventory and objectives are not kept");
        m_noProgressLogged = true;
    }
    return progress;
}

// ---- The form ----

void cGamePanel::SetStateValue(int state)
{
    SetEnabled(state == Working);
    cForm::SetStateValue(state);
}

void cGamePanel::Show()
{
    if (cObject* text = FindChild("text_aim"))
        text->SetOwnLayer(10);
    m_objectivesCloseDelay = 0.0f;
    RestoreObject(nullptr);
    if (m_clothes) {
        for (cObject* child : m_clothes->GetHierarchy().GetChildren())
            child->SetVisible(false);
    }
    cForm::Show();
    // Shown during a search (a room restored in the middle of one): the
    // notebook stays in the slots' place, which "appear" would bring back.
    if (cObject* slots = FindChild("slots_parent"); slots && cLocationInterface::sIspyMode) {
        slots->GetMotionControl().Play("ispy_close");
        slots->GetMotionControl().StopAll();
    }
    PlayFormClip("start");
    HideAtOnce(m_objectives);
    SetTooltip(std::u16string());
    if (cGameProgress* progress = Progress()) {
        // The room's active objectives are announced again, the last name
        // last; a room with none shows no other room's.
        std::vector<std::string> active;
        for (const auto& [name, state] : progress->aims)
            if (state == kAimActive && IsAimOfRoom(name, progress->currentLocation))
                active.push_back(name);
        if (cObject* line = FindChild("text_aim"); line && active.empty())
            line->GetProperties().SetPropertyW("text", std::u16string());
        for (const std::string& name : active) {
            progress->aims[name] = kAimNotGiven;
            AddAim(name, progress->aimTexts[name], 0);
        }
        if (progress->hintCharge >= 1.0f)
            PlayFormClip("glow");
    }
    for (cInventory* slot : m_usedSlots)
        slot->UpdateCountText();
}

void cGamePanel::Hide()
{
    cForm::Hide();
    if (cOptionsForm* options = m_optionsForm.Get(); options && options->IsVisible())
        options->Hide();
}

bool cGamePanel::IsPointerTaken()
{
    if (m_pointerFrame == cInputManager::GetInstance()->GetFrameNumber())
        return m_pointerTaken;
    // Asked before the panel's pass of this frame (the room and the panel
    // take input in their order among their parent's children, which varies:
    // a room restored after a restart is in place before the panel is shown):
    // what that pass will find is found now. The last pass's answer was for
    // where the pointer was then, and would keep a click that comes with the
    // pointer from a slot from the room. While the panel's options or map
    // hold the input (and the panel's own pass does not run), it is theirs.
    return IsVisible() && (IsBusy() || (IsEnabled() && (IsHitByPickRay(m_hintButton) || IsPointerOnHeldSlot())));
}

bool cGamePanel::ProcessInput()
{
    m_slotClickedThisPass = false;
    m_pointerFrame = cInputManager::GetInstance()->GetFrameNumber();
    m_pointerTaken = IsHitByPickRay(m_hintButton);

    // The cursor, clamped to the screen, carries the objects put on it.
    const vector3 pointer = Cursor();
    const int* screen = cGraphics::GetInstance()->GetScreenRect();
    const float x = std::clamp(pointer.x, 0.0f, float(screen[2]));
    const float y = std::clamp(pointer.y, 0.0f, float(screen[3]));
    for (const cObjectWatch<cObject>& watch : m_cursorObjects) {
        if (cObject* object = watch.Get()) {
            matrix world = object->GetTransform().GetWorld();
            world.m[3][0] = x;
            world.m[3][1] = y;
            object->GetTransform().SetWorldMatrix(world);
        }
    }

    cInputManager* input = cInputManager::GetInstance();
    if (input->IsPressed(cInputManager::kMouseSlot, 1)) {
        DropCarried();
        return false;
    }
    if (DialogManager().IsActive())
        return false;
    if (input->IsPressed(cInputManager::kMouseSlot, 0) && cSceneManager::GetActiveCapture() == this &&
        !IsObjectivesPlaying())
        CloseObjectives();
    return false;
}

void cGamePanel::Update(float dt)
{
    m_objectivesCloseDelay -= dt;
    UpdateFlights(dt);
    if (m_objectives && m_objectives->IsVisible() && cSceneManager::GetActiveCapture() != this &&
        !IsObjectivesPlaying())
        m_objectives->SetVisible(false);
    cForm::Update(dt);
    StepHintCharge(dt);
    // After the tree's update: a word whose cross-out ended in it fades from
    // this frame on.
    m_ispyList.Update(dt);
}

void cGamePanel::DrawSelf()
{
    cObject::DrawSelf();
    m_flightEffects.clear();
    for (const cEffectFlight& flight : m_flights)
        if (flight.effect)
            m_flightEffects.push_back(flight.effect.get());
    cParticleSystem::DrawInTurn(m_flightEffects, m_flightVertices);
    const vector3 cursor = Cursor();
    if (m_carriedModel)
        DrawCarriedModel(cursor);
    if (IsTooltipShown())
        DrawTooltip(cursor);
}

// ---- Queries ----

bool cGamePanel::IsBusy()
{
    const cOptionsForm* options = m_optionsForm.Get();
    return (options && options->IsVisible()) || MapForm().IsFormWorking();
}

bool cGamePanel::IsObjectivesOpen()
{
    return m_objectives && m_objectives->IsVisible();
}

bool cGamePanel::IsPointerOverPanel()
{
    return m_hintButton && m_hintButton->GetVisual() && m_hintButton->IsPickedInBounds();
}

void cGamePanel::ShowClothes(const std::string& location)
{
    if (!m_clothes)
        return;
    for (cObject* child : m_clothes->GetHierarchy().GetChildren())
        if (child->GetProperty(location) == "true")
            child->SetVisible(true);
}

// ---- Buttons ----

void cGamePanel::OnMenuClick(cObject*)
{
    if (cOptionsForm* options = m_optionsForm.Get()) {
        options->MoveInParent(false);
        options->Show();
        matrix place;
        const float z[3] = {0.0f, 0.0f, -1500.0f};
        MatrixTranslation(place, z);
        options->GetTransform().SetLocal(place);
        options->RefreshTransforms();
    }
    m_pointerTaken = true;
}

void cGamePanel::OnBackToMainMenu(cObject*)
{
    cLocationInterface::BackToMainMenu(true);
    if (cOptionsForm* options = m_optionsForm.Get())
        options->Hide();
    m_pointerTaken = true;
}

void cGamePanel::OnRoomClick(cObject*)
{
    const cOptionsForm* options = m_optionsForm.Get();
    if ((options && options->IsVisible()) || MapForm().IsFormWorking())
        return;
    SetTooltip(std::u16string());
    // The panel's map opens for browsing, not as a loading screen.
    MapForm().SetNextShowIsLoading(false);
    MapForm().ShowForm();
    MapForm().SetNextShowIsLoading(true);
}

// ---- Objectives ----

void cGamePanel::AddAim(const std::string& name, const std::u16string& text, int order)
{
    cGameProgress* progress = Progress();
    if (!progress)
        return;
    int32_t& state = progress->aims[name];
    if (state != kAimNotGiven)
        return;
    if (text.empty()) {
        LOG_INFO("Aim '%s' not found.", name.c_str());
        state = kAimActive;
        return;
    }
    PlayFormClip("task");
    if (cObject* line = FindChild("text_aim"))
        line->GetProperties().SetPropertyW("text", WithoutOrderPrefix(text));
    progress->aimTexts[name] = order == 0 ? text : ToWideString(IntToString(order)) + u"#" + text;
    if (cObject* flash = FindChild("velinda_get_aim"))
        flash->SetProperty("show_model", "true");
    state = kAimActive;
}

void cGamePanel::SolveAim(const std::string& name)
{
    cGameProgress* progress = Progress();
    if (!progress)
        return;
    int32_t& state = progress->aims[name];
    if (state == kAimActive) {
        if (cObject* flash = FindChild("velinda_solve_aim"))
            flash->SetProperty("show_model", "true");
    }
    state = kAimSolved;
}

bool cGamePanel::IsObjectivesPlaying() const
{
    return m_objectives && IsSomethingPlaying(m_objectives);
}

void cGamePanel::OnAimsClick(cObject*)
{
    if (m_objectivesCloseDelay > 0.0f || DialogManager().IsActive())
        return;
    if (cSceneManager::GetActiveCapture() == this) {
        if (!IsObjectivesPlaying())
            CloseObjectives();
        return;
    }
    cGameProgress* progress = Progress();
    if (!progress || !m_objectives)
        return;
    std::vector<std::u16string> texts;
    for (const auto& [name, state] : progress->aims)
        if (state == kAimActive && IsAimOfRoom(name, progress->currentLocation))
            texts.push_back(progress->aimTexts[name]);
    std::sort(texts.begin(), texts.end());
    for (cObject* background : m_objectiveBackgrounds)
        HideAtOnce(background);
    if (texts.empty())
        return;
    m_objectives->SetVisible(true);
    m_objectives->GetAnimationControl().Play("obj_show");
    m_objectives->GetMotionControl().Play("obj_show");
    const size_t lines = std::min(texts.size(), kMaxObjectiveLines);
    cObject* background = lines <= m_objectiveBackgrounds.size() ? m_objectiveBackgrounds[lines - 1] : nullptr;
    if (background) {
        background->SetVisible(true);
        for (size_t i = 0; i < lines; ++i)
            if (cObject* line = background->FindChild("text_aim_" + IntToString(int(i))))
                line->GetProperties().SetPropertyW("text", WithoutOrderPrefix(texts[i]));
    }
    SetCapture(true);
}

void cGamePanel::CloseObjectives()
{
    SetCapture(false);
    if (m_objectives) {
        m_objectives->GetAnimationControl().Play("obj_hide");
        m_objectives->GetMotionControl().Play("obj_hide");
    }
    m_objectivesCloseDelay = kObjectivesCloseDelay;
}

// ---- Tooltip ----

void cGamePanel::SetTooltip(const std::u16string& text)
{
    std::unique_lock<std::recursive_mutex> guard = LockScene();
    m_tooltipFrame = cInputManager::GetInstance()->GetFrameNumber();
    if (text == m_tooltipText)
        return;
    m_tooltipText = DialogManager().IsActive() ? std::u16string() : text;
    m_tooltipVertices.assign(m_tooltipText.size() * 6, TextVertex{});
    m_tooltipBlock = TextBlock{};
    if (m_tooltipVertices.empty())
        return;
    m_tooltipBlock.vertices = m_tooltipVertices.data();
    m_tooltipBlock.vertexCapacity = uint32_t(m_tooltipVertices.size());
    const int* screen = cGraphics::GetInstance()->GetScreenRect();
    const int box[4] = {0, 0, screen[2], screen[3]};
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    cGraphicsText::GetInstance()->BuildTextBlock(m_tooltipFont, box, m_tooltipBlock, white, m_tooltipText.c_str(), 0);
    ++m_tooltipLayouts;
}

void cGamePanel::OnInventorySelect(cObject* slot)
{
    if (DialogManager().IsActive())
        return;
    m_pointerTaken = true;
    const int index = FindUsedSlot(slot);
    if (index < 0)
        return;
    const std::string& item = m_usedSlots[size_t(index)]->GetItem();
    SetTooltip(cTextManager::GetInstance()->Find("default", "inventory", item));
}

bool cGamePanel::IsTooltipShown() const
{
    // What the pointer rests on names itself again in every frame's input
    // pass. A tooltip nobody named in this frame describes something that is
    // no longer under the pointer, or lies behind a box, the map or a puzzle
    // that took the input: it is not drawn.
    return !m_tooltipText.empty() && m_tooltipFrame == cInputManager::GetInstance()->GetFrameNumber();
}

vector3 cGamePanel::TooltipPlace(float x, float y, float width)
{
    if (y > 730.0f) {
        x += 40.0f;
        y -= 50.0f;
    }
    if (x + width > 1000.0f)
        x = 1000.0f - width;
    return {x, y, 0.0f};
}

void cGamePanel::DrawTooltip(const vector3& cursor)
{
    const float width = m_tooltipBlock.bounds.maximum.x - m_tooltipBlock.bounds.minimum.x;
    const vector3 place = TooltipPlace(cursor.x, cursor.y, m_tooltipBlock.vertexCount ? width : 0.0f);
    matrix world;
    MatrixTranslation(world, place);
    cGraphics* graphics = cGraphics::GetInstance();
    cGraphics::SetWorldMatrix(world);
    graphics->SetDepthTest(false);
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    cGraphicsText::GetInstance()->DrawTextBlock(m_tooltipBlock, white);
    graphics->SetDepthTest(true);
}

std::unique_lock<std::recursive_mutex> cGamePanel::LockScene()
{
    if (!cSceneManager::HasInstance())
        return {};
    return std::unique_lock<std::recursive_mutex>(cSceneManager::GetInstance()->GetLock());
}
