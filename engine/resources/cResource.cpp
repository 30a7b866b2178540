/*
 * Gives resources their common behaviour: registration by name, reading of the source with an
 * error line on failure, and the reference count that drives loading. AddRef calls the derived
 * Load when it finds the count at 0, and DecRef calls Unload when it brings the count back to 0;
 * both rely on the manager's lock. AddRefLoaded and DecRefShared cover the moves that stay at 1 or
 * above, so they work by atomic exchange alone. Release hands the choice between the two ways to
 * the manager.
 */
#include "engine/resources/cResource.h"

#include "engine/core/cLog.h"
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
    // Empty data counts as written, while a short write is a failure.
    return n == 0 || out.Write(data.GetBuffer(), n) == n;
}

void cResource::ImportXml(cXmlNode*) {}

bool cResource::ReadSource(cMemoryStream& out)
{
    if (m_source.ReadAll(out))
        return true;
    if (!m_source.GetDamage().empty())
        LogLoadError(m_source.GetDamage());
    else if (!m_source.HasData())
        LogLoadError("it has no data");
    else if (!m_source.GetPath().empty())
        LogLoadError("the file " + m_source.GetPath() + " cannot be read");
    else
        LogLoadError(m_source.GetMethod().empty() ? "its bytes cannot be read"
                                                   : "its bytes cannot be uncompressed (" + m_source.GetMethod() + ")");
    return false;
}

void cResource::LogLoadError(const std::string& reason)
{
    LOG_ERROR("%s %s cannot be loaded: %s", GetTypeName(), m_name.c_str(), reason.c_str());
}

bool cResource::IsCompressible()
{
    return true;
}

int cResource::AddRef()
{
    if (m_refCount.load(std::memory_order_acquire) == 0)
        Load();
    return m_refCount.fetch_add(1, std::memory_order_acq_rel) + 1;
}

int cResource::DecRef()
{
    const int32_t count = m_refCount.load(std::memory_order_acquire);
    if (count < 1)
        return count;
    // The result of the subtraction decides, not the count read above. If another thread went from
    // 1 to 2 through AddRefLoaded in between, 2 - 1 leaves 1 and nothing is unloaded.
    const int32_t after = m_refCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (after == 0)
        Unload();
    return after;
}

bool cResource::AddRefLoaded(int& count)
{
    int32_t current = m_refCount.load(std::memory_order_acquire);
    while (current >= 1) {
        // A failed exchange puts the newest count into current, so the loop condition is tested
        // again before the next try.
        if (m_refCount.compare_exchange_weak(current, current + 1, std::memory_order_acq_rel)) {
            count = current + 1;
            return true;
        }
    }
    return false;
}

bool cResource::DecRefShared(int& count)
{
    int32_t current = m_refCount.load(std::memory_order_acquire);
    // A count of 2 becomes 1 here; a count of 1 is refused, because going to 0 must unload.
    while (current > 1) {
        if (m_refCount.compare_exchange_weak(current, current - 1, std::memory_order_acq_rel)) {
            count = current - 1;
            return true;
        }
    }
    return false;
}

int cResource::Release()
{
    if (IsResourceManagerBeingDestroyed() || ResourceRegistry<cResource>::IsGone())
        return -1;
    return cResourceManager::GetInstance()->ReleaseResource(this);
}
