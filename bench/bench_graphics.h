#pragma once
// The graphics benchmarks' set-up: the graphics device on the CPU-only layer
// (1024 x 768 in a window, on a 1920 x 1200 screen) with the graphics kinds
// registered and the log's lines dropped, and a temporary folder of the
// benchmark's own.

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "engine/core/cLog.h"
#include "engine/graphics/GraphicsResourceKinds.h"
#include "engine/render/cGraphics.h"
#include "engine/resources/cResourceManager.h"
#include "platform/gpu/GpuDevice.h"

namespace bench {

// The graphics device on the named layer ("null": the CPU-only one; "gl"
// needs the application's window first), 1024 x 768 in a window on a
// 1920 x 1200 screen, with the graphics kinds registered and the log's lines
// dropped. False (with a line on standard error) when it cannot be made.
inline bool StartGraphics(const char* layer)
{
    platform::gpu::AdapterConfig config;
    config.desktop = platform::gpu::DisplayMode{1920, 1200, 60, platform::gpu::Format::X8R8G8B8};
    cGraphics* graphics = cGraphics::GetInstance();
    graphics->SetAdapter(platform::gpu::CreateAdapter(layer, config));
    VideoSettings settings;
    settings.width = 1024;
    settings.height = 768;
    settings.window = true;
    if (!graphics->Create(settings)) {
        std::fprintf(stderr, "no graphics device\n");
        return false;
    }
    RegisterGraphicsResourceKinds(*cResourceManager::GetInstance());
    cLog::GetInstance()->SetDebugOutput([](const std::string&) {});  // missing pictures and the like
    return true;
}

inline bool StartNullGraphics()
{
    return StartGraphics("null");
}

// A new folder under the temporary folder, its name starting with the prefix;
// empty (with a line on standard error) when it cannot be made.
inline std::filesystem::path MakeTempFolder(const std::string& prefix)
{
    std::error_code ec;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path(ec) / (prefix + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "no temporary folder\n");
        return {};
    }
    return folder;
}

}
