// The graphics device on the CPU-only device layer: display-mode choice,
// letterbox, creation, frames, drawing, the quad index buffer, loss and
// reset, and the "video.*" settings.
#include <gtest/gtest.h>

#include <thread>

#include <string>
#include <vector>

#include "engine/app/cWin32Application.h"
#include "engine/core/cConfigManager.h"
#include "engine/render/cCamera.h"
#include "engine/render/cGraphics.h"
#include "engine/render/cVertexBuffer.h"
#include "engine/resources/cResourceManager.h"
#include "render_support.h"

namespace {

using namespace rendertest;

// Follows cGraphics from the choice of a display mode through device creation, frames and draws to
// loss, reset and the stored settings. MakeGraphics gives the service an adapter without making a
// device, and CreateDevice goes on to make one; the adapter has to be in place before Create.
// cGraphics is a singleton with static state, so tests that loop over cases call
// DeleteAllSingletons after each one to start afresh. The results are read from the device's own
// state, statistics and draw records.
class RenderDevice : public GraphicsTest {};

// ---- Display-mode choice

struct WindowCase {
    const char* name;
    DisplayMode desktop;
    int width, height;       // wanted
    int outWidth, outHeight; // chosen
};

// A wanted width that is not below the screen's becomes the screen width less 100, with the height
// at 3/4 of it: 1024 gives 924 x 693. Then the height is held to the same rule: on a 720-line
// screen it becomes 620 and the width 620 * 4 / 3 = 826, rounded down.
TEST_F(RenderDevice, WindowSizeShrinksBelowTheScreenAt4To3)
{
    const WindowCase cases[] = {
        {"as large as the screen", Mode(1024, 768), 1024, 768, 924, 693},
        {"the height rule after the width rule", Mode(1280, 720), 1024, 768, 826, 620},
        {"a screen larger than the window", Mode(1920, 1080), 1024, 768, 1024, 768},
        {"narrower screen only", Mode(1000, 2000), 1024, 768, 900, 675},
        {"800 x 600 on a 1024 x 768 screen", Mode(1024, 768), 800, 600, 800, 600},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.name);
        cGraphics* g = MakeGraphics(NullLayer(c.desktop));
        VideoSettings out;
        // This only fills in the settings; no device is made, so the adapter needs nothing but its
        // desktop and mode list.
        g->ChooseDisplayMode(out, Windowed(c.width, c.height));
        EXPECT_EQ(out.width, c.outWidth);
        EXPECT_EQ(out.height, c.outHeight);
        EXPECT_TRUE(out.window);
        DeleteAllSingletons();
    }
}

struct FullScreenCase {
    const char* name;
    std::vector<DisplayMode> modes;
    VideoSettings wanted;
    int outWidth, outHeight;
};

// Each step works on the modes that the step before left. Wanting 1100 x 1200 first moves to the
// widest modes, 1600, where 1200 exists. Wanting 1024 x 700 stays at width 1024 and takes 768,
// although 1280 x 700 has the wanted height, because the width is already settled.
TEST_F(RenderDevice, FullScreenModeNarrowsWidthHeightDepthAndRefreshInTurn)
{
    const FullScreenCase cases[] = {
        {"exact mode", {Mode(800, 600), Mode(1024, 768), Mode(1280, 1024)}, FullScreen(1024, 768), 1024, 768},
        {"missing width takes the widest, then a height of that width",
         {Mode(1024, 768), Mode(1600, 900), Mode(1600, 1200), Mode(1280, 1024)},
         FullScreen(1100, 1200),
         1600,
         1200},
        {"missing height takes the tallest of the wanted width",
         {Mode(1024, 600), Mode(1024, 768), Mode(1280, 700)},
         FullScreen(1024, 700),
         1024,
         768},
        {"only 16-bit modes of other sizes",
         {Mode(640, 480, Format::R5G6B5), Mode(800, 600, Format::X1R5G5B5)},
         FullScreen(1024, 768),
         800,
         600},
        {"modes in formats that are not looked at do not count",
         {Mode(1920, 1080, Format::A8R8G8B8), Mode(1280, 720)},
         FullScreen(1024, 768),
         1280,
         720},
        {"no modes at all keeps the wanted size", {}, FullScreen(1024, 768), 1024, 768},
        {"only modes in unlisted formats keep the wanted size", {Mode(1920, 1080, Format::A8R8G8B8)},
         FullScreen(800, 600), 800, 600},
    };
    for (const FullScreenCase& c : cases) {
        SCOPED_TRACE(c.name);
        cGraphics* g = MakeGraphics(NullLayer(Mode(1920, 1200), c.modes));
        VideoSettings out;
        g->ChooseDisplayMode(out, c.wanted);
        EXPECT_EQ(out.width, c.outWidth);
        EXPECT_EQ(out.height, c.outHeight);
        // The wanted depth is passed through unchanged, even where only 16-bit modes were found.
        EXPECT_EQ(out.bpp, c.wanted.bpp);
        EXPECT_FALSE(out.window);
        DeleteAllSingletons();
    }
}

TEST_F(RenderDevice, DeviceStartsWindowedWithTheBackBufferSizeOfTheModeItResetsTo)
{
    // Full screen: the reset that follows keeps the back buffer the device
    // started with, so it starts at the full-screen size, not the window's.
    const struct {
        const char* name;
        VideoSettings wanted;
        uint32_t createdWidth, createdHeight, width, height;
        bool windowed;
    } cases[] = {
        {"full screen", FullScreen(1024, 768), 1024, 768, 1024, 768, false},
        {"windowed", Windowed(1024, 768), 924, 693, 924, 693, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto layer = NullLayer(Mode(1024, 768), {Mode(1024, 768)});
        // The adapter is moved into CreateDevice below, so a plain pointer is kept for reading
        // what it recorded. It is valid until DeleteAllSingletons ends the case.
        auto* scripted = static_cast<kit::ScriptedAdapter*>(layer.get());
        CreateDevice(c.wanted, std::move(layer));
        // The recorded parameters are those of the creation; the ones read from the device below
        // are those in force after the reset that follows it.
        EXPECT_TRUE(scripted->created.windowed);
        EXPECT_EQ(scripted->created.backBufferWidth, c.createdWidth);
        EXPECT_EQ(scripted->created.backBufferHeight, c.createdHeight);
        const platform::gpu::PresentParameters& now = GetDevice().GetPresentParameters();
        EXPECT_EQ(now.backBufferWidth, c.width);
        EXPECT_EQ(now.backBufferHeight, c.height);
        EXPECT_EQ(now.windowed, c.windowed);
        DeleteAllSingletons();
    }
}

// Both modes pass the steps for width, height and depth and differ only in refresh rate, 60 and
// 75, so only the last step could lose them.
TEST_F(RenderDevice, FullScreenChoiceEndsWhenNoModeReportsRefreshRateZero)
{
    // The last step looks for refresh rate 0 and must fall back to the
    // highest instead of ending with no mode at all.
    cGraphics* g = MakeGraphics(NullLayer(Mode(1920, 1200), {Mode(1024, 768, Format::X8R8G8B8, 60),
                                                             Mode(1024, 768, Format::X8R8G8B8, 75)}));
    VideoSettings out;
    g->ChooseDisplayMode(out, FullScreen(1024, 768));
    EXPECT_EQ(out.width, 1024);
    EXPECT_EQ(out.height, 768);
}

TEST_F(RenderDevice, UnusableStoredSizeFallsBackToTheLogicalScreen)
{
    LogCatcher log;
    cGraphics* g = MakeGraphics(NullLayer(Mode(1920, 1200)));
    VideoSettings out;
    // A size that is not positive cannot come from a real window, so both numbers are replaced
    // together by 1024 x 768 and one line is logged.
    g->ChooseDisplayMode(out, Windowed(-5, 0));
    EXPECT_EQ(out.width, 1024);
    EXPECT_EQ(out.height, 768);
    EXPECT_EQ(log.Count("not usable"), 1);
}

// ---- Creation

TEST_F(RenderDevice, CreateMakesTheWindowedThenWantedBackBuffer)
{
    cGraphics* g = CreateDevice(FullScreen(1280, 1024), NullLayer(Mode(1920, 1200), {Mode(1280, 1024)}));
    const PresentParameters& p = g->GetPresentParameters();
    EXPECT_FALSE(p.windowed);
    EXPECT_EQ(p.backBufferWidth, 1280u);
    EXPECT_EQ(p.backBufferHeight, 1024u);
    EXPECT_EQ(p.backBufferFormat, Format::A8R8G8B8);
    EXPECT_EQ(p.autoDepthStencilFormat, Format::D24S8);
    // cGraphics keeps its own copy of the parameters; this checks that the device was really reset
    // to the same size.
    EXPECT_EQ(GetDevice().GetPresentParameters().backBufferWidth, 1280u);
    EXPECT_EQ(GetDevice().GetStats().resets, 1u) << "created windowed, then reset once to the wanted mode";
    EXPECT_TRUE(g->GetDepthTest());
    ASSERT_NE(cGraphics::GetDefaultDepthStencil(), nullptr);
    // The depth surface and back buffer must have been fetched after the reset to the wanted mode,
    // as their sizes show.
    EXPECT_EQ(cGraphics::GetDefaultDepthStencil()->GetDesc().width, 1280u);
    ASSERT_NE(cGraphics::GetBackBuffer(), nullptr);
    EXPECT_EQ(cGraphics::GetBackBuffer()->GetDesc().height, 1024u);
    EXPECT_EQ(g->GetScreenRect()[2], 1280) << "an unset screen rectangle takes the settings' size";
    EXPECT_EQ(g->GetScreenRect()[3], 1024);
    EXPECT_TRUE(cGraphics::IsDeviceReady());
}

// The window's mode at device creation: the windowed creation leaves a
// full-screen window where it is, so the screen is switched once, not three
// times (full screen, windowed, full screen again).
class ModeWatchingAdapter : public ScriptedAdapter {
public:
    using ScriptedAdapter::ScriptedAdapter;
    // Notes the window's state before passing the call on, so what is recorded is the state at the
    // moment of creation and not afterwards.
    Result CreateDevice(const PresentParameters& params, std::unique_ptr<Device>& out) override
    {
        createdWindowed = params.windowed;
        windowFullScreen = cWin32Application::GetInstance()->IsFullScreen();
        return ScriptedAdapter::CreateDevice(params, out);
    }
    bool createdWindowed = false, windowFullScreen = false;
};

TEST_F(RenderDevice, CreationLeavesTheWindowInTheWantedMode)
{
    for (bool fullScreen : {true, false}) {
        SCOPED_TRACE(fullScreen ? "full screen" : "windowed");
        auto layer = std::make_unique<ModeWatchingAdapter>(CreateAdapter("null", AdapterConfig{}), Mode(1920, 1200),
                                                           std::vector<DisplayMode>{Mode(1280, 1024)});
        // Taken before the move below, which gives the adapter away.
        ModeWatchingAdapter* watch = layer.get();
        cGraphics* g = CreateDevice(fullScreen ? FullScreen(1280, 1024) : Windowed(1024, 768), std::move(layer));
        EXPECT_TRUE(watch->createdWindowed) << "the device is always created windowed";
        EXPECT_EQ(watch->windowFullScreen, fullScreen) << "the window was already in the wanted mode";
        EXPECT_EQ(cWin32Application::GetInstance()->IsFullScreen(), fullScreen);
        EXPECT_EQ(g->GetPresentParameters().windowed, !fullScreen);
        EXPECT_EQ(GetDevice().GetStats().resets, 1u);
        DeleteAllSingletons();
    }
}

// The rectangle is filled from the settings only when it is unset. A rectangle of 1024 x 768
// therefore stays, although the device is made with 800 x 600.
TEST_F(RenderDevice, ScreenRectSetBeforeCreateIsKept)
{
    cGraphics* g = MakeGraphics(NullLayer());
    const int rect[4] = {0, 0, 1024, 768};
    g->SetScreenRect(rect);
    ASSERT_TRUE(g->Create(Windowed(800, 600)));
    EXPECT_EQ(g->GetScreenRect()[2], 1024);
    EXPECT_EQ(g->GetScreenRect()[3], 768);
}

struct BppCase {
    int bpp;
    Format format;
};

// ApplyDisplaySettings works out the present parameters without a device. In full screen the depth
// picks the format, and a depth with no entry, such as 8, gives Unknown.
TEST_F(RenderDevice, FullScreenBackBufferFormatFollowsTheDepth)
{
    const BppCase cases[] = {{16, Format::R5G6B5}, {24, Format::R8G8B8}, {32, Format::A8R8G8B8}, {8, Format::Unknown}};
    for (const BppCase& c : cases) {
        SCOPED_TRACE(c.bpp);
        cGraphics* g = MakeGraphics(NullLayer(Mode(1920, 1200), {Mode(1024, 768)}));
        g->ApplyDisplaySettings(FullScreen(1024, 768, c.bpp));
        EXPECT_EQ(g->GetPresentParameters().backBufferFormat, c.format);
        DeleteAllSingletons();
    }
    cGraphics* g = MakeGraphics(NullLayer());
    g->ApplyDisplaySettings(Windowed(1024, 768));
    EXPECT_EQ(g->GetPresentParameters().backBufferFormat, Format::Unknown) << "windowed: the desktop's format";
    EXPECT_TRUE(g->GetPresentParameters().windowed);
}

TEST_F(RenderDevice, NoDeviceIsAFatalError)
{
    LogCatcher log;
    // An adapter with no device layer behind it, so every attempt to create a device must fail.
    cGraphics* g = MakeGraphics(std::make_unique<ScriptedAdapter>(nullptr, Mode(1920, 1200),
                                                                  std::vector<DisplayMode>{}));
    try {
        g->Create(Windowed(1024, 768));
        FAIL() << "no exception";
    } catch (const std::string& message) {
        EXPECT_NE(message.find("Unable create 3d device"), std::string::npos) << message;
    }
    // After the throw the static accessors must not show a half-made device.
    EXPECT_EQ(cGraphics::GetDevice(), nullptr);
    EXPECT_FALSE(cGraphics::IsDeviceReady());
    EXPECT_EQ(log.Count("PROGRAM ABORTING"), 1);
    // The tag is expected letter for letter in the log line, number included, so changing it in
    // cGraphics breaks this test.
    EXPECT_EQ(log.Count("cDirectXGraphics(261)"), 1);
}

// ---- Letterbox

struct LetterboxCase {
    uint32_t width, height;
    bool letterbox;
    uint32_t x, y, vpWidth, vpHeight;
};

// The picture keeps its 4:3 shape on every back buffer: bars at the sides of
// a wider one, above and below a taller one; a size that is 4:3 to within
// its rounding fills the buffer.
TEST_F(RenderDevice, EveryBackBufferShapeGetsACentred4To3Viewport)
{
    // A wider buffer keeps its height: 1080 * 4 / 3 = 1440, with bars of (1920 - 1440) / 2 = 240.
    // A taller one keeps its width: 1280 * 3 / 4 = 960, with bars of 32. Odd remainders round
    // down, so 1199 x 800 starts at 133 / 2 = 66. One column too many, 1025 x 768, still fills the
    // buffer, while 1026 gets a bar of 1.
    const LetterboxCase cases[] = {
        {1280, 800, true, 107, 0, 1066, 800},   {1920, 1080, true, 240, 0, 1440, 1080},
        {1024, 768, false, 0, 0, 1024, 768},    {1280, 1024, true, 0, 32, 1280, 960},
        {1400, 1050, false, 0, 0, 1400, 1050},  {1200, 800, true, 67, 0, 1066, 800},
        {1199, 800, true, 66, 0, 1066, 800},    {826, 620, false, 0, 0, 826, 620},
        {1025, 768, false, 0, 0, 1025, 768},    {1026, 768, true, 1, 0, 1024, 768},
        {768, 1024, true, 0, 224, 768, 576},    {1024, 770, true, 0, 1, 1024, 768},
    };
    for (const LetterboxCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // The desktop is larger than every case, so the window rule does not shrink the sizes
        // under test.
        cGraphics* g = CreateDevice(Windowed(int(c.width), int(c.height)), NullLayer(Mode(4000, 3000)));
        const Viewport& vp = cGraphics::GetGameViewport();
        EXPECT_EQ(g->IsLetterbox(), c.letterbox);
        EXPECT_EQ(vp.x, c.x);
        EXPECT_EQ(vp.y, c.y);
        EXPECT_EQ(vp.width, c.vpWidth);
        EXPECT_EQ(vp.height, c.vpHeight);
        EXPECT_EQ(vp.minZ, 0.0f);
        EXPECT_EQ(vp.maxZ, 1.0f);
        EXPECT_EQ(GetDevice().GetViewport().x, c.x) << "set on the device";
        EXPECT_EQ(GetDevice().GetViewport().y, c.y);
        EXPECT_EQ(GetDevice().GetViewport().width, c.vpWidth);
        EXPECT_EQ(GetDevice().GetViewport().height, c.vpHeight);
        DeleteAllSingletons();
    }
}

// With a device present the switch takes effect at once, without a reset, and turning it off
// brings the centred viewport back.
TEST_F(RenderDevice, StretchFillsTheBackBuffer)
{
    cGraphics* g = CreateDevice(Windowed(1280, 800));
    ASSERT_TRUE(g->IsLetterbox());
    g->SetStretch(true);
    EXPECT_FALSE(g->IsLetterbox());
    EXPECT_EQ(cGraphics::GetGameViewport().x, 0u);
    EXPECT_EQ(cGraphics::GetGameViewport().width, 1280u);
    g->SetStretch(false);
    EXPECT_EQ(cGraphics::GetGameViewport().x, 107u);
}

// Before creation there is no back buffer to measure, so the game viewport stays at zero. Create
// must then honour the stored switch and use all 1280 columns.
TEST_F(RenderDevice, StretchBeforeCreateOnlyStoresTheSwitch)
{
    cGraphics* g = cGraphics::GetInstance();
    g->SetStretch(true);
    EXPECT_TRUE(g->GetStretch());
    EXPECT_EQ(cGraphics::GetGameViewport().width, 0u);
    g->SetAdapter(NullLayer());
    ASSERT_TRUE(g->Create(Windowed(1280, 800)));
    EXPECT_FALSE(g->IsLetterbox()) << "the stored switch holds once the device exists";
    EXPECT_EQ(cGraphics::GetGameViewport().width, 1280u);
}

// The game viewport is read through a static accessor and could outlast the service. Without
// clearing it, the new service would show the 1066 columns of the old device.
TEST_F(RenderDevice, AServiceMadeAgainHasNoGameViewportBeforeItsDevice)
{
    ASSERT_TRUE(MakeGraphics(NullLayer())->Create(Windowed(1280, 800)));
    ASSERT_EQ(cGraphics::GetGameViewport().width, 1066u);
    DeleteAllSingletons();
    cGraphics::GetInstance();
    EXPECT_EQ(cGraphics::GetGameViewport().width, 0u);
    EXPECT_EQ(cGraphics::GetGameViewport().x, 0u);
}

TEST_F(RenderDevice, ViewportBoundsReadTheDeviceViewport)
{
    CreateDevice(Windowed(1280, 800));
    float box[6];
    cGraphics::GetViewportBounds(box);
    // Minimum x, y, z and then maximum x, y, z, so the right edge is 107 + 1066 = 1173 and not the
    // width.
    const float expected[6] = {107, 0, 0, 1173, 800, 1};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(box[i], expected[i]) << i;
}

// The calling thread decides the source. The device's thread sees the viewport set last, 10 to 10
// + 30 = 40 and 20 to 20 + 40 = 60. A loader thread gets the game viewport, which a temporary
// render target does not change.
TEST_F(RenderDevice, OnAnotherThreadViewportBoundsAreTheGameViewportNeverTheDevicesLiveState)
{
    CreateDevice(Windowed(1280, 800));
    // The main thread draws into something smaller meanwhile (a render
    // target, the letterbox clear).
    platform::gpu::Viewport small{10, 20, 30, 40, 0.0f, 1.0f};
    GetDevice().SetViewport(small);
    float here[6];
    cGraphics::GetViewportBounds(here);
    const float live[6] = {10, 20, 0, 40, 60, 1};
    // Zeros at the start, so a call that wrote nothing would fail the comparison.
    float there[6] = {};
    std::thread loader([&] { cGraphics::GetViewportBounds(there); });
    // The join comes before the read, so the two threads never use the array at the same time.
    loader.join();
    const float game[6] = {107, 0, 0, 1173, 800, 1};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(here[i], live[i]) << i;
        EXPECT_EQ(there[i], game[i]) << i;
    }
    // A later mode's viewport reaches the other threads too.
    cGraphics::GetInstance()->SetStretch(true);
    std::thread again([&] { cGraphics::GetViewportBounds(there); });
    again.join();
    EXPECT_EQ(there[0], 0.0f);
    EXPECT_EQ(there[3], 1280.0f);
}

// ---- Frames

TEST_F(RenderDevice, BeginFrameClearsEverythingThenSetsTheFrameDefaults)
{
    cGraphics* g = CreateDevice(Windowed(1280, 800));
    Device& d = GetDevice();
    cCamera camera;
    // From here to the texture stage call each value is set away from its frame default, so the
    // checks below cannot pass on leftovers from creation.
    g->SetCurrentCamera(&camera);
    cGraphics::AddTriangles(5);
    cGraphics::MarkStageInUse(3);
    d.SetRenderState(RenderState::AlphaBlendEnable, 0);
    d.SetRenderState(RenderState::Lighting, 1);
    d.SetTextureStageState(2, StageState::ColorOp, TexOp::Modulate);
    // Device creation may have cleared already, so the clear of this frame is counted from here.
    const uint64_t clears = d.GetStats().clears;

    g->BeginFrame();
    EXPECT_EQ(g->GetCurrentCamera(), nullptr);
    EXPECT_EQ(cGraphics::GetTriangleCount(), 0u);
    EXPECT_EQ(d.GetStats().clears, clears + 1);
    EXPECT_EQ(d.GetViewport().x, 107u) << "the game viewport is back after the whole-buffer clear";
    EXPECT_EQ(d.GetRenderState(RenderState::AlphaBlendEnable), 1u);
    EXPECT_EQ(d.GetRenderState(RenderState::SrcBlend), Blend::SrcAlpha);
    EXPECT_EQ(d.GetRenderState(RenderState::DestBlend), Blend::InvSrcAlpha);
    EXPECT_EQ(d.GetRenderState(RenderState::ZEnable), 1u);
    EXPECT_EQ(d.GetRenderState(RenderState::ZWriteEnable), 1u);
    EXPECT_EQ(d.GetRenderState(RenderState::Lighting), 0u);
    EXPECT_EQ(d.GetRenderState(RenderState::Ambient), 0xFFFFFFFFu);
    EXPECT_EQ(d.GetTextureStageState(0, StageState::TextureTransformFlags), TexTransform::Count2);
    EXPECT_EQ(d.GetTextureStageState(0, StageState::TexCoordIndex), 0u);
    // Stage 3 was marked and stage 2 given an operation above. Afterwards only stage 0 may count
    // as in use, and the others must be disabled, or old textures would blend into the first draw.
    for (uint32_t s = 0; s < kMaxTextureStages; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(cGraphics::IsStageInUse(s), s == 0);
        EXPECT_EQ(d.GetSamplerState(s, SamplerState::MinFilter), Filter::Linear);
        EXPECT_EQ(d.GetSamplerState(s, SamplerState::MagFilter), Filter::Linear);
        if (s > 0) {
            EXPECT_EQ(d.GetTextureStageState(s, StageState::ColorOp), TexOp::Disable);
            EXPECT_EQ(d.GetTextureStageState(s, StageState::AlphaOp), TexOp::Disable);
        }
    }
    g->EndFrame();
    EXPECT_EQ(d.GetStats().scenes, 1u);
    EXPECT_EQ(d.GetStats().presents, 1u);
}

// BeginFrame writes the depth states to the device directly and does not go through SetDepthTest.
// Until the next SetDepthTest the stored flag can therefore be false while the device tests depth,
// so GetDepthTest does not always describe the device.
TEST_F(RenderDevice, FrameDefaultsTurnDepthOnWithoutTouchingTheStoredDepthState)
{
    cGraphics* g = CreateDevice(Windowed(1024, 768));
    g->SetDepthTest(false);
    EXPECT_EQ(GetDevice().GetRenderState(RenderState::ZEnable), 0u);
    EXPECT_EQ(GetDevice().GetRenderState(RenderState::ZWriteEnable), 0u);
    g->BeginFrame();
    EXPECT_EQ(GetDevice().GetRenderState(RenderState::ZEnable), 1u);
    EXPECT_FALSE(g->GetDepthTest());
    g->EndFrame();
}

TEST_F(RenderDevice, DrawTrianglesModulatesTextureByDiffuseAndCounts)
{
    cGraphics* g = CreateDevice(Windowed(1024, 768));
    Device& d = GetDevice();
    // Recording has to be on before the frame, as each draw is stored with a copy of the device
    // state at that moment.
    d.SetDrawRecording(true);
    const auto quad = QuadTriangles(0, 0, 10, 10, 0, 0xFFFFFFFF);
    cVertexBuffer vb(kColorFvf);
    ASSERT_TRUE(vb.SetData(quad.data(), uint32_t(quad.size())));
    g->BeginFrame();
    vb.Bind();
    cGraphics::DrawTriangles(0, 2);
    // The first argument is a vertex and the second a number of triangles: this draws the second
    // half of the quad, vertices 3 to 5, again. The counter adds up the calls, 2 + 1 = 3.
    cGraphics::DrawTriangles(3, 1);
    g->EndFrame();

    ASSERT_EQ(d.GetDrawRecords().size(), 2u);
    // The test sets no stage operations itself, so what the record shows was put there by the
    // frame and draw calls.
    const DeviceState& s = d.GetDrawRecords()[0].state;
    EXPECT_EQ(s.Get(0, StageState::ColorOp), TexOp::Modulate);
    EXPECT_EQ(s.Get(0, StageState::ColorArg1), TexArg::Texture);
    EXPECT_EQ(s.Get(0, StageState::ColorArg2), TexArg::Diffuse);
    EXPECT_EQ(s.Get(0, StageState::AlphaOp), TexOp::Modulate);
    EXPECT_EQ(s.Get(0, StageState::AlphaArg1), TexArg::Texture);
    EXPECT_EQ(s.Get(0, StageState::AlphaArg2), TexArg::Diffuse);
    EXPECT_EQ(d.GetDrawRecords()[1].call.startVertex, 3u);
    // The count is still readable after EndFrame; the next BeginFrame sets it back to zero.
    EXPECT_EQ(cGraphics::GetTriangleCount(), 3u);
}

TEST_F(RenderDevice, WorldMatrixKeepsTheProductsForEffects)
{
    CreateDevice(Windowed(1024, 768));
    matrix viewProjection;
    MatrixScaling(viewProjection, 2, 3, 4);
    cGraphics::SetViewProjection(viewProjection);
    matrix world;
    const float t[3] = {10, 20, 30};
    MatrixTranslation(world, t);
    cGraphics::SetWorldMatrix(world);

    EXPECT_EQ(cGraphics::GetWorldMatrix(), world);
    // World comes first in the product, so its translation is scaled by the view-projection: 10 *
    // 2 = 20 in x.
    EXPECT_EQ(cGraphics::GetWorldViewProjection(), MatrixProduct(world, viewProjection));
    EXPECT_EQ(cGraphics::GetWorldViewProjection()(3, 0), 20.0f);
    const Matrix4& onDevice = GetDevice().GetTransform(Transform::World);
    // The device gets the world matrix alone. Its y translation is 20 here, while the product
    // would show 20 * 3 = 60.
    EXPECT_EQ(onDevice(3, 1), 20.0f);
    EXPECT_EQ(onDevice(3, 2), 30.0f);
}

TEST_F(RenderDevice, MatricesStartAsIdentity)
{
    cGraphics::GetInstance();
    EXPECT_EQ(cGraphics::GetWorldMatrix(), IdentityMatrix);
    EXPECT_EQ(cGraphics::GetViewProjection(), IdentityMatrix);
    EXPECT_EQ(cGraphics::GetWorldViewProjection(), IdentityMatrix);
}

// ---- The quad index buffer

TEST_F(RenderDevice, QuadIndexBufferWrapsEvery16384Quads)
{
    // Indices have 16 bits and a quad has 4 corners, so 65536 / 4 = 16384 quads can be addressed
    // before the numbers start again at 0. Quad 16383 begins at 65532, quad 16384 at 0, and quad
    // 29999 at 119996 - 65536 = 54460.
    cGraphics* g = CreateDevice(Windowed(1024, 768));
    cIndexBuffer& quads = g->GetQuadIndexBuffer();
    ASSERT_EQ(quads.GetCount(), cGraphics::kQuadIndexCount);
    std::vector<uint16_t> all(cGraphics::kQuadIndexCount);
    ASSERT_EQ(quads.GetBuffer()->ReadData(0, uint32_t(all.size() * 2), all.data()), Result::Ok);
    struct Probe {
        uint32_t quad;
        uint16_t first;
    };
    const Probe probes[] = {{0, 0}, {1, 4}, {16383, 65532}, {16384, 0}, {16385, 4}, {29999, 54460}};
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.quad);
        // Six indices for each quad, two triangles that share the diagonal: first, second, third,
        // then third, fourth, first.
        const uint16_t* q = all.data() + 6 * p.quad;
        const uint16_t v = p.first;
        EXPECT_EQ(q[0], v);
        // The sum is an int in C++, so it is cast back to 16 bits to compare like with like.
        EXPECT_EQ(q[1], uint16_t(v + 1));
        EXPECT_EQ(q[2], uint16_t(v + 2));
        EXPECT_EQ(q[3], uint16_t(v + 2));
        EXPECT_EQ(q[4], uint16_t(v + 3));
        EXPECT_EQ(q[5], v);
    }
}

struct BatchCase {
    uint32_t quads;
    std::vector<std::pair<int32_t, uint32_t>> draws; // base vertex, triangles
};

// Indices wrap after 16384 quads, so a draw is cut into pieces of 32768 triangles, and the base
// vertex moves on by 65536 for each. For 40000 quads two full pieces leave 40000 - 32768 = 7232
// quads, or 14464 triangles.
TEST_F(RenderDevice, ManyQuadsAreDrawnInBatchesWithinTheIndexBuffer)
{
    const BatchCase cases[] = {
        {1, {{0, 2}}},
        {16384, {{0, 32768}}},
        {16385, {{0, 32768}, {65536, 2}}},
        {30000, {{0, 32768}, {65536, 27232}}},
        {40000, {{0, 32768}, {65536, 32768}, {131072, 14464}}},
    };
    for (const BatchCase& c : cases) {
        SCOPED_TRACE(c.quads);
        cGraphics* g = CreateDevice(Windowed(1024, 768));
        Device& d = GetDevice();
        std::vector<ColorVertex> corners;
        for (uint32_t i = 0; i < c.quads; ++i)
            AppendQuadCorners(corners, float(i % 100), 0, float(i % 100) + 1, 1, 0, 0xFFFFFFFF);
        cVertexBuffer vb(kColorFvf);
        vb.SetDynamic(true);
        ASSERT_TRUE(vb.SetData(corners.data(), uint32_t(corners.size())));
        d.SetDrawRecording(true);
        g->BeginFrame();
        vb.Bind();
        g->GetQuadIndexBuffer().Bind();
        // Four vertices and two triangles for each quad; the splitting happens inside this call.
        cGraphics::DrawIndexedTriangles(4 * c.quads, 2 * c.quads);
        g->EndFrame();

        const auto& records = d.GetDrawRecords();
        // The sizes must agree before the loop indexes both lists; the device's last error tells
        // why a draw is missing.
        ASSERT_EQ(records.size(), c.draws.size()) << d.GetLastError();
        uint32_t triangles = 0;
        for (size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(records[i].call.baseVertex, c.draws[i].first);
            EXPECT_EQ(records[i].call.primitiveCount, c.draws[i].second);
            // Every piece reads the same indices from the start and only the base vertex differs,
            // so 40000 quads can be drawn with indices for fewer.
            EXPECT_EQ(records[i].call.startIndex, 0u);
            triangles += records[i].call.primitiveCount;
        }
        EXPECT_EQ(triangles, 2 * c.quads);
        EXPECT_EQ(cGraphics::GetTriangleCount(), 2 * c.quads);
        DeleteAllSingletons();
    }
}

TEST_F(RenderDevice, OtherIndexBuffersAreDrawnInOneCall)
{
    // The splitting depends on the quad index buffer being bound. With another index buffer the
    // vertex and triangle counts reach the device as they were passed in.
    cGraphics* g = CreateDevice(Windowed(1024, 768));
    Device& d = GetDevice();
    std::vector<ColorVertex> corners;
    AppendQuadCorners(corners, 0, 0, 1, 1, 0, 0xFFFFFFFF);
    cVertexBuffer vb(kColorFvf);
    vb.SetData(corners.data(), 4);
    cIndexBuffer ib;
    const uint16_t indices[] = {0, 1, 2, 2, 3, 0};
    ib.SetData(indices, 6);
    d.SetDrawRecording(true);
    g->BeginFrame();
    vb.Bind();
    ib.Bind();
    cGraphics::DrawIndexedTriangles(4, 2);
    g->EndFrame();
    ASSERT_EQ(d.GetDrawRecords().size(), 1u);
    EXPECT_EQ(d.GetDrawRecords()[0].call.numVertices, 4u);
    EXPECT_EQ(d.GetDrawRecords()[0].call.primitiveCount, 2u);
}

// ---- Loss and reset

TEST_F(RenderDevice, AFailedResetLogsAndTheNextSuccessResetsEveryListedObjectInOrder)
{
    LogCatcher log;
    cGraphics* g = CreateDevice(Windowed(1024, 768));
    std::vector<std::string> journal;
    JournalObject a("a", journal);
    JournalObject b("b", journal);
    JournalObject c("c", journal);
    // Taking b out and adding it again moves it to the end, so the expected order a, c, b is that
    // of the list and not that of construction.
    cGraphicsObjectList::Remove(&b);
    cGraphicsObjectList::Add(&b);

    // The objects must let go before the device tries to reset, so a failed attempt leaves them,
    // the depth surface and the back buffer released, and the device not ready.
    GetDevice().FailNextResets(1);
    EXPECT_FALSE(g->Reset(Windowed(1024, 768)));
    EXPECT_EQ(journal, (std::vector<std::string>{"a lost", "c lost", "b lost"}));
    EXPECT_EQ(log.Count("Reset error: device lost"), 1);
    EXPECT_EQ(log.Count("cDirectXGraphics(325)"), 1);
    EXPECT_EQ(cGraphics::GetDefaultDepthStencil(), nullptr) << "the surfaces stay released";
    EXPECT_EQ(cGraphics::GetBackBuffer(), nullptr);
    EXPECT_FALSE(cGraphics::IsDeviceReady());

    journal.clear();
    EXPECT_TRUE(g->Reset(Windowed(800, 600)));
    // The second attempt starts from the beginning and reports the loss again. A listed object
    // therefore has to accept two losses in a row before its reset.
    EXPECT_EQ(journal, (std::vector<std::string>{"a lost", "c lost", "b lost", "a reset", "c reset", "b reset"}));
    EXPECT_NE(cGraphics::GetDefaultDepthStencil(), nullptr);
    EXPECT_EQ(cGraphics::GetBackBuffer()->GetDesc().width, 800u);
    EXPECT_TRUE(cGraphics::IsDeviceReady());
    // Still the one line from the failed attempt: a successful reset logs no error.
    EXPECT_EQ(log.Count("Reset error"), 1);
}

// A reset puts the device's states back to their defaults, so cGraphics turns the depth test on
// again, even though it was off, and works out the viewport for the new size.
TEST_F(RenderDevice, ResetRestoresDepthAndTheGameViewport)
{
    cGraphics* g = CreateDevice(Windowed(1024, 768));
    g->SetDepthTest(false);
    ASSERT_TRUE(g->Reset(Windowed(1280, 800)));
    EXPECT_TRUE(g->GetDepthTest());
    EXPECT_EQ(GetDevice().GetRenderState(RenderState::ZEnable), 1u);
    EXPECT_TRUE(g->IsLetterbox());
    EXPECT_EQ(GetDevice().GetViewport().x, 107u);
    EXPECT_EQ(g->GetAppliedSettings().width, 1280);
}

// Gaining the focus resets the device only if it is lost. The second activation finds it ready and
// does nothing, so the journal holds one loss and one reset.
TEST_F(RenderDevice, FocusResetsALostDeviceOnce)
{
    cGraphics* g = CreateDevice(Windowed(1024, 768));
    std::vector<std::string> journal;
    JournalObject a("a", journal);
    Device& d = GetDevice();
    // Creation has made a reset of its own, so the later check counts from this number.
    const uint64_t resets = d.GetStats().resets;

    g->OnActivate(true);
    EXPECT_TRUE(journal.empty()) << "a working device is left alone";

    d.SimulateDeviceLoss();
    EXPECT_FALSE(cGraphics::IsDeviceReady());
    g->OnActivate(false);
    EXPECT_TRUE(journal.empty()) << "losing the focus does nothing";
    g->OnActivate(true);
    g->OnActivate(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"a lost", "a reset"}));
    EXPECT_EQ(d.GetStats().resets, resets + 1);
    EXPECT_TRUE(cGraphics::IsDeviceReady());
    EXPECT_EQ(d.GetPresentParameters().backBufferWidth, 1024u) << "the applied settings again";
}

TEST_F(RenderDevice, DestructionLeavesTheFocusListeners)
{
    CreateDevice(Windowed(1024, 768));
    cWin32Application* app = cWin32Application::GetInstance();
    ASSERT_EQ(app->GetFocusListenerCount(), 1u) << "registered once, although Create registers again";
    // Deleted directly and not through DeleteAllSingletons, so that the application is still there
    // to be asked for its listeners. A listener left behind would be called on a destroyed object
    // at the next change of focus.
    delete cGraphics::GetInstance();
    EXPECT_EQ(app->GetFocusListenerCount(), 0u);
    EXPECT_EQ(cGraphics::GetDevice(), nullptr);
    EXPECT_EQ(cGraphics::GetDefaultDepthStencil(), nullptr);
}

// ---- Settings

TEST_F(RenderDevice, VideoSettingsAreBoundToTheConfiguration)
{
    cConfigManager* config = cConfigManager::GetInstance();
    // Set before the cGraphics service exists, so the configuration has only text to hold; making
    // the service then binds the name to the field and converts the value.
    config->SetValue("video.width", "800");
    config->SetValue("video.window", "1");
    cGraphics* g = cGraphics::GetInstance();
    // The reference stays in use through the later SetValue calls and sees each change, because
    // the configuration writes straight into these fields.
    const VideoSettings& s = g->GetVideoSettings();
    EXPECT_EQ(s.width, 800) << "a value read before the binding moves into the settings";
    EXPECT_TRUE(s.window);
    EXPECT_EQ(s.height, 768);
    EXPECT_EQ(s.bpp, 32);
    EXPECT_EQ(s.x, 0);

    config->SetValue("video.height", "600");
    config->SetValue("video.bpp", "16");
    EXPECT_EQ(s.height, 600);
    EXPECT_EQ(s.bpp, 16);
    // The binding works the other way too: a field changed in code is what GetValue returns. A
    // flag set as "1" comes back as "true", since the text is made from the value and not kept.
    g->GetVideoSettings().x = 12;
    EXPECT_EQ(config->GetValue("video.x"), "12");
    EXPECT_EQ(config->GetValue("video.window"), "true");

    const std::vector<std::string> keys = config->GetSavedKeys();
    const std::vector<std::string> expected = {"video.x",      "video.y",   "video.width",
                                               "video.height", "video.bpp", "video.window"};
    // Must stop the test when keys are missing, as the next line takes the first six and would run
    // past the end.
    ASSERT_GE(keys.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 6), expected);
}

TEST_F(RenderDevice, SettingsOutliveTheDeviceAsText)
{
    cConfigManager* config = cConfigManager::GetInstance();
    cGraphics::GetInstance()->GetVideoSettings().width = 1280;
    // The bound fields die with the service, so the configuration has to take their values as text
    // first. Otherwise the calls below would read and write destroyed memory.
    delete cGraphics::GetInstance();
    EXPECT_EQ(config->GetValue("video.width"), "1280");
    // The name still works without a bound field: it takes a new value, returns it and is saved
    // with it.
    config->SetValue("video.width", "640");
    EXPECT_EQ(config->GetValue("video.width"), "640");
    EXPECT_NE(config->SaveToText().find("\"video.width\" value=\"640\""), std::string::npos) << config->SaveToText();
}

// Making the cGraphics service is enough to bring up the resource manager; neither an adapter nor
// Create is needed.
TEST_F(RenderDevice, TheResourceManagerExistsOnceTheDeviceDoes)
{
    EXPECT_FALSE(cResourceManager::HasInstance());
    cGraphics::GetInstance();
    EXPECT_TRUE(cResourceManager::HasInstance());
}

} // namespace
