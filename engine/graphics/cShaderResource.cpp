/*
 * Holds one owned effect wrapper through load and unload, and enters the resource under its name
 * both in the base class's registration and in the registry for its own kind.
 */
#include "engine/graphics/cShaderResource.h"

#include "engine/core/cStream.h"
#include "engine/render/cGraphics.h"
#include "engine/render/shader/cShaderEffect.h"
#include "engine/resources/ResourceRegistry.h"

cShaderResource::cShaderResource(const std::string& name, const cResourceSource& source)
    : cResource(name, source)
{
}

cShaderResource::~cShaderResource()
{
    delete m_effect;
}

bool cShaderResource::Load()
{
    cMemoryStream data;
    if (!ReadSource(data))
        return false;
    // Dropped only after the source was read, so a failed read leaves the previous wrapper in use.
    delete m_effect;
    m_effect = new cShaderEffect(data);
    if (cGraphics::GetDevice() && !m_effect->GetEffect()) {
        LogLoadError("not a readable effect file (see the errors above)");
        return false;
    }
    return true;
}

bool cShaderResource::Unload()
{
    delete m_effect;
    // Cleared so that the destructor or a later Load does not delete the same wrapper twice.
    m_effect = nullptr;
    return true;
}

void cShaderResource::Register()
{
    cResource::Register();
    ResourceRegistry<cShaderResource>::Put(m_name, this);
}

void cShaderResource::Unregister()
{
    cResource::Unregister();
    ResourceRegistry<cShaderResource>::Erase(m_name);
}

cResource* CreateShaderResource(const std::string& name, const cResourceSource& source)
{
    return new cShaderResource(name, source);
}
