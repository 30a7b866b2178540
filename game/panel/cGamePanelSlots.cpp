// The panel's inventory: which slot shows which item and where, the counts
// kept in the progress, the item carried on the cursor, combining, and the
// scene objects the scenario puts on the cursor.
#include <algorithm>

#include "engine/core/cLog.h"
#include "engine/gui/cPressTracker.h"
#include "engine/render/cGraphics.h"
#include "game/core/ItemNames.h"
#include "game/core/cGameProgress.h"
#include "game/core/cGameServices.h"
#include "game/objects/cInventory.h"
#include "game/panel/cGamePanel.h"

namespace {

} // namespace

int cGamePanel::FindUsedSlot(cObject* slot) const
{
    const auto it = std::find(m_usedSlots.begin(), m_usedSlots.end(), slot);
    return it == m_usedSlots.end() ? -1 : int(it - m_usedSlots.begin());
}

vector3 cGamePanel::GetPlacePosition(size_t place) const
{
    if (place >= m_slotMatrices.size())
        return {};
    vector3 world;
    Vec3TransformCoord(world, TranslationOf(m_slotMatrices[place]), m_slotsParentMatrix);
    return world;
}

void cGamePanel::StartFlyEffect(const matrix& from, const std::string& name, int count, bool fly)
{
    std::unique_lock<std::recursive_mutex> guard = LockScene();
    if (count <= 0) {
        // Nothing to give (taking goes through RemoveInventoryItem): no slot
        // is spent on an item of which none is held.
        LOG_WARNING("Inventory: %d of %s given; nothing changes", count, name.c_str());
        return;
    }
    if (cGameProgress* progress = Progress())
        progress->AddInventoryCount(name, count);
    // A hidden panel is not updated: the items arrive at once.
    fly = fly && IsVisible();
    std::unique_ptr<cParticleSystem> effect;
    if (fly) {
        const vector3 position = TranslationOf(from);
        effect.reset(CreateEffect("fly_effect", position, nullptr));
    }
    for (cInventory* slot : m_usedSlots) {
        if (slot->GetItem() == name) {
            slot->AddItems(from, fly, count, std::move(effect));
            return;
        }
    }
    if (m_freeSlots.empty())
        return;  // every slot is in use: the item is held but shown nowhere
    cInventory* slot = m_freeSlots.back();
    m_freeSlots.pop_back();
    slot->GetTransform().SetLocal(m_slotMatrices[m_usedSlots.size()]);
    m_usedSlots.push_back(slot);
    slot->SetItem(name);
    slot->RefreshTransforms();
    slot->AddItems(from, fly, count, std::move(effect));
}

void cGamePanel::RemoveInventoryItem(const std::string& name, int amount)
{
    if (cGameProgress* progress = Progress())
        progress->AddInventoryCount(name, -amount);
    for (cInventory* slot : m_usedSlots) {
        if (slot->GetItem() == name) {
            // Falling to 0 raises "drop", which frees the slot.
            slot->AddItems(IdentityMatrix, false, -amount, nullptr);
            return;
        }
    }
}

bool cGamePanel::HasInventoryItem(const std::string& name, int amount)
{
    for (const cInventory* slot : m_usedSlots)
        if (slot->GetItem() == name)
            return slot->GetCount() >= amount;
    return false;
}

bool cGamePanel::IsPointerOnHeldSlot()
{
    if (DialogManager().IsActive())
        return false;
    return std::any_of(m_usedSlots.begin(), m_usedSlots.end(), [](cInventory* slot) {
        return slot->IsVisible() && slot->IsEnabled() && slot->GetCount() >= 1 && IsHitByPickRay(slot);
    });
}

void cGamePanel::OnSlotDrop(cObject* slot)
{
    const int index = FindUsedSlot(slot);
    if (index >= 0)
        FreeSlot(size_t(index));
}

void cGamePanel::FreeSlot(size_t index)
{
    cInventory* slot = m_usedSlots[index];
    // An item no longer held is no longer carried.
    if (slot == m_carriedSlot)
        DropCarried();
    m_freeSlots.push_back(slot);
    m_usedSlots.erase(m_usedSlots.begin() + std::ptrdiff_t(index));
    for (size_t k = index; k < m_usedSlots.size(); ++k)
        m_usedSlots[k]->StartMove(GetPlacePosition(k));
}

void cGamePanel::ResetForLocation()
{
    std::unique_lock<std::recursive_mutex> guard = LockScene();
    ClearIspyList();
    DropCarried();
    for (cInventory* slot : m_usedSlots) {
        slot->SetItem(std::string());
        m_freeSlots.push_back(slot);
    }
    m_usedSlots.clear();
    for (cInventory* slot : m_freeSlots)
        slot->Clear();
}

bool cGamePanel::IsAnySlotMoving()
{
    SettleWhileHidden();
    return std::any_of(m_usedSlots.begin(), m_usedSlots.end(), [](const cInventory* s) { return s->IsMoving(); });
}

bool cGamePanel::IsAnySlotFlying()
{
    SettleWhileHidden();
    return std::any_of(m_usedSlots.begin(), m_usedSlots.end(),
                       [](const cInventory* s) { return !s->GetFlights().empty(); });
}

bool cGamePanel::HasCollectFlights()
{
    SettleWhileHidden();
    return !m_flights.empty();
}

void cGamePanel::SettleWhileHidden()
{
    // Out of sight the panel and its slots are not updated: what is under
    // way lands at once, or a "delay" waiting for it would wait for ever.
    if (IsVisible())
        return;
    for (cEffectFlight& flight : m_flights) {
        // To its end, and once more so that its object (a step behind) follows.
        flight.Update(flight.duration);
        flight.Update(0.0f);
    }
    m_flights.clear();
    // A landing slot may empty and let the later ones slide: until all rest.
    for (bool moving = true; moving;) {
        moving = false;
        const std::vector<cInventory*> slots = m_usedSlots;
        for (cInventory* slot : slots) {
            moving |= slot->IsMoving();
            slot->Land();
        }
    }
}

void cGamePanel::CombineItems(const cActionArguments& arguments)
{
    cGameProgress* progress = Progress();
    vector3 target(1024.0f, 768.0f, 0.0f);
    cInventory* first = nullptr;
    // One of each item named is used: a slot holding more keeps the rest.
    cInventory* kept = nullptr;
    std::vector<cInventory*> matched;
    for (cInventory* slot : m_usedSlots) {
        // A slot already on its way out of a combination is no longer held.
        if (slot->GetArrival() != cInventory::kArriveNothing)
            continue;
        const auto argument = std::find_if(arguments.begin(), arguments.end(),
                                           [slot](const auto& a) { return a.second == slot->GetItem(); });
        if (argument == arguments.end())
            continue;
        if (progress)
            progress->AddInventoryCount(argument->second, -1);
        if (slot->GetCount() > 1) {
            slot->AddItems(IdentityMatrix, false, -1, nullptr);
            if (!kept)
                kept = slot;
            continue;
        }
        matched.push_back(slot);
        const vector3 position = slot->GetWorldPosition();
        if (position.x < target.x)
            first = slot;
        target = {std::min(target.x, position.x), std::min(target.y, position.y), std::min(target.z, position.z)};
    }
    for (cInventory* slot : matched) {
        slot->StartMove(target);
        slot->SetArrival(cInventory::kArriveFadeOut);
    }
    // "name#n" gives n of the result, in the progress as in the slot.
    const std::string& result = arguments.empty() ? NoItem() : arguments.front().second;
    const cItemCount given = ParseItemCount(result, cItemSplit::FirstHash, 1);
    if (!first) {
        // Every item used is still held: the result flies in from the first
        // of them.
        if (kept && given.count > 0) {
            matrix from;
            const vector3 position = kept->GetWorldPosition();
            MatrixTranslation(from, position);
            StartFlyEffect(from, given.name, given.count, true);
        }
        return;
    }
    if (progress && given.count > 0)
        progress->AddInventoryCount(given.name, given.count);
    first->SetArrival(cInventory::kArriveTakeItem, result);
}

// ---- The carried item ----

void cGamePanel::OnSlotClick(cObject* slot)
{
    if (DialogManager().IsActive())
        return;
    m_pointerTaken = true;
    if (m_carriedSlot || FindUsedSlot(slot) < 0)
        return;
    m_slotClickedThisPass = true;
    m_carriedSlot = static_cast<cInventory*>(slot);
    // A missing model is reported by the resource manager; the item is
    // carried all the same, drawn as nothing.
    m_carriedModel = std::make_unique<cModelController>(cModelRef(m_carriedSlot->GetItem()));
}

const std::string& cGamePanel::GetCursorItem()
{
    return m_carriedSlot ? m_carriedSlot->GetItem() : NoItem();
}

void cGamePanel::DropCarriedItem()
{
    if (!m_slotClickedThisPass)
        DropCarried();
}

void cGamePanel::DropCarried()
{
    m_carriedModel.reset();
    m_carriedSlot = nullptr;
}

matrix cGamePanel::CarriedModelMatrix(const cModelController& model, float x, float y)
{
    const cBoundingBox& box = model.GetModel()->GetBoundingBox();
    const vector3 centre = (box.minimum + box.maximum) * 0.5f;
    matrix m;
    const float place[3] = {x - kCarriedScale * centre.x + kCarriedOffsetX, y - kCarriedScale * centre.y + kCarriedOffsetY,
                            0.0f};
    const float scale[3] = {kCarriedScale, kCarriedScale, kCarriedScale};
    MatrixScaleTranslation(m, place, scale);
    return m;
}

void cGamePanel::DrawCarriedModel(const vector3& cursor)
{
    if (!m_carriedModel->GetModel())
        return;
    cGraphics* graphics = cGraphics::GetInstance();
    cGraphics::SetWorldMatrix(CarriedModelMatrix(*m_carriedModel, cursor.x, cursor.y));
    graphics->SetDepthTest(false);
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    m_carriedModel->Draw(white);
    graphics->SetDepthTest(true);
}

// ---- Scene objects on the cursor ----

cGamePanel::CursorObject* cGamePanel::FindCursorRecord(cObject* object)
{
    // Records of objects that are gone are forgotten first.
    std::erase_if(m_cursorMatrices, [](const CursorObject& r) { return !r.object; });
    for (CursorObject& record : m_cursorMatrices)
        if (record.object == object)
            return &record;
    return nullptr;
}

void cGamePanel::AddCursorObject(cObject* object)
{
    if (!object)
        return;
    if (!FindCursorRecord(object))
        m_cursorMatrices.push_back({cObjectWatch<cObject>(object), object->GetTransform().GetWorld()});
    std::erase_if(m_cursorObjects, [](const cObjectWatch<cObject>& w) { return !w; });
    if (std::none_of(m_cursorObjects.begin(), m_cursorObjects.end(),
                     [object](const cObjectWatch<cObject>& w) { return w == object; }))
        m_cursorObjects.emplace_back(object);
}

void cGamePanel::RestoreObject(cObject* object)
{
    std::unique_lock<std::recursive_mutex> guard = LockScene();
    std::erase_if(m_cursorObjects, [](const cObjectWatch<cObject>& w) { return !w; });
    if (object) {
        RestoreOne(object);
        return;
    }
    // All of them, the last one first.
    while (!m_cursorObjects.empty()) {
        cObject* last = m_cursorObjects.back().Get();
        m_cursorObjects.pop_back();
        if (last)
            RestoreOne(last);
    }
}

void cGamePanel::RestoreOne(cObject* object)
{
    if (const CursorObject* record = FindCursorRecord(object))
        object->GetTransform().SetWorldMatrix(record->saved);
    const auto it = std::find_if(m_cursorObjects.begin(), m_cursorObjects.end(),
                                 [object](const cObjectWatch<cObject>& w) { return w == object; });
    if (it != m_cursorObjects.end())
        m_cursorObjects.erase(it);
}
