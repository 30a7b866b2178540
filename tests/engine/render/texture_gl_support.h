#pragma once
// The graphics device on OpenGL in a hidden window, for the texture and
// shader-effect pixel tests: the game's scene camera, quads in logical
// screen units (y upwards) and the frame read back.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "engine/app/cAppParams.h"
#include "engine/app/cWin32Application.h"
#include "engine/render/cCamera.h"
#include "engine/render/cGraphics.h"
#include "engine/render/cVertexBuffer.h"
#include "engine/render/render_test_support.h"

namespace texgl {

using namespace rendertest;

inline ::testing::AssertionResult Near(uint32_t actual, uint32_t expected, int tolerance = 2)
{
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = int((actual >> shift) & 0xFF), e = int((expected >> shift) & 0xFF);
        if (a - e > tolerance || e - a > tolerance) {
            char buf[64];
            std::snprintf(buf, sizeof(buf), "0x%08X is not 0x%08X", actual, expected);
            return ::testing::AssertionFailure() << buf;
        }
    }
    return ::testing::AssertionSuccess();
}

class GlGraphics : public GraphicsTest {
protected:
    void SetUp() override
    {
        cAppParams params;
        params.showCommand = 0;
        params.singleInstance = false;
        ASSERT_TRUE(cWin32Application::GetInstance()->Create(params, "TextureTest", "texture test"));
        std::unique_ptr<Adapter> gl = CreateGlAdapter();
        ASSERT_NE(gl, nullptr);
        m_graphics = CreateDevice(Windowed(1024, 768),
                                  std::make_unique<ScriptedAdapter>(std::move(gl), Mode(1920, 1200),
                                                                    std::vector<DisplayMode>{}));
        ASSERT_NE(m_graphics, nullptr);
    }

    void ApplySceneCamera()
    {
        m_camera.SetOrtho(0, 0, 1024, 768, 1, 2000);
        matrix eye;
        const float t[3] = {0, 0, -1800};
        MatrixTranslation(eye, t);
        m_camera.SetView(eye);
        m_camera.Apply();
    }

    // Binds a buffer of its own (kept to the end of the test) with a textured quad.
    void BindTexturedQuad(float x0, float y0, float x1, float y1, float z, uint32_t color)
    {
        const auto v = TexQuadTriangles(x0, y0, x1, y1, z, color);
        auto& vb = m_buffers.emplace_back(std::make_unique<cVertexBuffer>(kTexFvf));
        ASSERT_TRUE(vb->SetData(v.data(), uint32_t(v.size())));
        vb->Bind();
    }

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

    // Row of a logical y on a 768-row back buffer.
    static uint32_t Row(float y) { return uint32_t(768 - y); }

    cGraphics* m_graphics = nullptr;
    cCamera m_camera;
    std::vector<std::unique_ptr<cVertexBuffer>> m_buffers;
};

}
