/*
 * Owns the root of the scene tree and runs the input, update and render passes over it under one
 * lock. Deletions, re-parenting and other work can be queued, and Update carries them out before
 * it walks the tree. The lists name objects by raw pointer; AddRef and Release keep the number of
 * such entries in the object itself, and its destructor calls ForgetObject when that number is not
 * 0. Passes reach methods that take the lock again, as Update does with AttachQueued, so the lock
 * must admit the same thread repeatedly.
 */
#include "engine/scene/cSceneManager.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "engine/core/cLog.h"
#include "engine/render/cCamera.h"
#include "engine/render/cGraphics.h"
#include "engine/resources/cResourceManager.h"
#include "engine/scene/cMotionResource.h"
#include "engine/scene/cSceneResource.h"

namespace {

// The engine's scene-object types in the order that gives their type numbers
// (0 to 11); scene files store these numbers, so the order is fixed. The
// game registers its own types after these (12 on). Each widget type builds a
// plain object until the widget classes are put in its place
// (SetEngineTypeCreator; game main does it for all of them at start-up), so
// scenes still load with their whole structure without them.
struct EngineType {
    const char* name;
    cSceneManager::ObjectCreator creator;
};
// Shared by the process and changeable before a manager exists: the manager's constructor
// registers whatever creators the table holds at that moment.
EngineType g_engineTypes[] = {
    {"object", &CreateObject},      {"geometry", &CreateObject}, {"button", &CreateObject},
    {"text", &CreateObject},        {"flash", &CreateObject},    {"slider", &CreateObject},
    {"checkbox", &CreateObject},    {"render_target", &CreateObject}, {"psystem", &CreateObject},
    {"editbox", &CreateObject},     {"button_text", &CreateObject}, {"menu_item", &CreateObject},
};

constexpr size_t kRenderListReserve = 50000;

// The render list holds cameras as read-only identities; applying one sets
// the device's states and makes it the current camera.
void ApplyCameraToDevice(const cCamera* camera)
{
    const_cast<cCamera*>(camera)->Apply();
}

} // namespace

cSceneManager::cSceneManager()
{
    // The tree's destructors still use the other services (profiles,
    // configuration, log, sound): it goes before all of them.
    SetDeleteFirst(true);
    m_root = std::make_unique<cObject>("root", nullptr);
    // Camera objects have no type name: code makes them, scene files never do.
    for (const EngineType& type : g_engineTypes)
        m_factory.Register(type.name, type.creator);
    cResourceManager* resources = cResourceManager::GetInstance();
    resources->RegisterExtension("motion", "motion_resource");
    resources->RegisterCreator("scene_resource", &CreateSceneResource);
    resources->RegisterCreator("motion_resource", &CreateMotionResource);
    // Render clears the list but keeps its storage, so it grows again only when a frame collects
    // more than 50000 entries.
    m_renderList.reserve(kRenderListReserve);
    m_cameraApplier = &ApplyCameraToDevice;
}

cSceneManager::~cSceneManager()
{
    Guard guard(m_lock);
    cRenderList().swap(m_renderList);
    // Objects queued for deletion are still in the tree and go with it.
    for (cObject* object : m_captureList)
        Release(object);
    m_captureList.clear();
    for (cObject* object : m_deleteLater)
        Release(object);
    m_deleteLater.clear();
    m_root.reset();
    for (ReparentRecord& record : m_reparentQueue) {
        Release(record.object);
        Release(record.newParent);
    }
    m_reparentQueue.clear();
}

void cSceneManager::ProcessInput()
{
    Guard guard(m_lock);
    // The capture added last is the active one. With one set the walk starts blocked, and
    // ProcessInputTree gives input only to that object and to what it leaves open below it.
    const bool blocked = !m_captureList.empty() && m_captureList.back() != nullptr;
    m_root->ProcessInputTree(blocked);
}

void cSceneManager::RunLater(std::function<void()> work)
{
    // Calling an empty std::function throws, so none is queued.
    if (!work)
        return;
    Guard guard(m_lock);
    m_runLater.push_back(std::move(work));
}

size_t cSceneManager::GetRunLaterCount() const
{
    Guard guard(m_lock);
    return m_runLater.size();
}

void cSceneManager::Update(float dt)
{
    Guard guard(m_lock);

    // Swapped out first: what these queue waits for the next update.
    std::vector<std::function<void()>> work;
    work.swap(m_runLater);
    // Work runs before the queues are handled, so deletions and re-parenting it asks for happen in
    // this same update.
    for (auto& item : work)
        item();

    // In list order; an object whose ancestor was deleted before it has
    // already left the list through its destructor.
    while (!m_deleteLater.empty()) {
        cObject* object = m_deleteLater.front();
        // Taken out and released before the delete: an object named nowhere else reaches its
        // destructor with a count of 0 and skips the search. The front is read anew each time
        // because delete handlers may add or remove entries.
        m_deleteLater.erase(m_deleteLater.begin());
        Release(object);
        delete object;
    }

    // After the deletions, which have taken deleted objects out of the records, and before the
    // walk, so a newly attached object is updated at once.
    AttachQueued();

    m_root->Update(dt);
    // Comes after the update, so rendering sees the places objects were moved to.
    m_root->RefreshTransforms();
}

void cSceneManager::AttachQueued()
{
    Guard guard(m_lock);
    // By position: callbacks may queue more records (they run in this pass)
    // and may delete objects of later records (those records are emptied).
    for (size_t i = 0; i < m_reparentQueue.size(); ++i) {
        ReparentRecord record = std::move(m_reparentQueue[i]);
        // Moving a raw pointer only copies it, so the slot has to be emptied; otherwise Forget,
        // reached from a callback that deletes the object, would release its count a second time.
        // The local record also stays good when a callback queues more and the vector grows.
        m_reparentQueue[i] = ReparentRecord();
        Release(record.object);
        Release(record.newParent);
        if (!record.object)
            continue;
        if (record.object->SetParent(record.newParent, false) && record.callback)
            record.callback->Invoke(record.object);
    }
    m_reparentQueue.clear();
}

bool cSceneManager::DrawsBefore(const cObject* a, const cObject* b)
{
    const int la = a->GetDrawLayer(), lb = b->GetDrawLayer();
    if (la != lb)
        return la < lb;
    // Within a layer the larger Z is drawn first: 5 comes before 2. A NaN compares false with
    // everything, which would break the consistent order std::sort requires, so it counts as
    // infinity and goes to the front.
    float za = a->GetTransform().GetWorldZ();
    float zb = b->GetTransform().GetWorldZ();
    if (std::isnan(za))
        za = std::numeric_limits<float>::infinity();
    if (std::isnan(zb))
        zb = std::numeric_limits<float>::infinity();
    return za > zb;
}

void cSceneManager::Render()
{
    Guard guard(m_lock);
    m_renderList.clear();
    // Stays null for objects collected ahead of the first camera. Each entry carries its own
    // camera because sorting undoes the order of the walk.
    const cCamera* holder = nullptr;
    m_root->CollectRenderList(m_renderList, &holder);
    std::sort(m_renderList.begin(), m_renderList.end(),
              [](const cRenderList::value_type& a, const cRenderList::value_type& b) {
                  return DrawsBefore(a.first, b.first);
              });
    DrawRenderList(m_renderList, m_cameraApplier);
}

void cSceneManager::DrawRenderList(const cRenderList& list, CameraApplier applier)
{
    const cCamera* last = nullptr;
    for (size_t i = 0; i < list.size(); ++i) {
        const auto [object, camera] = list[i];
        // Depth starts afresh, so a higher layer covers the lower ones whatever their Z. The list
        // must be grouped by layer: layers 0, 0, 3 give one clear, before the third object.
        if (i > 0 && object->GetDrawLayer() != list[i - 1].first->GetDrawLayer())
            cGraphics::ClearDepth();
        // An entry without a camera draws with the one applied before it. Cameras A, A, B, A lead
        // to three calls of the applier.
        if (camera && camera != last) {
            if (applier)
                applier(camera);
            last = camera;
        }
        object->DrawSelf();
    }
}

void cSceneManager::DeleteLater(cObject* object)
{
    if (!object)
        return;
    Guard guard(m_lock);
    if (object == m_root.get()) {
        LOG_ERROR("%s", "The scene root cannot be deleted");
        return;
    }
    // An object's entries are forgotten before its children are deleted, so a child's delete
    // handler could otherwise queue a parent that is going and leave a dead pointer in the list.
    if (object->m_destroying.load(std::memory_order_acquire))
        return;
    if (std::find(m_deleteLater.begin(), m_deleteLater.end(), object) != m_deleteLater.end())
        return;
    m_deleteLater.push_back(object);
    AddRef(object);
}

void cSceneManager::ReparentLater(cObject* object, cObject* newParent, const cObjectHandler& callback)
{
    if (!object)
        return;
    Guard guard(m_lock);
    if (object == m_root.get()) {
        LOG_ERROR("%s", "The scene root cannot be re-parented");
        return;
    }
    if (object->m_destroying.load(std::memory_order_acquire) ||
        (newParent && newParent->m_destroying.load(std::memory_order_acquire)))
        return;
    m_reparentQueue.push_back(ReparentRecord{object, newParent, callback});
    // A record counts for both objects, so deleting either one leads to Forget.
    AddRef(object);
    AddRef(newParent);
}

void cSceneManager::SetCapture(cObject* object, bool on)
{
    if (!object)
        return;
    Guard guard(m_lock);
    // Removing an earlier entry first keeps an object in the list once and moves a repeated
    // capture to the top: from A, B, capturing A gives B, A; giving A up then leaves B active.
    auto it = std::find(m_captureList.begin(), m_captureList.end(), object);
    if (it != m_captureList.end()) {
        m_captureList.erase(it);
        Release(object);
    }
    if (on && !object->m_destroying.load(std::memory_order_acquire)) {
        m_captureList.push_back(object);
        AddRef(object);
    }
}

bool cSceneManager::SetEngineTypeCreator(const std::string& name, ObjectCreator creator)
{
    // Starts at 1, so the creator of "object" cannot be changed here and the call returns false
    // for it.
    for (size_t i = 1; i < std::size(g_engineTypes); ++i) {
        if (name != g_engineTypes[i].name)
            continue;
        g_engineTypes[i].creator = creator ? creator : &::CreateObject;
        // A living manager has its own copy of the creators; one made later reads the table in its
        // constructor.
        if (HasInstance()) {
            cSceneManager* manager = GetInstance();
            Guard guard(manager->m_lock);
            manager->m_factory.ReplaceCreator(name, g_engineTypes[i].creator);
        }
        return true;
    }
    return false;
}

void cSceneManager::ReleaseCapturesIn(cObject* subtree)
{
    if (!subtree)
        return;
    Guard guard(m_lock);
    for (auto it = m_captureList.begin(); it != m_captureList.end();) {
        cObject* holder = *it;
        bool inside = false;
        // Walks up from the holder, so a capture held by subtree itself counts too.
        for (cObject* o = holder; o; o = o->GetParent())
            if (o == subtree) {
                inside = true;
                break;
            }
        if (inside) {
            it = m_captureList.erase(it);
            Release(holder);
        } else {
            ++it;
        }
    }
}

cObject* cSceneManager::GetCapture() const
{
    Guard guard(m_lock);
    return m_captureList.empty() ? nullptr : m_captureList.back();
}

cObject* cSceneManager::GetActiveCapture()
{
    return HasInstance() ? GetInstance()->GetCapture() : nullptr;
}

void cSceneManager::RegisterObjectType(const std::string& name, ObjectCreator creator)
{
    Guard guard(m_lock);
    m_factory.Register(name, creator);
}

cObject* cSceneManager::CreateObject(const std::string& type, const std::string& name, cObject* parent)
{
    return m_factory.Create(type, name, parent);
}

size_t cSceneManager::GetDeleteLaterCount() const
{
    Guard guard(m_lock);
    return m_deleteLater.size();
}

size_t cSceneManager::GetReparentCount() const
{
    Guard guard(m_lock);
    // Slots emptied by Forget or AttachQueued stay in the queue until the pass ends and are not
    // counted.
    size_t n = 0;
    for (const ReparentRecord& record : m_reparentQueue)
        n += record.object != nullptr;
    return n;
}

size_t cSceneManager::GetCaptureCount() const
{
    Guard guard(m_lock);
    return m_captureList.size();
}

void cSceneManager::ForgetObject(cObject* object)
{
    if (HasInstance())
        GetInstance()->Forget(object);
}

void cSceneManager::Forget(cObject* object)
{
    Guard guard(m_lock);
    for (auto it = m_captureList.begin(); it != m_captureList.end();) {
        if (*it == object) {
            it = m_captureList.erase(it);
            Release(object);
        } else {
            ++it;
        }
    }
    for (auto it = m_deleteLater.begin(); it != m_deleteLater.end();) {
        if (*it == object) {
            it = m_deleteLater.erase(it);
            Release(object);
        } else {
            ++it;
        }
    }
    // Records are emptied in place, not erased, because this may run from a callback inside
    // AttachQueued, which goes by position.
    for (ReparentRecord& record : m_reparentQueue) {
        if (record.object == object) {
            Release(record.object);
            Release(record.newParent);
            record = ReparentRecord();
        } else if (record.newParent == object) {
            LOG_WARNING("Object %s stays detached: the parent it was queued for was deleted",
                        record.object->GetName().c_str());
            Release(record.newParent);
            record.newParent = nullptr;
        }
    }
}

void cSceneManager::AddRef(cObject* object)
{
    if (object)
        object->m_sceneRefs.fetch_add(1, std::memory_order_acq_rel);
}

// Gives back a count and deletes nothing. It must be called once for each entry removed: a count
// of 0 while an entry remains would make the destructor skip Forget and leave a dead pointer
// behind.
void cSceneManager::Release(cObject* object)
{
    if (object)
        object->m_sceneRefs.fetch_sub(1, std::memory_order_acq_rel);
}
