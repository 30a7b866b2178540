#pragma once
// A weak handle to an object of the scene tree: any number of holders keep
// one, and every one of them reads null once the object is destroyed. Code
// outside the tree (forms that remember a child, the game's shared
// references) holds tree objects this way instead of by raw pointer.
//
// The object owns a small shared life record, made at the first watch; its
// destructor clears it before anything else goes. Reading a watch is safe
// from any thread; whether the object may be used there is the caller's
// business (the tree belongs to the main thread and the scene lock).

#include <atomic>
#include <memory>

class cObject;

// The record an object shares with its watches.
struct cObjectLife {
    std::atomic<cObject*> object{nullptr};
};

// Gives the object's life record, making it on the first call (any thread).
std::shared_ptr<cObjectLife> GetObjectLife(cObject* object);

template <class T>
class cObjectWatch {
public:
    cObjectWatch() = default;
    cObjectWatch(T* object) { Reset(object); }  // NOLINT: a watch reads like the pointer it watches

    cObjectWatch& operator=(T* object)
    {
        Reset(object);
        return *this;
    }

    void Reset(T* object = nullptr)
    {
        m_object = object;
        m_life = object ? GetObjectLife(object) : nullptr;
    }

    // The object, or null once it is gone (or when none was set).
    T* Get() const
    {
        return m_life && m_life->object.load(std::memory_order_acquire) ? m_object : nullptr;
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const T* other) const { return Get() == other; }

private:
    T* m_object = nullptr;
    std::shared_ptr<cObjectLife> m_life;
};
