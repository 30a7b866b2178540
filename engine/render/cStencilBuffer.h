#pragma once
// A depth-stencil surface of the size and format of the device's own, for
// drawing with a mask: Set makes it the device's depth-stencil surface,
// Restore gives the device its own back. Always in the graphics-object list
// while it exists.

#include <cstdint>
#include <memory>
#include <mutex>

#include "engine/render/cDirectXGraphicsObject.h"
#include "platform/gpu/GpuTypes.h"

namespace platform::gpu {
class Surface;
}

class cStencilBuffer : public cDirectXGraphicsObject {
public:
    // Takes the description of the device's default depth-stencil surface
    // and creates a surface like it (none when the device has none).
    cStencilBuffer();
    ~cStencilBuffer() override;
    cStencilBuffer(const cStencilBuffer&) = delete;
    cStencilBuffer& operator=(const cStencilBuffer&) = delete;

    // Makes the own surface the device's depth-stencil surface (when there is one).
    void Set();
    // Gives the device its default depth-stencil surface back.
    static void Restore();

    // Gives the device its own surface back, then releases this one.
    void OnLostDevice() override;
    // Creates the surface again at the size of the device's default
    // depth-stencil surface after the reset.
    void OnResetDevice() override;

    uint32_t GetWidth() const;
    uint32_t GetHeight() const;
    platform::gpu::Format GetFormat() const;
    bool HasSurface() const;
    std::shared_ptr<platform::gpu::Surface> GetSurface() const;

private:
    void ReadDefaultDescriptionLocked();
    void CreateLocked();

    mutable std::mutex m_lock;
    std::shared_ptr<platform::gpu::Surface> m_surface;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    platform::gpu::Format m_format = platform::gpu::Format::Unknown;
    uint32_t m_multiSampleType = 0;
    uint32_t m_multiSampleQuality = 0;
};
