#pragma once
// The graphics device on the CPU-only layer, for fuzz targets whose readers
// make device objects (textures, vertex and index buffers).

#include "fuzz_support.h"
#include "engine/render/cGraphics.h"
#include "platform/gpu/GpuDevice.h"

namespace fuzz {

// Made once per process, with a quiet log.
inline void CpuOnlyDevice()
{
    static const bool made = [] {
        QuietLog();
        cGraphics* graphics = cGraphics::GetInstance();
        graphics->SetAdapter(platform::gpu::CreateAdapter("null"));
        VideoSettings settings;
        settings.width = 640;
        settings.height = 480;
        settings.window = true;
        Require(graphics->Create(settings));
        return true;
    }();
    (void)made;
}

} // namespace fuzz
