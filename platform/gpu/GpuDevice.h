#pragma once
// The GPU device: one render device with Direct3D 9's behaviour on OpenGL (or
// on nothing, for logic tests). The adapter answers display-mode questions and
// creates the device; the device holds every state, binding and transform,
// validates each call the way such a device does, and hands the work to its
// backend.
//
// Threads: the thread that creates the device is its thread. States, draws,
// clears, scenes, Present and Reset must come from it (other threads get
// InvalidCall). Resources may be created, locked, filled and destroyed on
// any thread (see GpuResources.h).
//
// Conventions: clip-space depth 0..1, viewport and scissor rows counted from
// the top, row 0 of every surface and texture is the top of the picture.
// Matrices are row-major for row vectors (v x World x View x Projection).
// User clip planes act in world space. Culling and depth compare start as
// such a device's defaults (cull counter-clockwise, depth less-or-equal).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gpu/GpuResources.h"
#include "platform/gpu/GpuTypes.h"
#include "platform/gpu/Image.h"

namespace platform::gpu {

class Device;

// Display adapter 0: its modes, and the device made on it.
class Adapter {
public:
    virtual ~Adapter() = default;
    // Why the last CreateDevice failed.
    const std::string& GetLastError() const { return m_lastError; }
    // The current desktop mode (the screen size in pixels).
    virtual DisplayMode GetDesktopMode() const = 0;
    // Full-screen modes of one format, in the order the system lists them.
    virtual uint32_t GetModeCount(Format format) const = 0;
    virtual Result EnumMode(Format format, uint32_t index, DisplayMode& out) const = 0;
    // Makes the backend's device and starts it; on failure out stays empty and
    // GetLastError says why.
    virtual Result CreateDevice(const PresentParameters& params, std::unique_ptr<Device>& out);

protected:
    // A new, not yet started device of this adapter's backend (adapters that
    // wrap another override CreateDevice instead).
    virtual std::unique_ptr<Device> NewDevice() { return nullptr; }

    std::string m_lastError;
};

// Adapters that hold a list of modes answer GetModeCount and EnumMode with these.
uint32_t CountModes(const std::vector<DisplayMode>& modes, Format format);
Result FindMode(const std::vector<DisplayMode>& modes, Format format, uint32_t index, DisplayMode& out);

// The screen an adapter without one of its own (the CPU-only adapter)
// simulates; adapters on a real screen ask the window system instead.
struct AdapterConfig {
    DisplayMode desktop{1024, 768, 60, Format::X8R8G8B8};
    std::vector<DisplayMode> modes;  // any formats, in listing order
    uint32_t windowWidth = 1024;     // drawable size used for a 0 x 0 windowed back buffer
    uint32_t windowHeight = 768;
};

// Adapters by name, from one table: "gl" draws with OpenGL 3.3 core on an SDL
// window (null unless SDL video is up; its devices need a window made for
// OpenGL in PresentParameters::window and must go before that window);
// "null" keeps everything on the CPU and draws nothing (logic tests,
// benchmarks). Null for a name the table does not hold.
inline constexpr const char* kDefaultAdapter = "gl";
std::unique_ptr<Adapter> CreateAdapter(const std::string& name = kDefaultAdapter, const AdapterConfig& config = {});
// The names the table holds, in its order.
std::vector<std::string> GetAdapterNames();

// Every state the device holds; bindings as plain pointers.
struct DeviceState {
    uint32_t render[static_cast<uint32_t>(RenderState::Count)] = {};
    uint32_t stage[kMaxTextureStages][static_cast<uint32_t>(StageState::Count)] = {};
    uint32_t sampler[kMaxTextureStages][static_cast<uint32_t>(SamplerState::Count)] = {};
    Matrix4 transform[static_cast<uint32_t>(Transform::Count)] = {};
    float clipPlane[kMaxClipPlanes][4] = {};
    Viewport viewport;
    Rect scissor;
    Material material;
    uint32_t fvf = 0;
    uint32_t streamOffset = 0, streamStride = 0;
    const VertexBuffer* stream = nullptr;
    const IndexBuffer* indices = nullptr;
    const Texture* texture[kMaxTextureStages] = {};
    const Surface* renderTarget = nullptr;
    const Surface* depthStencil = nullptr;
    const Program* program = nullptr;

    uint32_t Get(RenderState s) const { return render[static_cast<uint32_t>(s)]; }
    uint32_t Get(uint32_t st, StageState s) const { return stage[st][static_cast<uint32_t>(s)]; }
    uint32_t Get(uint32_t st, SamplerState s) const { return sampler[st][static_cast<uint32_t>(s)]; }
    const Matrix4& Get(Transform t) const { return transform[static_cast<uint32_t>(t)]; }
};

// One draw call as the device accepted it.
struct DrawCall {
    PrimitiveType type = PrimitiveType::TriangleList;
    bool indexed = false;
    uint32_t startVertex = 0;  // non-indexed
    int32_t baseVertex = 0;    // indexed
    uint32_t minIndex = 0, numVertices = 0, startIndex = 0;
    uint32_t primitiveCount = 0;
    uint32_t elementCount = 0;  // vertices (or indices) the primitives use
};

struct DrawRecord {
    DrawCall call;
    DeviceState state;
};

struct DeviceStats {
    uint64_t drawCalls = 0;
    uint64_t primitives = 0;
    uint64_t triangles = 0;
    uint64_t clears = 0;
    uint64_t presents = 0;
    uint64_t scenes = 0;
    uint64_t resets = 0;
    uint64_t uploads = 0;             // resources realized or refreshed on the GPU
    uint64_t fixedFunctionPrograms = 0;  // generated programs built so far
};

class Device {
public:
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;
    virtual ~Device();

    const PresentParameters& GetPresentParameters() const { return m_params; }
    // Text of the last failure (empty after a success that clears it).
    const std::string& GetLastError() const { return m_lastError; }
    // What draws, for the start-up log (the OpenGL renderer and version).
    const std::string& GetDescription() const { return m_description; }

    // Ok, DeviceLost (cannot reset yet) or DeviceNotReset (call Reset).
    Result TestCooperativeLevel();
    // New back buffer and mode. All states and bindings return to their
    // defaults; resources of every pool survive (their contents too).
    Result Reset(const PresentParameters& params);

    Result BeginScene();
    Result EndScene();
    // Shows the back buffer in the window (stretched to its drawable size).
    // Waits while more than kMaxFramesQueued presented frames are still
    // being drawn, so that the program never runs far ahead of its drawing.
    Result Present();
    static constexpr size_t kMaxFramesQueued = 2;
    // Presented frames whose drawing may not have finished yet (none on a
    // device that draws as it is told).
    virtual size_t GetFramesQueued() const { return 0; }
    // Clears the current viewport (within the scissor rectangle when that
    // test is on) of the render target and depth-stencil surface.
    Result Clear(uint32_t flags, uint32_t argb, float z, uint32_t stencil);

    Result SetRenderState(RenderState state, uint32_t value);
    uint32_t GetRenderState(RenderState state) const;
    Result SetTextureStageState(uint32_t stage, StageState state, uint32_t value);
    uint32_t GetTextureStageState(uint32_t stage, StageState state) const;
    Result SetSamplerState(uint32_t sampler, SamplerState state, uint32_t value);
    uint32_t GetSamplerState(uint32_t sampler, SamplerState state) const;
    Result SetTransform(Transform transform, const Matrix4& m);
    Result SetTransform(Transform transform, const float* m16);
    const Matrix4& GetTransform(Transform transform) const;
    // The viewport must lie inside the render target; 0 <= minZ <= maxZ <= 1.
    Result SetViewport(const Viewport& viewport);
    const Viewport& GetViewport() const { return m_state.viewport; }
    // Plane (a, b, c, d) keeps world points with a x + b y + c z + d >= 0.
    Result SetClipPlane(uint32_t index, const float plane[4]);
    Result GetClipPlane(uint32_t index, float plane[4]) const;
    Result SetScissorRect(const Rect& rect);
    Result SetMaterial(const Material& material);

    // A new buffer holds `initial` (length bytes) when given, else zeros.
    Result CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool,
                              std::shared_ptr<VertexBuffer>& out, const void* initial = nullptr);
    Result CreateIndexBuffer(uint32_t length, uint32_t usage, Format format, Pool pool,
                             std::shared_ptr<IndexBuffer>& out, const void* initial = nullptr);
    // levels 0 or 1 (one level). Render targets live in the default pool.
    Result CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format, Pool pool,
                         std::shared_ptr<Texture>& out);
    Result CreateDepthStencilSurface(uint32_t width, uint32_t height, Format format, uint32_t multiSampleType,
                                     uint32_t multiSampleQuality, bool discard, std::shared_ptr<Surface>& out);
    // Builds at once on the device's thread (the error text comes back here and
    // through onError); elsewhere the build waits for the program's first use,
    // where onError (if any) hears of a failure.
    Result CreateProgram(const std::string& vertexSource, const std::string& fragmentSource,
                         std::shared_ptr<Program>& out, ProgramErrorHandler onError = {});

    // Stream 0 only. A null buffer unbinds.
    Result SetStreamSource(uint32_t stream, std::shared_ptr<VertexBuffer> buffer, uint32_t offset, uint32_t stride);
    Result SetFVF(uint32_t fvf);
    uint32_t GetFVF() const { return m_state.fvf; }
    Result SetIndices(std::shared_ptr<IndexBuffer> buffer);
    Result SetTexture(uint32_t stage, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(uint32_t stage) const;
    // Render target 0 only; it must be a colour surface of a render-target
    // texture or the back buffer. The viewport becomes the whole target.
    Result SetRenderTarget(uint32_t index, std::shared_ptr<Surface> surface);
    Result GetRenderTarget(uint32_t index, std::shared_ptr<Surface>& out) const;
    // Null: no depth-stencil surface (depth and stencil tests then pass).
    Result SetDepthStencilSurface(std::shared_ptr<Surface> surface);
    Result GetDepthStencilSurface(std::shared_ptr<Surface>& out) const;
    Result GetBackBuffer(std::shared_ptr<Surface>& out) const;
    // Null returns to the built-in stages (generated programs).
    Result SetProgram(std::shared_ptr<Program> program);
    std::shared_ptr<Program> GetProgram() const { return m_program; }

    // Makes a texture's GPU copy now (as its first draw would), so that the
    // frame that first draws it does not pay for it; a copy made already
    // stays. Render targets and textures locked at the time are left alone.
    Result PreLoad(Texture& texture);
    // Lets go of the storage the device keeps of pictures that went, for
    // later pictures of their sides (none is kept on a device without GPU
    // copies); the bytes it held. For a moment when no pictures are expected
    // soon. Device thread only (0 elsewhere).
    size_t ReleaseKeptStorage();

    Result DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount);
    Result DrawIndexedPrimitive(PrimitiveType type, int32_t baseVertex, uint32_t minIndex, uint32_t numVertices,
                                uint32_t startIndex, uint32_t primitiveCount);

    // Reads a colour surface (the back buffer or a render-target texture) as
    // A8R8G8B8, row 0 at the top. The null device has no pixels.
    Result ReadSurface(const Surface& surface, Image& out);

    const DeviceState& GetState() const { return m_state; }
    const DeviceStats& GetStats() const { return m_stats; }
    void ResetStats() { m_stats = DeviceStats{}; }
    // Keeps a copy of the state of every accepted draw call (off by default).
    void SetDrawRecording(bool on);
    const std::vector<DrawRecord>& GetDrawRecords() const { return m_records; }
    void ClearDrawRecords() { m_records.clear(); }

    // Test hooks: the device reports loss (DeviceLost once, then DeviceNotReset
    // until a Reset succeeds); the next `count` resets fail with DeviceLost.
    void SimulateDeviceLoss();
    void FailNextResets(uint32_t count) { m_failResets = count; }
    bool IsLost() const { return m_lost != LostState::None; }
    // Keeps a copy of what each Present puts in the window (devices that draw).
    void SetPresentCapture(bool on) { m_capturePresented = on; }
    const Image& GetPresentedFrame() const { return m_presented; }

    // True on the device's own thread.
    bool IsDeviceThread() const;

protected:
    Device();

    friend class Adapter;
    // Starts the device on its window (the backend's own setup, then Initialize).
    virtual Result Start(const PresentParameters& params) { return Initialize(params); }
    // Finishes construction: resolves the parameters and applies the defaults.
    Result Initialize(const PresentParameters& params);

    // The backend's own objects; the arguments are checked already.
    virtual std::shared_ptr<VertexBuffer> NewVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf,
                                                          Pool pool) = 0;
    virtual std::shared_ptr<IndexBuffer> NewIndexBuffer(uint32_t length, uint32_t usage, Pool pool) = 0;
    virtual std::shared_ptr<Texture> NewTexture(const SurfaceDesc& desc) = 0;
    // The back buffer or a depth-stencil surface.
    virtual std::shared_ptr<Surface> NewSurface(Surface::Kind kind, const SurfaceDesc& desc) = 0;
    virtual std::shared_ptr<Program> NewProgram(std::string vertexSource, std::string fragmentSource,
                                                ProgramErrorHandler onError) = 0;

    // Backend work. Parameters passed in are resolved (sizes and formats known).
    virtual Result ResolveParameters(PresentParameters& params) = 0;
    virtual Result DoReset(const PresentParameters& params) = 0;
    virtual void DoClear(uint32_t flags, uint32_t argb, float z, uint32_t stencil, const Rect& area) = 0;
    virtual Result DoDraw(const DrawCall& call) = 0;
    virtual Result DoPresent() = 0;
    virtual Result DoReadSurface(const Surface& surface, Image& out) = 0;
    virtual void DoBuildProgram(Program& program) = 0;
    // Makes the texture's GPU copy (checked already: this device's, lockable, unlocked).
    virtual void DoPreLoad(Texture& texture) = 0;
    // Ok, or a loss the window system causes: DeviceLost while a full-screen
    // window is minimized, DeviceNotReset once the window's mode no longer
    // matches the back buffer's.
    virtual Result DoCheckLoss() { return Result::Ok; }
    virtual size_t DoReleaseKeptStorage() { return 0; }

    Result Fail(Result r, const std::string& text);
    bool CheckThread();
    bool Owns(const Resource* r) const;
    void ApplyDefaults();
    // Reports a failed program build through its handler.
    static void ReportProgramErrors(Program& program);

    enum class LostState { None, LostOnce, NotReset };

    std::shared_ptr<detail::DeviceLink> m_link;
    PresentParameters m_params;
    std::string m_lastError;
    std::string m_description;
    DeviceState m_state;
    DeviceStats m_stats;
    bool m_inScene = false;
    LostState m_lost = LostState::None;
    uint32_t m_failResets = 0;
    bool m_recording = false;
    std::vector<DrawRecord> m_records;
    bool m_capturePresented = false;
    Image m_presented;

    std::shared_ptr<Surface> m_backBuffer;
    std::shared_ptr<Surface> m_autoDepth;
    std::shared_ptr<VertexBuffer> m_stream;
    std::shared_ptr<IndexBuffer> m_indices;
    std::shared_ptr<Texture> m_textures[kMaxTextureStages];
    std::shared_ptr<Surface> m_renderTarget;
    std::shared_ptr<Surface> m_depthStencil;
    std::shared_ptr<Program> m_program;

private:
    static void FillBuffer(BufferResource& buffer, const void* initial);
    Result ValidateDraw(DrawCall& call);
    void Record(const DrawCall& call);
};

// Primitive count -> vertex (or index) count for a primitive type.
uint32_t PrimitiveElementCount(PrimitiveType type, uint32_t primitiveCount);

}
