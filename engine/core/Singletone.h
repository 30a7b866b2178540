#pragma once
// Process-wide services: each is created on first use through its class's
// GetInstance and deleted by DeleteAllSingletons at exit, in creation order.

#include <atomic>

// Objects that are never copied or assigned.
class NoCopy {
public:
    NoCopy() = default;
    virtual ~NoCopy() = default;
    NoCopy(const NoCopy&) = delete;
    NoCopy& operator=(const NoCopy&) = delete;
};

// Appends itself to the global singleton list as it is constructed, that is
// before the derived constructor runs.
class SingletoneBase : public NoCopy {
public:
    SingletoneBase();
    ~SingletoneBase() override;

    // Services whose destructors need the others (the object tree) are deleted
    // before every other singleton.
    void SetDeleteFirst(bool first) { m_deleteFirst = first; }
    bool IsDeleteFirst() const { return m_deleteFirst; }

private:
    bool m_deleteFirst = false;
};

template <class T>
class Singletone : public SingletoneBase {
public:
    static T* GetInstance()
    {
        T* p = s_instance.load(std::memory_order_acquire);
        return p ? p : CreateInstance();
    }
    static T* CreateInstance()
    {
        T* p = new T();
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
        T* self = static_cast<T*>(this);
        s_instance.compare_exchange_strong(self, nullptr);
    }

private:
    static inline std::atomic<T*> s_instance{nullptr};
};

// The exit pass: deletes the delete-first services, then every singleton in
// creation order; re-reads the list each time, so a singleton created by a
// destructor is deleted in turn.
void DeleteAllSingletons();
// Number of live singletons (for tests and the exit pass).
int SingletonCount();
