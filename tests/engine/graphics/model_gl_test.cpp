// A textured model drawn by OpenGL into an off-screen target (a render
// target of the back buffer's size), with and without an effect: each
// quarter of its picture shows as texel x colour where the camera puts it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/graphics/cModelController.h"
#include "model_support.h"
#include "engine/render/cCamera.h"
#include "engine/render/cTexture.h"
#include "platform/gpu/ImageDecode.h"
#include "support/gl_device.h"
#include "tools/contentgen/GenEffects.h"
#include "tools/contentgen/ModelWriter.h"

namespace {

using namespace modeltest;
using namespace platform::gpu;

::testing::AssertionResult Near(uint32_t actual, uint32_t expected) { return kit::ColorNear(actual, expected, 3); }

class ModelGl : public GlModelTest {
protected:
    ModelGl() : GlModelTest("ModelGlTest") {}
};

TEST_F(ModelGl, TexturedQuadShowsTexelTimesColourWhereTheCameraPutsIt)
{
    // Quarters: top left white, top right 0xFF80FF40, bottom left green, bottom right blue.
    Image picture(32, 32);
    for (uint32_t y = 0; y < 32; ++y)
        for (uint32_t x = 0; x < 32; ++x)
            picture.At(x, y) = y < 16 ? (x < 16 ? 0xFFFFFFFF : 0xFF80FF40) : (x < 16 ? 0xFF00FF00 : 0xFF0000FF);
    std::string png;
    ASSERT_TRUE(EncodePng(picture, true, png));
    m_folder.Write("quarters.png", png);
    m_folder.Write("tinted.fx", contentgen::SampleTintedEffect());
    contentgen::ModelDesc quad = contentgen::TexturedQuad(100, 100, 356, 356, 0, {"pictures/Quarters.png"});
    m_folder.Write("plain.model", contentgen::WriteModel(quad));
    quad.shaderName = "tinted";
    m_folder.Write("tinted.model", contentgen::WriteModel(quad));
    cResourceManager::GetInstance()->Mount(m_folder.Path());

    const float colour[4] = {1.0f, 1.0f, 0.5f, 0.25f};  // alpha, red, green, blue
    for (const char* name : {"plain", "tinted"}) {
        cModelController instance{cModelRef(name)};
        ASSERT_NE(instance.GetModel(), nullptr) << name;
        EXPECT_EQ(instance.GetEffect() != nullptr, std::string(name) == "tinted");

        Image pixels;
        ASSERT_NO_FATAL_FAILURE(DrawOffScreen(
            [&] {
                cCamera camera;
                kit::ApplySceneCamera(camera);
                cGraphics::SetWorldMatrix(IdentityMatrix);
                instance.Draw(colour);
            },
            pixels));

        // Rows count down from the top of the 768-row target; y counts up.
        auto at = [&](uint32_t x, uint32_t y) { return pixels.At(x, 768 - y); };
        EXPECT_TRUE(Near(at(164, 292), 0xFFFF8040)) << name << " top left";
        EXPECT_TRUE(Near(at(292, 292), 0xFF808010)) << name << " top right";
        EXPECT_TRUE(Near(at(164, 164), 0xFF008000)) << name << " bottom left";
        EXPECT_TRUE(Near(at(292, 164), 0xFF000040)) << name << " bottom right";
        EXPECT_TRUE(Near(at(90, 200), 0xFF000000)) << name << " left of it";
        EXPECT_TRUE(Near(at(200, 366), 0xFF000000)) << name << " above it";
    }
}

}  // namespace
