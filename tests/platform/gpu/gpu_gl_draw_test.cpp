// Drawing on the OpenGL device, checked on the pixels read back: clears,
// vertex colours, culling, depth, the texture stages, clip planes, blending.

#include <thread>

#include "support/device_states.h"
#include "gl_colours.h"
#include "support/gl_device.h"
#include "support/null_device.h"

using namespace kit;
using namespace gputest;

namespace {

// Puts small scenes through the device in pixel units, reads the frame back and compares single
// pixels with colours worked out by hand. A test typically sets states, begins a scene, draws
// quads and probes the image, often several times in one scene. States, bound textures and stored
// depth carry over from one draw to the next, so the order of calls within a test matters, and
// many later quads show over earlier ones because equal depth passes the default compare. The
// shared helper samples a texture twice, for its colour and for its alpha, and puts the stage back
// for the next caller.
struct GpuGlDraw : GlFixture {
    // Draws tex on stage 0 and checks the colour sampled, then its alpha
    // (shown in the colour through the replicated alpha); stage 0 takes the
    // texture's colour again after.
    void ExpectSamples(const std::shared_ptr<Texture>& tex, uint32_t expected, int tolerance, Format format)
    {
        // A failed ASSERT here returns from this helper alone, not from the test, so callers wrap
        // the call in ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_EQ(m_device->SetTexture(0, tex), Result::Ok);
        ASSERT_EQ(Draw(Quad(0, 0, 20, 20, 0.5f, kWhite)), Result::Ok);
        // The expected alpha is forced to FF for this compare: 0x40336699 is looked for as
        // 0xFF336699. The texture's own alpha is left to the second draw.
        EXPECT_TRUE(ColorNear(ReadBack().At(10, 10), expected | 0xFF000000u, tolerance)) << FormatName(format);
        ASSERT_EQ(m_device->SetTextureStageState(0, StageState::ColorArg1, TexArg::Texture | TexArg::AlphaReplicate),
                  Result::Ok);
        // Same place and same depth as the first quad, so it covers it through the less-or-equal
        // compare.
        ASSERT_EQ(Draw(Quad(0, 0, 20, 20, 0.5f, kWhite)), Result::Ok);
        // The replicated alpha shows as a grey: an expected 0x40336699 gives a = 0x40 and the
        // colour 0x404040.
        const uint32_t a = expected >> 24;
        EXPECT_TRUE(ColorNear(ReadBack().At(10, 10) & 0xFFFFFFu, (a << 16) | (a << 8) | a, tolerance))
            << FormatName(format);
        // Without this the next call in a loop would sample alpha where it expects colour. An
        // ASSERT that fails above skips it, one more reason for callers to stop.
        ASSERT_EQ(m_device->SetTextureStageState(0, StageState::ColorArg1, TexArg::Texture), Result::Ok);
    }
};

// The whole target is cleared to red first, then a smaller viewport to green, so a pixel's colour
// tells which clear reached it.
TEST_F(GpuGlDraw, ClearFillsTheViewportOnly)
{
    ASSERT_EQ(m_device->Clear(ClearTarget | ClearZBuffer, kRed, 1.0f, 0), Result::Ok);
    // Covers columns 40 to 119 and rows 30 to 89, as 40 + 80 and 30 + 60 are already outside. The
    // probes below sit just inside and just outside these edges.
    ASSERT_EQ(m_device->SetViewport(Viewport{40, 30, 80, 60, 0, 1}), Result::Ok);
    ASSERT_EQ(m_device->Clear(ClearTarget, kGreen, 1.0f, 0), Result::Ok);
    const Image img = ReadBack();
    ASSERT_EQ(img.width, kWidth);
    EXPECT_EQ(img.At(0, 0), kRed);
    EXPECT_EQ(img.At(39, 30), kRed);
    EXPECT_EQ(img.At(40, 29), kRed);
    EXPECT_EQ(img.At(40, 30), kGreen);  // the viewport's top left is at row 30 from the top
    EXPECT_EQ(img.At(119, 89), kGreen);
    EXPECT_EQ(img.At(120, 89), kRed);
    EXPECT_EQ(img.At(119, 90), kRed);
    EXPECT_EQ(img.At(159, 119), kRed);
}

TEST_F(GpuGlDraw, ClearIgnoresWriteMasks)
{
    ASSERT_EQ(m_device->SetRenderState(RenderState::ColorWriteEnable, 0), Result::Ok);
    ASSERT_EQ(m_device->SetRenderState(RenderState::ZWriteEnable, 0), Result::Ok);
    // Both masks are off at this point, so blue in the frame and a depth of 0 can come about only
    // if the clear sets the masks aside.
    ASSERT_EQ(m_device->Clear(ClearTarget | ClearZBuffer, kBlue, 0.0f, 0), Result::Ok);
    EXPECT_EQ(ReadBack().At(5, 5), kBlue);
    // The depth was cleared to 0 too: nothing at z 0.5 passes.
    ASSERT_EQ(m_device->SetRenderState(RenderState::ColorWriteEnable, 0xF), Result::Ok);
    ASSERT_EQ(m_device->BeginScene(), Result::Ok);
    // Colour writes are on again, so the depth test is what must keep the red out: 0.5 is not less
    // than or equal to the cleared 0.
    ASSERT_EQ(DrawQuad(0, 0, 160, 120, 0.5f, kRed), Result::Ok);
    EXPECT_EQ(ReadBack().At(5, 5), kBlue);
}

TEST_F(GpuGlDraw, ATriangleWithVertexColoursLandsOnItsPixels)
{
    ASSERT_EQ(m_device->Clear(ClearTarget | ClearZBuffer, kBlack, 1.0f, 0), Result::Ok);
    ASSERT_EQ(m_device->BeginScene(), Result::Ok);
    // Clockwise on screen: top left, top right, bottom left; each channel its own value.
    const uint32_t c = 0xFF2040C0u;
    // The legs are 80 and 60 pixels long, so a point is inside while x/80 + y/60 is below 1. (70,
    // 2) gives about 0.91 and is drawn; (60, 50) gives about 1.58 and stays black.
    ASSERT_EQ(Draw({{0, 0, 0.5f, c, 0, 0}, {80, 0, 0.5f, c, 0, 0}, {0, 60, 0.5f, c, 0, 0}}), Result::Ok);
    ASSERT_EQ(m_device->EndScene(), Result::Ok);
    const Image img = ReadBack();
    EXPECT_EQ(img.At(1, 1), c);
    EXPECT_EQ(img.At(10, 10), c);
    EXPECT_EQ(img.At(70, 2), c);
    EXPECT_EQ(img.At(2, 55), c);
    EXPECT_EQ(img.At(60, 50), kBlack);  // beyond the hypotenuse
    EXPECT_EQ(img.At(85, 5), kBlack);
    EXPECT_EQ(img.At(5, 65), kBlack);
}

TEST_F(GpuGlDraw, ColoursInterpolateAcrossATriangle)
{
    ASSERT_EQ(m_device->Clear(ClearTarget, kBlack, 1.0f, 0), Result::Ok);
    ASSERT_EQ(m_device->BeginScene(), Result::Ok);
    auto q = Quad(0, 0, 160, 120, 0.5f, kRed);
    // The quad is two triangles with six vertices, so the two right-hand corners take three
    // entries. Leaving one of them red would tint one of the triangles.
    q[1].color = q[2].color = q[3].color = kBlue;  // the right edge blue
    ASSERT_EQ(Draw(q), Result::Ok);
    const Image img = ReadBack();
    // The tolerance is needed because colours are taken at pixel centres: column 0 lies 0.5/160 of
    // the way to blue, which is nearly one step of 255.
    EXPECT_TRUE(ColorNear(img.At(0, 60), kRed, 2));
    EXPECT_TRUE(ColorNear(img.At(159, 10), kBlue, 2));
    // The mask drops the green channel, leaving 0xFF800080. Column 80 has its centre at 80.5/160,
    // just past half way.
    EXPECT_TRUE(ColorNear(img.At(80, 10), 0xFF808080u & 0xFFFF00FFu, 3));  // half red, half blue
}

TEST_F(GpuGlDraw, DefaultCullingKeepsClockwiseTriangles)
{
    // The cull value names the winding that is dropped, not the one kept: Cull::Ccw leaves the
    // clockwise triangle standing.
    struct Case {
        uint32_t cull;
        bool clockwiseDrawn, counterClockwiseDrawn;
    } cases[] = {{Cull::Ccw, true, false}, {Cull::Cw, false, true}, {Cull::None, true, true}};
    for (const Case& c : cases) {
        // Each round needs a fresh frame and depth. The red left by the first case would otherwise
        // still be at (10, 10) in the second, where black is expected.
        ASSERT_EQ(m_device->Clear(ClearTarget | ClearZBuffer, kBlack, 1.0f, 0), Result::Ok);
        ASSERT_EQ(m_device->SetRenderState(RenderState::CullMode, c.cull), Result::Ok);
        ASSERT_EQ(m_device->BeginScene(), Result::Ok);
        // Left: clockwise on screen. Right: the same triangle counter-clockwise.
        ASSERT_EQ(Draw({{0, 0, 0.5f, kRed, 0, 0}, {60, 0, 0.5f, kRed, 0, 0}, {0, 60, 0.5f, kRed, 0, 0}}), Result::Ok);
        ASSERT_EQ(Draw({{80, 0, 0.5f, kGreen, 0, 0}, {80, 60, 0.5f, kGreen, 0, 0}, {140, 0, 0.5f, kGreen, 0, 0}}),
                  Result::Ok);
        ASSERT_EQ(m_device->EndScene(), Result::Ok);
        const Image img = ReadBack();
        EXPECT_EQ(img.At(10, 10), c.clockwiseDrawn ? kRed : kBlack) << "cull " << c.cull;
        EXPECT_EQ(img.At(90, 10), c.counterClockwiseDrawn ? kGreen : kBlack) << "cull " << c.cull;
    }
}

// A fresh OpenGL device keeps the same states as a fresh CPU-only one, and
// those defaults decide what it draws: lighting on (no lights, no ambient:
// black), depth test on with less-or-equal and depth writes, counter-clockwise
// triangles culled, blending off.
TEST_F(GpuGlDraw, DefaultStatesDecideWhatAFreshDeviceDraws)
{
    // Resetting with the device's own parameters brings the states back to their defaults, undoing
    // what the fixture had set. The comparison on the next line depends on it.
    ASSERT_EQ(m_device->Reset(m_device->GetPresentParameters()), Result::Ok);
    // The CPU-only device is a temporary. It lives until the end of this full statement, which
    // covers the whole comparison.
    ExpectSameStates(*m_device, *MakeNullDevice(kWidth, kHeight));

    UsePixelSpace(kWidth, kHeight);  // transforms only: identity ones would not map pixels
    ASSERT_EQ(m_device->Clear(ClearTarget | ClearZBuffer, kBlue, 1.0f, 0), Result::Ok);
    ASSERT_EQ(m_device->BeginScene(), Result::Ok);
    ASSERT_EQ(DrawQuad(0, 0, 40, 40, 0.5f, kRed), Result::Ok);
    // The frame was cleared to blue, so black shows that the quad was drawn and came out unlit,
    // not that it was missing.
    EXPECT_EQ(ReadBack().At(20, 20), kBlack) << "lit without lights or ambient";

    ASSERT_EQ(m_device->SetRenderState(RenderState::Lighting, 0), Result::Ok);  // the only state changed
    ASSERT_EQ(DrawQuad(40, 0, 80, 40, 0.2f, kRed), Result::Ok);
    ASSERT_EQ(DrawQuad(40, 0, 80, 40, 0.8f, kWhite), Result::Ok);   // farther: hidden
    ASSERT_EQ(DrawQuad(60, 0, 80, 40, 0.2f, kGreen), Result::Ok);   // equal depth: drawn
    // Counter-clockwise on screen: culled.
    ASSERT_EQ(Draw({{80, 0, 0.5f, kRed, 0, 0}, {80, 40, 0.5f, kRed, 0, 0}, {120, 0, 0.5f, kRed, 0, 0}}), Result::Ok);
    // Half transparent over blue: written as it is, not blended.
    ASSERT_EQ(DrawQuad(120, 0, 160, 40, 0.5f, 0x80FF0000u), Result::Ok);
    ASSERT_EQ(m_device->EndScene(), Result::Ok);
    const Image img = ReadBack();
    // Red at 0.2 beat the white at 0.8 on columns 40 to 79. Column 50 lies left of the green quad,
    // which starts at 60, so it still shows the red.
    EXPECT_EQ(img.At(50, 20), kRed);
    EXPECT_EQ(img.At(70, 20), kGreen);
    // (85, 5) lies well inside the third triangle, whose legs are 40 pixels long, so blue here
    // means that the triangle was culled.
    EXPECT_EQ(img.At(85, 5), kBlue);
    // Blending would have given about 0x80007F over the blue. The alpha byte is masked out because
    // the colour channels alone answer the question.
    EXPECT_EQ(img.At(140, 20) & 0x00FFFFFFu, 0x00FF0000u);
}

TEST_F(GpuGlDraw, QuadsAtEqualDepthBothDraw)
{
    ASSERT_EQ(m_device->Clear(ClearTarget | ClearZBuffer, kBlack, 1.0f, 0), Result::Ok);
    ASSERT_EQ(m_device->BeginScene(), Result::Ok);
    ASSERT_EQ(DrawQuad(0, 0, 100, 100, 0.5f, kRed), Result::Ok);
    ASSERT_EQ(DrawQuad(50, 50, 150, 110, 0.5f, kGreen), Result::Ok);  // same depth, drawn later: wins
    ASSERT_EQ(DrawQuad(0, 0, 40, 40, 0.7f, kBlue), Result::Ok);       // farther: hidden
    Image img = ReadBack();
    EXPECT_EQ(img.At(20, 20), kRed);
    EXPECT_EQ(img.At(70, 70), kGreen);
    EXPECT_EQ(img.At(140, 100), kGreen);

    // With a strict compare the second equal-depth quad fails.
    ASSERT_EQ(m_device->SetRenderState(RenderState::ZFunc, Cmp::Less), Result::Ok);
    // 0.5 is not less than the stored 0.5, so the blue fails and the red at (20, 20) stays.
    ASSERT_EQ(DrawQuad(0, 0, 100, 100, 0.5f, kBlue), Result::Ok);
    img = ReadBack();
    EXPECT_EQ(img.At(20, 20), kRed);
    // Depth off draws whatever comes last.
    ASSERT_EQ(m_device->SetRenderState(RenderState::ZEnable, 0), Result::Ok);
    // 0.9 is farther than the 0.5 stored here and would fail either compare, so blue can show only
    // with the depth test out of the way.
    ASSERT_EQ(DrawQuad(0, 0, 40, 40, 0.9f, kBlue), Result::Ok);
    EXPECT_EQ(ReadBack().At(20, 20), kBlue);
}

TEST_F(GpuGlDraw, TheViewportDepthRangeMapsDepth)
{
    ASSERT_EQ(m_device->BeginScene(), Result::Ok);
    // z 0 lands at depth 0.5 in a 0.5..1 range ...
    ASSERT_EQ(m_device->SetViewport(Viewport{0, 0, kWidth, kHeight, 0.5f, 1.0f}), Result::Ok);
    // The range maps z to 0.5 + z * (1.0 - 0.5), so z 0 is stored as 0.5.
    ASSERT_EQ(DrawQuad(0, 0, 40, 40, 0.0f, kRed), Result::Ok);
    // ... so in the full range 0.4 is nearer and 0.6 is farther.
    ASSERT_EQ(m_device->SetViewport(Viewport{0, 0, kWidth, kHeight, 0.0f, 1.0f}), Result::Ok);
    ASSERT_EQ(DrawQuad(0, 0, 20, 40, 0.4f, kGreen), Result::Ok);
    ASSERT_EQ(DrawQuad(20, 0, 40, 40, 0.6f, kBlue), Result::Ok);
    const Image img = ReadBack();
    // 0.4 passes against the stored 0.5. Had the range been ignored, the red would have stored 0
    // and hidden the green too.
    EXPECT_EQ(img.At(10, 20), kGreen);
    // 0.6 is behind 0.5, so the red remains on this half.
    EXPECT_EQ(img.At(30, 20), kRed);
}

TEST_F(GpuGlDraw, LightingWithoutLightsGivesAmbientTimesMaterial)
{
    ASSERT_EQ(m_device->SetRenderState(RenderState::Lighting, 1), Result::Ok);
    ASSERT_EQ(m_device->SetRenderState(RenderState::Ambient, 0xFF808080u), Result::Ok);
    Material m;
    // Each channel tests a different part of the sum: red takes the full ambient light, green half
    // of it, and blue none, so that its value must come from the emissive term.
    m.ambient = ColorValue{1.0f, 0.5f, 0.0f, 1.0f};
    m.emissive = ColorValue{0.0f, 0.0f, 0.25f, 0.0f};
    ASSERT_EQ(m_device->SetMaterial(m), Result::Ok);
    ASSERT_EQ(m_device->SetTextureStageState(0, StageState::AlphaArg1, TexArg::Diffuse), Result::Ok);
    ASSERT_EQ(m_device->SetTextureStageState(0, StageState::ColorOp, TexOp::SelectArg1), Result::Ok);
    // SelectArg1 with the replicated alpha shows the lit vertex's alpha as a grey. The colour is
    // looked at afterwards, once this argument is back to plain diffuse.
    ASSERT_EQ(m_device->SetTextureStageState(0, StageState::ColorArg1, TexArg::Diffuse | TexArg::AlphaReplicate),
              Result::Ok);
    ASSERT_EQ(m_device->BeginScene(), Result::Ok);
    ASSERT_EQ(DrawQuad(0, 0, 40, 40, 0.5f, 0x80FFFFFFu), Result::Ok);  // the alpha comes from the vertex
    // The vertex alpha 0x80 comes through lighting unchanged and shows as 0x808080, although the
    // material's ambient alpha is 1.
    EXPECT_TRUE(ColorNear(ReadBack().At(20, 20) & 0xFFFFFFu, 0x808080, 2));
    ASSERT_EQ(m_device->SetTextureStageState(0, StageState::ColorArg1, TexArg::Diffuse), Result::Ok);
    ASSERT_EQ(DrawQuad(0, 0, 40, 40, 0.5f, 0x80FFFFFFu), Result::Ok);
    EXPECT_TRUE(ColorNear(ReadBack().At(20, 20) & 0xFFFFFFu, 0x804040, 2));  // (0.5, 0.25, 0 + 0.25)
}

TEST_F(GpuGlDraw, TheAdapterListsTheDesktopAndItsModes)
{
    const DisplayMode desktop = m_adapter->GetDesktopMode();
    EXPECT_GT(desktop.width, 0u);
    EXPECT_GT(desktop.height, 0u);
    EXPECT_NE(desktop.format, Format::Unknown);
    uint32_t total = 0;
    for (Format f : {Format::X1R5G5B5, Format::R5G6B5, Format::R8G8B8, Format::X8R8G8B8}) {
        const uint32_t n = m_adapter->GetModeCount(f);
        // Valid indices run from 0 to n - 1. The call after the loop asks for n itself and must be
        // refused; for a format with no modes that means index 0.
        for (uint32_t i = 0; i < n; ++i) {
            DisplayMode m;
            ASSERT_EQ(m_adapter->EnumMode(f, i, m), Result::Ok);
            EXPECT_GT(m.width, 0u);
            EXPECT_EQ(m.format, f);
        }
        DisplayMode past;
        EXPECT_EQ(m_adapter->EnumMode(f, n, past), Result::InvalidCall);
        total += n;
    }
    // A single format may have no modes on a given desktop, so only the sum over the four formats
    // has to be above zero.
    EXPECT_GE(total, 1u);
}

TEST_F(GpuGlDraw, DepthWritesCanBeSwitchedOff)
{
    ASSERT_EQ(m_device->Clear(ClearTarget | ClearZBuffer, kBlack, 1.0f, 0), Result::Ok);
    ASSERT_EQ(m_device->BeginScene(), Result::Ok);
    ASSERT_EQ(m_device->SetRenderState(RenderState::ZWriteEnable, 0), Result::Ok);
    // 0.2 passes against the cleared 1.0 but stores nothing. The green at 0.6 is then compared
    // with 1.0 and passes, where a stored 0.2 would have hidden it.
    ASSERT_EQ(DrawQuad(0, 0, 100, 100, 0.2f, kRed), Result::Ok);
    ASSERT_EQ(m_device->SetRenderState(RenderState::ZWriteEnable, 1), Result::Ok);
    ASSERT_EQ(DrawQuad(0, 0, 100, 100, 0.6f, kGreen), Result::Ok);  // the red left no depth behind
    EXPECT_EQ(ReadBack().At(20, 20), kGreen);
}

TEST_F(GpuGlDraw, StageZeroModulatesTheTextureByTheDiffuse)
{
    // 2 x 2 texels: red, green on the top row; blue, white below.
    auto tex = MakeTexture(2, 2, {kRed, kGreen, kBlue, kWhite});
    ASSERT_EQ(m_device->Clear(ClearTarget | ClearZBuffer, kBlack, 1.0f, 0), Result::Ok);
    ASSERT_EQ(m_device->BeginScene(), Result::Ok);
    ASSERT_EQ(m_device->SetTexture(0, tex), Result::Ok);
    // The 2 x 2 texels spread over 80 x 60 pixels, so each fills 40 x 30. The probes at columns 20
    // and 60 and rows 15 and 45 hit the texel centres, away from the borders.
    ASSERT_EQ(Draw(Quad(0, 0, 80, 60, 0.5f, 0xFF808080u)), Result::Ok);
    const Image img = ReadBack();
    EXPECT_TRUE(ColorNear(img.At(20, 15), 0xFF800000u));  // top left texel x grey
    EXPECT_TRUE(ColorNear(img.At(60, 15), 0xFF008000u));
    EXPECT_TRUE(ColorNear(img.At(20, 45), 0xFF000080u));
    EXPECT_TRUE(ColorNear(img.At(60, 45), 0xFF808080u));
    // Without a texture the stage passes the diffuse colour.
    ASSERT_EQ(m_device->SetTexture(0, nullptr), Result::Ok);
    // Placed to the right of the first quad, so its result cannot be mixed up with what the
    // texture drew.
    ASSERT_EQ(Draw(Quad(100, 0, 160, 60, 0.5f, 0xFF123456u)), Result::Ok);
    EXPECT_EQ(ReadBack().At(120, 20), 0xFF123456u);
}

TEST_F(GpuGlDraw, TextureEditsReachTheNextDraw)
{
    auto tex = MakeTexture(1, 1, {kRed});
    ASSERT_EQ(m_device->BeginScene(), Result::Ok);
    ASSERT_EQ(m_device->SetTexture(0, tex), Result::Ok);
    ASSERT_EQ(Draw(Quad(0, 0, 40, 40, 0.5f, kWhite)), Result::Ok);
    LockedRect lr;
    ASSERT_EQ(tex->LockRect(0, lr, nullptr, 0), Result::Ok);
    // The texture is 1 x 1, so the one packed texel is the whole level and the row pitch plays no
    // part.
    PackPixel(kGreen, Format::A8R8G8B8, static_cast<uint8_t*>(lr.bits));
    ASSERT_EQ(tex->UnlockRect(0), Result::Ok);
    // The texture is not set again: the device has to notice the edit on a texture that is already
    // bound to the stage.
    ASSERT_EQ(Draw(Quad(40, 0, 80, 40, 0.5f, kWhite)), Result::Ok);
    const Image img = ReadBack();
    // The first quad was drawn before the edit and must keep the old texel, even though the frame
    // is read back only now.
    EXPECT_EQ(img.At(20, 20), kRed);
    EXPECT_EQ(img.At(60, 20), kGreen);
}

TEST_F(GpuGlDraw, TextureFormatsSampleAsTheirColours)
{
    // The X formats get a texel with alpha 0 and must still sample as opaque. The colours for the
    // 4, 5 and 6 bit channels survive the packing: 0x88 becomes 8 in four bits and expands to 8 *
    // 17 = 0x88 again.
    struct Case {
        Format format;
        uint32_t texel, expected;
    } cases[] = {
        {Format::A8R8G8B8, 0xFF336699u, 0xFF336699u}, {Format::X8R8G8B8, 0x00336699u, 0xFF336699u},
        {Format::R8G8B8, 0xFF336699u, 0xFF336699u},   {Format::R5G6B5, 0xFFFF0000u, 0xFFFF0000u},
        {Format::A1R5G5B5, 0xFF00FF00u, 0xFF00FF00u}, {Format::X1R5G5B5, 0x000000FFu, 0xFF0000FFu},
        {Format::A4R4G4B4, 0xFFFF8800u, 0xFFFF8800u}, {Format::X4R4G4B4, 0x0000FFFFu, 0xFF00FFFFu},
    };
    ASSERT_EQ(m_device->BeginScene(), Result::Ok);
    for (const Case& c : cases)
        ASSERT_NO_FATAL_FAILURE(ExpectSamples(MakeTexture(1, 1, {c.texel}, c.format), c.expected, 2, c.format));
}

// A picture's texture that went keeps its storage for the next picture of
// its sides and format, which then shows only its own texels, with its own
// format's alpha (one for the X formats): both orders.
TEST_F(GpuGlDraw, APictureTakingTheStorageOfOneThatWentShowsItsOwnTexels)
{
    // Sides of their own: the first picture of each case gets new storage.
    struct Case {
        // The second picture differs from the first in format alone. In one case a texel alpha of
        // 0 must read as FF; in the other 0x40 must stay 0x40 although the storage last served an
        // opaque format.
        uint32_t side;
        Format first, second;
        uint32_t secondTexel, secondExpected;
    } cases[] = {
        {2, Format::A8R8G8B8, Format::X8R8G8B8, 0x00336699u, 0xFF336699u},
        {4, Format::X8R8G8B8, Format::A8R8G8B8, 0x40336699u, 0x40336699u},
    };
    ASSERT_EQ(m_device->BeginScene(), Result::Ok);
    for (const Case& c : cases) {
        {
            // Filled with red, which appears in neither expected colour, so texels left over from
            // this picture would be noticed.
            auto gone = MakeTexture(c.side, c.side, std::vector<uint32_t>(c.side * c.side, kRed), c.first);
            ASSERT_EQ(m_device->SetTexture(0, gone), Result::Ok);
            ASSERT_EQ(Draw(Quad(0, 0, 20, 20, 0.5f, kWhite)), Result::Ok);
            // The stage gives up the texture here and the local pointer goes at the closing brace.
            // Both are needed before the picture can count as gone.
            ASSERT_EQ(m_device->SetTexture(0, nullptr), Result::Ok);
        }
        // The next draw frees what went; the new picture is realized by the draw after.
        ASSERT_EQ(Draw(Quad(0, 0, 20, 20, 0.5f, kWhite)), Result::Ok);
        const uint32_t t = c.secondTexel;
        auto tex = MakeTexture(c.side, c.side, std::vector<uint32_t>(c.side * c.side, t), c.second);
        ASSERT_NO_FATAL_FAILURE(ExpectSamples(tex, c.secondExpected, 1, c.second));
        // tex is still on the stage after the helper. Taking it off lets it go at the end of this
        // round, before the next case starts.
        ASSERT_EQ(m_device->SetTexture(0, nullptr), Result::Ok);
    }
}

// The kept storage let go (as when the player is back at the menu): its
// bytes are counted once, what went since the last draw included; a picture
// made afterwards, whose texture may take a name let go that the stage was
// last bound to, still shows its own texels.
TEST_F(GpuGlDraw, KeptStorageLetGoIsCountedOnceAndPicturesAfterItStillShow)
{
    ASSERT_EQ(m_device->BeginScene(), Result::Ok);
    // Empties whatever is already kept, so that the count further down covers this test's picture
    // and nothing older.
    m_device->ReleaseKeptStorage();
    {
        auto gone = MakeTexture(8, 8, std::vector<uint32_t>(64, kRed));
        ASSERT_EQ(m_device->SetTexture(0, gone), Result::Ok);
        ASSERT_EQ(Draw(Quad(0, 0, 20, 20, 0.5f, kWhite)), Result::Ok);
        ASSERT_EQ(m_device->SetTexture(0, nullptr), Result::Ok);
    }
    // 8 x 8 texels of 4 bytes make 256. No draw has run since the picture went, so the call itself
    // must take in what is still waiting to be freed.
    EXPECT_EQ(m_device->ReleaseKeptStorage(), 8u * 8u * 4u);
    EXPECT_EQ(m_device->ReleaseKeptStorage(), 0u);
    auto tex = MakeTexture(8, 8, std::vector<uint32_t>(64, kGreen));
    ASSERT_NO_FATAL_FAILURE(ExpectSamples(tex, kGreen, 1, Format::A8R8G8B8));
    // Not from another thread.
    size_t elsewhere = 1;
    // An OpenGL context is current on one thread at a time, and the new thread does not have it.
    // elsewhere starts at 1, so the 0 expected next must come from the call, and join makes sure
    // it has been written before it is read.
    std::thread([&] { elsewhere = m_device->ReleaseKeptStorage(); }).join();
    EXPECT_EQ(elsewhere, 0u);
}

// One row of the stage table: the operation with its two arguments, the three colours it may draw
// on, and the result. An input that plays no part in a row's result may simply be 0.
struct StageCase {
    const char* name;
    uint32_t colorOp, arg1, arg2;
    uint32_t texel, diffuse, tfactor;
    uint32_t expected;  // colour channels only
};

TEST_F(GpuGlDraw, TextureStageOperations)
{
    // Some rows worked out per channel: modulate 4x takes 0x40 * 0x80 / 255 * 4 to 0x80; add
    // signed is a + b - 0.5, so 0x80 + 0x40 gives 0x40 or 0x41; add smooth is a + b - a * b, so
    // two halves give three quarters, 0xC0. The dot product reads 0x80 as about 0 and 0xFF as 1,
    // so 0x8080FF is the normal (0, 0, 1).
    const StageCase cases[] = {
        {"select texture", TexOp::SelectArg1, TexArg::Texture, TexArg::Diffuse, 0xFF336699u, 0xFF808080u, 0, 0x336699},
        {"select diffuse", TexOp::SelectArg2, TexArg::Texture, TexArg::Diffuse, 0xFF336699u, 0xFF102030u, 0, 0x102030},
        {"modulate", TexOp::Modulate, TexArg::Texture, TexArg::Diffuse, 0xFFFF8000u, 0xFF808080u, 0, 0x804000},
        {"modulate 2x", TexOp::Modulate2x, TexArg::Texture, TexArg::Diffuse, 0xFF402010u, 0xFF808080u, 0, 0x402010},
        {"modulate 4x", TexOp::Modulate4x, TexArg::Texture, TexArg::Diffuse, 0xFF402010u, 0xFF808080u, 0, 0x804020},
        {"add clamps", TexOp::Add, TexArg::Texture, TexArg::Diffuse, 0xFFC08010u, 0xFF808010u, 0, 0xFFFF20},
        {"add signed", TexOp::AddSigned, TexArg::Texture, TexArg::Diffuse, 0xFF808080u, 0xFF40C080u, 0, 0x41C180},
        {"subtract", TexOp::Subtract, TexArg::Texture, TexArg::Diffuse, 0xFFC08040u, 0xFF404080u, 0, 0x804000},
        {"texture factor", TexOp::SelectArg1, TexArg::TFactor, TexArg::Diffuse, 0xFF000000u, 0xFF000000u, 0xFF00FF00u,
         0x00FF00},
        {"complement", TexOp::SelectArg1, TexArg::Diffuse | TexArg::Complement, TexArg::Texture, 0, 0xFF204060u, 0,
         0xDFBF9F},
        {"alpha replicate", TexOp::SelectArg1, TexArg::Diffuse | TexArg::AlphaReplicate, TexArg::Texture, 0,
         0x80FF0000u, 0, 0x808080},
        {"blend diffuse alpha", TexOp::BlendDiffuseAlpha, TexArg::Texture, TexArg::TFactor, 0xFFFFFFFFu, 0x40000000u,
         0xFF000000u, 0x404040},
        {"blend texture alpha", TexOp::BlendTextureAlpha, TexArg::Texture, TexArg::Diffuse, 0x80FF0000u, 0xFF0000FFu,
         0, 0x80007F},
        {"add smooth", TexOp::AddSmooth, TexArg::Texture, TexArg::Diffuse, 0xFF808080u, 0xFF808080u, 0, 0xC0C0C0},
        {"dot product of equal normals", TexOp::DotProduct3, TexArg::Texture, TexArg::Diffuse, 0xFF8080FFu,
         0xFF8080FFu, 0, 0xFFFFFF},
        {"dot product of crossed normals", TexOp::DotProduct3, TexArg::Texture, TexArg::Diffuse, 0xFFFF8080u,
         0xFF8080FFu, 0, 0x000000},
        {"blend factor alpha", TexOp::BlendFactorAlpha, TexArg::Texture, TexArg::Diffuse, 0xFFFFFFFFu, 0xFF000000u,
         0x40FF00FFu, 0x404040},
    };
    ASSERT_EQ(m_device->BeginScene(), Result::Ok);
    for (const StageCase& c : cases) {
        auto tex = MakeTexture(1, 1, {c.texel});
        ASSERT_EQ(m_device->SetTexture(0, tex), Result::Ok);
        ASSERT_EQ(m_device->SetRenderState(RenderState::TextureFactor, c.tfactor), Result::Ok);
        // The operation, both arguments and the texture factor are set anew for each row, because
        // the device keeps the values of the row before.
        ASSERT_EQ(m_device->SetTextureStageState(0, StageState::ColorOp, c.colorOp), Result::Ok);
        ASSERT_EQ(m_device->SetTextureStageState(0, StageState::ColorArg1, c.arg1), Result::Ok);
        ASSERT_EQ(m_device->SetTextureStageState(0, StageState::ColorArg2, c.arg2), Result::Ok);
        ASSERT_EQ(Draw(Quad(0, 0, 20, 20, 0.5f, c.diffuse)), Result::Ok);
        // The tolerance takes up rounding, as most products do not fall on whole steps: modulate
        // 2x of 0x40 by 0x80 is 64.25. Alpha is masked off since the table has no expectation for
        // it.
        EXPECT_TRUE(ColorNear(ReadBack().At(10, 10) & 0xFFFFFFu, c.expected, 2)) << c.name;
    }
}

TEST_F(GpuGlDraw, SecondStageWorksOnTheFirstStagesResult)
{
    // Both textures are 1 x 1, so each stage gets the same texel wherever it samples.
    auto t0 = MakeTexture(1, 1, {0xFF808080u});
    auto t1 = MakeTexture(1, 1, {0x80FF8000u});
    ASSERT_EQ(m_device->BeginScene(), Result::Ok);
    ASSERT_EQ(m_device->SetTexture(0, t0), Result::Ok);
    ASSERT_EQ(m_device->SetTexture(1, t1), Result::Ok);
    // Stage 1 as the engine's extra textures use it: colour passes, alpha multiplies.
    ASSERT_EQ(m_device->SetTextureStageState(1, StageState::ColorOp, TexOp::Modulate), Result::Ok);
    ASSERT_EQ(m_device->SetTextureStageState(1, StageState::ColorArg1, TexArg::Current), Result::Ok);
    ASSERT_EQ(m_device->SetTextureStageState(1, StageState::ColorArg2, TexArg::Texture), Result::Ok);
    ASSERT_EQ(m_device->SetTextureStageState(1, StageState::AlphaOp, TexOp::SelectArg1), Result::Ok);
    ASSERT_EQ(m_device->SetTextureStageState(1, StageState::AlphaArg1, TexArg::Texture), Result::Ok);
    ASSERT_EQ(m_device->SetRenderState(RenderState::AlphaBlendEnable, 1), Result::Ok);
    ASSERT_EQ(m_device->SetRenderState(RenderState::SrcBlend, Blend::SrcAlpha), Result::Ok);
    // With the destination factor at zero nothing of the old frame comes in: the pixel is the
    // final colour times the final alpha, which stage 1 takes from t1 (0x80).
    ASSERT_EQ(m_device->SetRenderState(RenderState::DestBlend, Blend::Zero), Result::Ok);
    // White as diffuse leaves t0's grey unchanged when stage 0 multiplies the two, so stage 1
    // starts from 0x808080.
    ASSERT_EQ(Draw(Quad(0, 0, 20, 20, 0.5f, kWhite)), Result::Ok);
    // grey x orange = (128, 64, 0), then x alpha 0.5 by the blend.
    EXPECT_TRUE(ColorNear(ReadBack().At(10, 10) & 0xFFFFFFu, 0x402000, 2));
}

TEST_F(GpuGlDraw, TextureTransformMovesCoordinatesWhenSwitchedOn)
{
    auto tex = MakeTexture(2, 1, {kRed, kGreen});
    Matrix4 shift = Matrix4::Identity();
    shift(2, 0) = 0.5f;  // third row: the translation of two-component coordinates
    // Setting the matrix is not enough to move anything: the first draw below still samples at u
    // 0.1 and gives red until the stage's transform flags are switched on.
    ASSERT_EQ(m_device->SetTransform(Transform::Texture0, shift), Result::Ok);
    ASSERT_EQ(m_device->BeginScene(), Result::Ok);
    ASSERT_EQ(m_device->SetTexture(0, tex), Result::Ok);
    // All four corners at u 0.1: the left texel, unless the transform moves it.
    ASSERT_EQ(Draw(Quad(0, 0, 20, 20, 0.5f, kWhite, 0.1f, 0.5f, 0.1f, 0.5f)), Result::Ok);
    EXPECT_EQ(ReadBack().At(10, 10), kRed);
    ASSERT_EQ(m_device->SetTextureStageState(0, StageState::TextureTransformFlags, TexTransform::Count2), Result::Ok);
    // The matrix adds 0.5 to u: 0.1 becomes 0.6, which is in the right-hand, green texel.
    ASSERT_EQ(Draw(Quad(0, 0, 20, 20, 0.5f, kWhite, 0.1f, 0.5f, 0.1f, 0.5f)), Result::Ok);
    EXPECT_EQ(ReadBack().At(10, 10), kGreen);
    // A scale of the picture (as a picture in a larger texture uses it).
    Matrix4 scale = Matrix4::Identity();
    scale(0, 0) = 0.5f;
    ASSERT_EQ(m_device->SetTransform(Transform::Texture0, scale), Result::Ok);
    // 0.9 * 0.5 = 0.45 falls in the red texel. Without the scale 0.9 would be green, and so would
    // 0.95 if the earlier shift were still at work.
    ASSERT_EQ(Draw(Quad(0, 0, 20, 20, 0.5f, kWhite, 0.9f, 0.5f, 0.9f, 0.5f)), Result::Ok);
    EXPECT_EQ(ReadBack().At(10, 10), kRed);
}

TEST_F(GpuGlDraw, SamplerStatesChooseFilterAndAddressing)
{
    auto tex = MakeTexture(2, 1, {kBlack, kWhite});
    ASSERT_EQ(m_device->BeginScene(), Result::Ok);
    ASSERT_EQ(m_device->SetTexture(0, tex), Result::Ok);
    // u = 0.5 lies between the two texel centres.
    ASSERT_EQ(Draw(Quad(0, 0, 20, 20, 0.5f, kWhite, 0.5f, 0.5f, 0.5f, 0.5f)), Result::Ok);
    // u lies exactly on the border between the texels, so either may be picked. What matters is
    // that point sampling returns one of them and not a mix.
    const uint32_t point = ReadBack().At(10, 10);
    EXPECT_TRUE(point == kBlack || point == kWhite);
    // Both filters are changed, so the result does not hang on whether this draw, with the same
    // coordinates at all corners, counts as enlarging or shrinking.
    ASSERT_EQ(m_device->SetSamplerState(0, SamplerState::MagFilter, Filter::Linear), Result::Ok);
    ASSERT_EQ(m_device->SetSamplerState(0, SamplerState::MinFilter, Filter::Linear), Result::Ok);
    ASSERT_EQ(Draw(Quad(0, 0, 20, 20, 0.5f, kWhite, 0.5f, 0.5f, 0.5f, 0.5f)), Result::Ok);
    EXPECT_TRUE(ColorNear(ReadBack().At(10, 10), 0xFF808080u, 2));
    // u = 1.25: wraps to the left texel, clamps to the right one.
    ASSERT_EQ(m_device->SetSamplerState(0, SamplerState::MagFilter, Filter::Point), Result::Ok);
    ASSERT_EQ(m_device->SetSamplerState(0, SamplerState::MinFilter, Filter::Point), Result::Ok);
    // Wrapping keeps the fraction, 0.25, which is the centre of the left texel. AddressU has not
    // been touched so far, so this also shows that wrapping is what the sampler starts with.
    ASSERT_EQ(Draw(Quad(0, 0, 20, 20, 0.5f, kWhite, 1.25f, 0.5f, 1.25f, 0.5f)), Result::Ok);
    EXPECT_EQ(ReadBack().At(10, 10), kBlack);
    ASSERT_EQ(m_device->SetSamplerState(0, SamplerState::AddressU, Address::Clamp), Result::Ok);
    ASSERT_EQ(Draw(Quad(0, 0, 20, 20, 0.5f, kWhite, 1.25f, 0.5f, 1.25f, 0.5f)), Result::Ok);
    EXPECT_EQ(ReadBack().At(10, 10), kWhite);
}

TEST_F(GpuGlDraw, UserClipPlanesCutInWorldSpace)
{
    ASSERT_EQ(m_device->Clear(ClearTarget | ClearZBuffer, kBlack, 1.0f, 0), Result::Ok);
    ASSERT_EQ(m_device->BeginScene(), Result::Ok);
    // A plane keeps the points where a*x + b*y + c*z + d is not negative; here that is x - 50 >=
    // 0.
    const float keepRightOf50[4] = {1, 0, 0, -50};
    const float keepAbove40[4] = {0, -1, 0, 40};  // y <= 40 (rows from the top in these units)
    ASSERT_EQ(m_device->SetClipPlane(0, keepRightOf50), Result::Ok);
    ASSERT_EQ(m_device->SetClipPlane(3, keepAbove40), Result::Ok);
    // 0x9 has bits 0 and 3 set, one for each of the two planes given above.
    ASSERT_EQ(m_device->SetRenderState(RenderState::ClipPlaneEnable, 0x9), Result::Ok);
    // The quad is placed by a world translation: the planes stay where the world has them.
    Matrix4 world = Matrix4::Identity();
    // The translation sits in the fourth row, as the matrices work on row vectors.
    world(3, 0) = 10;
    world(3, 1) = 5;
    ASSERT_EQ(m_device->SetTransform(Transform::World, world), Result::Ok);
    // After the translation by (10, 5) the quad covers 0 to 160 and 0 to 120, the whole frame, so
    // black pixels are due to the planes alone.
    ASSERT_EQ(DrawQuad(-10, -5, 150, 115, 0.5f, kRed), Result::Ok);
    Image img = ReadBack();
    EXPECT_EQ(img.At(48, 20), kBlack);
    // Planes taken in the quad's own space would cut at 50 + 10 = 60, and this pixel would be
    // black; in the same way row 42 below would still be red, as that cut would be at 45.
    EXPECT_EQ(img.At(52, 20), kRed);
    EXPECT_EQ(img.At(100, 38), kRed);
    EXPECT_EQ(img.At(100, 42), kBlack);
    // Switched off, the planes cut nothing.
    ASSERT_EQ(m_device->SetRenderState(RenderState::ClipPlaneEnable, 0), Result::Ok);
    ASSERT_EQ(DrawQuad(-10, -5, 150, 115, 0.5f, kGreen), Result::Ok);
    img = ReadBack();
    // Each of these two pixels was cut by one plane before: (20, 20) is left of 50 and (100, 100)
    // is below row 40.
    EXPECT_EQ(img.At(20, 20), kGreen);
    EXPECT_EQ(img.At(100, 100), kGreen);
}

TEST_F(GpuGlDraw, AlphaBlendingAndAlphaTest)
{
    ASSERT_EQ(m_device->Clear(ClearTarget | ClearZBuffer, kBlue, 1.0f, 0), Result::Ok);
    ASSERT_EQ(m_device->BeginScene(), Result::Ok);
    // No texture is drawn here, so the alpha used by the blend and by the alpha test has to be
    // taken from the vertex colour.
    ASSERT_EQ(m_device->SetTextureStageState(0, StageState::AlphaArg1, TexArg::Diffuse), Result::Ok);
    ASSERT_EQ(m_device->SetRenderState(RenderState::AlphaBlendEnable, 1), Result::Ok);
    ASSERT_EQ(m_device->SetRenderState(RenderState::SrcBlend, Blend::SrcAlpha), Result::Ok);
    ASSERT_EQ(m_device->SetRenderState(RenderState::DestBlend, Blend::InvSrcAlpha), Result::Ok);
    ASSERT_EQ(DrawQuad(0, 0, 40, 40, 0.5f, 0x80FF0000u), Result::Ok);
    // Source alpha 0x80 is 128/255: red becomes 128 and the blue behind it keeps 127, hence
    // 0x80007F.
    EXPECT_TRUE(ColorNear(ReadBack().At(20, 20) & 0xFFFFFFu, 0x80007F, 2));
    // Alpha test: 0x80 fails "greater than 0x80", 0x81 passes.
    ASSERT_EQ(m_device->SetRenderState(RenderState::AlphaBlendEnable, 0), Result::Ok);
    ASSERT_EQ(m_device->SetRenderState(RenderState::AlphaTestEnable, 1), Result::Ok);
    ASSERT_EQ(m_device->SetRenderState(RenderState::AlphaFunc, Cmp::Greater), Result::Ok);
    ASSERT_EQ(m_device->SetRenderState(RenderState::AlphaRef, 0x80), Result::Ok);
    ASSERT_EQ(DrawQuad(60, 0, 100, 40, 0.5f, 0x80FFFFFFu), Result::Ok);
    ASSERT_EQ(DrawQuad(100, 0, 140, 40, 0.5f, 0x81FFFFFFu), Result::Ok);
    const Image img = ReadBack();
    // The failed pixels are thrown away, so the cleared blue is left. As blending is off, a
    // passing pixel is written as full white whatever its alpha.
    EXPECT_EQ(img.At(80, 20), kBlue);
    EXPECT_EQ(img.At(120, 20) & 0xFFFFFFu, 0xFFFFFFu);
}

TEST_F(GpuGlDraw, ScissorLimitsDrawsAndClears)
{
    ASSERT_EQ(m_device->Clear(ClearTarget | ClearZBuffer, kBlack, 1.0f, 0), Result::Ok);
    // The numbers are left, top, right and bottom, with right and bottom outside: columns 10 to 49
    // and rows 20 to 59 stay open.
    ASSERT_EQ(m_device->SetScissorRect(Rect{10, 20, 50, 60}), Result::Ok);
    ASSERT_EQ(m_device->SetRenderState(RenderState::ScissorTestEnable, 1), Result::Ok);
    ASSERT_EQ(m_device->Clear(ClearTarget, kGreen, 1.0f, 0), Result::Ok);
    ASSERT_EQ(m_device->BeginScene(), Result::Ok);
    ASSERT_EQ(DrawQuad(0, 0, 160, 120, 0.5f, kRed), Result::Ok);
    // The full-frame quad covers the green inside the rectangle, so one image answers for both
    // calls: black outside means that neither the clear nor the draw got past the edges.
    Image img = ReadBack();
    EXPECT_EQ(img.At(9, 30), kBlack);
    EXPECT_EQ(img.At(10, 20), kRed);
    EXPECT_EQ(img.At(49, 59), kRed);
    EXPECT_EQ(img.At(50, 30), kBlack);
    EXPECT_EQ(img.At(30, 60), kBlack);
    ASSERT_EQ(m_device->SetRenderState(RenderState::ScissorTestEnable, 0), Result::Ok);
    ASSERT_EQ(m_device->Clear(ClearTarget, kGreen, 1.0f, 0), Result::Ok);
    // (100, 100) is outside the old rectangle, so green shows that clears reach the whole target
    // again.
    EXPECT_EQ(ReadBack().At(100, 100), kGreen);
}

TEST_F(GpuGlDraw, IndexedDrawsUseTheBaseVertexAndStreamOffset)
{
    // Three quads side by side; the index buffer describes one quad.
    std::vector<TexVertex> v;
    const uint32_t colors[3] = {kRed, kGreen, kBlue};
    for (int q = 0; q < 3; ++q) {
        // Quads are 30 wide with a step of 40, which leaves gaps of 10 between them. The probes at
        // columns 15, 55 and 95 are their middles.
        const float x0 = float(q * 40), x1 = x0 + 30;
        const uint32_t c = colors[q];
        v.push_back({x0, 0, 0.5f, c, 0, 0});
        v.push_back({x1, 0, 0.5f, c, 0, 0});
        v.push_back({x1, 30, 0.5f, c, 0, 0});
        v.push_back({x0, 30, 0.5f, c, 0, 0});
    }
    std::shared_ptr<VertexBuffer> vb;
    ASSERT_EQ(m_device->CreateVertexBuffer(uint32_t(v.size() * sizeof(TexVertex)), 0, kTexFvf, Pool::Managed, vb),
              Result::Ok);
    void* p = nullptr;
    ASSERT_EQ(vb->Lock(0, 0, &p, 0), Result::Ok);
    std::memcpy(p, v.data(), v.size() * sizeof(TexVertex));
    ASSERT_EQ(vb->Unlock(), Result::Ok);
    std::shared_ptr<IndexBuffer> ib;
    // 12 bytes hold six 16-bit indices, two triangles. They name vertices 0 to 3 only, so reaching
    // another quad is up to the base vertex or the stream offset.
    ASSERT_EQ(m_device->CreateIndexBuffer(12, 0, Format::Index16, Pool::Managed, ib), Result::Ok);
    const uint16_t idx[6] = {0, 1, 2, 2, 3, 0};
    ASSERT_EQ(ib->Lock(0, 0, &p, 0), Result::Ok);
    std::memcpy(p, idx, 12);
    ASSERT_EQ(ib->Unlock(), Result::Ok);

    ASSERT_EQ(m_device->Clear(ClearTarget | ClearZBuffer, kBlack, 1.0f, 0), Result::Ok);
    ASSERT_EQ(m_device->BeginScene(), Result::Ok);
    ASSERT_EQ(m_device->SetFVF(kTexFvf), Result::Ok);
    ASSERT_EQ(m_device->SetIndices(ib), Result::Ok);
    ASSERT_EQ(m_device->SetStreamSource(0, vb, 0, sizeof(TexVertex)), Result::Ok);
    // Base vertex 8 is added to each index, so 0 to 3 become vertices 8 to 11, the third quad.
    ASSERT_EQ(m_device->DrawIndexedPrimitive(PrimitiveType::TriangleList, 8, 0, 4, 0, 2), Result::Ok);  // blue
    // The offset is in bytes. Four vertices further on, index 0 with base vertex 0 lands on vertex
    // 4, the start of the second quad.
    ASSERT_EQ(m_device->SetStreamSource(0, vb, 4 * sizeof(TexVertex), sizeof(TexVertex)), Result::Ok);
    ASSERT_EQ(m_device->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 4, 0, 2), Result::Ok);  // green
    ASSERT_EQ(m_device->EndScene(), Result::Ok);
    const Image img = ReadBack();
    EXPECT_EQ(img.At(15, 15), kBlack);  // the red quad was never drawn
    EXPECT_EQ(img.At(55, 15), kGreen);
    EXPECT_EQ(img.At(95, 15), kBlue);
}

TEST_F(GpuGlDraw, DynamicBuffersRewrittenEachFrameDrawTheNewContents)
{
    std::shared_ptr<VertexBuffer> vb;
    // Room for one quad only: each of the three frames has to overwrite the vertices of the frame
    // before.
    ASSERT_EQ(m_device->CreateVertexBuffer(6 * sizeof(TexVertex), UsageDynamic | UsageWriteOnly, kTexFvf, Pool::Default, vb),
              Result::Ok);
    ASSERT_EQ(m_device->SetFVF(kTexFvf), Result::Ok);
    for (uint32_t frame = 0; frame < 3; ++frame) {
        const uint32_t color = frame == 0 ? kRed : frame == 1 ? kGreen : kBlue;
        void* p = nullptr;
        // The discard lock gives up the old contents, so all six vertices are written again before
        // the buffer is drawn from.
        ASSERT_EQ(vb->Lock(0, 0, &p, LockDiscard), Result::Ok);
        // Each frame has its own place, columns 0 to 29, 40 to 69 and 80 to 109. There is no clear
        // in between, so the quads of all three frames are there to be read at the end.
        const auto q = Quad(float(frame * 40), 0, float(frame * 40 + 30), 30, 0.5f, color);
        std::memcpy(p, q.data(), 6 * sizeof(TexVertex));
        ASSERT_EQ(vb->Unlock(), Result::Ok);
        ASSERT_EQ(m_device->BeginScene(), Result::Ok);
        ASSERT_EQ(m_device->SetStreamSource(0, vb, 0, sizeof(TexVertex)), Result::Ok);
        ASSERT_EQ(m_device->DrawPrimitive(PrimitiveType::TriangleList, 0, 2), Result::Ok);
        ASSERT_EQ(m_device->EndScene(), Result::Ok);
    }
    // Reading after the last frame also checks the earlier draws: if a rewrite reached a draw
    // already issued, the red or the green quad would be missing from its place.
    const Image img = ReadBack();
    EXPECT_EQ(img.At(15, 15), kRed);
    EXPECT_EQ(img.At(55, 15), kGreen);
    EXPECT_EQ(img.At(95, 15), kBlue);
}

TEST_F(GpuGlDraw, EachStateCombinationBuildsItsProgramOnce)
{
    ASSERT_EQ(m_device->BeginScene(), Result::Ok);
    ASSERT_EQ(DrawQuad(0, 0, 10, 10, 0.5f, kRed), Result::Ok);
    const uint64_t first = m_device->GetStats().fixedFunctionPrograms;
    EXPECT_EQ(first, 1u);
    // Only the vertex colour differs, which is data and not state, so the program of the first
    // draw must serve again.
    ASSERT_EQ(DrawQuad(0, 0, 10, 10, 0.5f, kGreen), Result::Ok);
    EXPECT_EQ(m_device->GetStats().fixedFunctionPrograms, 1u);
    // A different stage operation changes the combination, so the next draw needs a second
    // program.
    ASSERT_EQ(m_device->SetTextureStageState(0, StageState::ColorOp, TexOp::Add), Result::Ok);
    ASSERT_EQ(DrawQuad(0, 0, 10, 10, 0.5f, kGreen), Result::Ok);
    EXPECT_EQ(m_device->GetStats().fixedFunctionPrograms, 2u);
    // Modulate is what the stage began with, so this is the first combination again. Its program
    // must have been kept, and the count stays at 2.
    ASSERT_EQ(m_device->SetTextureStageState(0, StageState::ColorOp, TexOp::Modulate), Result::Ok);
    ASSERT_EQ(DrawQuad(0, 0, 10, 10, 0.5f, kGreen), Result::Ok);
    EXPECT_EQ(m_device->GetStats().fixedFunctionPrograms, 2u);
}

}  // namespace
