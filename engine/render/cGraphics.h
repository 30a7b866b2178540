#pragma once
// The graphics device: the one render device drawing the logical screen
// (normally 0, 0, 1024, 768) into the game window.
//
// It chooses the display mode from the video settings (bound to the
// configuration keys "video.*"), creates the device windowed and then resets
// it to the wanted mode, tells the device objects of every loss and reset,
// keeps the letterbox viewport that holds the picture at 4:3 on back
// buffers of any other shape (bars at the sides of a wide one, above and
// below a tall one such as 1280 x 1024), opens and closes every frame with a
// fixed set of states, and
// offers the few device operations the engine uses.
//
// Device-wide drawing state (the device itself, the matrices loaded into
// effects, the triangle counter, the game viewport, the texture stages in
// use) is kept outside the object and reached through static functions, so
// drawing code needs no instance. Frames, states and resets belong to the
// main thread (the thread that created the device); device objects may be
// created on any thread.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Singletone.h"
#include "engine/core/cDelegate.h"
#include "engine/math/Math.h"
#include "engine/render/cDirectXGraphicsObject.h"
#include "engine/render/cIndexBuffer.h"
#include "platform/gpu/GpuDevice.h"

class cCamera;
class cTexture;

// The wanted (or applied) display settings, in the order they are stored.
struct VideoSettings {
    int x = 0;
    int y = 0;
    int height = 768;
    int width = 1024;
    int bpp = 32;
    bool window = false;
};

class cGraphics : public cDirectXGraphicsObject, public Singletone<cGraphics> {
public:
    // Indices of the shared quad index buffer: 30000 quads of four vertices,
    // each drawn as the triangles (0, 1, 2) and (2, 3, 0).
    static constexpr uint32_t kQuadIndexCount = 180000;
    // Quads one draw can address with 16-bit indices (4 x 16384 = 65536).
    static constexpr uint32_t kQuadsPerBatch = 16384;

    cGraphics();
    ~cGraphics() override;

    // ---- The device

    // Creates the device windowed, then resets it to the settings. A missing
    // device layer or device is a fatal error.
    bool Create(const VideoSettings& settings);
    // Tells the device objects of the loss, applies the settings to the
    // device and, on success, tells them of the reset. A failure is logged
    // and leaves the objects lost until a later reset succeeds.
    bool Reset(const VideoSettings& settings);
    // The settings bound to "video.*" (what Create and the options screen use).
    VideoSettings& GetVideoSettings() { return m_videoSettings; }
    // The settings of the last Reset (a focus-driven reset uses them again).
    const VideoSettings& GetAppliedSettings() const { return m_appliedSettings; }

    // Size of the back buffer for the settings: windowed, a window that
    // reaches the screen shrinks to the screen minus 100 at 4:3; full screen,
    // the closest listed mode (width, height, depth, refresh rate in turn).
    void ChooseDisplayMode(VideoSettings& out, const VideoSettings& settings) const;
    // Builds the presentation parameters and places the window; returns the window's answer.
    // placeWindow false: only the presentation parameters are built; the
    // window keeps its mode and place.
    bool ApplyDisplaySettings(const VideoSettings& settings, bool placeWindow = true);
    const platform::gpu::PresentParameters& GetPresentParameters() const { return m_presentParams; }

    // Uses this device layer instead of the system's (tests: the CPU-only one).
    void SetAdapter(std::unique_ptr<platform::gpu::Adapter> adapter);
    platform::gpu::Adapter* GetAdapter() const { return m_adapter.get(); }

    // The window's focus listener: a device that lost itself is reset with
    // the applied settings when the focus comes back.
    void OnActivate(bool focused);

    // ---- Frames and state

    // Clears the whole back buffer to opaque black (the letterbox bars too),
    // begins the scene and sets the frame defaults.
    void BeginFrame();
    // Ends the scene and presents it.
    void EndFrame();
    // Frames EndFrame has presented so far (read on any thread).
    static uint64_t GetPresentedFrames() { return sPresentedFrames.load(std::memory_order_acquire); }
    // Depth test and depth writes; remembered so callers can restore it.
    void SetDepthTest(bool on);
    bool GetDepthTest() const { return m_depthState; }
    // Null: back to the back buffer. Otherwise the texture's level 0.
    void SetRenderTarget(const cTexture* target);
    // The same with a device surface (null: the back buffer).
    void SetRenderTargetSurface(const std::shared_ptr<platform::gpu::Surface>& target);
    // The logical screen: left, top, right, bottom (right and bottom are its size).
    void SetScreenRect(const int rect[4]);
    const int* GetScreenRect() const { return m_screenRect; }
    // Stretch on: the picture fills the back buffer whatever its shape.
    void SetStretch(bool stretch);
    bool GetStretch() const { return m_stretch; }
    bool IsLetterbox() const { return m_letterbox; }
    // The camera applied last (cleared by BeginFrame).
    cCamera* GetCurrentCamera() const { return m_currentCamera.load(std::memory_order_acquire); }
    void SetCurrentCamera(cCamera* camera) { m_currentCamera.store(camera, std::memory_order_release); }
    // Clears the current camera when it is this one (a camera that goes away).
    void ForgetCamera(cCamera* camera) { m_currentCamera.compare_exchange_strong(camera, nullptr); }
    cIndexBuffer& GetQuadIndexBuffer() { return m_quadIndexBuffer; }

    void OnLostDevice() override {}
    void OnResetDevice() override {}

    // ---- Textures uploaded ahead

    // Pictures made on loader threads wait here for their upload, which
    // BeginFrame does a bounded amount a frame (kPreLoadBytesPerFrame, at
    // least one picture), so that the frame that first draws a newly built
    // location does not stop for all of its textures at once. Any thread.
    static void QueuePreLoad(const std::shared_ptr<platform::gpu::Texture>& texture);
    // Uploads queued pictures, oldest first, until the next would pass the
    // bytes (one at least, when any is queued); gone ones are skipped.
    // Device thread. Returns the pictures uploaded.
    static size_t PreLoadQueued(size_t bytes);
    // Pictures still waiting for their upload (gone ones included).
    static size_t GetQueuedPreLoadCount();
    // The pictures queued so far, counted from the start; IsPreLoaded says
    // whether all of the first `ticket` have left the queue (uploaded, gone,
    // or dropped with the device).
    static uint64_t GetPreLoadTicket();
    static bool IsPreLoaded(uint64_t ticket);
    static constexpr size_t kPreLoadBytesPerFrame = size_t(4) << 20;

    // ---- Device-wide state (no instance needed)

    // The device (null before Create and after the destruction).
    static platform::gpu::Device* GetDevice();
    // Clears render target and depth of the current viewport: colour, depth 1, stencil 0.
    static void Clear(uint32_t argb);
    // Clears only the depth of the current viewport (to 1): what is drawn
    // next covers everything drawn before.
    static void ClearDepth();
    // Stores the world matrix, updates world x view x projection and sets it on the device.
    static void SetWorldMatrix(const matrix& world);
    static const matrix& GetWorldMatrix();
    // view x projection (set by cCamera::Apply), and world x view x projection.
    static void SetViewProjection(const matrix& viewProjection);
    static const matrix& GetViewProjection();
    static const matrix& GetWorldViewProjection();
    // Triangle list from the bound vertex stream, stage 0 = texture x diffuse.
    static void DrawTriangles(uint32_t startVertex, uint32_t triangleCount);
    // Indexed triangle list from the bound stream and index buffer. With the
    // quad index buffer bound, more quads than 16-bit indices reach are
    // drawn in batches, each with its own base vertex.
    static void DrawIndexedTriangles(uint32_t vertexCount, uint32_t triangleCount);
    // Four user clip planes that keep x0 <= x <= x1 and y0 <= y <= y1 (world
    // units) of the box x0, y0, z0, x1, y1, z1; enable false switches them off.
    static void SetClipBox(bool enable, const float box[6]);
    // The device viewport as a box: (X, Y, MinZ) to (X + Width, Y + Height, MaxZ).
    // On any other thread than the device's (a loader building texts), the
    // game viewport that cameras set instead: the device's state is never
    // read there.
    static void GetViewportBounds(float box[6]);
    // True when the device works (not lost).
    static bool IsDeviceReady();

    // Triangles drawn since BeginFrame (models add theirs).
    static uint32_t GetTriangleCount();
    static void AddTriangles(uint32_t count);
    // The letterbox viewport (or the whole back buffer); cameras set it.
    static const platform::gpu::Viewport& GetGameViewport();
    // Texture stages that carry a texture this frame (stage 0 always).
    static void MarkStageInUse(uint32_t stage);
    static bool IsStageInUse(uint32_t stage);
    // The device's own depth-stencil surface and back buffer (null while a
    // reset has released them).
    static std::shared_ptr<platform::gpu::Surface> GetDefaultDepthStencil();
    static std::shared_ptr<platform::gpu::Surface> GetBackBuffer();

    // Writes the back buffer as a PNG file (tests, pictures for the
    // documentation); false, with the reason logged, when it cannot.
    static bool SaveScreenshot(const std::string& path);

private:
    static inline std::atomic<uint64_t> sPresentedFrames{0};

    void UpdateGameViewport();
    void FillQuadIndexBuffer();
    void BindSettings();
    void UnbindSettings();

    std::unique_ptr<platform::gpu::Adapter> m_adapter;
    std::unique_ptr<platform::gpu::Device> m_device;
    platform::gpu::PresentParameters m_presentParams;
    bool m_depthState = true;
    // Atomic: a camera destroyed on a loader thread clears it when it is the current one.
    std::atomic<cCamera*> m_currentCamera{nullptr};
    VideoSettings m_videoSettings;
    VideoSettings m_appliedSettings;
    bool m_letterbox = false;
    int m_screenRect[4] = {0, 0, 0, 0};
    bool m_stretch = false;
    cIndexBuffer m_quadIndexBuffer;
    cSharedPtr<cDelegate<bool>> m_focusHandler;
    bool m_settingsBound = false;
};
