/*
 * Keeps a depth-stencil surface with the size, format and multisampling of the device's default
 * one, and swaps it in and out for masked drawing. Construction and a device reset run the same
 * two steps: read the default description, then create the surface. m_lock guards the description
 * and the surface, and methods ending in Locked expect the caller to hold it.
 */
#include "engine/render/cStencilBuffer.h"

#include "engine/core/cLog.h"
#include "engine/render/cGraphics.h"

using namespace platform::gpu;

cStencilBuffer::cStencilBuffer()
{
    {
        // The block releases m_lock before the list is entered: a reset takes the list's lock
        // first and then this one, so the opposite order could deadlock.
        std::lock_guard<std::mutex> guard(m_lock);
        ReadDefaultDescriptionLocked();
        CreateLocked();
    }
    // Listed only once it is complete: a reset may reach it from now on.
    cGraphicsObjectList::Add(this);
}

cStencilBuffer::~cStencilBuffer()
{
    cGraphicsObjectList::Remove(this);
    std::lock_guard<std::mutex> guard(m_lock);
    m_surface.reset();
}

void cStencilBuffer::ReadDefaultDescriptionLocked()
{
    std::shared_ptr<Surface> depth = cGraphics::GetDefaultDepthStencil();
    // Without a default surface the last description stays; at first that is 0x0, for which
    // CreateLocked makes nothing.
    if (!depth)
        return;
    const SurfaceDesc desc = depth->GetDesc();
    m_width = desc.width;
    m_height = desc.height;
    m_format = desc.format;
    m_multiSampleType = desc.multiSampleType;
    m_multiSampleQuality = desc.multiSampleQuality;
}

void cStencilBuffer::CreateLocked()
{
    m_surface.reset();
    Device* device = cGraphics::GetDevice();
    if (!device || m_width == 0 || m_height == 0)
        return;
    const Result r = device->CreateDepthStencilSurface(m_width, m_height, m_format, m_multiSampleType,
                                                       m_multiSampleQuality, true, m_surface);
    if (!Succeeded(r)) {
        m_surface.reset();
        LOG_ERROR("Depth-stencil surface %ux%u not created: %s", m_width, m_height, ResultName(r));
    }
}

void cStencilBuffer::Set()
{
    Device* device = cGraphics::GetDevice();
    std::lock_guard<std::mutex> guard(m_lock);
    if (device && m_surface)
        device->SetDepthStencilSurface(m_surface);
}

void cStencilBuffer::Restore()
{
    if (Device* device = cGraphics::GetDevice())
        device->SetDepthStencilSurface(cGraphics::GetDefaultDepthStencil());
}

void cStencilBuffer::OnLostDevice()
{
    // The default surface goes back first, so the device is not left drawing with the one released
    // below. Restore is static and needs no lock.
    Restore();
    std::lock_guard<std::mutex> guard(m_lock);
    m_surface.reset();
}

void cStencilBuffer::OnResetDevice()
{
    std::lock_guard<std::mutex> guard(m_lock);
    // The back buffer may have changed size: the mask surface follows it.
    ReadDefaultDescriptionLocked();
    CreateLocked();
}

uint32_t cStencilBuffer::GetWidth() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_width;
}

uint32_t cStencilBuffer::GetHeight() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_height;
}

Format cStencilBuffer::GetFormat() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_format;
}

bool cStencilBuffer::HasSurface() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_surface != nullptr;
}

std::shared_ptr<Surface> cStencilBuffer::GetSurface() const
{
    // The caller shares ownership, so its surface outlives the release of m_surface on a device
    // loss.
    std::lock_guard<std::mutex> guard(m_lock);
    return m_surface;
}
