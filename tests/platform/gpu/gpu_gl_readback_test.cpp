// Surfaces read back from the OpenGL device while the software driver draws
// on threads of its own: a read waits for the drawing it reads, also when the
// surface is no longer the one drawn into (another target is current, or the
// frame was presented).

#include "support/gl_device.h"

using namespace kit;

namespace {

// A full-size back buffer and a render target of the same size: the driver
// splits them into many tiles across its threads, which is where a read that
// does not wait sees old or half-drawn tiles.
class GpuGlReadBack : public GlFixture {
protected:
    GpuGlReadBack()
    {
        m_width = 1024;
        m_height = 768;
    }

    void SetUp() override
    {
        GlFixture::SetUp();
        ASSERT_EQ(m_device->CreateTexture(m_width, m_height, 1, UsageRenderTarget, Format::A8R8G8B8, Pool::Default,
                                          m_target),
                  Result::Ok);
        ASSERT_EQ(m_target->GetSurfaceLevel(0, m_targetSurface), Result::Ok);
        ASSERT_EQ(m_device->GetBackBuffer(m_back), Result::Ok);
    }

    static uint32_t FrameColour(uint32_t n)
    {
        return 0xFF000000u | ((n * 0x3Fu) & 0xFFu) << 16 | ((n * 0x71u + 0x20u) & 0xFFu) << 8 |
               ((n * 0x1Du + 0x80u) & 0xFFu);
    }

    // Draws layers of full-screen quads into the current target, each of its
    // own colour, under a last layer of `colour`: only a finished frame is
    // that colour everywhere.
    void DrawLayers(uint32_t colour)
    {
        EXPECT_EQ(m_device->Clear(ClearTarget | ClearZBuffer, 0xFF000000u, 1.0f, 0), Result::Ok);
        const float w = float(m_width), h = float(m_height);
        for (uint32_t layer = 0; layer < 100; ++layer)
            EXPECT_EQ(DrawQuad(0, 0, w, h, 0.5f, 0xFF000000u | (layer * 0x0A0B0Cu)), Result::Ok);
        EXPECT_EQ(DrawQuad(0, 0, w, h, 0.5f, colour), Result::Ok);
    }

    static size_t PixelsNot(const Image& img, uint32_t colour)
    {
        size_t n = 0;
        for (uint32_t p : img.pixels)
            n += p != colour;
        return n;
    }

    std::shared_ptr<Texture> m_target;
    std::shared_ptr<Surface> m_targetSurface, m_back;
};

TEST_F(GpuGlReadBack, EveryReadShowsTheFrameDrawnBeforeIt)
{
    struct Case {
        const char* what;
        bool readTarget;    // read the render target, else the back buffer
        bool otherCurrent;  // the other surface drawn into after, current at the read
        bool present;       // the back buffer presented before the read
    };
    const Case cases[] = {
        {"back buffer, still current", false, false, false},
        {"back buffer, a render target current", false, true, false},
        {"back buffer, right after its present", false, false, true},
        {"render target, the back buffer current", true, true, false},
        {"render target, the back buffer presented", true, true, true},
    };
    uint32_t frame = 0;
    for (const Case& c : cases) {
        for (int repeat = 0; repeat < 6; ++repeat) {
            const uint32_t colour = FrameColour(++frame);
            const std::shared_ptr<Surface>& read = c.readTarget ? m_targetSurface : m_back;
            const std::shared_ptr<Surface>& other = c.readTarget ? m_back : m_targetSurface;
            ASSERT_EQ(m_device->BeginScene(), Result::Ok);
            ASSERT_EQ(m_device->SetRenderTarget(0, read), Result::Ok);
            DrawLayers(colour);
            if (c.otherCurrent) {
                ASSERT_EQ(m_device->SetRenderTarget(0, other), Result::Ok);
                DrawLayers(0xFF00FF00u);
            }
            ASSERT_EQ(m_device->EndScene(), Result::Ok);
            if (c.present) {
                ASSERT_EQ(m_device->Present(), Result::Ok);
            }
            Image first, second;
            ASSERT_EQ(m_device->ReadSurface(*read, first), Result::Ok);
            ASSERT_EQ(m_device->ReadSurface(*read, second), Result::Ok);
            ASSERT_EQ(first.pixels.size(), size_t(m_width) * m_height);
            EXPECT_EQ(PixelsNot(first, colour), 0u) << c.what << ", frame " << frame;
            EXPECT_EQ(PixelsNot(second, colour), 0u) << c.what << ", frame " << frame << ", read again";
            ASSERT_EQ(m_device->SetRenderTarget(0, m_back), Result::Ok);
            m_keep.clear();
        }
    }
}

TEST_F(GpuGlReadBack, PresentingLeavesAtMostTwoFramesBeingDrawn)
{
    // Frames of a hundred full-screen layers, presented one after another
    // without any read: the driver draws them on its own threads, and the
    // program must not run more than two frames ahead of that drawing.
    for (uint32_t frame = 1; frame <= 8; ++frame) {
        ASSERT_EQ(m_device->BeginScene(), Result::Ok);
        DrawLayers(FrameColour(frame));
        ASSERT_EQ(m_device->EndScene(), Result::Ok);
        ASSERT_EQ(m_device->Present(), Result::Ok);
        EXPECT_LE(m_device->GetFramesQueued(), Device::kMaxFramesQueued) << "frame " << frame;
        EXPECT_GE(m_device->GetFramesQueued(), 1u) << "frame " << frame;  // the one just presented
        m_keep.clear();
    }
    Image shown;
    ASSERT_EQ(m_device->ReadSurface(*m_back, shown), Result::Ok);
    EXPECT_EQ(PixelsNot(shown, FrameColour(8)), 0u);
}

}
