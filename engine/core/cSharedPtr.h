#pragma once
// The engine's reference-counted pointer: the object and a separately
// allocated use count that every handle sharing the object shares. The object
// is deleted through its virtual destructor when the last handle lets go.
// Make builds the object and its count in one block instead (one allocation
// and one free, for objects made by the thousand).
//
// The count is atomic, so handles to one object may be copied and dropped on
// different threads (each handle itself is used by one thread at a time).

#include <atomic>
#include <cstddef>
#include <new>
#include <utility>

namespace shared_ptr_count {
// One count for the handles of every type that share an object.
struct Count {
    std::atomic<int> uses;
    // The object was made in the same block, after the count (Make).
    bool joint;
};
} // namespace shared_ptr_count

template <class T>
class cSharedPtr {
public:
    cSharedPtr() = default;
    cSharedPtr(std::nullptr_t) {}
    explicit cSharedPtr(T* p) { Hold(p); }

    cSharedPtr(const cSharedPtr& other) : m_object(other.m_object), m_count(other.m_count) { AddRef(); }
    cSharedPtr(cSharedPtr&& other) noexcept : m_object(other.m_object), m_count(other.m_count)
    {
        other.m_object = nullptr;
        other.m_count = nullptr;
    }
    // A handle to a derived class converts to a handle to its base; both share the count.
    template <class U>
    cSharedPtr(const cSharedPtr<U>& other) : m_object(other.m_object), m_count(other.m_count)
    {
        AddRef();
    }

    ~cSharedPtr() { Release(); }

    cSharedPtr& operator=(const cSharedPtr& other)
    {
        // Take the new reference before dropping the old one: assigning a
        // handle to itself (or to another handle of the same object) must not
        // delete the object.
        cSharedPtr keep(other);
        Swap(keep);
        return *this;
    }
    cSharedPtr& operator=(cSharedPtr&& other) noexcept
    {
        cSharedPtr keep(std::move(other));
        Swap(keep);
        return *this;
    }

    // A new U made from args, held with its count in one block.
    template <class U = T, class... Args>
    static cSharedPtr Make(Args&&... args)
    {
        static_assert(alignof(U) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "an over-aligned object needs its own block");
        constexpr size_t offset = (sizeof(Count) + alignof(U) - 1) / alignof(U) * alignof(U);
        void* block = ::operator new(offset + sizeof(U));
        U* object;
        try {
            object = new (static_cast<char*>(block) + offset) U(std::forward<Args>(args)...);
        } catch (...) {
            ::operator delete(block);
            throw;
        }
        cSharedPtr made;
        made.m_count = new (block) Count{{1}, true};
        made.m_object = object;
        return made;
    }

    // Releases the held object, then holds p (a null p leaves the handle empty).
    void Reset(T* p = nullptr)
    {
        if (p && p == m_object)
            return; // already ours: a second count would delete it twice
        cSharedPtr keep(p);
        Swap(keep);
    }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    bool IsEmpty() const { return m_object == nullptr; }
    // Number of handles sharing the object (0 for an empty handle).
    int UseCount() const { return m_count ? m_count->uses.load(std::memory_order_acquire) : 0; }

    void Swap(cSharedPtr& other) noexcept
    {
        std::swap(m_object, other.m_object);
        std::swap(m_count, other.m_count);
    }

private:
    template <class U>
    friend class cSharedPtr;

    using Count = shared_ptr_count::Count;

    void Hold(T* p)
    {
        if (p) {
            m_count = new Count{{1}, false};
            m_object = p;
        }
    }
    void AddRef()
    {
        if (m_count)
            m_count->uses.fetch_add(1, std::memory_order_relaxed);
    }
    void Release()
    {
        Count* count = m_count;
        T* object = m_object;
        m_count = nullptr;
        m_object = nullptr;
        if (count && count->uses.fetch_sub(1, std::memory_order_acq_rel) - 1 < 1) {
            if (count->joint) {
                object->~T();
                count->~Count();
                ::operator delete(count);
            } else {
                delete object;
                delete count;
            }
        }
    }

    T* m_object = nullptr;
    Count* m_count = nullptr;
};

// Handles to the same object (or both empty) are equal. Delegate handles have
// their own equality in cDelegate.h.
template <class T, class U>
bool operator==(const cSharedPtr<T>& a, const cSharedPtr<U>& b)
{
    return a.get() == b.get();
}
template <class T>
bool operator==(const cSharedPtr<T>& a, std::nullptr_t)
{
    return a.get() == nullptr;
}
