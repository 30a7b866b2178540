#pragma once
// The names the model tests use for the kit's pieces: a folder of the
// test's own, the log's lines caught, the graphics device on the CPU-only
// layer (or on OpenGL) with the graphics kinds registered, and resources made
// from files of the test's folder. Hand-assembled files are built with
// kit::ByteWriter.

#include "support/alloc_probe.h"
#include "support/byte_writer.h"
#include "support/graphics_device.h"
#include "support/log_catcher.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Singletone.h"
#include "engine/core/cLog.h"
#include "engine/graphics/GraphicsResourceKinds.h"
#include "engine/render/cGraphics.h"
#include "engine/render/cTexture.h"
#include "engine/resources/cResourceManager.h"
#include "platform/gpu/GpuDevice.h"

namespace modeltest {

// The largest single allocation through operator new since the last reset
// (the kit's allocation probe; off in sanitizer builds, which bring their own
// allocator).
inline bool AllocationProbeActive() { return alloc_probe::Active(); }
inline void ResetLargestAllocation() { alloc_probe::Reset(); }
inline size_t LargestAllocation() { return alloc_probe::Largest(); }

// A folder of the test's own, removed at the end (the kit's TempDir).
class Folder : public kit::TempDir {
public:
    Folder() : kit::TempDir("rqx_model") {}
};

// The log's lines while it lives (the kit's LogCatcher).
class LogLines : public kit::LogCatcher {
public:
    std::string All() const { return Text(); }
};

// The graphics device on the CPU-only layer (1024 x 768, windowed, on a
// 1920 x 1200 screen) with the graphics kinds registered; a root of the
// test's folder mounted on demand; every singleton goes at the end of the test.
class NullGraphicsTest : public kit::GraphicsTest {
protected:
    void SetUp() override
    {
        ASSERT_NE(CreateDevice(kit::Windowed(1024, 768), kit::NullLayer(kit::Mode(1920, 1200))), nullptr);
        ASSERT_NE(cGraphics::GetDevice(), nullptr);
        RegisterGraphicsResourceKinds(*cResourceManager::GetInstance());
    }

    platform::gpu::Device& Device() { return GetDevice(); }

    // Mounts the test's folder (once): its files become resources.
    void Mount() { cResourceManager::GetInstance()->Mount(m_folder.Path()); }

    Folder m_folder;
};

// The same on OpenGL, in the window of a hidden application of the class
// name given (1024 x 768 in a window, on a scripted 1920 x 1200 screen).
class GlModelTest : public kit::GlGraphicsTest {
protected:
    explicit GlModelTest(const char* className) : m_className(className) {}

    void SetUp() override
    {
        ASSERT_TRUE(CreateHiddenApplication(m_className, "model test"));
        ASSERT_NE(CreateGl(kit::Windowed(1024, 768)), nullptr);
        ASSERT_NE(cGraphics::GetDevice(), nullptr);
        RegisterGraphicsResourceKinds(*cResourceManager::GetInstance());
    }

    platform::gpu::Device& Device() { return GetDevice(); }
    void Mount() { cResourceManager::GetInstance()->Mount(m_folder.Path()); }

    // One frame drawn by draw() into an off-screen target of the back
    // buffer's size (1024 x 768), cleared to opaque black, and its pixels
    // read back (rows from the top). Call under ASSERT_NO_FATAL_FAILURE.
    void DrawOffScreen(const std::function<void()>& draw, platform::gpu::Image& pixels)
    {
        std::unique_ptr<cTexture> target(cTexture::CreateRenderTarget());
        ASSERT_TRUE(target && !target->IsEmpty());
        ASSERT_EQ(target->GetLevelDesc().width, 1024u);
        ASSERT_EQ(target->GetLevelDesc().height, 768u);
        std::shared_ptr<platform::gpu::Surface> level;
        ASSERT_EQ(target->GetTexture()->GetSurfaceLevel(0, level), platform::gpu::Result::Ok);
        cGraphics* g = cGraphics::GetInstance();
        g->BeginFrame();
        g->SetRenderTarget(target.get());
        cGraphics::Clear(0xFF000000);
        draw();
        const platform::gpu::Result read = cGraphics::GetDevice()->ReadSurface(*level, pixels);
        g->SetRenderTarget(nullptr);
        g->EndFrame();
        ASSERT_EQ(read, platform::gpu::Result::Ok);
    }

    Folder m_folder;

private:
    const char* m_className;
};

}
