/*
 * Owns the drawing device: chooses the display mode, creates the device windowed, resets it into
 * the wanted mode, and offers the frame, drawing and state calls built on it. Create ends in
 * Reset, which fills the presentation parameters, resets the device, recomputes the game viewport
 * and fetches the surfaces again between the two list notifications. The matrices, triangle count
 * and stage flags are plain globals without a lock, while the shared viewport, the upload queue
 * and the device's surfaces each have a mutex for loader threads. BeginFrame comes before a
 * frame's drawing, since it uploads queued pictures, clears and sets the default states.
 */
#include "engine/render/cGraphics.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "engine/app/cWin32Application.h"
#include "engine/core/cConfigManager.h"
#include "engine/core/cLog.h"
#include "engine/render/cTexture.h"
#include "engine/resources/cResourceManager.h"
#include "platform/gpu/Screenshot.h"
#include "platform/window/Window.h"

using namespace platform::gpu;

namespace {

// The device's failures are reported under this source name and these lines,
// so that the log reads the same wherever the program was built.
constexpr const char* kDeviceSource = ".\\source\\directx\\cDirectXGraphics";
constexpr int kLineNoDirect3D = 238;
constexpr int kLineNoDevice = 261;
constexpr int kLineResetError = 325;

// Device-wide state shared by every drawing part of the engine.
std::atomic<Device*> g_device{nullptr};
// g_worldViewProjection is kept equal to g_world x g_viewProjection: SetWorldMatrix and
// SetViewProjection both recompute it, so a new place that writes either factor must do the same.
matrix g_world;
matrix g_viewProjection;
matrix g_worldViewProjection;
uint32_t g_triangles = 0;
Viewport g_gameViewport;
// A copy of the game viewport for other threads (a text built on a loader
// thread takes the viewport as its area): the main thread sets the device's
// viewport at any time, so only this copy is read there.
std::mutex g_sharedViewportLock;
Viewport g_sharedViewport;
bool g_stageInUse[kMaxTextureStages] = {true};

// Pictures made on loader threads, waiting for their upload.
std::mutex g_preLoadLock;
// Weak references, so waiting here does not keep a picture alive; PreLoadQueued drops the entries
// whose texture is gone.
std::deque<std::weak_ptr<Texture>> g_preLoads;
// Grows only; the number of entries already taken from the queue is this count minus the queue's
// length.
uint64_t g_preLoadsQueued = 0;  // under g_preLoadLock, as the queue

// The device's own surfaces; loader threads read the depth-stencil's
// description (stencil buffers) while a reset replaces them.
std::mutex g_surfaceLock;
std::shared_ptr<Surface> g_defaultDepthStencil;
std::shared_ptr<Surface> g_backBuffer;

// Must name the same keys as BindSettings, since UnbindSettings releases only these; a missing one
// would leave the configuration holding the address of a destroyed member.
const char* const kVideoKeys[] = {"video.x", "video.y", "video.width", "video.height", "video.bpp", "video.window"};

// Bits per pixel as video.bpp counts them: unused bits count too, so X1R5G5B5 is 16 and X8R8G8B8
// is 32. An unlisted format gives 0.
int FormatDepth(Format format)
{
    switch (format) {
    case Format::R8G8B8:
        return 24;
    case Format::A8R8G8B8:
    case Format::X8R8G8B8:
        return 32;
    case Format::R5G6B5:
    case Format::X1R5G5B5:
    case Format::A1R5G5B5:
    case Format::A4R4G4B4:
    case Format::X4R4G4B4:
        return 16;
    default:
        return 0;
    }
}

struct ModeEntry {
    int64_t width, height, depth, refresh;
};

// Keeps the modes whose property equals the target; when none does, the
// target becomes the largest value of the property and the step repeats.
template <class Get>
void Narrow(std::vector<ModeEntry>& modes, int64_t target, Get get)
{
    if (modes.empty())
        return;
    std::vector<ModeEntry> kept;
    for (const ModeEntry& m : modes)
        if (get(m) == target)
            kept.push_back(m);
    // For widths 800, 1024 and 1280 a target of 1024 keeps the 1024 modes, while 1100 matches none
    // and keeps the 1280 ones. The result is therefore never empty when the input was not, which
    // lets ChooseDisplayMode read modes.front().
    if (kept.empty()) {
        int64_t largest = get(modes.front());
        for (const ModeEntry& m : modes)
            largest = std::max(largest, get(m));
        for (const ModeEntry& m : modes)
            if (get(m) == largest)
                kept.push_back(m);
    }
    modes.swap(kept);
}

// Stage 0 multiplies texture and diffuse, for colour and alpha alike. Both draw functions set it
// before drawing, which overrides whatever stage-0 operation the caller had set.
void SetFixedStageZero(Device* device)
{
    device->SetTextureStageState(0, StageState::ColorOp, TexOp::Modulate);
    device->SetTextureStageState(0, StageState::ColorArg1, TexArg::Texture);
    device->SetTextureStageState(0, StageState::ColorArg2, TexArg::Diffuse);
    device->SetTextureStageState(0, StageState::AlphaOp, TexOp::Modulate);
    device->SetTextureStageState(0, StageState::AlphaArg1, TexArg::Texture);
    device->SetTextureStageState(0, StageState::AlphaArg2, TexArg::Diffuse);
}

} // namespace

// ---- Construction

cGraphics::cGraphics()
{
    // These globals outlive the service, so a second one must not start with the first one's
    // matrices.
    g_world = IdentityMatrix;
    g_viewProjection = IdentityMatrix;
    g_worldViewProjection = IdentityMatrix;
    // No game viewport before this service's device exists, even when an
    // earlier service had one.
    g_gameViewport = Viewport{};
    {
        std::lock_guard<std::mutex> guard(g_sharedViewportLock);
        g_sharedViewport = Viewport{};
    }

    // The resource manager exists as soon as the device does (the device's
    // objects are resources); its creator registers the graphics kinds in it.
    cResourceManager::GetInstance();

    BindSettings();

    m_focusHandler = MakeDelegate(this, &cGraphics::OnActivate);
    cWin32Application::GetInstance()->AddFocusListener(m_focusHandler);
}

cGraphics::~cGraphics()
{
    // The focus listener goes first, so that no focus change can call OnActivate on a
    // half-destroyed object.
    if (cWin32Application::HasInstance())
        cWin32Application::GetInstance()->RemoveFocusListener(m_focusHandler);
    m_focusHandler.Reset();
    UnbindSettings();

    {
        std::lock_guard<std::mutex> guard(g_surfaceLock);
        g_defaultDepthStencil.reset();
        g_backBuffer.reset();
    }
    {
        std::lock_guard<std::mutex> guard(g_preLoadLock);
        g_preLoads.clear();
    }
    // Cleared before the device is destroyed, so that GetDevice gives null from here on and not a
    // dangling pointer. The device goes before the adapter that created it.
    g_device.store(nullptr, std::memory_order_release);
    m_device.reset();
    m_adapter.reset();
    // The quad index buffer (a member) goes after this body; its buffer no
    // longer needs the device.
}

void cGraphics::BindSettings()
{
    cConfigManager* config = cConfigManager::GetInstance();
    config->BindIntVariable("video.x", &m_videoSettings.x);
    config->BindIntVariable("video.y", &m_videoSettings.y);
    config->BindIntVariable("video.width", &m_videoSettings.width);
    config->BindIntVariable("video.height", &m_videoSettings.height);
    config->BindIntVariable("video.bpp", &m_videoSettings.bpp);
    config->BindBoolVariable("video.window", &m_videoSettings.window);
    m_settingsBound = true;
}

void cGraphics::UnbindSettings()
{
    // The store keeps the values as text, so a later save still writes them
    // and nothing reads the variables once they are gone.
    if (!m_settingsBound || !cConfigManager::HasInstance())
        return;
    cConfigManager* config = cConfigManager::GetInstance();
    for (const char* key : kVideoKeys)
        config->Unbind(key);
    m_settingsBound = false;
}

void cGraphics::SetAdapter(std::unique_ptr<Adapter> adapter)
{
    // Create makes an adapter of its own when none was given, so a chosen one has to be set before
    // it. A refused adapter is destroyed with the parameter.
    if (m_device) {
        LOG_WARNING("%s", "The device layer cannot change while a device exists");
        return;
    }
    m_adapter = std::move(adapter);
}

// ---- Display modes

void cGraphics::ChooseDisplayMode(VideoSettings& out, const VideoSettings& settings) const
{
    out = settings;
    if (out.width <= 0 || out.height <= 0) {
        LOG_WARNING("Video size %dx%d is not usable: 1024x768 instead", out.width, out.height);
        out.width = 1024;
        out.height = 768;
    }
    if (!m_adapter)
        return;

    if (out.window) {
        const DisplayMode desktop = m_adapter->GetDesktopMode();
        const int sx = static_cast<int>(desktop.width);
        const int sy = static_cast<int>(desktop.height);
        // A window never reaches the screen and keeps 4:3 when it shrinks.
        if (sx > 100 && sx <= out.width) {
            // A wanted 1024x768 on a 1024x768 desktop becomes 924 wide and 924 * 3 / 4 = 693 high.
            // The test for more than 100 keeps the result positive.
            out.width = sx - 100;
            out.height = out.width * 3 / 4;
        }
        // Checked against the height as already shrunk above. On a 1280x720 desktop a wanted
        // 1024x768 keeps its width in the first test, then becomes 620 high and 620 * 4 / 3 = 826
        // wide.
        if (sy > 100 && sy <= out.height) {
            out.height = sy - 100;
            out.width = out.height * 4 / 3;
        }
        return;
    }

    static const Format kFormats[] = {Format::X1R5G5B5, Format::R5G6B5, Format::R8G8B8, Format::X8R8G8B8};
    std::vector<ModeEntry> modes;
    for (Format format : kFormats) {
        const uint32_t count = m_adapter->GetModeCount(format);
        for (uint32_t i = 0; i < count; ++i) {
            DisplayMode mode;
            if (Succeeded(m_adapter->EnumMode(format, i, mode)))
                modes.push_back(ModeEntry{mode.width, mode.height, FormatDepth(mode.format), mode.refreshRate});
        }
    }
    if (modes.empty()) {
        // Nothing to choose from: the wanted size stays.
        LOG_WARNING("No full-screen display modes are listed: keeping %dx%d", out.width, out.height);
        return;
    }
    // The order is the priority: each step chooses only among the modes the last one left. With
    // 1024x768 and 1280x1024 listed, a wanted 1280x720 keeps width 1280, finds no height 720 and
    // ends at 1280x1024.
    Narrow(modes, out.width, [](const ModeEntry& m) { return m.width; });
    Narrow(modes, out.height, [](const ModeEntry& m) { return m.height; });
    Narrow(modes, out.bpp, [](const ModeEntry& m) { return m.depth; });
    // A target of 0 keeps modes that report a rate of 0, otherwise those with the highest rate: 60
    // and 75 leave 75.
    Narrow(modes, 0, [](const ModeEntry& m) { return m.refresh; });
    out.width = static_cast<int>(modes.front().width);
    out.height = static_cast<int>(modes.front().height);
}

// Turns settings into m_presentParams, which CreateDevice and the device's Reset then take, and
// moves the window unless placeWindow is false. The result is false only when SetDisplayMode
// fails; the parameters are filled in either way.
bool cGraphics::ApplyDisplaySettings(const VideoSettings& settings, bool placeWindow)
{
    VideoSettings chosen;
    ChooseDisplayMode(chosen, settings);

    cWin32Application* app = cWin32Application::GetInstance();
    m_presentParams = PresentParameters{};
    m_presentParams.backBufferWidth = static_cast<uint32_t>(chosen.width);
    m_presentParams.backBufferHeight = static_cast<uint32_t>(chosen.height);
    m_presentParams.window = app->GetWindow();
    m_presentParams.enableAutoDepthStencil = true;
    m_presentParams.autoDepthStencilFormat = Format::D24S8;
    m_presentParams.interval = PresentInterval::Immediate;
    if (chosen.window) {
        m_presentParams.backBufferFormat = Format::Unknown;
        m_presentParams.windowed = true;
        return !placeWindow || app->SetDisplayMode(chosen.x, chosen.y, chosen.width, chosen.height, false);
    }
    switch (chosen.bpp) {
    case 16:
        m_presentParams.backBufferFormat = Format::R5G6B5;
        break;
    case 24:
        m_presentParams.backBufferFormat = Format::R8G8B8;
        break;
    case 32:
        m_presentParams.backBufferFormat = Format::A8R8G8B8;
        break;
    default:
        m_presentParams.backBufferFormat = Format::Unknown;
        break;
    }
    m_presentParams.windowed = false;
    return !placeWindow || app->SetDisplayMode(chosen.x, chosen.y, chosen.width, chosen.height, true);
}

// ---- Device creation and reset

bool cGraphics::Create(const VideoSettings& settings)
{
    if (m_device)
        return Reset(settings);
    if (!m_adapter)
        m_adapter = CreateAdapter();
    if (!m_adapter) {
        cLog::GetInstance()->Print(cLog::Fatal, kDeviceSource, kLineNoDirect3D, "%s", "Direct3D creation failed");
        return false;
    }

    cWin32Application::GetInstance()->SetDisplayMode(settings.x, settings.y, settings.width, settings.height,
                                                      !settings.window);
    // Always created windowed; the reset below applies the wanted mode. For
    // full screen the window stays where the line above put it: taking it out
    // of full screen only for the reset to put it back would switch the
    // screen's mode twice more for nothing (each switch can wait for the
    // window manager).
    VideoSettings windowed = settings;
    windowed.window = true;
    ApplyDisplaySettings(windowed, settings.window);
    if (!settings.window) {
        // The device starts with the full-screen back buffer's size, whose
        // storage the reset then keeps (a windowed one would be made and
        // cleared only to be replaced at once).
        VideoSettings chosen;
        // Worked from settings, not from windowed, so that the full-screen branch chooses the
        // size. Only the size is replaced; the parameters still say windowed.
        ChooseDisplayMode(chosen, settings);
        if (chosen.width > 0 && chosen.height > 0) {
            m_presentParams.backBufferWidth = static_cast<uint32_t>(chosen.width);
            m_presentParams.backBufferHeight = static_cast<uint32_t>(chosen.height);
        }
    }

    std::unique_ptr<Device> device;
    const Result r = m_adapter->CreateDevice(m_presentParams, device);
    if (!Succeeded(r) || !device) {
        LOG_ERROR("%s", m_adapter->GetLastError().c_str());
        cLog::GetInstance()->Print(cLog::Fatal, kDeviceSource, kLineNoDevice, "%s", "Unable create 3d device");
        return false;
    }
    m_device = std::move(device);
    // The release store pairs with the acquire load in GetDevice, so a loader thread that sees the
    // pointer also sees the finished device.
    g_device.store(m_device.get(), std::memory_order_release);
    // Which driver and renderer draw: the first thing support asks.
    LOG_INFO("Video driver %s, %s", platform::GetVideoDriverName().c_str(),
             m_device->GetDescription().empty() ? "no renderer (drawing on the CPU only)"
                                                : m_device->GetDescription().c_str());
    {
        std::lock_guard<std::mutex> guard(g_surfaceLock);
        m_device->GetDepthStencilSurface(g_defaultDepthStencil);
        m_device->GetRenderTarget(0, g_backBuffer);
    }
    cWin32Application::GetInstance()->AddFocusListener(m_focusHandler);

    // Four zeros mean that no screen rectangle was set. For 1024x768 it becomes 0, 0, 1024, 768;
    // one given earlier through SetScreenRect stays.
    if (m_screenRect[0] == 0 && m_screenRect[1] == 0 && m_screenRect[2] == 0 && m_screenRect[3] == 0) {
        m_screenRect[2] = settings.width;
        m_screenRect[3] = settings.height;
    }
    FillQuadIndexBuffer();
    // If this fails, Create returns false but keeps the device, so calling it again goes straight
    // to Reset.
    return Reset(settings);
}

void cGraphics::FillQuadIndexBuffer()
{
    m_quadIndexBuffer.SetCapacity(kQuadIndexCount);
    std::vector<uint16_t> indices;
    indices.reserve(kQuadIndexCount);
    for (uint32_t k = 0; 6 * k < kQuadIndexCount; ++k) {
        const uint32_t v = 4 * k;
        // Two triangles per quad, sharing the edge from corner 0 to corner 2: quad 1 gives 4, 5,
        // 6, 6, 7, 4. Indices are 16 bits, so quad 16384, whose first vertex is 65536, starts at 0
        // again; DrawIndexedTriangles makes up for it with a base vertex.
        for (uint32_t i : {v, v + 1, v + 2, v + 2, v + 3, v})
            indices.push_back(static_cast<uint16_t>(i % 65536));
    }
    m_quadIndexBuffer.SetData(indices.data(), static_cast<uint32_t>(indices.size()));
}

bool cGraphics::Reset(const VideoSettings& settings)
{
    // Stored before anything can fail, because OnActivate retries with these settings.
    m_appliedSettings = settings;
    if (!m_device)
        return false;

    // The list stays locked from the loss to the reset, so an object made on
    // a loader thread meanwhile hears of both or of neither.
    cGraphicsObjectList::Walk walk;
    walk.LostDevice();
    {
        // The engine's own references are dropped before the device resets, or they would keep the
        // old surfaces alive past it.
        std::lock_guard<std::mutex> guard(g_surfaceLock);
        g_defaultDepthStencil.reset();
        g_backBuffer.reset();
    }
    ApplyDisplaySettings(settings);

    const Result r = m_device->Reset(m_presentParams);
    if (!Succeeded(r)) {
        cLog::GetInstance()->Print(cLog::Error, kDeviceSource, kLineResetError, "Reset error: %s\n",
                                   platform::gpu::ResultName(r));
        // The listed objects are not told of a reset and the two surfaces stay null until a later
        // Reset succeeds.
        return false;
    }
    // Depth testing starts on after a reset, whatever was set before, and passing m_stretch back
    // in recomputes the game viewport for the new back-buffer size.
    SetDepthTest(true);
    SetStretch(m_stretch);
    {
        std::lock_guard<std::mutex> guard(g_surfaceLock);
        m_device->GetDepthStencilSurface(g_defaultDepthStencil);
        m_device->GetRenderTarget(0, g_backBuffer);
    }
    // Comes when the new surfaces are in place and g_surfaceLock is free, so an object may call
    // GetBackBuffer or GetDefaultDepthStencil while it recreates its resources.
    walk.ResetDevice();
    LOG_INFO("Display mode %ux%u %s", m_presentParams.backBufferWidth, m_presentParams.backBufferHeight,
             m_presentParams.windowed ? "windowed" : "full screen");
    return true;
}

void cGraphics::OnActivate(bool focused)
{
    if (!focused || !m_device)
        return;
    // On gaining focus, a device that was lost meanwhile is reset with the settings last asked
    // for; one that still answers is left alone.
    if (!Succeeded(m_device->TestCooperativeLevel()))
        Reset(m_appliedSettings);
}

bool cGraphics::IsDeviceReady()
{
    Device* device = GetDevice();
    return device && Succeeded(device->TestCooperativeLevel());
}

// ---- Viewport

void cGraphics::SetStretch(bool stretch)
{
    m_stretch = stretch;
    if (!m_adapter)
        return;
    UpdateGameViewport();
}

void cGraphics::UpdateGameViewport()
{
    const uint32_t w = m_presentParams.backBufferWidth;
    const uint32_t h = m_presentParams.backBufferHeight;
    if (w == 0 || h == 0)
        return;
    Viewport vp{0, 0, w, h, 0.0f, 1.0f};
    m_letterbox = false;
    if (!m_stretch) {
        // The largest 4:3 rectangle, centred: bars at the sides of a wider
        // buffer, above and below a taller one (a 5:4 screen). A pixel's
        // difference is the rounding of a 4:3 size and gets no bar.
        const uint32_t fitWidth = (h * 4) / 3;
        const uint32_t fitHeight = (w * 3) / 4;
        // 1920x1080 gives fitWidth 1440, so x is 240 and width 1440. 1280x1024 gives 1365, wider
        // than the buffer, and fitHeight 960, so y is 32 and height 960. 1366x1024 is one pixel
        // over 1365 and fills the whole buffer.
        if (w >= fitWidth + 2) {
            vp.x = (w - fitWidth) / 2;
            vp.width = fitWidth;
            m_letterbox = true;
        } else if (h >= fitHeight + 2) {
            vp.y = (h - fitHeight) / 2;
            vp.height = fitHeight;
            m_letterbox = true;
        }
    }
    g_gameViewport = vp;
    {
        std::lock_guard<std::mutex> guard(g_sharedViewportLock);
        g_sharedViewport = vp;
    }
    if (m_device)
        m_device->SetViewport(vp);
}

const Viewport& cGraphics::GetGameViewport()
{
    return g_gameViewport;
}

void cGraphics::GetViewportBounds(float box[6])
{
    Viewport vp;
    if (Device* device = GetDevice()) {
        if (device->IsDeviceThread()) {
            vp = device->GetViewport();
        } else {
            // The device's live state belongs to the main thread: another
            // thread gets the viewport every camera sets.
            std::lock_guard<std::mutex> guard(g_sharedViewportLock);
            vp = g_sharedViewport;
        }
    }
    box[0] = static_cast<float>(vp.x);
    box[1] = static_cast<float>(vp.y);
    box[2] = vp.minZ;
    box[3] = static_cast<float>(vp.x + vp.width);
    box[4] = static_cast<float>(vp.y + vp.height);
    box[5] = vp.maxZ;
}

void cGraphics::SetScreenRect(const int rect[4])
{
    std::copy(rect, rect + 4, m_screenRect);
}

// ---- Frames

void cGraphics::BeginFrame()
{
    m_currentCamera = nullptr;
    g_triangles = 0;
    Device* device = GetDevice();
    if (!device)
        return;
    // Uploads before the scene begins, within a byte budget, so that many finished pictures spread
    // over several frames.
    PreLoadQueued(kPreLoadBytesPerFrame);

    if (m_letterbox) {
        // The clear also blackens the side bars.
        device->SetViewport(Viewport{0, 0, m_presentParams.backBufferWidth, m_presentParams.backBufferHeight, 0.0f,
                                     1.0f});
    }
    device->Clear(ClearTarget | ClearZBuffer, 0xFF000000u, 1.0f, 0);
    if (m_letterbox)
        device->SetViewport(g_gameViewport);
    device->BeginScene();

    // Set again for each frame, whatever the last one left. The blend weighs by source alpha: 0.25
    // gives a quarter of the new colour and three quarters of the old.
    device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    device->SetRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
    device->SetRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
    device->SetTextureStageState(0, StageState::TextureTransformFlags, TexTransform::Count2);
    device->SetTextureStageState(0, StageState::TexCoordIndex, 0);
    device->SetRenderState(RenderState::ZEnable, 1);
    device->SetRenderState(RenderState::ZWriteEnable, 1);
    device->SetRenderState(RenderState::Lighting, 0);
    device->SetRenderState(RenderState::Ambient, 0xFFFFFFFFu);
    for (uint32_t s = 0; s < kMaxTextureStages; ++s) {
        g_stageInUse[s] = s == 0;
        device->SetSamplerState(s, SamplerState::MinFilter, Filter::Linear);
        device->SetSamplerState(s, SamplerState::MagFilter, Filter::Linear);
    }
    // Stage 0 is left out, as SetFixedStageZero sets its operations at each draw.
    for (uint32_t s = 1; s < kMaxTextureStages; ++s) {
        device->SetTextureStageState(s, StageState::ColorOp, TexOp::Disable);
        device->SetTextureStageState(s, StageState::AlphaOp, TexOp::Disable);
    }
}

void cGraphics::EndFrame()
{
    Device* device = GetDevice();
    if (!device)
        return;
    device->EndScene();
    device->Present();
    sPresentedFrames.fetch_add(1, std::memory_order_release);
}

void cGraphics::SetDepthTest(bool on)
{
    m_depthState = on;
    if (Device* device = GetDevice()) {
        device->SetRenderState(RenderState::ZEnable, on ? 1 : 0);
        device->SetRenderState(RenderState::ZWriteEnable, on ? 1 : 0);
    }
}

void cGraphics::SetRenderTarget(const cTexture* target)
{
    if (target)
        target->SetAsRenderTarget();
    else
        SetRenderTargetSurface(nullptr);
}

void cGraphics::SetRenderTargetSurface(const std::shared_ptr<Surface>& target)
{
    Device* device = GetDevice();
    if (!device)
        return;
    // Null stands for the back buffer. After a failed reset that is null as well, and then the
    // current target stays.
    std::shared_ptr<Surface> surface = target ? target : GetBackBuffer();
    if (surface)
        device->SetRenderTarget(0, surface);
}

// ---- Device-wide operations

void cGraphics::QueuePreLoad(const std::shared_ptr<Texture>& texture)
{
    if (!texture)
        return;
    std::lock_guard<std::mutex> guard(g_preLoadLock);
    // Pushed and counted under one lock, or IsPreLoaded could work with a count that does not fit
    // the queue.
    g_preLoads.push_back(texture);
    ++g_preLoadsQueued;
}

size_t cGraphics::PreLoadQueued(size_t bytes)
{
    Device* device = GetDevice();
    if (!device || !device->IsDeviceThread())
        return 0;
    size_t uploaded = 0;
    size_t spent = 0;
    while (true) {
        std::shared_ptr<Texture> texture;
        {
            std::lock_guard<std::mutex> guard(g_preLoadLock);
            if (g_preLoads.empty())
                break;
            texture = g_preLoads.front().lock();
            if (texture) {
                const SurfaceDesc desc = texture->GetDesc();
                const size_t size = size_t(desc.width) * desc.height * FormatPixelSize(desc.format);
                // The first picture goes through even over budget; otherwise one larger than the
                // budget would block the queue for good. With a budget of 1000000 bytes, a
                // 1024x1024 picture of 4 bytes a pixel counts 4194304 and is uploaded, and the
                // next one waits.
                if (uploaded > 0 && spent + size > bytes)
                    break;
                spent += size;
            }
            g_preLoads.pop_front();
        }
        // Outside the queue's lock: a loader may queue meanwhile.
        if (texture) {
            device->PreLoad(*texture);
            ++uploaded;
        }
    }
    return uploaded;
}

uint64_t cGraphics::GetPreLoadTicket()
{
    std::lock_guard<std::mutex> guard(g_preLoadLock);
    return g_preLoadsQueued;
}

bool cGraphics::IsPreLoaded(uint64_t ticket)
{
    std::lock_guard<std::mutex> guard(g_preLoadLock);
    // The queue is first in, first out, so 5 queued and 2 waiting means that entries 1 to 3 have
    // left it: ticket 3 gives true, ticket 4 false. An expired texture counts once its entry is
    // dropped.
    return g_preLoadsQueued - g_preLoads.size() >= ticket;
}

size_t cGraphics::GetQueuedPreLoadCount()
{
    std::lock_guard<std::mutex> guard(g_preLoadLock);
    return g_preLoads.size();
}

Device* cGraphics::GetDevice()
{
    return g_device.load(std::memory_order_acquire);
}

void cGraphics::Clear(uint32_t argb)
{
    if (Device* device = GetDevice())
        device->Clear(ClearTarget | ClearZBuffer, argb, 1.0f, 0);
}

void cGraphics::ClearDepth()
{
    if (Device* device = GetDevice())
        device->Clear(ClearZBuffer, 0, 1.0f, 0);
}

void cGraphics::SetWorldMatrix(const matrix& world)
{
    g_world = world;
    MatrixMultiply(g_worldViewProjection, g_world, g_viewProjection);
    if (Device* device = GetDevice())
        device->SetTransform(Transform::World, static_cast<const float*>(g_world));
}

const matrix& cGraphics::GetWorldMatrix()
{
    return g_world;
}

void cGraphics::SetViewProjection(const matrix& viewProjection)
{
    g_viewProjection = viewProjection;
    MatrixMultiply(g_worldViewProjection, g_world, g_viewProjection);
}

const matrix& cGraphics::GetViewProjection()
{
    return g_viewProjection;
}

const matrix& cGraphics::GetWorldViewProjection()
{
    return g_worldViewProjection;
}

void cGraphics::DrawTriangles(uint32_t startVertex, uint32_t triangleCount)
{
    Device* device = GetDevice();
    if (!device)
        return;
    SetFixedStageZero(device);
    g_triangles += triangleCount;
    device->DrawPrimitive(PrimitiveType::TriangleList, startVertex, triangleCount);
}

void cGraphics::DrawIndexedTriangles(uint32_t vertexCount, uint32_t triangleCount)
{
    Device* device = GetDevice();
    if (!device)
        return;
    SetFixedStageZero(device);
    g_triangles += triangleCount;

    const IndexBuffer* bound = device->GetState().indices;
    // The quad buffer is recognised by its address. Any other index buffer is drawn in one call,
    // since its indices need not repeat per batch.
    const bool quads = bound && HasInstance() && bound == GetInstance()->m_quadIndexBuffer.GetBuffer().get();
    constexpr uint32_t kBatchTriangles = 2 * kQuadsPerBatch;
    constexpr uint32_t kBatchVertices = 4 * kQuadsPerBatch;
    if (!quads || triangleCount <= kBatchTriangles) {
        device->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, vertexCount, 0, triangleCount);
        return;
    }
    // The quad indices repeat every 16384 quads: each batch starts at index 0
    // with the base vertex of its first quad.
    uint32_t base = 0;
    // 20000 quads are 40000 triangles over 80000 vertices: the first batch draws 32768 triangles
    // from base 0 with 65536 vertices, the second 7232 from base 65536 with 14464.
    for (uint32_t left = triangleCount; left > 0;) {
        const uint32_t triangles = std::min(left, kBatchTriangles);
        // The comparison keeps the subtraction from wrapping when the batches run past
        // vertexCount.
        const uint32_t vertices = vertexCount > base ? std::min(vertexCount - base, kBatchVertices) : 0;
        device->DrawIndexedPrimitive(PrimitiveType::TriangleList, static_cast<int32_t>(base), 0, vertices, 0,
                                     triangles);
        left -= triangles;
        // Tested before the addition, so that base still fits the int32_t it is cast to.
        if (base > static_cast<uint32_t>(INT32_MAX) - kBatchVertices)
            break; // no vertex buffer holds that many vertices
        base += kBatchVertices;
    }
}

void cGraphics::SetClipBox(bool enable, const float box[6])
{
    Device* device = GetDevice();
    if (!device)
        return;
    if (!enable || !box) {
        device->SetRenderState(RenderState::ClipPlaneEnable, 0);
        return;
    }
    // a to d are the corners at the first z; e and f lie at the second. Each plane takes two
    // points from the first group and one from the second, so the two z values must differ.
    const vector3 a(box[0], box[1], box[2]);
    const vector3 b(box[3], box[1], box[2]);
    const vector3 c(box[0], box[4], box[2]);
    const vector3 d(box[3], box[4], box[2]);
    const vector3 e(box[0], box[1], box[5]);
    const vector3 f(box[3], box[4], box[5]);
    plane planes[4];
    // Planes for y = box[1], x = box[3], y = box[4] and x = box[0]; z gets none. The order of the
    // points decides which side is kept, so swapping two would turn a plane to cut away the
    // inside.
    PlaneFromPoints(planes[0], b, a, e);
    PlaneFromPoints(planes[1], d, b, f);
    PlaneFromPoints(planes[2], c, d, f);
    PlaneFromPoints(planes[3], a, c, e);
    for (uint32_t i = 0; i < 4; ++i)
        device->SetClipPlane(i, planes[i]);
    // 15 is binary 1111, one bit for each of planes 0 to 3.
    device->SetRenderState(RenderState::ClipPlaneEnable, 15);
}

uint32_t cGraphics::GetTriangleCount()
{
    return g_triangles;
}

void cGraphics::AddTriangles(uint32_t count)
{
    g_triangles += count;
}

void cGraphics::MarkStageInUse(uint32_t stage)
{
    if (stage < kMaxTextureStages)
        g_stageInUse[stage] = true;
}

bool cGraphics::IsStageInUse(uint32_t stage)
{
    return stage < kMaxTextureStages && g_stageInUse[stage];
}

std::shared_ptr<Surface> cGraphics::GetDefaultDepthStencil()
{
    std::lock_guard<std::mutex> guard(g_surfaceLock);
    return g_defaultDepthStencil;
}

std::shared_ptr<Surface> cGraphics::GetBackBuffer()
{
    std::lock_guard<std::mutex> guard(g_surfaceLock);
    return g_backBuffer;
}

bool cGraphics::SaveScreenshot(const std::string& path)
{
    Device* device = GetDevice();
    if (!device) {
        LOG_ERROR("Screenshot %s: no graphics device", path.c_str());
        return false;
    }
    std::string error;
    // The full name is needed: inside the class, SaveScreenshot alone would find this member
    // function.
    if (!platform::gpu::SaveScreenshot(*device, path, &error)) {
        LOG_ERROR("Screenshot %s not written: %s", path.c_str(), error.c_str());
        return false;
    }
    return true;
}
