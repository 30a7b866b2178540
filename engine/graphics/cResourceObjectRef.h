#pragma once
// A reference to an object that a resource holds (a model, a shader's effect
// wrapper): the object, one reference on the resource that owns it, and an
// own object held without a resource (empty in every current use).

#include <string>

#include "engine/core/cSharedPtr.h"
#include "engine/graphics/cModel.h"
#include "engine/graphics/cModelResource.h"
#include "engine/graphics/cShaderResource.h"
#include "engine/render/shader/cShaderEffect.h"
#include "engine/resources/cResourceHandle.h"

// The object each resource kind holds (null while it holds none).
inline cModel* ResourceObjectOf(cModelResource* resource) { return resource->GetModel(); }
inline cShaderEffect* ResourceObjectOf(cShaderResource* resource) { return resource->GetEffect(); }

template <class T, class R>
class cResourceObjectRef {
public:
    cResourceObjectRef() = default;
    // Looks the resource up by name (a miss is logged with the kind's word).
    explicit cResourceObjectRef(const std::string& name)
    {
        cResourceHandle<R> resource(name);
        Assign(resource);
    }
    // The same object, one more reference on the resource and on the own object.
    cResourceObjectRef(const cResourceObjectRef&) = default;
    cResourceObjectRef& operator=(const cResourceObjectRef&) = default;
    // Releases the own object, then the reference on the resource.
    ~cResourceObjectRef() = default;

    // Drops the own object, takes a reference on the resource (releasing
    // the old one) and holds the object the resource holds, null for a null
    // resource or one that holds nothing.
    void Assign(const cResourceHandle<R>& resource)
    {
        m_own.Reset();
        m_resource = resource;
        m_object = m_resource ? ResourceObjectOf(m_resource.Get()) : nullptr;
    }

    // Holds nothing.
    void Reset()
    {
        m_own.Reset();
        m_resource.Reset();
        m_object = nullptr;
    }

    T* Get() const { return m_object; }
    R* GetResource() const { return m_resource.Get(); }
    explicit operator bool() const { return m_object != nullptr; }

private:
    T* m_object = nullptr;
    cResourceHandle<R> m_resource;  // declared before the own object: released after it
    cSharedPtr<T> m_own;
};

using cModelRef = cResourceObjectRef<cModel, cModelResource>;
using cShaderRef = cResourceObjectRef<cShaderEffect, cShaderResource>;
