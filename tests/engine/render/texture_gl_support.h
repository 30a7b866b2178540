#pragma once
// The graphics device on OpenGL in a hidden window, for the texture and
// shader-effect pixel tests: the game's scene camera, quads in logical
// screen units (y upwards) and the frame read back.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/cCamera.h"
#include "engine/render/cGraphics.h"
#include "render_gl_support.h"

namespace texgl {

using namespace rendertest;

class GlGraphics : public GlGraphicsTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateHiddenApplication("TextureTest", "texture test"));
        m_graphics = CreateGl(Windowed(1024, 768));
        ASSERT_NE(cGraphics::GetDevice(), nullptr);
    }

    void ApplySceneCamera() { rendertest::ApplySceneCamera(m_camera); }

    // Binds a buffer of its own (kept to the end of the test) with a textured quad.
    void BindTexturedQuad(float x0, float y0, float x1, float y1, float z, uint32_t color)
    {
        BindVertices(TexQuadTriangles(x0, y0, x1, y1, z, color), kTexFvf);
    }

    cGraphics* m_graphics = nullptr;
    cCamera m_camera;
};

}
