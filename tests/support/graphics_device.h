#pragma once
// The graphics singleton (cGraphics) for tests: created on the CPU-only
// layer or on OpenGL in a hidden application window, each behind a layer
// that answers display questions from a script (the desktop and its modes),
// so the window rule is known whatever screen the test runs on. Header only:
// the programs that include it link engine_render (and engine_app for the
// hidden application).

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/app/cAppParams.h"
#include "engine/app/cWin32Application.h"
#include "engine/core/Singletone.h"
#include "engine/render/cCamera.h"
#include "engine/render/cGraphics.h"
#include "platform/gpu/GpuDevice.h"

namespace kit {

// A device layer that answers display questions from a script and leaves
// the devices to another layer (the CPU-only or the OpenGL one).
class ScriptedAdapter : public platform::gpu::Adapter {
public:
    ScriptedAdapter(std::unique_ptr<platform::gpu::Adapter> inner, platform::gpu::DisplayMode desktop,
                    std::vector<platform::gpu::DisplayMode> modes)
        : m_inner(std::move(inner)), m_desktop(desktop), m_modes(std::move(modes))
    {
    }
    platform::gpu::DisplayMode GetDesktopMode() const override { return m_desktop; }
    uint32_t GetModeCount(platform::gpu::Format format) const override
    {
        return platform::gpu::CountModes(m_modes, format);
    }
    platform::gpu::Result EnumMode(platform::gpu::Format format, uint32_t index,
                                   platform::gpu::DisplayMode& out) const override
    {
        return platform::gpu::FindMode(m_modes, format, index, out);
    }
    platform::gpu::Result CreateDevice(const platform::gpu::PresentParameters& params,
                                       std::unique_ptr<platform::gpu::Device>& out) override
    {
        if (!m_inner)
            return platform::gpu::Result::NotAvailable;
        created = params;
        const platform::gpu::Result r = m_inner->CreateDevice(params, out);
        m_lastError = m_inner->GetLastError();
        return r;
    }

    // What the last device was created with.
    platform::gpu::PresentParameters created;

private:
    std::unique_ptr<platform::gpu::Adapter> m_inner;
    platform::gpu::DisplayMode m_desktop;
    std::vector<platform::gpu::DisplayMode> m_modes;
};

inline platform::gpu::DisplayMode Mode(uint32_t w, uint32_t h,
                                       platform::gpu::Format f = platform::gpu::Format::X8R8G8B8,
                                       uint32_t refresh = 60)
{
    return platform::gpu::DisplayMode{w, h, refresh, f};
}

// The CPU-only layer on the scripted screen.
inline std::unique_ptr<platform::gpu::Adapter> NullLayer(platform::gpu::DisplayMode desktop = Mode(1920, 1200),
                                                         std::vector<platform::gpu::DisplayMode> modes = {})
{
    platform::gpu::AdapterConfig config;
    config.desktop = desktop;
    config.modes = modes;
    return std::make_unique<ScriptedAdapter>(platform::gpu::CreateAdapter("null", config), desktop, modes);
}

// The OpenGL layer on the scripted screen (no full-screen modes).
inline std::unique_ptr<platform::gpu::Adapter> GlLayer(platform::gpu::DisplayMode desktop = Mode(1920, 1200))
{
    std::unique_ptr<platform::gpu::Adapter> gl = platform::gpu::CreateAdapter("gl");
    EXPECT_NE(gl, nullptr);
    return std::make_unique<ScriptedAdapter>(std::move(gl), desktop, std::vector<platform::gpu::DisplayMode>{});
}

inline VideoSettings Windowed(int width, int height)
{
    VideoSettings s;
    s.width = width;
    s.height = height;
    s.window = true;
    return s;
}

inline VideoSettings FullScreen(int width, int height, int bpp = 32)
{
    VideoSettings s;
    s.width = width;
    s.height = height;
    s.bpp = bpp;
    s.window = false;
    return s;
}

// An orthographic camera over the logical 1024 x 768 screen (y upwards), its
// eye at z = eyeZ; not applied (a camera object applies its own as it draws).
inline void SetScreenCamera(cCamera& camera, float eyeZ)
{
    camera.SetOrtho(0, 0, 1024, 768, 1, 2000);
    matrix eye;
    const float t[3] = {0, 0, eyeZ};
    MatrixTranslation(eye, t);
    camera.SetView(eye);
}

// ... applied.
inline void ApplyScreenCamera(cCamera& camera, float eyeZ)
{
    SetScreenCamera(camera, eyeZ);
    camera.Apply();
}

// The game's scene camera over the logical screen (eye at z = -1800).
inline void SetSceneCamera(cCamera& camera) { SetScreenCamera(camera, -1800); }
inline void ApplySceneCamera(cCamera& camera) { ApplyScreenCamera(camera, -1800); }

// The application, its window hidden; the OpenGL device draws into it.
inline bool CreateHiddenApplication(const char* className, const char* title)
{
    cAppParams params;
    params.showCommand = 0;
    params.singleInstance = false;
    return cWin32Application::GetInstance()->Create(params, className, title);
}

// The graphics singleton on a layer of the test's choosing, created with the
// settings; every singleton goes at the end of the test.
class GraphicsTest : public ::testing::Test {
protected:
    void TearDown() override { DeleteAllSingletons(); }

    cGraphics* MakeGraphics(std::unique_ptr<platform::gpu::Adapter> layer)
    {
        cGraphics* g = cGraphics::GetInstance();
        g->SetAdapter(std::move(layer));
        return g;
    }
    cGraphics* CreateDevice(const VideoSettings& settings, std::unique_ptr<platform::gpu::Adapter> layer = NullLayer())
    {
        cGraphics* g = MakeGraphics(std::move(layer));
        EXPECT_TRUE(g->Create(settings));
        return g;
    }
    platform::gpu::Device& GetDevice()
    {
        platform::gpu::Device* d = cGraphics::GetDevice();
        EXPECT_NE(d, nullptr);
        return *d;
    }
};

// ... on OpenGL, in the window of a hidden application (CreateHiddenApplication).
class GlGraphicsTest : public GraphicsTest {
protected:
    static bool CreateHiddenApplication(const char* className, const char* title)
    {
        return kit::CreateHiddenApplication(className, title);
    }
    // The OpenGL device; the screen size is scripted so the window rule is known.
    cGraphics* CreateGl(const VideoSettings& settings, platform::gpu::DisplayMode desktop = Mode(1920, 1200))
    {
        return CreateDevice(settings, GlLayer(desktop));
    }
};

}
