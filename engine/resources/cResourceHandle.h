#pragma once
// Holds one reference on a resource of class T (or nothing), taken by name.

#include <string>
#include <utility>

#include "engine/resources/cResourceManager.h"

template <class T>
class cResourceHandle {
public:
    cResourceHandle() = default;
    explicit cResourceHandle(const std::string& name) { Assign(name.c_str()); }

    // The copy takes one more reference on the same resource.
    cResourceHandle(const cResourceHandle& other) : m_resource(Share(other.m_resource)) {}
    cResourceHandle(cResourceHandle&& other) noexcept : m_resource(std::exchange(other.m_resource, nullptr)) {}

    cResourceHandle& operator=(const cResourceHandle& other)
    {
        if (this != &other) {
            T* shared = Share(other.m_resource);
            Drop();
            m_resource = shared;
        }
        return *this;
    }
    cResourceHandle& operator=(cResourceHandle&& other) noexcept
    {
        if (this != &other) {
            Drop();
            m_resource = std::exchange(other.m_resource, nullptr);
        }
        return *this;
    }

    ~cResourceHandle() { Drop(); }

    // Looks the name up (one new reference) before releasing the resource
    // held so far, so assigning the name already held never unloads it. An
    // unknown name releases the old one and holds nothing.
    void Assign(const char* name)
    {
        T* found = nullptr;
        if (name && *name && !cResourceManager::IsBeingDestroyed())
            found = cResourceManager::GetInstance()->template GetResource<T>(name);
        Drop();
        m_resource = found;
    }

    // Releases the resource and holds nothing.
    void Reset() { Drop(); }

    T* Get() const { return m_resource; }
    T* operator->() const { return m_resource; }
    explicit operator bool() const { return m_resource != nullptr; }

private:
    static T* Share(T* resource)
    {
        if (!resource || cResourceManager::IsBeingDestroyed())
            return nullptr;
        return cResourceManager::GetInstance()->AddRefResource(resource) < 0 ? nullptr : resource;
    }

    // Once the manager is being destroyed the resource may already be gone:
    // the pointer is then only forgotten, never touched.
    void Drop()
    {
        T* resource = std::exchange(m_resource, nullptr);
        if (resource && !cResourceManager::IsBeingDestroyed())
            resource->Release();
    }

    T* m_resource = nullptr;
};
