/*
 * Keeps the process-wide list of objects that must hear of a device reset, guarded by one mutex.
 * Storage creates the list on first use and Gone tells when it has been destroyed; the list
 * functions ask Gone first, because graphics objects may be destroyed after the list at exit. Walk
 * holds the mutex from construction to destruction, so both notifications can run under one lock.
 */
#include "engine/render/cDirectXGraphicsObject.h"

#include <atomic>

#include "engine/core/StringFunctions.h"

namespace {

// Set when the list's storage is destroyed at exit; trivially destructible,
// so it can still be read by destructors that run later.
std::atomic<bool> g_listGone{false};

struct ListStorage {
    std::mutex lock;
    std::list<cDirectXGraphicsObject*> objects;
    // The flag is set in the destructor's body, before the mutex and list members are destroyed.
    ~ListStorage() { g_listGone.store(true, std::memory_order_release); }
};

ListStorage& Storage()
{
    static ListStorage storage;
    return storage;
}

// The list exists before the program's entry point.
[[maybe_unused]] const bool g_listCreated = (Storage(), true);

bool Gone()
{
    return g_listGone.load(std::memory_order_acquire);
}

} // namespace

cDirectXGraphicsObject::~cDirectXGraphicsObject()
{
    cGraphicsObjectList::Remove(this);
}

bool cGraphicsObjectList::Add(cDirectXGraphicsObject* object)
{
    if (!object || Gone())
        return false;
    ListStorage& s = Storage();
    std::lock_guard<std::mutex> guard(s.lock);
    return PushBackUnique(s.objects, object);
}

bool cGraphicsObjectList::Remove(cDirectXGraphicsObject* object)
{
    // Reached from each object's base destructor, whether the object was listed or not.
    if (Gone())
        return false;
    ListStorage& s = Storage();
    std::lock_guard<std::mutex> guard(s.lock);
    if (s.objects.empty())
        return false;
    return ListRemoveFirst(s.objects, object);
}

bool cGraphicsObjectList::Contains(const cDirectXGraphicsObject* object)
{
    if (Gone())
        return false;
    ListStorage& s = Storage();
    std::lock_guard<std::mutex> guard(s.lock);
    return std::find(s.objects.begin(), s.objects.end(), object) != s.objects.end();
}

size_t cGraphicsObjectList::Count()
{
    if (Gone())
        return 0;
    ListStorage& s = Storage();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.objects.size();
}

bool cGraphicsObjectList::IsGone()
{
    return Gone();
}

cGraphicsObjectList::Walk::Walk()
{
    if (!Gone())
        m_guard = std::unique_lock<std::mutex>(Storage().lock);
}

cGraphicsObjectList::Walk::~Walk() = default;

void cGraphicsObjectList::Walk::LostDevice()
{
    if (!m_guard.owns_lock())
        return;
    // The mutex is not recursive and is held here, so an override that calls Add, Remove, Contains
    // or Count would lock up.
    for (cDirectXGraphicsObject* object : Storage().objects)
        object->OnLostDevice();
}

void cGraphicsObjectList::Walk::ResetDevice()
{
    if (!m_guard.owns_lock())
        return;
    for (cDirectXGraphicsObject* object : Storage().objects)
        object->OnResetDevice();
}
