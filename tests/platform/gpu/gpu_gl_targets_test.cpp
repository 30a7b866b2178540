// Render targets, depth-stencil surfaces, loss and reset, presentation,
// screenshots and resources from other threads on the OpenGL device.

#include <SDL.h>
#include <png.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "gl_colours.h"
#include "support/gl_device.h"
#include "support/temp_dir.h"
#include "platform/gpu/Screenshot.h"

using namespace kit;
using namespace gputest;

namespace {

using GpuGlTargets = GlFixture;

// Rows are counted from the top on this device and from the bottom in OpenGL. The target is
// painted unevenly, then checked twice, once read directly and once sampled, so a flip on either
// path shows.
TEST_F(GpuGlTargets, ARenderTargetUsedAsATextureKeepsItsOrientation)
{
    std::shared_ptr<Texture> rt;
    ASSERT_EQ(m_device->CreateTexture(64, 64, 1, UsageRenderTarget, Format::A8R8G8B8, Pool::Default, rt), Result::Ok);
    std::shared_ptr<Surface> target, back;
    ASSERT_EQ(rt->GetSurfaceLevel(0, target), Result::Ok);
    // Kept so that drawing can go back to the back buffer after the target has been filled.
    m_device->GetBackBuffer(back);

    ASSERT_EQ(m_device->SetRenderTarget(0, target), Result::Ok);
    // The pixel projection depends on the size of the surface drawn into, so it is set for 64 by
    // 64 here and for the back buffer again after the switch.
    UsePixelSpace(64, 64);
    ASSERT_EQ(m_device->Clear(ClearTarget | ClearZBuffer, kBlue, 1.0f, 0), Result::Ok);
    ASSERT_EQ(m_device->BeginScene(), Result::Ok);
    ASSERT_EQ(DrawQuad(0, 0, 64, 32, 0.5f, kRed), Result::Ok);  // the top half
    Image inTarget;
    ASSERT_EQ(m_device->ReadSurface(*target, inTarget), Result::Ok);
    ASSERT_EQ(inTarget.width, 64u);
    // Row 10 is in the red half and row 50 in the blue one. An upside-down read would exchange the
    // two colours.
    EXPECT_EQ(inTarget.At(10, 10), kRed);
    EXPECT_EQ(inTarget.At(10, 50), kBlue);

    // The target is taken off the device before its texture is sampled: OpenGL leaves the result
    // undefined when a draw reads the texture it writes to.
    ASSERT_EQ(m_device->SetRenderTarget(0, back), Result::Ok);
    UsePixelSpace(kWidth, kHeight);
    ASSERT_EQ(m_device->Clear(ClearTarget | ClearZBuffer, kBlack, 1.0f, 0), Result::Ok);
    ASSERT_EQ(m_device->SetTexture(0, rt), Result::Ok);
    // The quad is as large as the texture, one texel to a pixel, so the points checked are the
    // same as in the direct read.
    ASSERT_EQ(Draw(Quad(0, 0, 64, 64, 0.5f, kWhite)), Result::Ok);  // texture v = 0 at the top
    ASSERT_EQ(m_device->EndScene(), Result::Ok);
    const Image img = ReadBack();
    EXPECT_EQ(img.At(10, 10), kRed);
    EXPECT_EQ(img.At(10, 50), kBlue);
    // Outside the quad the back buffer keeps its clear colour: the target's contents do not spill
    // over.
    EXPECT_EQ(img.At(100, 10), kBlack);
}

TEST_F(GpuGlTargets, TargetsWithoutAlphaReadAsOpaque)
{
    std::shared_ptr<Texture> rt;
    // The X in the format stands for eight bits that carry no alpha, so whatever is written there
    // must not be seen by readers.
    ASSERT_EQ(m_device->CreateTexture(16, 16, 1, UsageRenderTarget, Format::X8R8G8B8, Pool::Default, rt), Result::Ok);
    std::shared_ptr<Surface> target, back;
    ASSERT_EQ(rt->GetSurfaceLevel(0, target), Result::Ok);
    m_device->GetBackBuffer(back);
    ASSERT_EQ(m_device->SetRenderTarget(0, target), Result::Ok);
    ASSERT_EQ(m_device->Clear(ClearTarget, 0x00FF0000u, 1.0f, 0), Result::Ok);  // alpha 0 written
    Image pixels;
    ASSERT_EQ(m_device->ReadSurface(*target, pixels), Result::Ok);
    // The clear wrote 0x00FF0000, yet the read gives full alpha.
    EXPECT_EQ(pixels.At(3, 3), kRed);
    // Sampled with alpha blending over green: opaque red, not see-through.
    ASSERT_EQ(m_device->SetRenderTarget(0, back), Result::Ok);
    ASSERT_EQ(m_device->Clear(ClearTarget, kGreen, 1.0f, 0), Result::Ok);
    ASSERT_EQ(m_device->SetRenderState(RenderState::AlphaBlendEnable, 1), Result::Ok);
    ASSERT_EQ(m_device->SetRenderState(RenderState::SrcBlend, Blend::SrcAlpha), Result::Ok);
    ASSERT_EQ(m_device->SetRenderState(RenderState::DestBlend, Blend::InvSrcAlpha), Result::Ok);
    ASSERT_EQ(m_device->SetTexture(0, rt), Result::Ok);
    ASSERT_EQ(m_device->BeginScene(), Result::Ok);
    // With source alpha 1 the blend is red times 1 plus green times 0. Had the written 0 been
    // sampled, green would remain.
    ASSERT_EQ(Draw(Quad(0, 0, 40, 40, 0.5f, kWhite)), Result::Ok);
    EXPECT_EQ(ReadBack().At(20, 20), kRed);
}

TEST_F(GpuGlTargets, DepthStencilSurfacesCanBeSwapped)
{
    std::shared_ptr<Surface> own, standard;
    ASSERT_EQ(m_device->GetDepthStencilSurface(standard), Result::Ok);
    const SurfaceDesc d = standard->GetDesc();
    // Size and format are copied from the surface in use, so the new one fits the back buffer it
    // is paired with.
    ASSERT_EQ(m_device->CreateDepthStencilSurface(d.width, d.height, d.format, 0, 0, true, own), Result::Ok);
    ASSERT_EQ(m_device->SetDepthStencilSurface(own), Result::Ok);
    // The quad's depth of 0.5 is farther than 0, so the next draw is rejected and the pixel stays
    // black.
    ASSERT_EQ(m_device->Clear(ClearZBuffer, 0, 0.0f, 0), Result::Ok);  // nothing passes this depth
    ASSERT_EQ(m_device->BeginScene(), Result::Ok);
    ASSERT_EQ(DrawQuad(0, 0, 40, 40, 0.5f, kRed), Result::Ok);
    EXPECT_EQ(ReadBack().At(20, 20), kBlack);
    // The clear to 0 went to the other surface alone. Here 0.5 is tested against 1 and passes,
    // leaving 0.5 behind.
    ASSERT_EQ(m_device->SetDepthStencilSurface(standard), Result::Ok);  // still cleared to 1
    ASSERT_EQ(DrawQuad(0, 0, 40, 40, 0.5f, kRed), Result::Ok);
    EXPECT_EQ(ReadBack().At(20, 20), kRed);
    // Without any depth surface every depth test passes.
    ASSERT_EQ(m_device->SetDepthStencilSurface(nullptr), Result::Ok);
    // At 0.9 this quad lies behind the 0.5 stored in the standard surface, so green can show only
    // if that surface is no longer consulted.
    ASSERT_EQ(DrawQuad(0, 0, 40, 40, 0.9f, kGreen), Result::Ok);
    EXPECT_EQ(ReadBack().At(20, 20), kGreen);
}

// Two passes: the first marks a square in the stencil, the second covers the whole back buffer and
// is let through inside the mark.
TEST_F(GpuGlTargets, StencilStatesMaskDrawing)
{
    ASSERT_EQ(m_device->BeginScene(), Result::Ok);
    // Write 1 into the stencil where a quad is drawn, without colour.
    ASSERT_EQ(m_device->SetRenderState(RenderState::StencilEnable, 1), Result::Ok);
    ASSERT_EQ(m_device->SetRenderState(RenderState::StencilFunc, Cmp::Always), Result::Ok);
    ASSERT_EQ(m_device->SetRenderState(RenderState::StencilRef, 1), Result::Ok);
    // Replace stores the reference value, 1, where the first quad passes, and the Always function
    // makes the stencil test pass there.
    ASSERT_EQ(m_device->SetRenderState(RenderState::StencilPass, StencilOp::Replace), Result::Ok);
    // With no channel writable the marking quad leaves no white behind, so a white pixel cannot be
    // mistaken for a masked one.
    ASSERT_EQ(m_device->SetRenderState(RenderState::ColorWriteEnable, 0), Result::Ok);
    ASSERT_EQ(DrawQuad(20, 20, 60, 60, 0.5f, kWhite), Result::Ok);
    // Draw red only where the stencil holds 1.
    ASSERT_EQ(m_device->SetRenderState(RenderState::ColorWriteEnable, 0xF), Result::Ok);
    ASSERT_EQ(m_device->SetRenderState(RenderState::StencilFunc, Cmp::Equal), Result::Ok);
    // Keep leaves the mark untouched while it is being tested.
    ASSERT_EQ(m_device->SetRenderState(RenderState::StencilPass, StencilOp::Keep), Result::Ok);
    // The marking quad was drawn at the same depth as the red one. Without the depth test the
    // stencil alone decides which pixels turn red.
    ASSERT_EQ(m_device->SetRenderState(RenderState::ZEnable, 0), Result::Ok);
    ASSERT_EQ(DrawQuad(0, 0, 160, 120, 0.5f, kRed), Result::Ok);
    const Image img = ReadBack();
    EXPECT_EQ(img.At(40, 40), kRed);
    // This point and the next lie outside the square from 20 to 60, one above and left of it and
    // one to its right.
    EXPECT_EQ(img.At(10, 10), kBlack);
    EXPECT_EQ(img.At(70, 40), kBlack);
}

// The loss is taken through its whole course: draw, lose, poll, reset to another size, draw again.
// Texture and buffers are made once and are not filled a second time.
TEST_F(GpuGlTargets, ALostDeviceResetsAndItsResourcesStillDraw)
{
    auto texture = MakeTexture(1, 1, {kGreen});
    const auto redQuad = Quad(0, 0, 40, 40, 0.5f, kRed);
    const auto texturedQuad = Quad(40, 0, 80, 40, 0.5f, kWhite);
    std::shared_ptr<VertexBuffer> managed, dynamic;
    // One buffer is managed and one is dynamic in the default pool, so both ways of keeping
    // contents have to survive the reset. Neither is released beforehand. Six vertices make the
    // two triangles of a quad.
    ASSERT_EQ(m_device->CreateVertexBuffer(6 * sizeof(TexVertex), 0, kTexFvf, Pool::Managed, managed), Result::Ok);
    ASSERT_EQ(m_device->CreateVertexBuffer(6 * sizeof(TexVertex), UsageDynamic, kTexFvf, Pool::Default, dynamic),
              Result::Ok);
    void* p = nullptr;
    ASSERT_EQ(managed->Lock(0, 0, &p, 0), Result::Ok);
    std::memcpy(p, redQuad.data(), 6 * sizeof(TexVertex));
    ASSERT_EQ(managed->Unlock(), Result::Ok);
    // The dynamic buffer is locked with discard, which gives up its old contents; that is fine as
    // the whole buffer is written.
    ASSERT_EQ(dynamic->Lock(0, 0, &p, LockDiscard), Result::Ok);
    std::memcpy(p, texturedQuad.data(), 6 * sizeof(TexVertex));
    ASSERT_EQ(dynamic->Unlock(), Result::Ok);

    // Sets the format, streams and texture it needs itself, so it works on a device whose states
    // were just reset. The texture is removed at the end because the red quad comes first in the
    // next call and is meant to be drawn without one.
    auto drawBoth = [&] {
        ASSERT_EQ(m_device->SetFVF(kTexFvf), Result::Ok);
        ASSERT_EQ(m_device->SetStreamSource(0, managed, 0, sizeof(TexVertex)), Result::Ok);
        ASSERT_EQ(m_device->DrawPrimitive(PrimitiveType::TriangleList, 0, 2), Result::Ok);
        ASSERT_EQ(m_device->SetTexture(0, texture), Result::Ok);
        ASSERT_EQ(m_device->SetStreamSource(0, dynamic, 0, sizeof(TexVertex)), Result::Ok);
        ASSERT_EQ(m_device->DrawPrimitive(PrimitiveType::TriangleList, 0, 2), Result::Ok);
        ASSERT_EQ(m_device->SetTexture(0, nullptr), Result::Ok);
    };
    ASSERT_EQ(m_device->BeginScene(), Result::Ok);
    drawBoth();
    ASSERT_EQ(m_device->EndScene(), Result::Ok);
    ASSERT_EQ(m_device->Present(), Result::Ok);

    m_device->SimulateDeviceLoss();
    // The first poll after a loss reports it; the second says that the device can be reset. The
    // order of these two calls matters, as polling moves the state on.
    EXPECT_EQ(m_device->TestCooperativeLevel(), Result::DeviceLost);
    EXPECT_EQ(m_device->TestCooperativeLevel(), Result::DeviceNotReset);
    ASSERT_EQ(m_device->Clear(ClearTarget, kBlue, 1.0f, 0), Result::Ok);  // does nothing while lost
    // The blue clear returned Ok but left no trace.
    EXPECT_EQ(ReadBack().At(100, 100), kBlack);
    // Presenting fails until the reset, even though the last poll already answered that a reset is
    // possible.
    EXPECT_EQ(m_device->Present(), Result::DeviceLost);

    PresentParameters params = m_device->GetPresentParameters();
    // Wider and lower than the old back buffer, so a size left over from before shows in the
    // viewport or in the image read back.
    params.backBufferWidth = 200;
    params.backBufferHeight = 100;
    ASSERT_EQ(m_device->Reset(params), Result::Ok);
    EXPECT_EQ(m_device->TestCooperativeLevel(), Result::Ok);
    EXPECT_EQ(m_device->GetViewport().width, 200u);
    // The quads rely on lighting being off and on the pixel projection, so both are set again
    // after a reset, the projection for the new size.
    ASSERT_EQ(m_device->SetRenderState(RenderState::Lighting, 0), Result::Ok);
    UsePixelSpace(200, 100);
    ASSERT_EQ(m_device->Clear(ClearTarget | ClearZBuffer, kBlack, 1.0f, 0), Result::Ok);
    ASSERT_EQ(m_device->BeginScene(), Result::Ok);
    drawBoth();
    ASSERT_EQ(m_device->EndScene(), Result::Ok);
    const Image img = ReadBack();
    ASSERT_EQ(img.width, 200u);
    ASSERT_EQ(img.height, 100u);
    EXPECT_EQ(img.At(20, 20), kRed);
    EXPECT_EQ(img.At(60, 20), kGreen);
    // Column 190 lies beyond the old width of 160, so this reads a part of the buffer that the new
    // size added.
    EXPECT_EQ(img.At(190, 90), kBlack);
    EXPECT_EQ(m_device->Present(), Result::Ok);
}

// A reset to the same size keeps the buffers' storage; sizes changing and
// changing back still get buffers of the size asked for, depth included.
TEST_F(GpuGlTargets, ResetsToTheSameAndToOtherSizesGiveWorkingBuffers)
{
    // Switched on ahead of the presents, since the loop looks at the frames shown in the window as
    // well as at the back buffer.
    m_device->SetPresentCapture(true);
    const PresentParameters original = m_device->GetPresentParameters();
    PresentParameters small = original;
    small.backBufferWidth = 80;
    small.backBufferHeight = 60;
    // The four steps are: the same size, smaller, the same small size again, and back to the first
    // size.
    for (const PresentParameters& p : {original, small, small, original}) {
        ASSERT_EQ(m_device->Reset(p), Result::Ok);
        ASSERT_EQ(m_device->SetRenderState(RenderState::Lighting, 0), Result::Ok);
        UsePixelSpace(p.backBufferWidth, p.backBufferHeight);
        ASSERT_EQ(m_device->Clear(ClearTarget | ClearZBuffer, kBlue, 1.0f, 0), Result::Ok);
        ASSERT_EQ(m_device->BeginScene(), Result::Ok);
        // The nearer quad is drawn first. Without a working depth buffer the green one, drawn
        // later, would cover it.
        ASSERT_EQ(DrawQuad(0, 0, 40, 40, 0.25f, kRed), Result::Ok);
        ASSERT_EQ(DrawQuad(0, 0, 60, 50, 0.75f, kGreen), Result::Ok);  // behind the red one
        ASSERT_EQ(m_device->EndScene(), Result::Ok);
        const Image img = ReadBack();
        ASSERT_EQ(img.width, p.backBufferWidth);
        ASSERT_EQ(img.height, p.backBufferHeight);
        EXPECT_EQ(img.At(20, 20), kRed);
        // The point (50, 45) is inside the 60 by 50 green quad but outside the 40 by 40 red one.
        EXPECT_EQ(img.At(50, 45), kGreen);
        // Five pixels in from the far corner is (75, 55) in the small buffer, past the green quad,
        // so the clear has to reach there too.
        EXPECT_EQ(img.At(p.backBufferWidth - 5, p.backBufferHeight - 5), kBlue);
        ASSERT_EQ(m_device->Present(), Result::Ok);
        // Stretched over the whole window: the red square's far corner lands
        // at its place scaled by the window's size over the buffer's.
        const Image shown = m_device->GetPresentedFrame();
        // With an 80 pixel buffer in a 160 pixel window, 38 becomes 76, just inside the red edge
        // at 80. With equal sizes it stays 38, inside the edge at 40.
        const uint32_t x = 38 * shown.width / p.backBufferWidth, y = 38 * shown.height / p.backBufferHeight;
        EXPECT_EQ(shown.At(x, y), kRed);
        EXPECT_EQ(shown.At(shown.width - 2, shown.height - 2), kBlue);
    }
}

TEST_F(GpuGlTargets, TheWindowChangingModeMakesTheDeviceAskForAReset)
{
    ASSERT_EQ(SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN_DESKTOP), 0) << SDL_GetError();
    // SDL can report success while the window stays as it was, so the flag is read back before the
    // test relies on the change.
    if (!(SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN))
        GTEST_SKIP() << "this video driver keeps windows out of full screen";
    // No loss is simulated: the device finds by itself that the window no longer fits its
    // parameters, and asks for the reset at the first poll.
    EXPECT_EQ(m_device->TestCooperativeLevel(), Result::DeviceNotReset);
    EXPECT_EQ(m_device->Present(), Result::DeviceLost);
    PresentParameters p = m_device->GetPresentParameters();
    // The parameters have to name the mode the window is in now; the rest is carried over from the
    // device.
    p.windowed = false;
    ASSERT_EQ(m_device->Reset(p), Result::Ok);
    EXPECT_EQ(m_device->TestCooperativeLevel(), Result::Ok);
    EXPECT_EQ(m_device->Present(), Result::Ok);
}

// Covers two things: which way up the frame reaches the window, and how a back buffer smaller than
// the window fills it.
TEST_F(GpuGlTargets, PresentShowsTheFrameUprightAndStretched)
{
    m_device->SetPresentCapture(true);
    ASSERT_EQ(m_device->Clear(ClearTarget, kGreen, 1.0f, 0), Result::Ok);
    ASSERT_EQ(m_device->BeginScene(), Result::Ok);
    // Red covers the top 60 of 120 rows, so a flipped present would show green at row 10 and red
    // at row 110.
    ASSERT_EQ(DrawQuad(0, 0, 160, 60, 0.5f, kRed), Result::Ok);
    ASSERT_EQ(m_device->EndScene(), Result::Ok);
    ASSERT_EQ(m_device->Present(), Result::Ok);
    Image shown = m_device->GetPresentedFrame();
    ASSERT_EQ(shown.width, kWidth);
    ASSERT_EQ(shown.height, kHeight);
    EXPECT_EQ(shown.At(80, 10), kRed);
    EXPECT_EQ(shown.At(80, 110), kGreen);

    // A back buffer of half the window's size fills the whole window.
    PresentParameters p = m_device->GetPresentParameters();
    p.backBufferWidth = 80;
    p.backBufferHeight = 60;
    ASSERT_EQ(m_device->Reset(p), Result::Ok);
    ASSERT_EQ(m_device->SetRenderState(RenderState::Lighting, 0), Result::Ok);
    UsePixelSpace(80, 60);
    ASSERT_EQ(m_device->Clear(ClearTarget | ClearZBuffer, kBlue, 1.0f, 0), Result::Ok);
    ASSERT_EQ(m_device->BeginScene(), Result::Ok);
    // Columns 0 to 40 of 80 become 0 to 80 of the window's 160.
    ASSERT_EQ(DrawQuad(0, 0, 40, 60, 0.5f, kRed), Result::Ok);  // the left half
    ASSERT_EQ(m_device->EndScene(), Result::Ok);
    ASSERT_EQ(m_device->Present(), Result::Ok);
    shown = m_device->GetPresentedFrame();
    EXPECT_EQ(shown.At(20, 60), kRed);
    // Column 70 and row 110 are within the stretched red half; an unscaled copy would end at
    // column 40 and row 60.
    EXPECT_EQ(shown.At(70, 110), kRed);
    EXPECT_EQ(shown.At(140, 60), kBlue);
}

// The present draws into the window with states of its own: the next frame's
// draws still get the depth test and the texture they were given before it.
TEST_F(GpuGlTargets, DrawsAfterAPresentKeepTheStatesSetBeforeIt)
{
    std::shared_ptr<Texture> rt;
    ASSERT_EQ(m_device->CreateTexture(16, 16, 1, UsageRenderTarget, Format::A8R8G8B8, Pool::Default, rt), Result::Ok);
    std::shared_ptr<Surface> target, back;
    ASSERT_EQ(rt->GetSurfaceLevel(0, target), Result::Ok);
    m_device->GetBackBuffer(back);
    // The texture gets its blue from a clear, so no quad is needed to fill it. Drawing then
    // returns to the back buffer.
    ASSERT_EQ(m_device->SetRenderTarget(0, target), Result::Ok);
    ASSERT_EQ(m_device->Clear(ClearTarget, kBlue, 1.0f, 0), Result::Ok);
    ASSERT_EQ(m_device->SetRenderTarget(0, back), Result::Ok);
    UsePixelSpace(kWidth, kHeight);
    // Set once, before the loop, and not repeated: the second frame has nothing but these calls to
    // get its depth states from.
    ASSERT_EQ(m_device->SetRenderState(RenderState::ZEnable, 1), Result::Ok);
    ASSERT_EQ(m_device->SetRenderState(RenderState::ZWriteEnable, 1), Result::Ok);

    m_device->SetPresentCapture(true);
    // The first frame has no present before it in this test and serves as the comparison; the
    // second follows one.
    for (int frame = 0; frame < 2; ++frame) {
        ASSERT_EQ(m_device->Clear(ClearTarget | ClearZBuffer, kBlack, 1.0f, 0), Result::Ok);
        ASSERT_EQ(m_device->BeginScene(), Result::Ok);
        ASSERT_EQ(m_device->SetTexture(0, nullptr), Result::Ok);
        ASSERT_EQ(DrawQuad(0, 0, 80, 60, 0.2f, kRed), Result::Ok);
        // If the present left the depth test off, this later quad would cover the red one and (40,
        // 30) would read green in the second frame.
        ASSERT_EQ(DrawQuad(0, 0, 80, 60, 0.8f, kGreen), Result::Ok);  // behind the red one
        ASSERT_EQ(m_device->SetTexture(0, rt), Result::Ok);
        // Blue comes from the render target's texture, so (120, 30) checks that the right texture
        // is bound again.
        ASSERT_EQ(Draw(Quad(80, 0, 160, 60, 0.5f, kWhite)), Result::Ok);
        ASSERT_EQ(m_device->EndScene(), Result::Ok);
        ASSERT_EQ(m_device->Present(), Result::Ok);
        const Image shown = m_device->GetPresentedFrame();
        EXPECT_EQ(shown.At(40, 30), kRed) << "frame " << frame;
        EXPECT_EQ(shown.At(120, 30), kBlue) << "frame " << frame;
        EXPECT_EQ(shown.At(80, 100), kBlack) << "frame " << frame;
    }
}

// A frame that is one colour all over is shown by clearing the window; any
// draw or a part cleared to another colour makes the next present copy again.
TEST_F(GpuGlTargets, PresentOfAPlainFrameShowsItsColourAndDrawsStillShowUpright)
{
    m_device->SetPresentCapture(true);
    // Uses EXPECT because the lambda returns an image, and GoogleTest's ASSERT works only where
    // nothing is returned.
    auto presented = [&]() {
        EXPECT_EQ(m_device->Present(), Result::Ok);
        return m_device->GetPresentedFrame();
    };
    ASSERT_EQ(m_device->Clear(ClearTarget, kBlue, 1.0f, 0), Result::Ok);
    Image shown = presented();
    ASSERT_EQ(shown.width, kWidth);
    // The four corners are checked because a clear or copy that misses part of the window would
    // leave its edges in another colour.
    for (auto [x, y] : {std::pair{0u, 0u}, {kWidth - 1, 0u}, {0u, kHeight - 1}, {kWidth - 1, kHeight - 1}}) {
        EXPECT_EQ(shown.At(x, y), kBlue) << x << "," << y;
    }

    // Part of it cleared to another colour: the upper left quarter.
    ASSERT_EQ(m_device->Clear(ClearTarget, kGreen, 1.0f, 0), Result::Ok);
    // A clear is limited to the viewport. Shrinking it to a quarter makes the next clear a partial
    // one, and the frame is then no longer a single colour.
    ASSERT_EQ(m_device->SetViewport(Viewport{0, 0, kWidth / 2, kHeight / 2, 0.0f, 1.0f}), Result::Ok);
    ASSERT_EQ(m_device->Clear(ClearTarget, kRed, 1.0f, 0), Result::Ok);
    // The full viewport has to come back, or the later clears would also touch just that quarter.
    ASSERT_EQ(m_device->SetViewport(Viewport{0, 0, kWidth, kHeight, 0.0f, 1.0f}), Result::Ok);
    shown = presented();
    EXPECT_EQ(shown.At(10, 10), kRed);
    EXPECT_EQ(shown.At(kWidth - 10, kHeight - 10), kGreen);

    // A draw after a whole clear; then a frame that is only a clear again.
    ASSERT_EQ(m_device->Clear(ClearTarget, kGreen, 1.0f, 0), Result::Ok);
    ASSERT_EQ(m_device->BeginScene(), Result::Ok);
    ASSERT_EQ(DrawQuad(0, 0, 160, 60, 0.5f, kRed), Result::Ok);  // the upper half
    ASSERT_EQ(m_device->EndScene(), Result::Ok);
    shown = presented();
    EXPECT_EQ(shown.At(80, 10), kRed);
    EXPECT_EQ(shown.At(80, 110), kGreen);
    ASSERT_EQ(m_device->Clear(ClearTarget, kWhite, 1.0f, 0), Result::Ok);
    shown = presented();
    // Both halves are white: neither the red quad nor the earlier green may linger from the
    // previous present.
    EXPECT_EQ(shown.At(80, 10), kWhite);
    EXPECT_EQ(shown.At(80, 110), kWhite);

    // Drawing into a texture leaves the plain back buffer plain.
    std::shared_ptr<Texture> target;
    ASSERT_EQ(m_device->CreateTexture(64, 64, 1, UsageRenderTarget, Format::A8R8G8B8, Pool::Default, target),
              Result::Ok);
    std::shared_ptr<Surface> surface, back;
    ASSERT_EQ(target->GetSurfaceLevel(0, surface), Result::Ok);
    // Fetched while the back buffer is still the current target, so that it can be set again
    // below.
    ASSERT_EQ(m_device->GetRenderTarget(0, back), Result::Ok);
    ASSERT_EQ(m_device->Clear(ClearTarget, kBlack, 1.0f, 0), Result::Ok);
    ASSERT_EQ(m_device->SetRenderTarget(0, surface), Result::Ok);
    // This is the latest clear, but it went into the texture. The present has to show the back
    // buffer's own black, not the last colour cleared.
    ASSERT_EQ(m_device->Clear(ClearTarget, kRed, 1.0f, 0), Result::Ok);
    ASSERT_EQ(m_device->SetRenderTarget(0, back), Result::Ok);
    shown = presented();
    EXPECT_EQ(shown.At(10, 10), kBlack);
}

// Reads a PNG into pixels laid out like the device's own images. Returns false when the file
// cannot be opened or decoded; out is untouched if the header cannot be read, but has already been
// resized if decoding the pixels fails.
bool ReadPng(const std::string& path, Image& out)
{
    png_image png;
    // libpng's simplified API requires a zeroed structure with its version filled in before the
    // first call.
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str()))
        return false;
    // On a little-endian machine the bytes blue, green, red, alpha form the 32-bit value
    // 0xAARRGGBB, as used for colours throughout these tests.
    png.format = PNG_FORMAT_BGRA;
    out = Image(png.width, png.height);
    // A row stride of 0 means tightly packed rows from the top down. No background colour is
    // needed because alpha is kept.
    return png_image_finish_read(&png, nullptr, out.pixels.data(), 0, nullptr) != 0;
}

TEST_F(GpuGlTargets, AScreenshotIsThePngOfTheBackBuffer)
{
    // The three channels differ in this colour and in the quad's, so a swap of red and blue in the
    // file would not go unnoticed.
    ASSERT_EQ(m_device->Clear(ClearTarget, 0xFF102030u, 1.0f, 0), Result::Ok);
    ASSERT_EQ(m_device->BeginScene(), Result::Ok);
    ASSERT_EQ(DrawQuad(10, 10, 50, 30, 0.5f, 0xFFC08040u), Result::Ok);
    ASSERT_EQ(m_device->EndScene(), Result::Ok);
    const TempDir temp("rqx-gpu");
    const std::string dir = temp.Path();
    ASSERT_FALSE(dir.empty());
    const std::string path = dir + "/frame.png";
    std::string error;
    ASSERT_TRUE(SaveScreenshot(*m_device, path, &error)) << error;
    // A finished save must not leave a temporary file beside the picture.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    Image saved;
    ASSERT_TRUE(ReadPng(path, saved));
    // Nothing is drawn between the save and this read, so the two images can be compared pixel by
    // pixel.
    const Image frame = ReadBack();
    ASSERT_EQ(saved.width, frame.width);
    ASSERT_EQ(saved.height, frame.height);
    EXPECT_EQ(saved.pixels, frame.pixels);
    EXPECT_EQ(saved.At(20, 20), 0xFFC08040u);
    EXPECT_EQ(saved.At(5, 5), 0xFF102030u);
    // The folder named missing was not created, so the save has to fail and give a reason instead
    // of making the folder.
    EXPECT_FALSE(SavePng(frame, dir + "/missing/frame.png", &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(GpuGlTargets, APictureMadeOnAnotherThreadAndPreLoadedDrawsWithoutAnotherUpload)
{
    std::shared_ptr<Texture> tex;
    // Made off the device thread, the texture holds its pixels but is not yet on the GPU, which
    // the check after the join confirms.
    std::thread loader([&] { tex = MakeTexture(1, 1, {kGreen}); });
    loader.join();
    ASSERT_NE(tex, nullptr);
    EXPECT_FALSE(tex->IsRealized());
    // A stage's binding stays what it was: the upload has a unit of its own.
    auto red = MakeTexture(1, 1, {kRed});
    ASSERT_EQ(m_device->BeginScene(), Result::Ok);
    ASSERT_EQ(m_device->SetTexture(0, red), Result::Ok);
    ASSERT_EQ(Draw(Quad(0, 0, 40, 40, 0.5f, kWhite)), Result::Ok);
    // Taken after the first quad, so the uploads of the red texture and of that quad's vertices
    // are already in the count.
    const uint64_t before = m_device->GetStats().uploads;
    ASSERT_EQ(m_device->PreLoad(*tex), Result::Ok);
    EXPECT_TRUE(tex->IsRealized());
    EXPECT_EQ(m_device->GetStats().uploads, before + 1);
    // No texture is set between the preload and this draw. Red at (60, 20) shows that the upload
    // did not displace the one bound to stage 0.
    ASSERT_EQ(Draw(Quad(40, 0, 80, 40, 0.5f, kWhite)), Result::Ok);
    ASSERT_EQ(m_device->SetTexture(0, tex), Result::Ok);
    ASSERT_EQ(Draw(Quad(80, 0, 120, 40, 0.5f, kWhite)), Result::Ok);
    // Each of the two quads brings one upload for its vertices. The green texture adds none at its
    // first use, since the preload had already done it.
    EXPECT_EQ(m_device->GetStats().uploads, before + 1 + 2);  // the two quads' vertex buffers only
    const Image img = ReadBack();
    EXPECT_EQ(img.At(20, 20), kRed);
    EXPECT_EQ(img.At(60, 20), kRed);
    EXPECT_EQ(img.At(100, 20), kGreen);
}

TEST_F(GpuGlTargets, ResourcesMadeOnAnotherThreadDrawOnTheDeviceThread)
{
    std::shared_ptr<Texture> tex;
    std::shared_ptr<VertexBuffer> vb;
    // Starts as Ok, so the check for InvalidCall also fails if the thread stops before it reaches
    // the clear.
    Result fromThread = Result::Ok;
    std::thread loader([&] {
        tex = MakeTexture(1, 1, {kGreen});
        const auto q = Quad(0, 0, 40, 40, 0.5f, kWhite);
        // Creating, locking and filling a buffer work on any thread here, as the data can wait for
        // the device thread.
        ASSERT_EQ(m_device->CreateVertexBuffer(6 * sizeof(TexVertex), 0, kTexFvf, Pool::Managed, vb), Result::Ok);
        void* p = nullptr;
        ASSERT_EQ(vb->Lock(0, 0, &p, 0), Result::Ok);
        std::memcpy(p, q.data(), 6 * sizeof(TexVertex));
        ASSERT_EQ(vb->Unlock(), Result::Ok);
        // Unlike creation, a clear acts on the device at once, so from this thread it is refused.
        fromThread = m_device->Clear(ClearTarget, kRed, 1.0f, 0);
    });
    loader.join();
    EXPECT_EQ(fromThread, Result::InvalidCall);
    ASSERT_NE(tex, nullptr);
    ASSERT_NE(vb, nullptr);
    EXPECT_FALSE(tex->IsRealized());
    EXPECT_FALSE(vb->IsRealized());
    ASSERT_EQ(m_device->BeginScene(), Result::Ok);
    ASSERT_EQ(m_device->SetTexture(0, tex), Result::Ok);
    ASSERT_EQ(m_device->SetFVF(kTexFvf), Result::Ok);
    ASSERT_EQ(m_device->SetStreamSource(0, vb, 0, sizeof(TexVertex)), Result::Ok);
    ASSERT_EQ(m_device->DrawPrimitive(PrimitiveType::TriangleList, 0, 2), Result::Ok);
    // The draw uploaded both resources on the device thread, the one place where they went from
    // unrealized to realized.
    EXPECT_TRUE(tex->IsRealized());
    EXPECT_TRUE(vb->IsRealized());
    EXPECT_EQ(ReadBack().At(20, 20), kGreen);

    // Dropped on another thread; their GL names are freed on this one later,
    // and new resources (which may get the same names) draw correctly.
    ASSERT_EQ(m_device->SetTexture(0, nullptr), Result::Ok);
    // Texture and buffer are unbound before the other thread lets go of them, so no stage or
    // stream still refers to them.
    ASSERT_EQ(m_device->SetStreamSource(0, nullptr, 0, 0), Result::Ok);
    std::thread dropper([&] {
        tex.reset();
        vb.reset();
    });
    // Joined before the next texture is made, so both resources are already given up when new
    // names may be handed out.
    dropper.join();
    auto blue = MakeTexture(1, 1, {kBlue});
    ASSERT_EQ(m_device->SetTexture(0, blue), Result::Ok);
    ASSERT_EQ(Draw(Quad(40, 0, 80, 40, 0.5f, kWhite)), Result::Ok);
    // Blue shows that the late freeing did not hit the new texture, even if it was given a name
    // used before.
    EXPECT_EQ(ReadBack().At(60, 20), kBlue);
}

TEST_F(GpuGlTargets, ADeviceOutlivingItsWindowIsDroppedSafely)
{
    auto tex = MakeTexture(1, 1, {kRed});
    ASSERT_EQ(m_device->BeginScene(), Result::Ok);
    ASSERT_EQ(m_device->SetTexture(0, tex), Result::Ok);
    ASSERT_EQ(Draw(Quad(0, 0, 10, 10, 0.5f, kWhite)), Result::Ok);
    ASSERT_EQ(m_device->EndScene(), Result::Ok);
    // The window goes first, while the device and its resources still exist: the reverse of the
    // usual order.
    SDL_DestroyWindow(m_window);
    // Cleared so that the fixture is not left with a pointer to a destroyed window.
    m_window = nullptr;
    // The resources kept by the fixture go before the device and the texture goes after it, so
    // both orders of release are exercised without a window.
    m_keep.clear();
    m_device.reset();
    tex.reset();  // its GL name died with the context: nothing is freed twice
}

}  // namespace
