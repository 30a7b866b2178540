/*
 * Owns the cModel read from a resource's source, replacing it on Load and deleting it on Unload,
 * and adds a lookup by name to the base registration.
 */
#include "engine/graphics/cModelResource.h"

#include "engine/core/cStream.h"
#include "engine/graphics/cModel.h"
#include "engine/resources/ResourceRegistry.h"

cModelResource::cModelResource(const std::string& name, const cResourceSource& source)
    : cResource(name, source)
{
}

cModelResource::~cModelResource()
{
    delete m_model;
}

bool cModelResource::Load()
{
    cMemoryStream data;
    if (!m_source.ReadAll(data))
        return false;
    // Pointers taken earlier from GetModel end here, even if the new file is then refused.
    delete m_model;
    m_model = nullptr;
    data.Seek(0, 0);
    cModel* model = new cModel;
    // Reading through a local pointer means m_model never refers to a half-read model.
    if (model->Load(data, m_name))
        m_model = model;
    else
        delete model;
    return m_model != nullptr;
}

bool cModelResource::Unload()
{
    delete m_model;
    m_model = nullptr;
    return true;
}

void cModelResource::Register()
{
    cResource::Register();
    ResourceRegistry<cModelResource>::Put(m_name, this);
}

void cModelResource::Unregister()
{
    cResource::Unregister();
    ResourceRegistry<cModelResource>::Erase(m_name);
}

cResource* CreateModelResource(const std::string& name, const cResourceSource& source)
{
    return new cModelResource(name, source);
}
