#include "engine/resources/cResource.h"

#include "engine/core/cStream.h"
#include "engine/resources/ResourceRegistry.h"
#include "engine/resources/cResourceManager.h"

cResource::cResource(const std::string& name, const cResourceSource& source)
    : m_name(name)
    , m_source(source)
{
}

cResource::~cResource() = default;

void cResource::Register()
{
    ResourceRegistry<cResource>::Put(m_name, this);
}

void cResource::Unregister()
{
    ResourceRegistry<cResource>::Erase(m_name);
}

bool cResource::WriteData(cStream& out)
{
    if (!m_source.HasData())
        return true;
    cMemoryStream data;
    if (!m_source.ReadAll(data))
        return false;
    const uint32_t n = data.GetSize();
    return n == 0 || out.Write(data.GetBuffer(), n) == n;
}

void cResource::ImportXml(cXmlNode*) {}

bool cResource::IsCompressible()
{
    return true;
}

int cResource::AddRef()
{
    if (m_refCount == 0)
        Load();
    return ++m_refCount;
}

int cResource::DecRef()
{
    if (m_refCount < 1)
        return m_refCount;
    if (--m_refCount == 0)
        Unload();
    return m_refCount;
}

int cResource::Release()
{
    if (IsResourceManagerBeingDestroyed() || ResourceRegistry<cResource>::IsGone())
        return -1;
    return cResourceManager::GetInstance()->ReleaseResource(this);
}
