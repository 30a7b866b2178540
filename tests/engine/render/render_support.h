#pragma once
// Helpers of the graphics device tests: a device on a device layer of the
// test's choosing (the kit's graphics fixture), the log's lines caught, and
// device objects that write down what they are told.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Singletone.h"
#include "support/graphics_device.h"
#include "support/log_catcher.h"
#include "engine/render/cDirectXGraphicsObject.h"
#include "engine/render/cGraphics.h"
#include "platform/gpu/GpuDevice.h"

namespace rendertest {

using namespace platform::gpu;

using kit::LogCatcher;

// The graphics singleton on a scripted layer: the kit's (support/graphics_device.h).
using kit::FullScreen;
using kit::GraphicsTest;
using kit::Mode;
using kit::NullLayer;
using kit::ScriptedAdapter;
using kit::Windowed;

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
