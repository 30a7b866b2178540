#pragma once
// Helpers of the graphics device tests: a device on a device layer of the
// test's choosing (the CPU-only one with scripted screen and modes, or the
// OpenGL one with a scripted screen), the log's lines caught, and device
// objects that write down what they are told.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Singletone.h"
#include "support/log_catcher.h"
#include "engine/render/cDirectXGraphicsObject.h"
#include "engine/render/cGraphics.h"
#include "platform/gpu/GpuDevice.h"

namespace rendertest {

using namespace platform::gpu;

using kit::LogCatcher;

// A device layer that answers display questions from a script and leaves
// the devices to another layer (the CPU-only or the OpenGL one).
class ScriptedAdapter : public Adapter {
public:
    ScriptedAdapter(std::unique_ptr<Adapter> inner, DisplayMode desktop, std::vector<DisplayMode> modes)
        : m_inner(std::move(inner)), m_desktop(desktop), m_modes(std::move(modes))
    {
    }
    DisplayMode GetDesktopMode() const override { return m_desktop; }
    uint32_t GetModeCount(Format format) const override { return CountModes(m_modes, format); }
    Result EnumMode(Format format, uint32_t index, DisplayMode& out) const override
    {
        return FindMode(m_modes, format, index, out);
    }
    Result CreateDevice(const PresentParameters& params, std::unique_ptr<Device>& out) override
    {
        if (!m_inner)
            return Result::NotAvailable;
        const Result r = m_inner->CreateDevice(params, out);
        m_lastError = m_inner->GetLastError();
        return r;
    }

private:
    std::unique_ptr<Adapter> m_inner;
    DisplayMode m_desktop;
    std::vector<DisplayMode> m_modes;
};

inline DisplayMode Mode(uint32_t w, uint32_t h, Format f = Format::X8R8G8B8, uint32_t refresh = 60)
{
    return DisplayMode{w, h, refresh, f};
}

inline std::unique_ptr<Adapter> NullLayer(DisplayMode desktop = Mode(1920, 1200), std::vector<DisplayMode> modes = {})
{
    AdapterConfig config;
    config.desktop = desktop;
    config.modes = modes;
    return std::make_unique<ScriptedAdapter>(CreateAdapter("null", config), desktop, modes);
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

// The graphics singleton on a layer of the test's choosing, created with the
// settings; every singleton goes at the end of the test.
class GraphicsTest : public ::testing::Test {
protected:
    void TearDown() override { DeleteAllSingletons(); }

    cGraphics* MakeGraphics(std::unique_ptr<Adapter> layer)
    {
        cGraphics* g = cGraphics::GetInstance();
        g->SetAdapter(std::move(layer));
        return g;
    }
    cGraphics* CreateDevice(const VideoSettings& settings, std::unique_ptr<Adapter> layer = NullLayer())
    {
        cGraphics* g = MakeGraphics(std::move(layer));
        EXPECT_TRUE(g->Create(settings));
        return g;
    }
    Device& GetDevice()
    {
        Device* d = cGraphics::GetDevice();
        EXPECT_NE(d, nullptr);
        return *d;
    }
};

// Writes "<name> lost" / "<name> reset" into a shared journal.
class JournalObject : public cDirectXGraphicsObject {
public:
    JournalObject(std::string name, std::vector<std::string>& journal) : m_name(std::move(name)), m_journal(journal)
    {
        cGraphicsObjectList::Add(this);
    }
    ~JournalObject() override { cGraphicsObjectList::Remove(this); }
    void OnLostDevice() override { m_journal.push_back(m_name + " lost"); }
    void OnResetDevice() override { m_journal.push_back(m_name + " reset"); }

private:
    std::string m_name;
    std::vector<std::string>& m_journal;
};

// Vertex of position and diffuse colour (ARGB as a 32-bit value).
struct ColorVertex {
    float x, y, z;
    uint32_t color;
};
constexpr uint32_t kColorFvf = FvfXyz | FvfDiffuse;

// ... plus one texture set.
struct TexVertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};
constexpr uint32_t kTexFvf = FvfXyz | FvfDiffuse | FvfTex1;

// A quad x0..x1, y0..y1 (y upwards) at depth z as two triangles, clockwise
// as seen by the game's cameras.
inline std::vector<ColorVertex> QuadTriangles(float x0, float y0, float x1, float y1, float z, uint32_t color)
{
    return {{x0, y0, z, color}, {x0, y1, z, color}, {x1, y1, z, color},
            {x1, y1, z, color}, {x1, y0, z, color}, {x0, y0, z, color}};
}

inline std::vector<TexVertex> TexQuadTriangles(float x0, float y0, float x1, float y1, float z, uint32_t color)
{
    // v = 0 is the top of the picture.
    return {{x0, y0, z, color, 0, 1}, {x0, y1, z, color, 0, 0}, {x1, y1, z, color, 1, 0},
            {x1, y1, z, color, 1, 0}, {x1, y0, z, color, 1, 1}, {x0, y0, z, color, 0, 1}};
}

// The four corners of a quad in the order the quad index buffer draws them
// ((0, 1, 2) and (2, 3, 0)).
inline void AppendQuadCorners(std::vector<ColorVertex>& out, float x0, float y0, float x1, float y1, float z,
                              uint32_t color)
{
    out.push_back({x0, y0, z, color});
    out.push_back({x0, y1, z, color});
    out.push_back({x1, y1, z, color});
    out.push_back({x1, y0, z, color});
}

}
