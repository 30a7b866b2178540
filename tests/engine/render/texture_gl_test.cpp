// Textures drawn by OpenGL: a loaded picture fills its quad through its
// matrix, and a render target follows the back buffer through a reset.
#include <gtest/gtest.h>

#include "engine/core/cStream.h"
#include "engine/render/cTexture.h"
#include "texture_gl_support.h"
#include "platform/gpu/ImageDecode.h"

namespace {

using namespace texgl;

TEST_F(GlGraphics, PictureInAPaddedTextureFillsItsQuad)
{
    // 300 x 200: left 150 columns red, the rest green; the texture is 512 x 256.
    Image picture(300, 200, 0xFF00FF00);
    for (uint32_t y = 0; y < 200; ++y)
        for (uint32_t x = 0; x < 150; ++x)
            picture.At(x, y) = 0xFFFF0000;
    std::string png;
    ASSERT_TRUE(EncodePng(picture, true, png));
    cMemoryStream s(png.data(), uint32_t(png.size()));
    cTexture t(s, 0, true);
    ASSERT_FALSE(t.IsEmpty());

    m_graphics->BeginFrame();
    ApplySceneCamera();
    t.Apply(0);
    BindTexturedQuad(100, 100, 400, 300, 0, 0xFFFFFFFF);
    cGraphics::DrawTriangles(0, 2);
    const Image frame = ReadBack();
    m_graphics->EndFrame();
    EXPECT_TRUE(Near(frame.At(110, Row(200)), 0xFFFF0000));
    EXPECT_TRUE(Near(frame.At(240, Row(200)), 0xFFFF0000));
    EXPECT_TRUE(Near(frame.At(260, Row(200)), 0xFF00FF00));
    // The padding would show as black at the right and bottom edges.
    EXPECT_TRUE(Near(frame.At(396, Row(200)), 0xFF00FF00));
    EXPECT_TRUE(Near(frame.At(300, Row(103)), 0xFF00FF00));
    EXPECT_TRUE(Near(frame.At(300, Row(297)), 0xFF00FF00));
}

TEST_F(GlGraphics, RenderTargetFollowsTheBackBufferSizeAfterAReset)
{
    std::unique_ptr<cTexture> target(cTexture::CreateRenderTarget());
    ASSERT_TRUE(target);
    ASSERT_FALSE(target->IsEmpty());
    EXPECT_EQ(target->GetLevelDesc().width, 1024u);
    EXPECT_EQ(target->GetLevelDesc().height, 768u);
    const int id = target->GetFormatId();
    EXPECT_NE(id, 0);

    ASSERT_TRUE(m_graphics->Reset(Windowed(800, 600)));
    ASSERT_FALSE(target->IsEmpty());
    EXPECT_EQ(target->GetLevelDesc().width, 800u);
    EXPECT_EQ(target->GetLevelDesc().height, 600u);
    EXPECT_EQ(target->GetFormatId(), id);

    // It is a working target of the new size.
    target->SetAsRenderTarget();
    ASSERT_EQ(GetDevice().Clear(ClearTarget, 0xFF2040C0, 1.0f, 0), Result::Ok);
    std::shared_ptr<Surface> level;
    ASSERT_EQ(target->GetTexture()->GetSurfaceLevel(0, level), Result::Ok);
    Image pixels;
    ASSERT_EQ(GetDevice().ReadSurface(*level, pixels), Result::Ok);
    ASSERT_EQ(pixels.width, 800u);
    ASSERT_EQ(pixels.height, 600u);
    EXPECT_TRUE(Near(pixels.At(799, 599), 0xFF2040C0));
    m_graphics->SetRenderTarget(nullptr);

    // Drawn as a texture onto the back buffer.
    m_graphics->BeginFrame();
    ApplySceneCamera();
    target->Apply(0);
    BindTexturedQuad(0, 0, 1024, 768, 0, 0xFFFFFFFF);
    cGraphics::DrawTriangles(0, 2);
    const Image frame = ReadBack();
    m_graphics->EndFrame();
    ASSERT_GT(frame.width, 0u);
    EXPECT_TRUE(Near(frame.At(frame.width / 2, frame.height / 2), 0xFF2040C0));
}

}
