#pragma once
// Process-wide services: each is created on first use through its class's
// GetInstance and deleted by DeleteAllSingletons at exit.

#include <atomic>
#include <cstdint>
#include <mutex>

// Objects that are never copied or assigned.
class NoCopy {
public:
    NoCopy() = default;
    virtual ~NoCopy() = default;
    NoCopy(const NoCopy&) = delete;
    NoCopy& operator=(const NoCopy&) = delete;
};

// Appends itself to the global singleton list as it is constructed, that is
// before the derived constructor runs: a singleton whose constructor creates
// another stands before it in the list.
class SingletoneBase : public NoCopy {
public:
    SingletoneBase();
    ~SingletoneBase() override;

    // Services whose destructors need the others (the object tree) are deleted
    // before every other singleton.
    void SetDeleteFirst(bool first) { m_deleteFirst = first; }
    bool IsDeleteFirst() const { return m_deleteFirst; }

    // Called when the derived constructor has finished; the exit pass deletes
    // the most recently finished singleton first.
    void MarkConstructed();
    uint64_t GetOrder() const { return m_order; }

private:
    bool m_deleteFirst = false;
    uint64_t m_order = 0;
};

template <class T>
class Singletone : public SingletoneBase {
public:
    static T* GetInstance()
    {
        T* p = s_instance.load(std::memory_order_acquire);
        if (p)
            return p;
        std::lock_guard<std::recursive_mutex> g(s_creation);
        p = s_instance.load(std::memory_order_acquire);
        return p ? p : CreateInstance();
    }
    static T* CreateInstance()
    {
        std::lock_guard<std::recursive_mutex> g(s_creation);
        T* p = new T();
        p->MarkConstructed();
        s_self.store(static_cast<SingletoneBase*>(p), std::memory_order_release);
        s_instance.store(p, std::memory_order_release);
        return p;
    }
    // True while the instance exists (never creates it).
    static bool HasInstance() { return s_instance.load(std::memory_order_acquire) != nullptr; }

protected:
    ~Singletone() override
    {
        // A deleted service is never reached again through a stale pointer:
        // a later GetInstance creates a new one, which the exit pass deletes in turn.
        // (Compared as the base: the T part of this object is already gone.)
        SingletoneBase* self = this;
        if (s_self.compare_exchange_strong(self, nullptr))
            s_instance.store(nullptr, std::memory_order_release);
    }

private:
    static inline std::atomic<T*> s_instance{nullptr};
    static inline std::atomic<SingletoneBase*> s_self{nullptr};
    // Serializes the creation of this class's instance (the game's factories
    // are first used on loader threads). One lock per class, not one for all:
    // a constructor that takes another lock (the resource manager's) can then
    // never deadlock against a thread that creates a different singleton while
    // holding that lock.
    static inline std::recursive_mutex s_creation;
};

// The exit pass. Deletes the delete-first services (in list order), then the
// others in the reverse order of the completion of their constructors, so that
// every service outlives the services built on it: the ones started later
// (graphics after the window after the log after the configuration) and the
// ones whose constructors created others. It re-reads the list each time, so a
// singleton created by a destructor is deleted in turn.
void DeleteAllSingletons();
// Number of live singletons (for tests and the exit pass).
int SingletonCount();
