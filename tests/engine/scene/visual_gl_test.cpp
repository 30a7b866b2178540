// The masked model visual on OpenGL: a red square drawn between BeginMask
// and EndMask into the top left quarter of the screen shows in the top left
// quarter of the read-back frame (the render target is not turned upside
// down on its way to the screen), in the frame model's place.
#include <gtest/gtest.h>

#include <memory>

#include "engine/graphics/cModelController.h"
#include "tests/engine/graphics/model_support.h"
#include "engine/gui/cMaskedModelVisual.h"
#include "engine/render/cCamera.h"
#include "engine/render/cTexture.h"
#include "engine/scene/cObject.h"
#include "platform/gpu/ImageDecode.h"
#include "support/gl_device.h"
#include "tools/contentgen/ModelWriter.h"

namespace {

using namespace modeltest;
using namespace platform::gpu;

::testing::AssertionResult Near(uint32_t actual, uint32_t expected) { return kit::ColorNear(actual, expected, 3); }

class MaskedVisualGl : public GlModelTest {
protected:
    MaskedVisualGl() : GlModelTest("MaskedVisualGlTest") {}
};

TEST_F(MaskedVisualGl, MaskShowsTheRightWayUp)
{
    Image red(8, 8, 0xFFFF0000);
    std::string png;
    ASSERT_TRUE(EncodePng(red, true, png));
    m_folder.Write("red.png", png);
    // The red square: the top left quarter of the screen (y upwards).
    m_folder.Write("square.model", contentgen::WriteModel(contentgen::TexturedQuad(0, 384, 512, 768, 0, {"red"})));
    // The frame: the whole screen, with one empty texture slot for the mask.
    m_folder.Write("frame.model", contentgen::WriteModel(contentgen::TexturedQuad(0, 0, 1024, 768, 0, {""})));
    Mount();

    cObject owner("mask", nullptr);
    auto* visual = new cMaskedModelVisual(&owner);
    owner.SetVisual(visual);
    owner.SetModel("frame");
    ASSERT_NE(visual->GetRenderTarget(), nullptr);
    cModelController square{cModelRef("square")};
    ASSERT_NE(square.GetModel(), nullptr);

    cGraphics* g = cGraphics::GetInstance();
    g->BeginFrame();
    cCamera camera;
    kit::ApplySceneCamera(camera);
    visual->BeginMask();
    kit::ApplySceneCamera(camera);
    cGraphics::SetWorldMatrix(IdentityMatrix);
    const float white[4] = {1, 1, 1, 1};
    square.Draw(white);
    visual->EndMask();

    Image pixels;
    const auto back = cGraphics::GetBackBuffer();
    ASSERT_TRUE(back);
    ASSERT_EQ(cGraphics::GetDevice()->ReadSurface(*back, pixels), Result::Ok);
    g->EndFrame();
    ASSERT_EQ(pixels.width, 1024u);
    // Rows count down from the top; the square is in the top left quarter.
    EXPECT_TRUE(Near(pixels.At(100, 100), 0xFFFF0000)) << "top left";
    EXPECT_TRUE(Near(pixels.At(400, 300), 0xFFFF0000)) << "top left, near the middle";
    EXPECT_TRUE(Near(pixels.At(100, 600), 0xFF000000)) << "bottom left: a flipped mask would be red here";
    EXPECT_TRUE(Near(pixels.At(800, 100), 0xFF000000)) << "top right";
}

}  // namespace
