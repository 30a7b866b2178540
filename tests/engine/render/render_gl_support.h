#pragma once
// The graphics device on OpenGL in a hidden window (SDL's offscreen video
// driver) for the pixel tests: the device on a scripted screen, the frame
// read back, cameras over the logical 1024 x 768 screen (y upwards) and
// vertex buffers that live to the end of the test.

#include <gtest/gtest.h>

#include <iomanip>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/cCamera.h"
#include "engine/render/cGraphics.h"
#include "engine/render/cVertexBuffer.h"
#include "render_support.h"
#include "support/gl_device.h"

namespace rendertest {

// Each channel of the colour within `tolerance` of the expected one.
inline ::testing::AssertionResult Near(uint32_t actual, uint32_t expected, int tolerance = 2)
{
    return kit::ColorNear(actual, expected, tolerance);
}

// Cameras over the logical screen: the kit's.
using kit::ApplySceneCamera;
using kit::ApplyScreenCamera;

// The kit's OpenGL graphics fixture, with the frame read back and vertex
// buffers kept to the end of the test.
class GlGraphicsTest : public kit::GlGraphicsTest {
protected:
    Image ReadBack()
    {
        Image image;
        auto back = cGraphics::GetBackBuffer();
        EXPECT_NE(back, nullptr);
        if (back) {
            EXPECT_EQ(GetDevice().ReadSurface(*back, image), Result::Ok) << GetDevice().GetLastError();
        }
        return image;
    }

    // Binds the vertices through a buffer of its own that lives until the
    // end of the test; false when the buffer did not take them.
    template <class Vertex>
    bool BindVertices(const std::vector<Vertex>& vertices, uint32_t fvf)
    {
        auto& vb = m_buffers.emplace_back(std::make_unique<cVertexBuffer>(fvf));
        const bool stored = vb->SetData(vertices.data(), uint32_t(vertices.size()));
        EXPECT_TRUE(stored);
        if (stored)
            vb->Bind();
        return stored;
    }

    // Row of a logical y on a 768-row back buffer (y upwards, rows downwards).
    static uint32_t Row(float y) { return uint32_t(768 - y); }

    std::vector<std::unique_ptr<cVertexBuffer>> m_buffers;
};

}
