#pragma once
// The graphics device on the CPU-only layer, for fuzz targets whose readers
// make device objects (textures, vertex and index buffers).

#include "fuzz_support.h"
#include "engine/render/cGraphics.h"
#include "platform/gpu/GpuDevice.h"

namespace fuzz {

// Made once per process (the first call's size holds), with a quiet log.
inline void CpuOnlyDevice(int width = 640, int height = 480)
{
    static const bool made = [&] {
        QuietLog();
        cGraphics* graphics = cGraphics::GetInstance();
        graphics->SetAdapter(platform::gpu::CreateAdapter("null"));
        VideoSettings settings;
        settings.width = width;
        settings.height = height;
        settings.window = true;
        Require(graphics->Create(settings));
        return true;
    }();
    (void)made;
}

} // namespace fuzz
