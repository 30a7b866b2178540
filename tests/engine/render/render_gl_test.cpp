// The graphics device on OpenGL in a hidden window (SDL's offscreen video
// driver): frames are read back and their pixels checked.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/cAppParams.h"
#include "engine/app/cWin32Application.h"
#include "engine/render/cCamera.h"
#include "engine/render/cGraphics.h"
#include "engine/render/cTexture.h"
#include "engine/render/cVertexBuffer.h"
#include "platform/gpu/GpuResources.h"
#include "render_gl_support.h"

namespace {

using namespace rendertest;

// Colours are packed as alpha, red, green and blue from the highest byte down, so 0xFFFF0000 is
// opaque red.
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// Fixture for the pixel tests: the hidden application is made before each test, and each test then
// creates its own device with CreateGl, because window and desktop sizes differ. The draw helpers
// go through BindVertices, which keeps the buffers until the test ends.
class RenderGl : public GlGraphicsTest {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test calls CreateGl without
    // an application.
    void SetUp() override
    {
        ASSERT_TRUE(CreateHiddenApplication("RenderTest", "render test"));
    }

    // Draws a flat quad (logical screen units, y upwards) through a buffer of
    // its own that lives until the end of the test.
    void DrawQuad(float x0, float y0, float x1, float y1, float z, uint32_t color)
    {
        // A quad is two triangles drawn from the buffer just bound. When the vertices were not
        // stored, BindVertices has already recorded the failure, and drawing is skipped rather
        // than using whatever was bound before.
        if (BindVertices(QuadTriangles(x0, y0, x1, y1, z, color), kColorFvf))
            cGraphics::DrawTriangles(0, 2);
    }

    // Uses whatever texture is set on stage 0 at the time of the call, so the caller sets or
    // clears it first.
    void DrawTexturedQuad(float x0, float y0, float x1, float y1, float z, uint32_t color)
    {
        if (BindVertices(TexQuadTriangles(x0, y0, x1, y1, z, color), kTexFvf))
            cGraphics::DrawTriangles(0, 2);
    }
};

// Leaves red over the whole window first, so the black found after BeginFrame must come from its
// own clear and not from a fresh buffer. The second part shows that a Clear inside the frame stays
// within the game viewport.
TEST_F(RenderGl, ClearFillsTheWholeWindowThenTheLetterboxedFrame)
{
    cGraphics* g = CreateGl(Windowed(1280, 800));
    ASSERT_TRUE(g->IsLetterbox());
    Device& d = GetDevice();
    // The clear follows the viewport, so the viewport has to span the full 1280 x 800 for the red
    // to reach the side bars as well.
    ASSERT_EQ(d.SetViewport(Viewport{0, 0, 1280, 800, 0, 1}), Result::Ok);
    cGraphics::Clear(kRed);
    // As after any frame: the cameras left the game viewport set.
    ASSERT_EQ(d.SetViewport(cGraphics::GetGameViewport()), Result::Ok);

    g->BeginFrame();
    Image frame = ReadBack();
    ASSERT_EQ(frame.width, 1280u);
    ASSERT_EQ(frame.height, 800u);
    for (uint32_t x : {0u, 106u, 107u, 640u, 1172u, 1173u, 1279u})
        for (uint32_t y : {0u, 400u, 799u}) {
            EXPECT_TRUE(Near(frame.At(x, y), kBlack)) << x << "," << y << ": the bars are cleared too";
        }

    cGraphics::Clear(kGreen);
    frame = ReadBack();
    struct Probe {
        uint32_t x;
        uint32_t color;
    };
    // A 4:3 picture 800 rows high is 1066 whole columns wide, which leaves (1280 - 1066) / 2 = 107
    // columns on either side. Green therefore covers columns 107 to 1172, and the probes sit on
    // both sides of each border.
    const Probe probes[] = {{0, kBlack}, {106, kBlack}, {107, kGreen}, {640, kGreen}, {1172, kGreen},
                            {1173, kBlack}, {1279, kBlack}};
    for (const Probe& p : probes)
        for (uint32_t y : {0u, 799u}) {
            EXPECT_TRUE(Near(frame.At(p.x, y), p.color)) << p.x << "," << y << ": only the game viewport";
        }
    g->EndFrame();
}

TEST_F(RenderGl, ATriangleListOfPositionAndColourLandsOnItsPixels)
{
    cGraphics* g = CreateGl(Windowed(1024, 768));
    g->BeginFrame();
    cCamera camera;
    ApplySceneCamera(camera);
    DrawQuad(100, 100, 200, 200, 0, kRed);
    DrawQuad(600, 500, 700, 700, 0, kGreen);
    const Image frame = ReadBack();
    g->EndFrame();

    struct Probe {
        float x, y;
        uint32_t color;
    };
    // The probes lie two or three units from the quad edges, which keeps them clear of rounding at
    // the border itself. Row turns the upward y into a row: y 102 is row 666, inside the red quad,
    // and y 97 is row 671, below it.
    const Probe probes[] = {
        {102, 102, kRed},    {197, 197, kRed},    {150, 150, kRed},     {97, 150, kBlack},   {203, 150, kBlack},
        {150, 97, kBlack},   {150, 203, kBlack},  {650, 600, kGreen},   {602, 502, kGreen},  {697, 697, kGreen},
        {650, 497, kBlack},  {650, 703, kBlack},  {400, 400, kBlack},
    };
    for (const Probe& p : probes) {
        EXPECT_TRUE(Near(frame.At(uint32_t(p.x), Row(p.y)), p.color)) << "logical " << p.x << "," << p.y;
    }
    // Two quads of two triangles each; the count can still be read after EndFrame.
    EXPECT_EQ(cGraphics::GetTriangleCount(), 4u);
}

// The left stack draws the farthest quad last, so only the depth test can keep white from covering
// green. The right stack draws the near quad last and shows that it is not rejected. A larger z is
// farther from the camera.
TEST_F(RenderGl, EqualDepthDrawsAgainAndFartherStaysBehind)
{
    cGraphics* g = CreateGl(Windowed(1024, 768));
    g->BeginFrame();
    cCamera camera;
    ApplySceneCamera(camera);
    DrawQuad(100, 100, 300, 300, 0, kRed);
    DrawQuad(100, 100, 300, 300, 0, kGreen);   // same depth: drawn (less-or-equal)
    DrawQuad(100, 100, 300, 300, 100, kWhite); // farther: hidden
    DrawQuad(400, 100, 500, 200, 100, kWhite);
    DrawQuad(400, 100, 500, 200, -100, kRed);  // nearer: in front
    const Image frame = ReadBack();
    g->EndFrame();
    EXPECT_TRUE(Near(frame.At(200, Row(200)), kGreen));
    EXPECT_TRUE(Near(frame.At(450, Row(150)), kRed));
}

TEST_F(RenderGl, StageZeroMultipliesTextureByDiffuse)
{
    cGraphics* g = CreateGl(Windowed(1024, 768));
    Device& d = GetDevice();
    std::shared_ptr<Texture> texture;
    ASSERT_EQ(d.CreateTexture(2, 2, 1, 0, Format::A8R8G8B8, Pool::Managed, texture), Result::Ok);
    LockedRect locked;
    ASSERT_EQ(texture->LockRect(0, locked, nullptr, 0), Result::Ok);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            const uint32_t grey = 0xFF808080u;
            // Rows are stepped by the pitch the lock returned, because a row may take more than
            // the 2 x 4 bytes of its texels.
            std::memcpy(static_cast<uint8_t*>(locked.bits) + y * locked.pitch + x * 4, &grey, 4);
        }
    ASSERT_EQ(texture->UnlockRect(0), Result::Ok);

    g->BeginFrame();
    cCamera camera;
    ApplySceneCamera(camera);
    ASSERT_EQ(d.SetTexture(0, texture), Result::Ok);
    DrawTexturedQuad(100, 100, 300, 300, 0, 0xFF40FF80u);
    ASSERT_EQ(d.SetTexture(0, nullptr), Result::Ok);
    DrawTexturedQuad(400, 100, 600, 300, 0, 0xFF40FF80u);
    const Image frame = ReadBack();
    g->EndFrame();
    // Each channel is the product over 255: red 0x80 x 0x40 gives 0x20, green 0x80 x 0xFF gives
    // 0x80, blue 0x80 x 0x80 gives 0x40. The rounding fits in the tolerance of Near.
    EXPECT_TRUE(Near(frame.At(200, Row(200)), 0xFF208040u)) << "grey x diffuse";
    EXPECT_TRUE(Near(frame.At(500, Row(200)), 0xFF40FF80u)) << "no texture: the diffuse colour";
}

TEST_F(RenderGl, TheCamerasClipBoxLeavesPixelsOnlyInside)
{
    cGraphics* g = CreateGl(Windowed(1024, 768));
    g->BeginFrame();
    cCamera camera;
    // Lower corner first, then upper corner, each as x, y, z: the box spans x 100 to 300 and y 100
    // to 200.
    const float box[6] = {100, 100, 0, 300, 200, 1};
    camera.SetClipRect(true, box);
    ApplySceneCamera(camera);
    DrawQuad(0, 0, 1024, 768, 0, kWhite);
    const Image inside = ReadBack();

    // The new setting is followed by Apply before the next draw, since the camera is what carries
    // the clip box to the device.
    camera.SetClipRect(false, box);
    camera.Apply();
    // This quad is farther than the white one, so it cannot replace the white inside the box. The
    // check below therefore uses (800, 600), where the clipped quad left neither colour nor depth.
    DrawQuad(0, 0, 1024, 768, 0.5f, kRed);
    const Image after = ReadBack();
    g->EndFrame();

    struct Probe {
        float x, y;
        bool in;
    };
    const Probe probes[] = {{150, 150, true}, {102, 102, true}, {297, 197, true}, {97, 150, false},
                            {303, 150, false}, {150, 97, false}, {150, 203, false}, {800, 600, false}};
    for (const Probe& p : probes) {
        EXPECT_TRUE(Near(inside.At(uint32_t(p.x), Row(p.y)), p.in ? kWhite : kBlack)) << p.x << "," << p.y;
    }
    EXPECT_TRUE(Near(after.At(800, Row(600)), kRed)) << "switched off: everything is drawn again";
}

// OpenGL counts framebuffer rows from the bottom, so a rendered texture can easily come out upside
// down. The target is checked twice: read back directly, then drawn over the whole back buffer as
// a texture. Both must show red at row 100 and black at row 700.
TEST_F(RenderGl, ARenderTargetUsedAsATextureKeepsItsOrientation)
{
    cGraphics* g = CreateGl(Windowed(1024, 768));
    Device& d = GetDevice();
    std::unique_ptr<cTexture> target(cTexture::CreateRenderTarget());
    ASSERT_NE(target, nullptr);
    ASSERT_FALSE(target->IsEmpty());

    g->BeginFrame();
    g->SetRenderTarget(target.get());
    cCamera camera;
    ApplySceneCamera(camera);
    cGraphics::Clear(kBlack);
    DrawQuad(0, 384, 1024, 768, 0, kRed); // the upper half
    std::shared_ptr<Surface> level;
    ASSERT_EQ(target->GetTexture()->GetSurfaceLevel(0, level), Result::Ok);
    Image onTarget;
    ASSERT_EQ(d.ReadSurface(*level, onTarget), Result::Ok);
    EXPECT_TRUE(Near(onTarget.At(512, 100), kRed)) << "row 0 is the top";
    EXPECT_TRUE(Near(onTarget.At(512, 700), kBlack));

    // A null target selects the back buffer again; the camera is then applied anew before anything
    // is drawn there.
    g->SetRenderTarget(nullptr);
    EXPECT_EQ(d.GetState().renderTarget, cGraphics::GetBackBuffer().get());
    camera.Apply();
    target->Apply(0);
    DrawTexturedQuad(0, 0, 1024, 768, 0, kWhite);
    d.SetTexture(0, nullptr);
    const Image frame = ReadBack();
    g->EndFrame();
    EXPECT_TRUE(Near(frame.At(512, 100), kRed)) << "the upper half stays up";
    EXPECT_TRUE(Near(frame.At(512, 700), kBlack));
}

// The vertices are handed over once, before the loss, and never again. Red in the second frame
// thus proves that the reset restored the contents and not just an empty buffer.
TEST_F(RenderGl, ALossAndResetGiveDynamicBuffersTheirVerticesBack)
{
    cGraphics* g = CreateGl(Windowed(1024, 768));
    // Made by hand because BindVertices does not mark its buffers as dynamic.
    cVertexBuffer dynamic(kColorFvf);
    dynamic.SetDynamic(true);
    const auto quad = QuadTriangles(100, 100, 200, 200, 0, kRed);
    ASSERT_TRUE(dynamic.SetData(quad.data(), uint32_t(quad.size())));

    // Drawn once, so the buffer is on the GPU before it is lost.
    g->BeginFrame();
    cCamera camera;
    ApplySceneCamera(camera);
    dynamic.Bind();
    cGraphics::DrawTriangles(0, 2);
    g->EndFrame();

    GetDevice().SimulateDeviceLoss();
    EXPECT_FALSE(cGraphics::IsDeviceReady());
    // Activation is what brings the lost device back here; the asserts that follow stop the test
    // before it draws with a device or buffer that did not return.
    g->OnActivate(true);
    ASSERT_TRUE(cGraphics::IsDeviceReady());
    ASSERT_TRUE(dynamic.HasBuffer());

    g->BeginFrame();
    ApplySceneCamera(camera);
    dynamic.Bind();
    cGraphics::DrawTriangles(0, 2);
    const Image frame = ReadBack();
    g->EndFrame();
    EXPECT_TRUE(Near(frame.At(150, Row(150)), kRed));
    EXPECT_TRUE(Near(frame.At(250, Row(150)), kBlack));
}

struct WindowCase {
    DisplayMode desktop;
    int width, height;
};

TEST_F(RenderGl, TheGamesFirstFrameIsBlackInAWindowOfTheChosenSize)
{
    // The first desktop has room for the requested 1024 x 768. The second is exactly that size, so
    // the window shrinks to 924 x 693, still 4:3 (924 x 3 / 4 = 693).
    const WindowCase cases[] = {{Mode(1920, 1200), 1024, 768}, {Mode(1024, 768), 924, 693}};
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.width);
        cGraphics* g = CreateGl(Windowed(1024, 768), c.desktop);
        const int rect[4] = {0, 0, 1024, 768};
        g->SetScreenRect(rect);
        // Capture is switched on before EndFrame, because the check concerns the frame as
        // presented and not the back buffer.
        GetDevice().SetPresentCapture(true);
        g->BeginFrame();
        g->EndFrame();
        const Image& shown = GetDevice().GetPresentedFrame();
        ASSERT_EQ(int(shown.width), c.width);
        ASSERT_EQ(int(shown.height), c.height);
        // Counting the wrong pixels gives one failure with a total instead of up to 786432
        // separate messages. The tolerance of 0 demands exact black.
        size_t notBlack = 0;
        for (uint32_t p : shown.pixels)
            notBlack += !Near(p, kBlack, 0);
        EXPECT_EQ(notBlack, 0u);
        EXPECT_EQ(cWin32Application::GetInstance()->GetClientWidth(), c.width);
        EXPECT_EQ(cWin32Application::GetInstance()->GetClientHeight(), c.height);
        // Ends this case's device so that the next round can create one for another desktop; g and
        // shown must not be used past this point.
        delete cGraphics::GetInstance();
    }
}

TEST_F(RenderGl, ScreenshotsArePngFilesOfTheBackBuffer)
{
    cGraphics* g = CreateGl(Windowed(1280, 800));
    g->BeginFrame();
    cGraphics::Clear(kRed);
    // The test's home folder lies in the build tree of this build.
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    const std::string path = std::string(home) + "/render-screenshot-test.png";
    ASSERT_TRUE(cGraphics::SaveScreenshot(path));
    g->EndFrame();
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Removed before the checks on its contents, so a failing check does not leave the file
    // behind.
    std::filesystem::remove(path);
    // The last field read below occupies bytes 20 to 23.
    ASSERT_GT(bytes.size(), 24u);
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    EXPECT_EQ(std::memcmp(bytes.data(), signature, 8), 0);
    EXPECT_EQ(std::memcmp(bytes.data() + 12, "IHDR", 4), 0);
    // PNG stores its numbers with the highest byte first. After the 8-byte signature come a 4-byte
    // length and the chunk name at 12, then width at 16 and height at 20; 1280 is stored as 00 00
    // 05 00.
    auto be32 = [&](size_t at) {
        return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
    };
    EXPECT_EQ(be32(16), 1280u);
    EXPECT_EQ(be32(20), 800u);

    // Created only now, so it counts the message of the failing save alone.
    LogCatcher log;
    EXPECT_FALSE(cGraphics::SaveScreenshot("/nonexistent-folder/shot.png"));
    EXPECT_EQ(log.Count("not written"), 1);
}

} // namespace
