// Device states on the CPU-only device: what a new device draws on, what a
// reset restores (the states of a new device), which values are refused, and
// calls from the wrong thread.

#include <thread>

#include "support/device_states.h"
#include "support/null_device.h"

using namespace kit;

namespace {

// What a new device draws on: its back buffer, all of it, with a depth surface
// of the same size and nothing bound. (What its states are worth in pixels is
// shown on OpenGL: gpu_gl_draw_test.cpp, DefaultStatesDecideWhatAFreshDeviceDraws.)
TEST(GpuStates, ANewDeviceDrawsOnItsWholeBackBuffer)
{
    // Called without arguments, the helper gives a 640 x 480 back buffer with a depth surface; the
    // sizes expected below rest on those defaults.
    auto d = MakeNullDevice();
    const Viewport& v = d->GetViewport();
    EXPECT_EQ(v.x, 0u);
    EXPECT_EQ(v.y, 0u);
    EXPECT_EQ(v.width, 640u);
    EXPECT_EQ(v.height, 480u);
    EXPECT_EQ(v.minZ, 0.0f);
    EXPECT_EQ(v.maxZ, 1.0f);
    std::shared_ptr<Surface> rt, back;
    d->GetRenderTarget(0, rt);
    d->GetBackBuffer(back);
    ASSERT_NE(back, nullptr);
    // Comparing the two shared pointers shows that target 0 is the back buffer object itself, not
    // merely a surface of equal size.
    EXPECT_EQ(rt, back);
    for (uint32_t s = 0; s < kMaxTextureStages; ++s)
        EXPECT_EQ(d->GetTexture(s), nullptr) << s;
    EXPECT_EQ(d->GetProgram(), nullptr);
    EXPECT_EQ(d->GetState().stream, nullptr);
    EXPECT_EQ(d->GetState().indices, nullptr);
    // Depth testing starts on because this device has a depth surface; the next test shows that it
    // starts at 0 without one.
    EXPECT_EQ(d->GetRenderState(RenderState::ZEnable), 1u);
    std::shared_ptr<Surface> depth;
    EXPECT_EQ(d->GetDepthStencilSurface(depth), Result::Ok);
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(depth->GetDesc().format, Format::D24S8);
    EXPECT_EQ(depth->GetDesc().width, 640u);
    EXPECT_EQ(depth->GetDesc().height, 480u);
}

TEST(GpuStates, DepthStartsOffWithoutADepthSurface)
{
    // The third argument leaves out the depth surface. ZEnable then starts at 0, and asking for
    // the surface fails and gives a null pointer.
    auto d = MakeNullDevice(640, 480, false);
    EXPECT_EQ(d->GetRenderState(RenderState::ZEnable), 0u);
    std::shared_ptr<Surface> depth;
    EXPECT_EQ(d->GetDepthStencilSurface(depth), Result::InvalidCall);
    EXPECT_EQ(depth, nullptr);
}

TEST(GpuStates, ResetRestoresEveryDefault)
{
    auto d = MakeNullDevice();
    // Each setter up to the reset takes one kind of state away from its default. They are ASSERTs
    // because a refused call would leave the default in place, and the comparison after the reset
    // would then prove nothing about that state.
    ASSERT_EQ(d->SetRenderState(RenderState::ZFunc, Cmp::Less), Result::Ok);
    ASSERT_EQ(d->SetRenderState(RenderState::AlphaBlendEnable, 1), Result::Ok);
    ASSERT_EQ(d->SetRenderState(RenderState::Lighting, 0), Result::Ok);
    ASSERT_EQ(d->SetTextureStageState(0, StageState::ColorOp, TexOp::SelectArg2), Result::Ok);
    // Coordinate sets do not default to 0 on all stages: stage 1 starts with set 1, as the stage
    // range test checks. A reset that simply wrote 0 everywhere would not give the states of a new
    // device.
    ASSERT_EQ(d->SetTextureStageState(3, StageState::TexCoordIndex, 0), Result::Ok);
    ASSERT_EQ(d->SetSamplerState(2, SamplerState::MinFilter, Filter::Linear), Result::Ok);
    Matrix4 m = Matrix4::Identity();
    // Row 3 holds the translation, so this moves x by 5 and the world matrix is no longer the
    // identity.
    m(3, 0) = 5;
    ASSERT_EQ(d->SetTransform(Transform::World, m), Result::Ok);
    ASSERT_EQ(d->SetViewport(Viewport{10, 10, 100, 100, 0.2f, 0.8f}), Result::Ok);
    std::shared_ptr<Texture> tex;
    ASSERT_EQ(d->CreateTexture(4, 4, 1, 0, Format::A8R8G8B8, Pool::Managed, tex), Result::Ok);
    ASSERT_EQ(d->SetTexture(1, tex), Result::Ok);
    ASSERT_EQ(d->SetFVF(0x142), Result::Ok);

    // Starting from the device's own parameters means that the back buffer size is all that
    // changes.
    PresentParameters p = d->GetPresentParameters();
    p.backBufferWidth = 800;
    p.backBufferHeight = 600;
    ASSERT_EQ(d->Reset(p), Result::Ok);
    // The reference is a new device rather than a list of constants, so this check follows the
    // defaults if they change. It must have the new size, because the default viewport comes from
    // the back buffer.
    ExpectSameStates(*d, *MakeNullDevice(800, 600));
    // The viewport set above was 100 wide, so 800 shows that it was replaced by the whole new back
    // buffer, neither kept nor reset to the old 640.
    EXPECT_EQ(d->GetViewport().width, 800u);
}

// A render state paired with a value that it must refuse.
struct BadRender {
    RenderState state;
    uint32_t value;
};

TEST(GpuStates, OutOfRangeRenderValuesAreRefusedAndKeepTheOldValue)
{
    auto d = MakeNullDevice();
    // Most rows sit just outside a range: ZFunc is tried at 0 and at 9, below and above its valid
    // values. The last row is different, as there the state itself is out of range; the loop also
    // reads it, so the getter has to cope with Count and give the same answer twice.
    const BadRender cases[] = {
        {RenderState::ZFunc, 0},          {RenderState::ZFunc, 9},          {RenderState::CullMode, 0},
        {RenderState::CullMode, 4},       {RenderState::FillMode, 4},       {RenderState::SrcBlend, 0},
        {RenderState::SrcBlend, 12},      {RenderState::DestBlend, 16},     {RenderState::BlendOp, 6},
        {RenderState::StencilPass, 9},    {RenderState::AlphaFunc, 0},      {RenderState::ZEnable, 3},
        {RenderState::Count, 0},
    };
    for (const BadRender& c : cases) {
        // The old value is read from the device because defaults differ between states. Comparing
        // it again after the refusal shows that the value was checked before anything was stored.
        const uint32_t before = d->GetRenderState(c.state);
        EXPECT_EQ(d->SetRenderState(c.state, c.value), Result::InvalidCall) << int(c.state) << " = " << c.value;
        EXPECT_EQ(d->GetRenderState(c.state), before) << int(c.state);
    }
}

TEST(GpuStates, OutOfRangeStageAndSamplerValuesAreRefused)
{
    auto d = MakeNullDevice();
    struct StageCase {
        uint32_t stage;
        StageState state;
        // Each row must fail for its stage number or its value. The values include plain numbers
        // past the end, such as 5 for the transform flags, and a known argument with an extra bit
        // that has no meaning, Texture | 0x40.
        uint32_t value;
    } stages[] = {
        {8, StageState::ColorOp, TexOp::Modulate},           // no ninth stage
        {0, StageState::ColorOp, 0},                         {0, StageState::ColorOp, 17},  // unsupported op
        {0, StageState::AlphaOp, 25},                        {0, StageState::ColorArg1, 5},  // temporary register
        {0, StageState::ColorArg1, TexArg::Texture | 0x40},  // unknown modifier
        {1, StageState::TexCoordIndex, 8},                   {1, StageState::TexCoordIndex, 0x10000},  // generated
        {0, StageState::TextureTransformFlags, 5},
    };
    for (const StageCase& c : stages)
        EXPECT_EQ(d->SetTextureStageState(c.stage, c.state, c.value), Result::InvalidCall)
            << c.stage << " " << int(c.state) << " " << c.value;
    // ColorOp of stage 0 was offered 0 and 17, and TexCoordIndex of stage 1 was offered 8 and
    // 0x10000. Both still hold their defaults, so no refused value was stored.
    EXPECT_EQ(d->GetTextureStageState(0, StageState::ColorOp), TexOp::Modulate);
    EXPECT_EQ(d->GetTextureStageState(1, StageState::TexCoordIndex), 1u);

    // Known modifiers may be combined on one argument, so the check has to look at the separate
    // bits and not compare against a list of single values.
    EXPECT_EQ(d->SetTextureStageState(0, StageState::ColorArg1, TexArg::Diffuse | TexArg::Complement | TexArg::AlphaReplicate),
              Result::Ok);
    // The projected flag is accepted on top of a count, although the plain value 5 was refused
    // above.
    EXPECT_EQ(d->SetTextureStageState(0, StageState::TextureTransformFlags, TexTransform::Count3 | TexTransform::Projected),
              Result::Ok);

    // Samplers are numbered 0 to 7 like the stages, so 8 is the first number outside.
    EXPECT_EQ(d->SetSamplerState(8, SamplerState::MinFilter, Filter::Linear), Result::InvalidCall);
    EXPECT_EQ(d->SetSamplerState(0, SamplerState::AddressU, 5), Result::InvalidCall);
    // None and Anisotropic are both named filters. They are refused for the sampler state they are
    // paired with, so a range check on the value alone would not be enough.
    EXPECT_EQ(d->SetSamplerState(0, SamplerState::MagFilter, Filter::None), Result::InvalidCall);
    EXPECT_EQ(d->SetSamplerState(0, SamplerState::MipFilter, Filter::Anisotropic), Result::InvalidCall);
    EXPECT_EQ(d->GetSamplerState(0, SamplerState::AddressU), Address::Wrap);
}

TEST(GpuStates, ViewportMustLieInsideTheRenderTarget)
{
    auto d = MakeNullDevice(1280, 800);
    // A viewport fits while x + width and y + height stay within 1280 x 800: 215 + 1066 = 1281
    // fails by one column. Equal depth bounds are allowed, but a minimum above the maximum is not.
    // In the last row 0xFFFFFFF0 + 0x20 is 0x10 in 32 bits, so a check that simply added the two
    // would accept it.
    struct Case {
        Viewport v;
        Result expected;
    } cases[] = {
        {{107, 0, 1066, 800, 0.0f, 1.0f}, Result::Ok},  // a letterbox
        {{0, 0, 1280, 800, 0.0f, 1.0f}, Result::Ok},
        {{0, 0, 1280, 800, 0.5f, 0.5f}, Result::Ok},
        {{215, 0, 1066, 800, 0.0f, 1.0f}, Result::InvalidCall},  // one column too far
        {{0, 1, 1280, 800, 0.0f, 1.0f}, Result::InvalidCall},
        {{0, 0, 0, 800, 0.0f, 1.0f}, Result::InvalidCall},
        {{0, 0, 100, 100, 0.6f, 0.5f}, Result::InvalidCall},
        {{0, 0, 100, 100, -0.1f, 0.5f}, Result::InvalidCall},
        {{0, 0, 100, 100, 0.0f, 1.5f}, Result::InvalidCall},
        {{0xFFFFFFF0u, 0, 0x20, 10, 0.0f, 1.0f}, Result::InvalidCall},  // wraps around
    };
    for (const Case& c : cases) {
        EXPECT_EQ(d->SetViewport(c.v), c.expected) << c.v.x << "," << c.v.y << " " << c.v.width << "x" << c.v.height;
        // The stored viewport is compared after accepted calls only; for refused ones the result
        // is all that is checked.
        if (c.expected == Result::Ok) {
            EXPECT_EQ(d->GetViewport().x, c.v.x);
        }
    }
}

TEST(GpuStates, ChangingTheRenderTargetResetsTheViewportToIt)
{
    auto d = MakeNullDevice(1280, 800);
    // This viewport has an offset and is narrower than the back buffer, so both x and width must
    // change when the target does.
    ASSERT_EQ(d->SetViewport(Viewport{107, 0, 1066, 800, 0, 1}), Result::Ok);
    std::shared_ptr<Texture> rt;
    ASSERT_EQ(d->CreateTexture(256, 128, 1, UsageRenderTarget, Format::X8R8G8B8, Pool::Default, rt), Result::Ok);
    std::shared_ptr<Surface> surface;
    ASSERT_EQ(rt->GetSurfaceLevel(0, surface), Result::Ok);
    // Binding the target also replaces the viewport with the target's full 256 x 128, without a
    // call to SetViewport.
    ASSERT_EQ(d->SetRenderTarget(0, surface), Result::Ok);
    EXPECT_EQ(d->GetViewport().x, 0u);
    EXPECT_EQ(d->GetViewport().width, 256u);
    EXPECT_EQ(d->GetViewport().height, 128u);
    // A viewport that fitted the back buffer no longer fits the target.
    EXPECT_EQ(d->SetViewport(Viewport{107, 0, 1066, 800, 0, 1}), Result::InvalidCall);
    std::shared_ptr<Surface> back;
    d->GetBackBuffer(back);
    // The width returns to the full 1280 and not to the 1066 set at the start: the device does not
    // remember a viewport for each target.
    ASSERT_EQ(d->SetRenderTarget(0, back), Result::Ok);
    EXPECT_EQ(d->GetViewport().width, 1280u);
}

TEST(GpuStates, OnlyRenderTargetSurfacesCanBeTargets)
{
    auto d = MakeNullDevice();
    std::shared_ptr<Texture> plain;
    // The usage argument is 0, so this texture's surface was not made as a render target and must
    // be refused as one.
    ASSERT_EQ(d->CreateTexture(16, 16, 1, 0, Format::A8R8G8B8, Pool::Managed, plain), Result::Ok);
    std::shared_ptr<Surface> s;
    ASSERT_EQ(plain->GetSurfaceLevel(0, s), Result::Ok);
    EXPECT_EQ(d->SetRenderTarget(0, s), Result::InvalidCall);
    // Target 0 cannot be unbound, whereas a null depth surface is accepted at the end of this
    // test.
    EXPECT_EQ(d->SetRenderTarget(0, nullptr), Result::InvalidCall);
    std::shared_ptr<Surface> depth;
    ASSERT_EQ(d->CreateDepthStencilSurface(16, 16, Format::D24S8, 0, 0, true, depth), Result::Ok);
    EXPECT_EQ(d->SetRenderTarget(0, depth), Result::InvalidCall);
    EXPECT_EQ(d->SetDepthStencilSurface(s), Result::InvalidCall);
    // The 16 x 16 surface is accepted beside a 640 x 480 back buffer, so this call does not
    // compare the two sizes.
    EXPECT_EQ(d->SetDepthStencilSurface(depth), Result::Ok);
    EXPECT_EQ(d->SetDepthStencilSurface(nullptr), Result::Ok);
}

TEST(GpuStates, ResourcesOfAnotherDeviceAreRefused)
{
    // Both devices are made alike, so ownership is what separates the refused resources from
    // acceptable ones.
    auto a = MakeNullDevice();
    auto b = MakeNullDevice();
    std::shared_ptr<Texture> tex;
    ASSERT_EQ(b->CreateTexture(4, 4, 1, 0, Format::A8R8G8B8, Pool::Managed, tex), Result::Ok);
    EXPECT_EQ(a->SetTexture(0, tex), Result::InvalidCall);
    // The vertex contents do not matter here. Format 0x042 is a position with a diffuse colour.
    const ColorVertex v[3] = {};
    auto vb = MakeVertexBuffer(*b, v, sizeof(v), 0x042);
    EXPECT_EQ(a->SetStreamSource(0, vb, 0, sizeof(ColorVertex)), Result::InvalidCall);
}

TEST(GpuStates, CallsFromAnotherThreadAreRefused)
{
    auto d = MakeNullDevice();
    // The results start as Ok, the opposite of what is expected, so a call that was never made
    // could not pass for a refused one.
    Result state = Result::Ok, clear = Result::Ok, scene = Result::Ok, present = Result::Ok;
    // On the device's own thread these calls would succeed: the clear names a valid surface, and
    // no scene is open before BeginScene. The refusals therefore come from the thread.
    std::thread t([&] {
        state = d->SetRenderState(RenderState::ZFunc, Cmp::Always);
        clear = d->Clear(ClearTarget, 0, 1.0f, 0);
        scene = d->BeginScene();
        present = d->Present();
    });
    // The join must come before the results are read: the thread writes them through references to
    // these locals.
    t.join();
    EXPECT_EQ(state, Result::InvalidCall);
    EXPECT_EQ(clear, Result::InvalidCall);
    EXPECT_EQ(scene, Result::InvalidCall);
    EXPECT_EQ(present, Result::InvalidCall);
    EXPECT_EQ(d->GetRenderState(RenderState::ZFunc), Cmp::LessEqual);
    // A refused clear is not counted either.
    EXPECT_EQ(d->GetStats().clears, 0u);
}

TEST(GpuStates, ClearChecksItsSurfaces)
{
    auto d = MakeNullDevice();
    EXPECT_EQ(d->Clear(0, 0, 1.0f, 0), Result::InvalidCall);
    // 0x8 is none of the known surface flags; the zero above names no surface at all.
    EXPECT_EQ(d->Clear(0x8, 0, 1.0f, 0), Result::InvalidCall);
    // The depth value is checked even though the depth buffer is not among the surfaces to clear.
    EXPECT_EQ(d->Clear(ClearTarget, 0, 1.5f, 0), Result::InvalidCall);
    EXPECT_EQ(d->Clear(ClearTarget | ClearZBuffer | ClearStencil, 0xFF000000u, 1.0f, 0), Result::Ok);
    // Without a depth-stencil surface only the colour can be cleared.
    ASSERT_EQ(d->SetDepthStencilSurface(nullptr), Result::Ok);
    // One surface that cannot be cleared refuses the whole call; the colour is not cleared on its
    // own.
    EXPECT_EQ(d->Clear(ClearTarget | ClearZBuffer, 0, 1.0f, 0), Result::InvalidCall);
    EXPECT_EQ(d->Clear(ClearTarget, 0, 1.0f, 0), Result::Ok);
    // A 16-bit depth surface has no stencil.
    std::shared_ptr<Surface> d16;
    ASSERT_EQ(d->CreateDepthStencilSurface(640, 480, Format::D16, 0, 0, true, d16), Result::Ok);
    ASSERT_EQ(d->SetDepthStencilSurface(d16), Result::Ok);
    EXPECT_EQ(d->Clear(ClearStencil, 0, 1.0f, 0), Result::InvalidCall);
    EXPECT_EQ(d->Clear(ClearZBuffer, 0, 1.0f, 0), Result::Ok);
    // The three accepted clears are all surfaces at once, colour alone, and depth on the 16-bit
    // surface. Refused calls are not counted.
    EXPECT_EQ(d->GetStats().clears, 3u);
}

TEST(GpuStates, ScenesDoNotNestAndPresentWaitsForTheEnd)
{
    auto d = MakeNullDevice();
    EXPECT_EQ(d->EndScene(), Result::InvalidCall);
    EXPECT_EQ(d->BeginScene(), Result::Ok);
    // The refused second BeginScene leaves the first scene open, so a single EndScene closes it
    // below.
    EXPECT_EQ(d->BeginScene(), Result::InvalidCall);
    EXPECT_EQ(d->Present(), Result::InvalidCall);
    EXPECT_EQ(d->EndScene(), Result::Ok);
    EXPECT_EQ(d->Present(), Result::Ok);
    // The present refused inside the scene is not counted.
    EXPECT_EQ(d->GetStats().presents, 1u);
}

TEST(GpuStates, MatrixProductIsRowVectorOrder)
{
    // v x (T x S): translate first, then scale.
    Matrix4 t = Matrix4::Identity(), s = Matrix4::Identity(), ts;
    t(3, 0) = 10;  // x += 10
    s(0, 0) = 2;   // x *= 2
    // The first argument receives the product of the other two in that order. Row 3 of T x S is
    // the translation after scaling, 10 x 2 = 20, so x = 1 becomes (1 + 10) x 2 = 22.
    MultiplyMatrices(ts, t, s);
    EXPECT_EQ(ts(3, 0), 20.0f);
    EXPECT_EQ(ts(0, 0), 2.0f);
    // With the factors swapped the scale is applied first and the translation stays 10: x = 1
    // becomes 1 x 2 + 10 = 12.
    MultiplyMatrices(ts, s, t);
    EXPECT_EQ(ts(3, 0), 10.0f);
}

}  // namespace
