/*
 * Holds the process-wide list of SDL event observers and passes events on to them. Adding and
 * removing change the list under a mutex, while a notification copies it under that mutex and
 * makes its calls after release. List and copy share the same entries, so a removal made in the
 * middle of a pass is seen through the entry's flag.
 */
#include "platform/window/EventObservers.h"

#include <memory>
#include <mutex>
#include <vector>

namespace platform {

namespace {
struct Entry {
    int id;
    SdlEventObserver observer;
    bool removed = false;
};
struct Registry {
    std::mutex lock;
    std::vector<std::shared_ptr<Entry>> entries;
    int nextId = 1;
};
Registry& Observers()
{
    static Registry* r = new Registry();
    return *r;
}
}

int AddSdlEventObserver(SdlEventObserver observer)
{
    Registry& r = Observers();
    std::lock_guard<std::mutex> g(r.lock);
    auto e = std::make_shared<Entry>();
    e->id = r.nextId++;
    e->observer = std::move(observer);
    r.entries.push_back(e);
    return e->id;
}

void RemoveSdlEventObserver(int id)
{
    Registry& r = Observers();
    std::lock_guard<std::mutex> g(r.lock);
    for (auto it = r.entries.begin(); it != r.entries.end(); ++it) {
        if ((*it)->id == id) {
            (*it)->removed = true;
            // Drops only the registry's reference; a pass in progress still holds the entry, so an
            // observer may remove itself while it runs.
            r.entries.erase(it);
            return;
        }
    }
}

void NotifySdlEventObservers(const SDL_Event& event)
{
    Registry& r = Observers();
    std::vector<std::shared_ptr<Entry>> snapshot;
    {
        std::lock_guard<std::mutex> g(r.lock);
        snapshot = r.entries;
    }
    // Called outside the lock, so an observer may add or remove observers; one
    // removed during this pass is not called any more.
    for (auto& e : snapshot) {
        bool removed;
        {
            std::lock_guard<std::mutex> g(r.lock);
            removed = e->removed;
        }
        if (!removed && e->observer)
            e->observer(event);
    }
}

}
