/*
 * Holds a resource's bytes in memory just as its source gives them, without parsing. Load fills
 * the stream through the base's ReadSource, which logs a failure, and registration enters the
 * object in two registries: all resources, then its own class.
 */
#include "engine/resources/cDataResource.h"

#include "engine/resources/ResourceRegistry.h"

cDataResource::cDataResource(const std::string& name, const cResourceSource& source)
    : cResource(name, source)
{
}

bool cDataResource::Load()
{
    return ReadSource(m_data);
}

bool cDataResource::Unload()
{
    m_data.SetSize(0);
    return true;
}

void cDataResource::Register()
{
    cResource::Register();
    ResourceRegistry<cDataResource>::Put(m_name, this);
}

void cDataResource::Unregister()
{
    cResource::Unregister();
    ResourceRegistry<cDataResource>::Erase(m_name);
}

cResource* CreateDataResource(const std::string& name, const cResourceSource& source)
{
    return new cDataResource(name, source);
}
