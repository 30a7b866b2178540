#pragma once
// Name -> resource maps: one per resource class, plus the map of all
// resources (ResourceRegistry<cResource>). A registry does not own its
// resources; the mounted roots do.
//
// Each map is created on first use. At process exit its static holder is
// destroyed; from then on the registry is "gone": Get returns an always-empty
// map and nothing is stored again, so code that releases resources late in
// the shutdown never reads a destroyed map. The resource manager also empties
// every registry when it is destroyed, so no map ever points at a deleted
// resource.
//
// Access is guarded by the resource manager's lock.

#include <atomic>
#include <map>
#include <string>

// Set for good when the resource manager's destruction begins.
bool IsResourceManagerBeingDestroyed();

// Empties every registry that exists (the manager's destructor calls it).
void ClearAllResourceRegistries();

namespace resource_registry_detail {
// Remembers how to empty one registry; the list itself is never destroyed.
void AddClearer(void (*clear)());
}

template <class T>
class ResourceRegistry {
public:
    using Map = std::map<std::string, T*>;

    static Map& Get()
    {
        if (s_gone.load(std::memory_order_acquire))
            return GoneMap();
        static Holder holder;
        return holder.map;
    }

    // True once the registry has been destroyed at process exit.
    static bool IsGone() { return s_gone.load(std::memory_order_acquire); }

    // Stores the resource under its name, replacing an earlier entry.
    static void Put(const std::string& name, T* resource)
    {
        if (!IsGone())
            Get()[name] = resource;
    }

    // Erases the name, whichever resource it points to. Nothing happens while
    // the registry is empty or gone, or once the manager is being destroyed.
    static void Erase(const std::string& name)
    {
        if (IsGone() || IsResourceManagerBeingDestroyed())
            return;
        Map& map = Get();
        if (!map.empty())
            map.erase(name);
    }

    // The resource stored under name, or null.
    static T* Find(const std::string& name)
    {
        if (IsGone())
            return nullptr;
        Map& map = Get();
        auto it = map.find(name);
        return it == map.end() ? nullptr : it->second;
    }

private:
    struct Holder {
        Holder() { resource_registry_detail::AddClearer(&Clear); }
        ~Holder()
        {
            s_gone.store(true, std::memory_order_release);
            map.clear();
        }
        Map map;
    };

    static void Clear()
    {
        if (!IsGone())
            Get().clear();
    }

    // Never destroyed and never filled.
    static Map& GoneMap()
    {
        static Map* empty = new Map;
        return *empty;
    }

    static inline std::atomic<bool> s_gone{false};
};
