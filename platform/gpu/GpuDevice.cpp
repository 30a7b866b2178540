/*
 * Checks device calls, keeps the pipeline state and passes valid work to a backend through the
 * New... and Do... calls. Setters store values in m_state without calling the backend. A draw is
 * tested against that state in ValidateDraw, handed over by DoDraw and counted by Record. Bound
 * objects are held twice: a shared pointer in the device owns them, and a raw pointer in m_state
 * mirrors it, so the two must change together. Loss is tracked in m_lost: while it is not None,
 * clears and draws return Ok without effect and Present reports DeviceLost, until Reset succeeds
 * and restores the default state.
 */
#include "platform/gpu/GpuDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "platform/gpu/GpuInternal.h"
#include "platform/gpu/VertexFormat.h"

namespace platform::gpu {

namespace {

// 256 << 20 is 268,435,456 bytes. Longer buffers are refused as OutOfMemory before an allocation
// is tried.
constexpr uint32_t kMaxBufferBytes = 256u << 20;

// These overloads turn the enums into array indices without a range check. Setters and getters
// compare the result with the enum's Count before they index.
uint32_t Idx(RenderState s) { return static_cast<uint32_t>(s); }
uint32_t Idx(StageState s) { return static_cast<uint32_t>(s); }
uint32_t Idx(SamplerState s) { return static_cast<uint32_t>(s); }
uint32_t Idx(Transform t) { return static_cast<uint32_t>(t); }

bool ValidCmp(uint32_t v) { return v >= Cmp::Never && v <= Cmp::Always; }
// The two blend-factor modes are tested by name beside the range, so other values past SrcAlphaSat
// stay refused.
bool ValidBlend(uint32_t v) { return (v >= Blend::Zero && v <= Blend::SrcAlphaSat) || v == Blend::BlendFactor || v == Blend::InvBlendFactor; }
bool ValidStencilOp(uint32_t v) { return v >= StencilOp::Keep && v <= StencilOp::Decr; }

// Only states with a limited set of values are listed. The caller must have checked the state
// itself against Count, because an unknown state falls to the default and passes.
bool ValidRenderValue(RenderState s, uint32_t v)
{
    switch (s) {
    case RenderState::ZEnable: return v <= 2;
    case RenderState::ZFunc:
    case RenderState::AlphaFunc:
    case RenderState::StencilFunc: return ValidCmp(v);
    case RenderState::CullMode: return v >= Cull::None && v <= Cull::Ccw;
    case RenderState::FillMode: return v >= Fill::Point && v <= Fill::Solid;
    case RenderState::SrcBlend:
    case RenderState::DestBlend:
    case RenderState::SrcBlendAlpha:
    case RenderState::DestBlendAlpha: return ValidBlend(v);
    case RenderState::BlendOp:
    case RenderState::BlendOpAlpha: return v >= BlendOp::Add && v <= BlendOp::Max;
    case RenderState::StencilFail:
    case RenderState::StencilZFail:
    case RenderState::StencilPass: return ValidStencilOp(v);
    // Switches, masks, references and colours take all 32-bit values.
    default: return true;
    }
}

bool ValidTexOp(uint32_t v)
{
    return (v >= TexOp::Disable && v <= TexOp::BlendFactorAlpha) || v == TexOp::BlendCurrentAlpha ||
           v == TexOp::DotProduct3;
}

// Only the low six bits may be set, and the part under SelectMask must name a source up to
// Specular. The remaining low bits pass as modifiers: 0x40 fails the first test whatever its
// source.
bool ValidTexArg(uint32_t v)
{
    return (v & ~uint32_t(0x3F)) == 0 && (v & TexArg::SelectMask) <= TexArg::Specular;
}

// Unlike the render and sampler checks, a state not listed here is refused, so a new stage state
// needs its own case before it can be set.
bool ValidStageValue(StageState s, uint32_t v)
{
    switch (s) {
    case StageState::ColorOp:
    case StageState::AlphaOp: return ValidTexOp(v);
    case StageState::ColorArg1:
    case StageState::ColorArg2:
    case StageState::AlphaArg1:
    case StageState::AlphaArg2: return ValidTexArg(v);
    case StageState::TexCoordIndex: return v < kMaxTextureStages;  // generated coordinates are not offered
    // The Projected flag is masked off before the comparison, so each count up to Count4 is
    // accepted with or without it.
    case StageState::TextureTransformFlags: return (v & ~uint32_t(TexTransform::Projected)) <= TexTransform::Count4;
    default: return false;
    }
}

bool ValidSamplerValue(SamplerState s, uint32_t v)
{
    switch (s) {
    case SamplerState::AddressU:
    case SamplerState::AddressV:
    case SamplerState::AddressW: return v >= Address::Wrap && v <= Address::Border;
    case SamplerState::MagFilter:
    case SamplerState::MinFilter: return v >= Filter::Point && v <= Filter::Anisotropic;
    // There is no lower bound here, unlike the two filters above, so values below Filter::Point
    // pass as well.
    case SamplerState::MipFilter: return v <= Filter::Linear;
    // Zero is refused. The upper end is not limited here.
    case SamplerState::MaxAnisotropy: return v >= 1;
    default: return true;
    }
}

bool IsTriangleType(PrimitiveType t)
{
    return t == PrimitiveType::TriangleList || t == PrimitiveType::TriangleStrip || t == PrimitiveType::TriangleFan;
}

}  // namespace

// Vertices, or indices for an indexed draw, that n primitives take: 5 triangles need 15 as a list
// but 7 as a strip or fan, where each one after the first adds a single element.
uint32_t PrimitiveElementCount(PrimitiveType type, uint32_t n)
{
    // Without this, an empty strip or fan would come out as 1 or 2 elements instead of none.
    if (n == 0)
        return 0;
    uint64_t c = 0;
    switch (type) {
    case PrimitiveType::PointList: c = n; break;
    case PrimitiveType::LineList: c = uint64_t(n) * 2; break;
    case PrimitiveType::LineStrip: c = uint64_t(n) + 1; break;
    case PrimitiveType::TriangleList: c = uint64_t(n) * 3; break;
    case PrimitiveType::TriangleStrip:
    case PrimitiveType::TriangleFan: c = uint64_t(n) + 2; break;
    }
    // The count is made in 64 bits and held at the 32-bit maximum. 1,431,655,766 list triangles
    // need 4,294,967,298 elements, which would wrap to 2 in 32 bits and slip through the range
    // checks of a draw.
    return c > 0xFFFFFFFFull ? 0xFFFFFFFFu : uint32_t(c);
}

// The caller gets a device only once Start has succeeded; on failure out stays empty and the
// reason is in the adapter's m_lastError.
Result Adapter::CreateDevice(const PresentParameters& params, std::unique_ptr<Device>& out)
{
    // A device the caller still held in out is destroyed here, before the new one is made.
    out.reset();
    std::unique_ptr<Device> device = NewDevice();
    if (!device) {
        m_lastError = "the adapter makes no device";
        return Result::NotAvailable;
    }
    const Result r = device->Start(params);
    if (r != Result::Ok) {
        // The message must be copied now, since the failed device is destroyed on return and takes
        // its own text with it.
        m_lastError = device->GetLastError();
        return r;
    }
    m_lastError.clear();
    out = std::move(device);
    return Result::Ok;
}

// The thread that constructs the device becomes the device thread that CheckThread compares with.
// The link is a shared object that resources hold too, which lets Owns recognise them.
Device::Device() : m_link(std::make_shared<detail::DeviceLink>())
{
    m_link->deviceThread = std::this_thread::get_id();
}

Device::~Device() = default;

bool Device::IsDeviceThread() const
{
    return std::this_thread::get_id() == m_link->deviceThread;
}

// Stores the message and returns the code it was given, so that a check can fail in one statement.
Result Device::Fail(Result r, const std::string& text)
{
    m_lastError = text;
    return r;
}

// Setters, draws and frame calls start with this and return InvalidCall when it is false, so that
// m_state changes on one thread only.
bool Device::CheckThread()
{
    if (IsDeviceThread())
        return true;
    m_lastError = "device call from another thread";
    return false;
}

// Ownership is decided by comparing link objects. Null is not owned, so setters that accept null
// to unbind test for it first.
bool Device::Owns(const Resource* r) const
{
    return r && r->m_link == m_link;
}

// Makes the surfaces, lets the backend set itself up, then fills in the default state.
// ApplyDefaults has to come after the surfaces because it binds them and takes the viewport size
// from the back buffer.
Result Device::Initialize(const PresentParameters& params)
{
    // ResolveParameters may change the values, so it works on a copy; the resolved copy is what
    // the surfaces, the backend and m_params get.
    PresentParameters p = params;
    Result r = ResolveParameters(p);
    if (r != Result::Ok)
        return r;
    SurfaceDesc bb;
    bb.format = p.backBufferFormat;
    bb.usage = UsageRenderTarget;
    bb.pool = Pool::Default;
    bb.width = p.backBufferWidth;
    bb.height = p.backBufferHeight;
    m_backBuffer = NewSurface(Surface::Kind::BackBuffer, bb);
    if (p.enableAutoDepthStencil) {
        // Starts from the back buffer's description so that size and pool agree, then replaces the
        // format and usage.
        SurfaceDesc ds = bb;
        ds.format = p.autoDepthStencilFormat;
        ds.usage = UsageDepthStencil;
        m_autoDepth = NewSurface(Surface::Kind::DepthStencil, ds);
    }
    r = DoReset(p);
    if (r != Result::Ok)
        return r;
    // Recorded only after DoReset succeeded, so m_params never describes a setup that failed.
    m_params = p;
    ApplyDefaults();
    return Result::Ok;
}

// Puts states, bindings, viewport and scissor back to their starting values. Initialize and Reset
// share it, and both need m_backBuffer to exist by now.
void Device::ApplyDefaults()
{
    m_state = DeviceState{};
    uint32_t* rs = m_state.render;
    // Depth testing starts enabled only when there is an automatic depth-stencil surface to test
    // against.
    rs[Idx(RenderState::ZEnable)] = m_autoDepth ? 1 : 0;
    rs[Idx(RenderState::ZWriteEnable)] = 1;
    rs[Idx(RenderState::ZFunc)] = Cmp::LessEqual;
    rs[Idx(RenderState::CullMode)] = Cull::Ccw;
    rs[Idx(RenderState::FillMode)] = Fill::Solid;
    rs[Idx(RenderState::AlphaBlendEnable)] = 0;
    rs[Idx(RenderState::SrcBlend)] = Blend::One;
    rs[Idx(RenderState::DestBlend)] = Blend::Zero;
    rs[Idx(RenderState::BlendOp)] = BlendOp::Add;
    rs[Idx(RenderState::SeparateAlphaBlendEnable)] = 0;
    rs[Idx(RenderState::SrcBlendAlpha)] = Blend::One;
    rs[Idx(RenderState::DestBlendAlpha)] = Blend::Zero;
    rs[Idx(RenderState::BlendOpAlpha)] = BlendOp::Add;
    rs[Idx(RenderState::BlendFactor)] = 0xFFFFFFFFu;
    rs[Idx(RenderState::AlphaTestEnable)] = 0;
    rs[Idx(RenderState::AlphaRef)] = 0;
    rs[Idx(RenderState::AlphaFunc)] = Cmp::Always;
    rs[Idx(RenderState::Lighting)] = 1;
    rs[Idx(RenderState::Ambient)] = 0;
    rs[Idx(RenderState::ColorVertex)] = 1;
    rs[Idx(RenderState::SpecularEnable)] = 0;
    rs[Idx(RenderState::TextureFactor)] = 0xFFFFFFFFu;
    rs[Idx(RenderState::ClipPlaneEnable)] = 0;
    rs[Idx(RenderState::StencilEnable)] = 0;
    rs[Idx(RenderState::StencilFunc)] = Cmp::Always;
    rs[Idx(RenderState::StencilRef)] = 0;
    rs[Idx(RenderState::StencilMask)] = 0xFFFFFFFFu;
    rs[Idx(RenderState::StencilWriteMask)] = 0xFFFFFFFFu;
    rs[Idx(RenderState::StencilFail)] = StencilOp::Keep;
    rs[Idx(RenderState::StencilZFail)] = StencilOp::Keep;
    rs[Idx(RenderState::StencilPass)] = StencilOp::Keep;
    rs[Idx(RenderState::ColorWriteEnable)] = 0xF;
    rs[Idx(RenderState::ScissorTestEnable)] = 0;

    for (uint32_t s = 0; s < kMaxTextureStages; ++s) {
        uint32_t* st = m_state.stage[s];
        // Only stage 0 starts active. The others are disabled until the caller sets their
        // operations.
        st[Idx(StageState::ColorOp)] = s == 0 ? TexOp::Modulate : TexOp::Disable;
        st[Idx(StageState::ColorArg1)] = TexArg::Texture;
        st[Idx(StageState::ColorArg2)] = TexArg::Current;
        st[Idx(StageState::AlphaOp)] = s == 0 ? TexOp::SelectArg1 : TexOp::Disable;
        st[Idx(StageState::AlphaArg1)] = TexArg::Texture;
        st[Idx(StageState::AlphaArg2)] = TexArg::Current;
        // Each stage starts with the coordinate set of its own number.
        st[Idx(StageState::TexCoordIndex)] = s;
        st[Idx(StageState::TextureTransformFlags)] = TexTransform::Disable;
        uint32_t* sa = m_state.sampler[s];
        sa[Idx(SamplerState::AddressU)] = Address::Wrap;
        sa[Idx(SamplerState::AddressV)] = Address::Wrap;
        sa[Idx(SamplerState::AddressW)] = Address::Wrap;
        sa[Idx(SamplerState::BorderColor)] = 0;
        sa[Idx(SamplerState::MagFilter)] = Filter::Point;
        sa[Idx(SamplerState::MinFilter)] = Filter::Point;
        sa[Idx(SamplerState::MipFilter)] = Filter::None;
        sa[Idx(SamplerState::MaxAnisotropy)] = 1;
    }
    for (auto& m : m_state.transform)
        m = Matrix4::Identity();

    // The owning pointers are let go after m_state was replaced above, so the current state no
    // longer refers to an object that goes away here.
    m_stream.reset();
    m_indices.reset();
    for (auto& t : m_textures)
        t.reset();
    m_program.reset();
    // The back buffer is now held by both m_backBuffer and m_renderTarget. Binding another target
    // drops only the second reference.
    m_renderTarget = m_backBuffer;
    m_depthStencil = m_autoDepth;
    m_state.renderTarget = m_renderTarget.get();
    m_state.depthStencil = m_depthStencil.get();
    const SurfaceDesc bb = m_backBuffer->GetDesc();
    m_state.viewport = Viewport{0, 0, bb.width, bb.height, 0.0f, 1.0f};
    m_state.scissor = Rect{0, 0, int32_t(bb.width), int32_t(bb.height)};
}

// ---- Loss and reset

void Device::SimulateDeviceLoss()
{
    // An existing loss is left as it is. From LostOnce, TestCooperativeLevel answers DeviceLost
    // one time, then DeviceNotReset until a Reset succeeds.
    if (m_lost == LostState::None)
        m_lost = LostState::LostOnce;
}

// Combines the backend's view of the window with the recorded loss, and advances that record.
// Calling it is therefore not free of effects: it moves LostOnce on to NotReset.
Result Device::TestCooperativeLevel()
{
    Result window = DoCheckLoss();
    // A window that is lost right now outranks the recorded state, and the device will still need
    // a reset once the window is back.
    if (window == Result::DeviceLost) {
        m_lost = LostState::NotReset;
        return Result::DeviceLost;
    }
    // Only an intact device is moved to NotReset here. A pending LostOnce is kept so that its
    // single DeviceLost is still reported below.
    if (window == Result::DeviceNotReset && m_lost == LostState::None)
        m_lost = LostState::NotReset;
    switch (m_lost) {
    case LostState::None: return Result::Ok;
    case LostState::LostOnce: m_lost = LostState::NotReset; return Result::DeviceLost;
    case LostState::NotReset: return Result::DeviceNotReset;
    }
    return Result::Ok;
}

// Checks the arguments, then the loss state, and only then changes the surfaces and bindings. A
// call refused by the argument checks leaves the device as it was.
Result Device::Reset(const PresentParameters& params)
{
    if (!CheckThread())
        return Result::InvalidCall;
    // Zero sizes and Format::Unknown pass these checks and go on to ResolveParameters.
    if (params.backBufferWidth > kMaxSurfaceSize || params.backBufferHeight > kMaxSurfaceSize)
        return Fail(Result::InvalidCall, "back buffer too large");
    if (params.backBufferFormat != Format::Unknown && !IsColorFormat(params.backBufferFormat))
        return Fail(Result::InvalidCall, "back buffer format is not a colour format");
    if (params.enableAutoDepthStencil && !IsDepthFormat(params.autoDepthStencilFormat))
        return Fail(Result::InvalidCall, "automatic depth-stencil format is not a depth format");
    // Each simulated failure uses up one count. Calls with bad arguments have returned already and
    // use none.
    if (m_failResets > 0) {
        --m_failResets;
        if (m_lost == LostState::None)
            m_lost = LostState::NotReset;
        return Fail(Result::DeviceLost, "reset failed (simulated)");
    }
    // Tried before the surfaces are touched, so the failed reset leaves bindings and sizes alone.
    if (DoCheckLoss() == Result::DeviceLost) {
        m_lost = LostState::NotReset;
        return Fail(Result::DeviceLost, "the device cannot be reset while its window is minimized");
    }
    PresentParameters p = params;
    Result r = ResolveParameters(p);
    if (r != Result::Ok)
        return r;
    // An automatic surface that exists is reused. A new one is made without a size, which the
    // shared code below fills in.
    if (p.enableAutoDepthStencil && !m_autoDepth) {
        SurfaceDesc ds;
        ds.format = p.autoDepthStencilFormat;
        ds.usage = UsageDepthStencil;
        ds.pool = Pool::Default;
        m_autoDepth = NewSurface(Surface::Kind::DepthStencil, ds);
    } else if (!p.enableAutoDepthStencil) {
        m_autoDepth.reset();
    }
    {
        // The Surface object stays and only its description changes, under its mutex. Pointers
        // obtained earlier from GetBackBuffer therefore remain valid and see the new size.
        std::lock_guard<std::mutex> lock(m_backBuffer->m_mutex);
        m_backBuffer->m_desc.width = p.backBufferWidth;
        m_backBuffer->m_desc.height = p.backBufferHeight;
        m_backBuffer->m_desc.format = p.backBufferFormat;
    }
    if (m_autoDepth) {
        // A reused depth surface can change its format here as well as its size.
        std::lock_guard<std::mutex> lock(m_autoDepth->m_mutex);
        m_autoDepth->m_desc.width = p.backBufferWidth;
        m_autoDepth->m_desc.height = p.backBufferHeight;
        m_autoDepth->m_desc.format = p.autoDepthStencilFormat;
    }
    // Unbind everything first so the backend never sees stale bindings.
    ApplyDefaults();
    r = DoReset(p);
    // By now the bindings are at their defaults and the surface descriptions are new, but m_params
    // keeps the old values. NotReset makes the caller reset again before drawing.
    if (r != Result::Ok) {
        m_lost = LostState::NotReset;
        return r;
    }
    m_params = p;
    m_lost = LostState::None;
    // A scene left open before the loss is closed by the reset, so the next BeginScene is accepted
    // without an EndScene.
    m_inScene = false;
    ++m_stats.resets;
    m_lastError.clear();
    return Result::Ok;
}

// ---- Frames

Result Device::BeginScene()
{
    // A lost device is not refused here. A frame can run through its calls while lost and learn of
    // it at Present.
    if (!CheckThread())
        return Result::InvalidCall;
    if (m_inScene)
        return Fail(Result::InvalidCall, "BeginScene inside a scene");
    m_inScene = true;
    ++m_stats.scenes;
    return Result::Ok;
}

Result Device::EndScene()
{
    if (!CheckThread())
        return Result::InvalidCall;
    // Scenes must be closed before Present, which refuses to run inside one.
    if (!m_inScene)
        return Fail(Result::InvalidCall, "EndScene without BeginScene");
    m_inScene = false;
    return Result::Ok;
}

Result Device::Present()
{
    if (!CheckThread())
        return Result::InvalidCall;
    if (m_inScene)
        return Fail(Result::InvalidCall, "Present inside a scene");
    // The backend is asked only when no loss is recorded. LostOnce is left standing so that
    // TestCooperativeLevel can still report DeviceLost first; a newly found loss goes straight to
    // NotReset.
    if (m_lost != LostState::None || DoCheckLoss() != Result::Ok) {
        if (m_lost == LostState::None)
            m_lost = LostState::NotReset;
        return Result::DeviceLost;
    }
    Result r = DoPresent();
    if (r == Result::Ok)
        ++m_stats.presents;
    return r;
}

// Clears the part of the viewport that the scissor leaves, when scissoring is on. Arguments are
// checked before the loss state, so a wrong call is reported on a lost device too.
Result Device::Clear(uint32_t flags, uint32_t argb, float z, uint32_t stencil)
{
    if (!CheckThread())
        return Result::InvalidCall;
    // At least one known flag must be set, and a single unknown bit refuses the whole call.
    if (flags == 0 || (flags & ~uint32_t(ClearTarget | ClearZBuffer | ClearStencil)))
        return Fail(Result::InvalidCall, "bad clear flags");
    if ((flags & (ClearZBuffer | ClearStencil)) && !m_depthStencil)
        return Fail(Result::InvalidCall, "clearing depth or stencil without a depth-stencil surface");
    if ((flags & ClearStencil) && m_depthStencil->GetDesc().format != Format::D24S8)
        return Fail(Result::InvalidCall, "clearing stencil of a surface without stencil");
    // Written as a negated range so that NaN, for which both comparisons are false, is refused as
    // well.
    if (!(z >= 0.0f && z <= 1.0f))
        return Fail(Result::InvalidCall, "clear depth outside 0..1");
    if (m_lost != LostState::None)
        return Result::Ok;
    const Viewport& vp = m_state.viewport;
    // Viewport 0,0 to 800,600 with scissor 100,50 to 900,300 gives 100,50 to 800,300.
    Rect area{int32_t(vp.x), int32_t(vp.y), int32_t(vp.x + vp.width), int32_t(vp.y + vp.height)};
    if (m_state.Get(RenderState::ScissorTestEnable)) {
        const Rect& s = m_state.scissor;
        area.left = std::max(area.left, s.left);
        area.top = std::max(area.top, s.top);
        area.right = std::min(area.right, s.right);
        area.bottom = std::min(area.bottom, s.bottom);
    }
    ++m_stats.clears;
    // A scissor that lies outside the viewport leaves nothing to clear. That is a success, already
    // counted, and the backend is not called.
    if (area.left >= area.right || area.top >= area.bottom)
        return Result::Ok;
    DoClear(flags, argb, z, stencil, area);
    return Result::Ok;
}

// ---- States

Result Device::SetRenderState(RenderState state, uint32_t value)
{
    if (!CheckThread())
        return Result::InvalidCall;
    // The index is tested first, and the value check runs only for a state that exists.
    // m_state.render is indexed after both.
    if (Idx(state) >= Idx(RenderState::Count) || !ValidRenderValue(state, value))
        return Fail(Result::InvalidCall, "bad render state or value");
    m_state.render[Idx(state)] = value;
    return Result::Ok;
}

uint32_t Device::GetRenderState(RenderState state) const
{
    // Getters answer 0 for an unknown state, which a caller cannot tell from a stored 0.
    return Idx(state) < Idx(RenderState::Count) ? m_state.render[Idx(state)] : 0;
}

Result Device::SetTextureStageState(uint32_t stage, StageState state, uint32_t value)
{
    if (!CheckThread())
        return Result::InvalidCall;
    if (stage >= kMaxTextureStages || Idx(state) >= Idx(StageState::Count) || !ValidStageValue(state, value))
        return Fail(Result::InvalidCall, "bad texture stage, state or value");
    m_state.stage[stage][Idx(state)] = value;
    return Result::Ok;
}

uint32_t Device::GetTextureStageState(uint32_t stage, StageState state) const
{
    if (stage >= kMaxTextureStages || Idx(state) >= Idx(StageState::Count))
        return 0;
    return m_state.stage[stage][Idx(state)];
}

Result Device::SetSamplerState(uint32_t sampler, SamplerState state, uint32_t value)
{
    if (!CheckThread())
        return Result::InvalidCall;
    if (sampler >= kMaxTextureStages || Idx(state) >= Idx(SamplerState::Count) || !ValidSamplerValue(state, value))
        return Fail(Result::InvalidCall, "bad sampler, state or value");
    m_state.sampler[sampler][Idx(state)] = value;
    return Result::Ok;
}

uint32_t Device::GetSamplerState(uint32_t sampler, SamplerState state) const
{
    if (sampler >= kMaxTextureStages || Idx(state) >= Idx(SamplerState::Count))
        return 0;
    return m_state.sampler[sampler][Idx(state)];
}

Result Device::SetTransform(Transform transform, const Matrix4& m)
{
    if (!CheckThread())
        return Result::InvalidCall;
    if (Idx(transform) >= Idx(Transform::Count))
        return Fail(Result::InvalidCall, "bad transform");
    m_state.transform[Idx(transform)] = m;
    return Result::Ok;
}

Result Device::SetTransform(Transform transform, const float* m16)
{
    // The pointer is tested before its 16 floats are read; the thread and the transform index are
    // left to the overload this ends in.
    if (!m16)
        return Fail(Result::InvalidCall, "null matrix");
    Matrix4 m;
    std::copy(m16, m16 + 16, m.m);
    return SetTransform(transform, m);
}

const Matrix4& Device::GetTransform(Transform transform) const
{
    // The function returns a reference, so the answer for an unknown transform has to outlive the
    // call.
    static const Matrix4 kIdentity = Matrix4::Identity();
    return Idx(transform) < Idx(Transform::Count) ? m_state.transform[Idx(transform)] : kIdentity;
}

Result Device::SetViewport(const Viewport& v)
{
    if (!CheckThread())
        return Result::InvalidCall;
    const SurfaceDesc rt = m_renderTarget->GetDesc();
    // The room left is found by subtraction, after x and y are known to lie within the target, so
    // nothing wraps. On a target 640 wide, x = 600 allows a width up to 40; a sum such as
    // 0xFFFFFFFF + 2 would wrap to 1 and pass.
    if (v.width == 0 || v.height == 0 || v.x > rt.width || v.y > rt.height || v.width > rt.width - v.x ||
        v.height > rt.height - v.y)
        return Fail(Result::InvalidCall, "viewport outside the render target");
    // NaN is refused here too. Equal minZ and maxZ are allowed.
    if (!(v.minZ >= 0.0f && v.maxZ <= 1.0f && v.minZ <= v.maxZ))
        return Fail(Result::InvalidCall, "viewport depth range outside 0..1");
    m_state.viewport = v;
    return Result::Ok;
}

Result Device::SetClipPlane(uint32_t index, const float plane[4])
{
    if (!CheckThread())
        return Result::InvalidCall;
    if (index >= kMaxClipPlanes || !plane)
        return Fail(Result::InvalidCall, "bad clip plane");
    std::copy(plane, plane + 4, m_state.clipPlane[index]);
    return Result::Ok;
}

Result Device::GetClipPlane(uint32_t index, float plane[4]) const
{
    if (index >= kMaxClipPlanes || !plane)
        return Result::InvalidCall;
    std::copy(m_state.clipPlane[index], m_state.clipPlane[index] + 4, plane);
    return Result::Ok;
}

Result Device::SetScissorRect(const Rect& rect)
{
    if (!CheckThread())
        return Result::InvalidCall;
    // An empty rectangle is allowed, and one reaching past the render target as well: Clear cuts
    // it to the viewport.
    if (rect.left < 0 || rect.top < 0 || rect.left > rect.right || rect.top > rect.bottom)
        return Fail(Result::InvalidCall, "bad scissor rectangle");
    m_state.scissor = rect;
    return Result::Ok;
}

Result Device::SetMaterial(const Material& material)
{
    if (!CheckThread())
        return Result::InvalidCall;
    m_state.material = material;
    return Result::Ok;
}

// ---- Resources

void Device::FillBuffer(BufferResource& buffer, const void* initial)
{
    // The bytes were left unset by the buffer's construction: one pass
    // writes them, the caller's or zeros.
    if (initial)
        std::memcpy(buffer.m_data.data(), initial, buffer.m_length);
    else
        std::memset(buffer.m_data.data(), 0, buffer.m_length);
}

// Like the index buffer, texture and depth surface calls below, this makes no thread check and
// reports by its result alone, leaving m_lastError untouched. When given, initial must hold length
// bytes.
Result Device::CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool,
                                  std::shared_ptr<VertexBuffer>& out, const void* initial)
{
    out.reset();
    if (length == 0 || (usage & ~uint32_t(UsageWriteOnly | UsageDynamic)))
        return Result::InvalidCall;
    // An fvf of 0 means no format is stated. Anything else must describe a vertex with a size.
    if (fvf != 0 && GetFvfVertexSize(fvf) == 0)
        return Result::InvalidCall;
    if (length > kMaxBufferBytes)
        return Result::OutOfMemory;
    try {
        // If the allocation throws, the assignment never happens and out stays empty.
        out = NewVertexBuffer(length, usage, fvf, pool);
    } catch (const std::bad_alloc&) {
        return Result::OutOfMemory;
    }
    // Must come before the buffer is used, because its construction leaves the bytes unset.
    FillBuffer(*out, initial);
    return Result::Ok;
}

Result Device::CreateIndexBuffer(uint32_t length, uint32_t usage, Format format, Pool pool,
                                 std::shared_ptr<IndexBuffer>& out, const void* initial)
{
    out.reset();
    // Two bytes is the room for one 16-bit index, the only index format accepted.
    if (length < 2 || format != Format::Index16 || (usage & ~uint32_t(UsageWriteOnly | UsageDynamic)))
        return Result::InvalidCall;
    if (length > kMaxBufferBytes)
        return Result::OutOfMemory;
    try {
        out = NewIndexBuffer(length, usage, pool);
    } catch (const std::bad_alloc&) {
        return Result::OutOfMemory;
    }
    FillBuffer(*out, initial);
    return Result::Ok;
}

Result Device::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format, Pool pool,
                             std::shared_ptr<Texture>& out)
{
    out.reset();
    // Levels 0 and 1 are both accepted and give the same texture, since the description made below
    // carries no level count.
    if (width == 0 || height == 0 || levels > 1 || !IsColorFormat(format) ||
        (usage & ~uint32_t(UsageRenderTarget | UsageDynamic)))
        return Result::InvalidCall;
    if ((usage & UsageRenderTarget) && pool != Pool::Default)
        return Result::InvalidCall;
    // A size over the limit counts as OutOfMemory rather than InvalidCall, as it does for buffers
    // and depth surfaces.
    if (width > kMaxSurfaceSize || height > kMaxSurfaceSize)
        return Result::OutOfMemory;
    SurfaceDesc d;
    d.format = format;
    d.usage = usage;
    d.pool = pool;
    d.width = width;
    d.height = height;
    try {
        out = NewTexture(d);
    } catch (const std::bad_alloc&) {
        return Result::OutOfMemory;
    }
    return Result::Ok;
}

Result Device::CreateDepthStencilSurface(uint32_t width, uint32_t height, Format format, uint32_t multiSampleType,
                                         uint32_t multiSampleQuality, bool, std::shared_ptr<Surface>& out)
{
    out.reset();
    if (width == 0 || height == 0 || !IsDepthFormat(format))
        return Result::InvalidCall;
    if (width > kMaxSurfaceSize || height > kMaxSurfaceSize)
        return Result::OutOfMemory;
    SurfaceDesc d;
    d.format = format;
    d.usage = UsageDepthStencil;
    d.pool = Pool::Default;
    d.width = width;
    d.height = height;
    // The multisample values are recorded in the description as given, without a check.
    d.multiSampleType = multiSampleType;
    d.multiSampleQuality = multiSampleQuality;
    try {
        out = NewSurface(Surface::Kind::DepthStencil, d);
    } catch (const std::bad_alloc&) {
        return Result::OutOfMemory;
    }
    return Result::Ok;
}

void Device::ReportProgramErrors(Program& program)
{
    if (program.m_onError)
        program.m_onError(program.GetErrors());
}

// On the device thread the program is built at once and a build failure is returned. From another
// thread it is handed out unbuilt, so Ok does not mean that the source compiles; ValidateDraw
// refuses it once its status is Failed.
Result Device::CreateProgram(const std::string& vertexSource, const std::string& fragmentSource,
                             std::shared_ptr<Program>& out, ProgramErrorHandler onError)
{
    out.reset();
    if (vertexSource.empty() || fragmentSource.empty())
        return Fail(Result::InvalidCall, "empty shader source");
    std::shared_ptr<Program> p = NewProgram(vertexSource, fragmentSource, std::move(onError));
    if (IsDeviceThread()) {
        DoBuildProgram(*p);
        if (p->GetStatus() == Program::Status::Failed) {
            // The handler runs before p goes out of scope. After a failure out stays empty.
            ReportProgramErrors(*p);
            return Fail(Result::InvalidCall, p->GetErrors());
        }
    }
    out = std::move(p);
    return Result::Ok;
}

// ---- Bindings

Result Device::SetStreamSource(uint32_t stream, std::shared_ptr<VertexBuffer> buffer, uint32_t offset, uint32_t stride)
{
    if (!CheckThread())
        return Result::InvalidCall;
    if (stream != 0)
        return Fail(Result::InvalidCall, "only stream 0 exists");
    // Null unbinds and skips these checks. The offset must lie inside the buffer, which
    // ValidateDraw relies on when it subtracts it from the length.
    if (buffer && (!Owns(buffer.get()) || stride == 0 || offset >= buffer->GetLength()))
        return Fail(Result::InvalidCall, "bad vertex stream");
    // The owner is moved first and the raw pointer is then read from it, since the parameter is
    // empty after the move. The other binding calls follow the same order.
    m_stream = std::move(buffer);
    m_state.stream = m_stream.get();
    m_state.streamOffset = m_stream ? offset : 0;
    m_state.streamStride = m_stream ? stride : 0;
    return Result::Ok;
}

Result Device::SetFVF(uint32_t fvf)
{
    if (!CheckThread())
        return Result::InvalidCall;
    // Zero is accepted and clears the format; draws are refused until one is set again.
    if (fvf != 0 && GetFvfVertexSize(fvf) == 0)
        return Fail(Result::InvalidCall, "bad vertex format");
    m_state.fvf = fvf;
    return Result::Ok;
}

Result Device::SetIndices(std::shared_ptr<IndexBuffer> buffer)
{
    if (!CheckThread())
        return Result::InvalidCall;
    if (buffer && !Owns(buffer.get()))
        return Fail(Result::InvalidCall, "index buffer of another device");
    m_indices = std::move(buffer);
    m_state.indices = m_indices.get();
    return Result::Ok;
}

Result Device::SetTexture(uint32_t stage, std::shared_ptr<Texture> texture)
{
    if (!CheckThread())
        return Result::InvalidCall;
    if (stage >= kMaxTextureStages || (texture && !Owns(texture.get())))
        return Fail(Result::InvalidCall, "bad texture stage or texture");
    // The previous texture loses the device's reference here and is destroyed if that was the last
    // one.
    m_textures[stage] = std::move(texture);
    m_state.texture[stage] = m_textures[stage].get();
    return Result::Ok;
}

std::shared_ptr<Texture> Device::GetTexture(uint32_t stage) const
{
    return stage < kMaxTextureStages ? m_textures[stage] : nullptr;
}

Result Device::SetRenderTarget(uint32_t index, std::shared_ptr<Surface> surface)
{
    if (!CheckThread())
        return Result::InvalidCall;
    // Null is refused, unlike for the depth-stencil surface: a target must stay bound because
    // SetViewport reads its size without a test.
    if (index != 0 || !surface || !Owns(surface.get()))
        return Fail(Result::InvalidCall, "bad render target");
    // A texture level qualifies only while its texture still exists and was made as a render
    // target.
    const bool ok = surface->GetKind() == Surface::Kind::BackBuffer ||
                    (surface->GetKind() == Surface::Kind::TextureLevel && surface->GetContainer() &&
                     surface->GetContainer()->IsRenderTarget());
    if (!ok)
        return Fail(Result::InvalidCall, "the surface is not a render target");
    m_renderTarget = std::move(surface);
    m_state.renderTarget = m_renderTarget.get();
    const SurfaceDesc d = m_renderTarget->GetDesc();
    // Changing the target resets viewport and scissor to its full size, so a caller wanting a
    // smaller area must set it after this call.
    m_state.viewport = Viewport{0, 0, d.width, d.height, 0.0f, 1.0f};
    m_state.scissor = Rect{0, 0, int32_t(d.width), int32_t(d.height)};
    return Result::Ok;
}

Result Device::GetRenderTarget(uint32_t index, std::shared_ptr<Surface>& out) const
{
    out.reset();
    if (index != 0)
        return Result::InvalidCall;
    out = m_renderTarget;
    return Result::Ok;
}

Result Device::SetDepthStencilSurface(std::shared_ptr<Surface> surface)
{
    if (!CheckThread())
        return Result::InvalidCall;
    // Null is allowed and leaves no depth-stencil surface bound; Clear then refuses the depth and
    // stencil flags.
    if (surface && (!Owns(surface.get()) || surface->GetKind() != Surface::Kind::DepthStencil))
        return Fail(Result::InvalidCall, "not a depth-stencil surface");
    m_depthStencil = std::move(surface);
    m_state.depthStencil = m_depthStencil.get();
    return Result::Ok;
}

Result Device::GetDepthStencilSurface(std::shared_ptr<Surface>& out) const
{
    out = m_depthStencil;
    // Having none bound is reported as InvalidCall, with out empty.
    return out ? Result::Ok : Result::InvalidCall;
}

Result Device::GetBackBuffer(std::shared_ptr<Surface>& out) const
{
    out = m_backBuffer;
    return Result::Ok;
}

Result Device::SetProgram(std::shared_ptr<Program> program)
{
    if (!CheckThread())
        return Result::InvalidCall;
    if (program && !Owns(program.get()))
        return Fail(Result::InvalidCall, "program of another device");
    m_program = std::move(program);
    m_state.program = m_program.get();
    return Result::Ok;
}

// ---- Drawing

Result Device::ValidateDraw(DrawCall& call)
{
    // Tests a draw against the bound state and fills in call.elementCount for the backend. The
    // primitive count must not be 0, as the last vertex is found by subtracting 1; both draw calls
    // return early in that case.
    if (!m_inScene)
        return Fail(Result::InvalidCall, "draw outside BeginScene/EndScene");
    if (!m_stream)
        return Fail(Result::InvalidCall, "no vertex stream");
    const VertexLayout layout = GetVertexLayout(m_state.fvf);
    if (m_state.fvf == 0 || !layout.valid)
        return Fail(Result::InvalidCall, "no vertex format");
    const uint32_t pos = m_state.fvf & FvfPositionMask;
    // Without a program, formats with no position, with XyzRhw or with XyzW are refused. A program
    // may use them.
    if (!m_program && (pos == 0 || pos == FvfXyzRhw || pos == FvfXyzW))
        return Fail(Result::InvalidCall, "the built-in stages need untransformed xyz positions");
    if (m_state.streamStride < layout.size)
        return Fail(Result::InvalidCall, "stream stride smaller than the vertex");
    if (m_stream->IsLocked())
        return Fail(Result::InvalidCall, "vertex buffer is locked");
    call.elementCount = PrimitiveElementCount(call.type, call.primitiveCount);
    const uint64_t stride = m_state.streamStride;
    // What remains after the stream offset. It cannot go negative, because SetStreamSource accepts
    // only offsets below the length.
    const uint64_t bytes = m_stream->GetLength() - uint64_t(m_state.streamOffset);
    // The last vertex needs only its own size, not a full stride. With stride 32 and size 24, ten
    // vertices need 9 * 32 + 24 = 312 bytes, not 320.
    auto vertexFits = [&](uint64_t lastVertex) { return lastVertex * stride + layout.size <= bytes; };
    if (!call.indexed) {
        if (!vertexFits(uint64_t(call.startVertex) + call.elementCount - 1))
            return Fail(Result::InvalidCall, "draw reads past the vertex buffer");
    } else {
        if (!m_indices)
            return Fail(Result::InvalidCall, "no index buffer");
        if (m_indices->IsLocked())
            return Fail(Result::InvalidCall, "index buffer is locked");
        uint16_t lo = 0, hi = 0;
        // The bounds come from the indices themselves, not from the minIndex and numVertices the
        // caller passed.
        if (!m_indices->GetIndexRange(call.startIndex, call.elementCount, lo, hi))
            return Fail(Result::InvalidCall, "draw reads past the index buffer");
        // With baseVertex -10, a lowest index of 4 gives -6 and is refused, while 12 gives vertex
        // 2. As hi is not below lo, the cast to unsigned is reached only with a value of 0 or
        // more.
        if (int64_t(call.baseVertex) + lo < 0 || !vertexFits(uint64_t(int64_t(call.baseVertex) + hi)))
            return Fail(Result::InvalidCall, "an index points past the vertex buffer");
    }
    // All stages count, even those whose operations are disabled.
    for (uint32_t s = 0; s < kMaxTextureStages; ++s)
        if (m_textures[s] && m_textures[s]->IsLocked())
            return Fail(Result::InvalidCall, "a bound texture is locked");
    if (m_program && m_program->GetStatus() == Program::Status::Failed)
        return Fail(Result::InvalidCall, "the program failed to build");
    return Result::Ok;
}

void Device::SetDrawRecording(bool on)
{
    // Turning recording off discards what was recorded, so the records must be read before that.
    m_recording = on;
    if (!on)
        m_records.clear();
}

// Called only after DoDraw succeeded, so refused and failed draws are not counted. The statistics
// run whether or not recording is on.
void Device::Record(const DrawCall& call)
{
    ++m_stats.drawCalls;
    m_stats.primitives += call.primitiveCount;
    if (IsTriangleType(call.type))
        m_stats.triangles += call.primitiveCount;
    // Each record copies the whole state as it was for that draw, so later setters do not alter
    // it.
    if (m_recording)
        m_records.push_back(DrawRecord{call, m_state});
}

Result Device::PreLoad(Texture& texture)
{
    if (!CheckThread())
        return Result::InvalidCall;
    if (!Owns(&texture))
        return Fail(Result::InvalidCall, "bad texture");
    // Render targets and locked textures are passed over with Ok and do not reach the backend.
    if (texture.IsRenderTarget() || texture.IsLocked())
        return Result::Ok;
    DoPreLoad(texture);
    return Result::Ok;
}

size_t Device::ReleaseKeptStorage()
{
    // Called from another thread, it releases nothing and answers 0.
    return CheckThread() ? DoReleaseKeptStorage() : 0;
}

Result Device::DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount)
{
    if (!CheckThread())
        return Result::InvalidCall;
    if (type < PrimitiveType::PointList || type > PrimitiveType::TriangleFan)
        return Fail(Result::InvalidCall, "bad primitive type");
    // Nothing is drawn or counted, and the bound state is not checked either. It also keeps a
    // count of 0 away from ValidateDraw.
    if (m_lost != LostState::None || primitiveCount == 0)
        return Result::Ok;
    DrawCall call;
    call.type = type;
    call.startVertex = startVertex;
    call.primitiveCount = primitiveCount;
    Result r = ValidateDraw(call);
    if (r != Result::Ok)
        return r;
    r = DoDraw(call);
    if (r != Result::Ok)
        return r;
    Record(call);
    return Result::Ok;
}

// Works like DrawPrimitive with vertices chosen through the index buffer. baseVertex is signed and
// is added to each index; minIndex and numVertices only travel along in the call for the backend.
Result Device::DrawIndexedPrimitive(PrimitiveType type, int32_t baseVertex, uint32_t minIndex, uint32_t numVertices,
                                    uint32_t startIndex, uint32_t primitiveCount)
{
    if (!CheckThread())
        return Result::InvalidCall;
    if (type < PrimitiveType::PointList || type > PrimitiveType::TriangleFan)
        return Fail(Result::InvalidCall, "bad primitive type");
    if (m_lost != LostState::None || primitiveCount == 0)
        return Result::Ok;
    DrawCall call;
    call.type = type;
    call.indexed = true;
    call.baseVertex = baseVertex;
    call.minIndex = minIndex;
    call.numVertices = numVertices;
    call.startIndex = startIndex;
    call.primitiveCount = primitiveCount;
    Result r = ValidateDraw(call);
    if (r != Result::Ok)
        return r;
    r = DoDraw(call);
    if (r != Result::Ok)
        return r;
    Record(call);
    return Result::Ok;
}

Result Device::ReadSurface(const Surface& surface, Image& out)
{
    // Emptied first, so that a refused call does not leave an earlier picture in out.
    out = Image{};
    if (!CheckThread())
        return Result::InvalidCall;
    if (!Owns(&surface) || surface.GetKind() == Surface::Kind::DepthStencil)
        return Fail(Result::InvalidCall, "not a colour surface of this device");
    std::shared_ptr<Texture> tex = surface.GetContainer();
    // Textures that are not render targets are read from memory here; the back buffer and
    // render-target textures go to the backend.
    if (tex && !tex->IsRenderTarget()) {
        // A lockable texture: read its CPU copy.
        const SurfaceDesc d = tex->GetDesc();
        // Held for the whole copy, so the pixels are read under the texture's own mutex.
        std::lock_guard<std::mutex> lock(tex->m_mutex);
        out = Image(d.width, d.height);
        const uint32_t px = FormatPixelSize(d.format);
        for (uint32_t y = 0; y < d.height; ++y)
            for (uint32_t x = 0; x < d.width; ++x)
                UnpackPixel(tex->m_data.data() + size_t(y) * tex->m_pitch + size_t(x) * px, d.format, out.At(x, y));
        return Result::Ok;
    }
    return DoReadSurface(surface, out);
}

// The number of modes with this format, and so the first index that FindMode refuses for it.
uint32_t CountModes(const std::vector<DisplayMode>& modes, Format format)
{
    uint32_t n = 0;
    for (const DisplayMode& m : modes)
        n += m.format == format;
    return n;
}

Result FindMode(const std::vector<DisplayMode>& modes, Format format, uint32_t index, DisplayMode& out)
{
    // The index counts matching modes only, since && skips the decrement for other formats. In a
    // list with formats A, B, A, index 1 drops to 0 at the first A, is untouched at B, and picks
    // the second A.
    for (const DisplayMode& m : modes)
        if (m.format == format && index-- == 0) {
            out = m;
            return Result::Ok;
        }
    return Result::InvalidCall;
}

}
