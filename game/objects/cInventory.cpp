#include "game/objects/cInventory.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/StringFunctions.h"
#include "engine/gui/cModelVisual.h"
#include "engine/gui/cPressTracker.h"
#include "engine/render/cGraphics.h"
#include "game/core/ItemNames.h"

namespace {

// Where the slot draws what it holds: in front of the location and the
// panel's art, the flights a little farther, their particles farther still.
constexpr float kItemZ = -1080.0f;
constexpr float kFlightZ = -1100.0f;
constexpr float kFlightEffectZ = -1200.0f;
// The slot's own z once it carries an item.
constexpr float kSlotZ = -40.0f;
// The count shows over the item.
constexpr int kCountLayer = 51;
// A flight fades in where it was picked up, then covers 70 % of the way in
// 0.4 s and the rest in the next 0.4 s.
constexpr float kFadeInUntil = 0.8f;
constexpr float kFadeInTime = 0.3f;
constexpr float kFastUntil = 0.4f;

void SetTranslation(matrix& m, const vector3& t)
{
    m.m[3][0] = t.x;
    m.m[3][1] = t.y;
    m.m[3][2] = t.z;
}

// The model has something to draw (its resource was found).
bool IsDrawable(const cModelController* model)
{
    return model && model->GetModel();
}

vector3 BoxCentre(const cModelController& model)
{
    const cBoundingBox& box = model.GetModel()->GetBoundingBox();
    return (box.minimum + box.maximum) * 0.5f;
}

} // namespace

cInventory::cInventory(const std::string& name, cObject* parent)
    : cObject(name, parent),
      m_onClick(CreateEvent("click")),
      m_onSelect(CreateEvent("select")),
      m_onDrop(CreateEvent("drop"))
{
    SetVisual(new cModelVisual(this));
}

cInventory::~cInventory() = default;

void cInventory::OnLoaded()
{
    SetLayer(20);
}

vector3 cInventory::GetWorldPosition() const
{
    return TranslationOf(GetTransform().GetWorld());
}

void cInventory::SetWorldPosition(const vector3& position)
{
    matrix world = GetTransform().GetWorld();
    SetTranslation(world, position);
    GetTransform().SetWorldMatrix(world);
}

void cInventory::SetCountText(const std::string& text)
{
    if (cObject* count = FindChild("count"))
        count->SetProperty("text", text);
}

void cInventory::ShowCount()
{
    if (cObject* count = FindChild("count"))
        count->SetVisible(true);
}

void cInventory::SetItem(const std::string& item)
{
    const float opaque[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    GetTransform().SetColor(opaque);
    m_item = item;
    m_fadeTime = -1.0f;
    m_count = 0;
    EndMove();
    m_shown = false;
    if (cObject* count = FindChild("count"))
        count->SetVisible(false);
    if (item.empty()) {
        m_itemModel.reset();
        return;
    }
    GetTransform().GetLocalMatrix().m[3][2] = kSlotZ;
    // A missing model is reported by the resource manager; the item is held
    // without one.
    m_itemModel = std::make_unique<cModelController>(cModelRef(item));
}

void cInventory::AddItems(const matrix& start, bool withFlight, int number, std::unique_ptr<cParticleSystem> effect)
{
    const int oldCount = m_count;
    // A slot never counts below 0 (taking from an empty slot leaves it empty).
    m_count = int(std::clamp<int64_t>(int64_t(m_count) + number, 0, INT32_MAX));
    // Nothing to fly without a model to copy: the items arrive at once.
    const bool flies = number > 0 && withFlight && IsDrawable(m_itemModel.get());
    if (flies) {
        cInventoryFlight flight;
        flight.model = std::make_unique<cModelController>(*m_itemModel);
        flight.start = start;
        flight.current = start;
        if (effect) {
            effect->SetLoop(false);
            effect->SetLength(kEffectTime);
            flight.effect = std::move(effect);
        }
        m_flights.push_back(std::move(flight));
    } else {
        effect.reset();
        ShowCount();
        m_shown = true;
    }
    if (oldCount > 0 && m_count <= 0) {
        Empty();
        return;
    }
    if (m_count > 1) {
        if (!flies)
            SetCountText(IntToString(m_count));
    } else {
        SetCountText(std::string());
    }
}

void cInventory::Empty()
{
    m_count = 0;
    m_itemModel.reset();
    // The pointer no longer rests on anything here: the item's growth ends.
    m_hovered = false;
    SetCountText(std::string());
    RaiseEvent(m_onDrop);
}

void cInventory::Clear()
{
    m_itemModel.reset();
    m_flights.clear();
    EndMove();
}

void cInventory::EndMove()
{
    // A slot given a new item or emptied stays where it is put: a slide still
    // running (a combine's) would carry it to the old target.
    m_moveTime = -1.0f;
    m_arrival = kArriveNothing;
    m_pendingItem.clear();
}

void cInventory::StartMove(const vector3& target)
{
    if (m_arrival != kArriveNothing)
        return;
    m_moveTime = kMoveTime;
    m_moveTarget = target;
    m_moveOffset = target - GetWorldPosition();
}

void cInventory::SetArrival(Arrival action, const std::string& pendingItem)
{
    m_arrival = action;
    m_pendingItem = pendingItem;
}

void cInventory::UpdateCountText()
{
    if (m_count > 1)
        SetCountText(IntToString(m_count));
    else if (m_count == 1)
        SetCountText(std::string());
}

bool cInventory::ProcessInput()
{
    if (m_count < 1) {
        m_hovered = false;
        return false;
    }
    const cPressStep step = m_press.Track(this, IsHitByPickRay(this));
    m_hovered = step.over;
    if (m_hovered) {
        RaiseEvent(m_onSelect);
        if (step.pressed)
            RaiseEvent(m_onClick);
    }
    return false;
}

void cInventory::Update(float dt)
{
    cObject::Update(dt);
    if (m_fadeTime > 0.0f) {
        m_fadeTime -= dt;
        const float faded[4] = {std::clamp(m_fadeTime / kFadeTime, 0.0f, 1.0f), 1.0f, 1.0f, 1.0f};
        GetTransform().SetColor(faded);
    }
    m_hoverScale = std::clamp(m_hoverScale + (m_hovered ? dt : -dt), 1.0f, kMaxHoverScale);
    UpdateFlights(dt);
    UpdateMove(dt);
}

void cInventory::UpdateFlights(float dt)
{
    for (size_t i = 0; i < m_flights.size();) {
        cInventoryFlight& flight = m_flights[i];
        const float old = flight.time;
        flight.time -= dt;
        if (old >= kFadeInUntil) {
            flight.color = {1.0f - std::clamp((flight.time - kFadeInUntil) / kFadeInTime, 0.0f, 1.0f), 1.0f, 1.0f, 1.0f};
        } else {
            const float rate = old >= kFastUntil ? 0.7f / 0.4f : 0.3f / 0.4f;
            flight.progress = std::clamp(flight.progress + dt * rate, 0.0f, 1.0f);
            const vector3 from = TranslationOf(flight.start);
            SetTranslation(flight.current, from + (GetWorldPosition() - from) * flight.progress);
        }
        bool particlesDone = true;
        if (flight.effect) {
            matrix emitter = flight.effect->GetEmitterMatrix();
            SetTranslation(emitter, {flight.current.m[3][0], flight.current.m[3][1], kFlightEffectZ});
            flight.effect->SetEmitterMatrix(emitter);
            flight.effect->Update(dt);
            particlesDone = !flight.effect->IsActive();
        }
        if (flight.time < 0.0f && particlesDone) {
            Landed();
            m_flights.erase(m_flights.begin() + std::ptrdiff_t(i));
            continue;
        }
        ++i;
    }
}

void cInventory::Landed()
{
    m_shown = true;
    if (cObject* count = FindChild("count")) {
        count->SetLayer(kCountLayer);
        if (m_count > 1)
            count->SetProperty("text", IntToString(m_count));
        count->SetVisible(true);
        matrix world = count->GetTransform().GetWorld();
        world.m[3][2] = GetTransform().GetWorld().m[3][2];
        count->GetTransform().SetWorldMatrix(world);
    }
}

void cInventory::Land()
{
    if (!m_flights.empty()) {
        m_flights.clear();
        Landed();
    }
    // A move's arrival may start another (a fade-out before emptying).
    while (m_moveTime >= 0.0f) {
        m_moveTime = -1.0f;
        SetWorldPosition(m_moveTarget);
        const Arrival action = m_arrival;
        m_arrival = kArriveNothing;
        Arrive(action);
    }
    if (m_fadeTime > 0.0f) {
        m_fadeTime = -1.0f;
        const float faded[4] = {0.0f, 1.0f, 1.0f, 1.0f};
        GetTransform().SetColor(faded);
    }
}

void cInventory::UpdateMove(float dt)
{
    if (m_moveTime < 0.0f)
        return;
    vector3 position = GetWorldPosition() + m_moveOffset * (2.0f * dt);
    m_moveTime -= dt;
    if (m_moveTime >= 0.0f) {
        SetWorldPosition(position);
        return;
    }
    m_moveTime = -1.0f;
    position = m_moveTarget;
    SetWorldPosition(position);
    const Arrival action = m_arrival;
    m_arrival = kArriveNothing;
    Arrive(action);
}

void cInventory::Arrive(Arrival action)
{
    switch (action) {
    case kArriveTakeItem: {
        const cItemCount item = ParseItemCount(m_pendingItem, cItemSplit::FirstHash, 1);
        SetItem(item.name);
        AddItems(IdentityMatrix, false, item.count, nullptr);
        // "name#0" gives nothing: the slot empties rather than hold none.
        if (m_count <= 0)
            Empty();
        break;
    }
    case kArriveEmpty:
        Empty();
        break;
    case kArriveFadeOut:
        // A move that stays where it is, for the length of the fade.
        m_fadeTime = kFadeTime;
        m_moveTime = kFadeTime;
        m_moveTarget = GetWorldPosition();
        m_moveOffset = vector3();
        m_arrival = kArriveEmpty;
        break;
    case kArriveNothing:
        break;
    }
}

void cInventory::DrawSelf()
{
    for (cInventoryFlight& flight : m_flights) {
        matrix world = flight.current;
        world.m[3][2] = kFlightZ;
        if (flight.effect)
            flight.effect->Draw();
        cGraphics::SetWorldMatrix(world);
        flight.model->Draw(flight.color);
    }
    if (!m_shown || !IsDrawable(m_itemModel.get()))
        return;
    const vector3 centre = BoxCentre(*m_itemModel);
    matrix placed = GetTransform().GetWorld();
    placed.m[3][0] -= centre.x;
    placed.m[3][1] -= centre.y;
    placed.m[3][2] = kItemZ - centre.z;
    matrix scale;
    MatrixScaling(scale, m_hoverScale, m_hoverScale, m_hoverScale);
    cGraphics::SetWorldMatrix(scale * placed);
    m_itemModel->Draw(GetTransform().GetCombinedColor());
}

cObject* CreateInventory(const std::string& name, cObject* parent)
{
    return new cInventory(name, parent);
}
