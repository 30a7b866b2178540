// The OpenGL device: OpenGL 3.3 core through libepoxy, on an SDL window.
//
// The back buffer is a renderbuffer of our own framebuffer object, presented
// by copying it into a texture and drawing that upright into the window; that
// lets depth-stencil surfaces be swapped under any colour target and lets
// frames be read back.
// Clip control puts depth in 0..1 and row 0 at the top, so render targets and
// uploaded pictures share one orientation.

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <unordered_map>

#include "platform/gpu/GlFixedFunction.h"
#include "platform/gpu/GlResources.h"
#include "platform/gpu/DeviceLimits.h"
#include "platform/gpu/GpuDevice.h"
#include "platform/gpu/GpuInternal.h"
#include "platform/gpu/VertexFormat.h"
#include "platform/window/Letterbox.h"

namespace platform::gpu {

namespace {

// Turns a comparison state, numbered 1 to 8 as Direct3D numbers them, into GL's enum by table
// lookup. Slot 0 is filler so that the number is the index: 4 gives GL_LEQUAL. Depth and stencil
// tests share it, and a number past the table passes everything instead of reading beyond its end.
GLenum GlCmp(uint32_t c)
{
    static const GLenum k[] = {GL_NEVER, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return c < 9 ? k[c] : GL_ALWAYS;
}

// Factors outside the listed ones become GL_ONE. The constant-colour pair reads the colour that
// ApplyRenderStates sets with glBlendColor from the BlendFactor state, so the two belong together.
GLenum GlBlend(uint32_t b)
{
    switch (b) {
    case Blend::Zero: return GL_ZERO;
    case Blend::One: return GL_ONE;
    case Blend::SrcColor: return GL_SRC_COLOR;
    case Blend::InvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case Blend::SrcAlpha: return GL_SRC_ALPHA;
    case Blend::InvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case Blend::DestAlpha: return GL_DST_ALPHA;
    case Blend::InvDestAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case Blend::DestColor: return GL_DST_COLOR;
    case Blend::InvDestColor: return GL_ONE_MINUS_DST_COLOR;
    case Blend::SrcAlphaSat: return GL_SRC_ALPHA_SATURATE;
    case Blend::BlendFactor: return GL_CONSTANT_COLOR;
    case Blend::InvBlendFactor: return GL_ONE_MINUS_CONSTANT_COLOR;
    default: return GL_ONE;
    }
}

GLenum GlBlendOp(uint32_t o)
{
    switch (o) {
    case BlendOp::Subtract: return GL_FUNC_SUBTRACT;
    case BlendOp::RevSubtract: return GL_FUNC_REVERSE_SUBTRACT;
    case BlendOp::Min: return GL_MIN;
    case BlendOp::Max: return GL_MAX;
    default: return GL_FUNC_ADD;
    }
}

// Same scheme as GlCmp, with filler in slot 0. Numbers 4 and 5 stop at the ends of the stencil
// range while 7 and 8 wrap round, so 5 gives GL_DECR and 8 gives GL_DECR_WRAP. A number past the
// table leaves the stencil value alone.
GLenum GlStencilOp(uint32_t o)
{
    static const GLenum k[] = {GL_KEEP, GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
    return o < 9 ? k[o] : GL_KEEP;
}

GLenum GlAddress(uint32_t a)
{
    switch (a) {
    case Address::Mirror: return GL_MIRRORED_REPEAT;
    case Address::Clamp: return GL_CLAMP_TO_EDGE;
    case Address::Border: return GL_CLAMP_TO_BORDER;
    default: return GL_REPEAT;
    }
}

// GL folds the minifying and the mip filter into one enum, so the two states are combined here. A
// minifying filter other than Point counts as linear: linear with mip Point gives
// GL_LINEAR_MIPMAP_NEAREST. With mip None the result names no mipmaps, so a texture that has just
// its first level can still be sampled.
GLenum GlMinFilter(uint32_t min, uint32_t mip)
{
    const bool linear = min != Filter::Point;
    if (mip == Filter::None)
        return linear ? GL_LINEAR : GL_NEAREST;
    if (mip == Filter::Point)
        return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
}

GLenum GlPrimitive(PrimitiveType t)
{
    switch (t) {
    case PrimitiveType::PointList: return GL_POINTS;
    case PrimitiveType::LineList: return GL_LINES;
    case PrimitiveType::LineStrip: return GL_LINE_STRIP;
    case PrimitiveType::TriangleStrip: return GL_TRIANGLE_STRIP;
    case PrimitiveType::TriangleFan: return GL_TRIANGLE_FAN;
    default: return GL_TRIANGLES;
    }
}

// Unpacks 0xAARRGGBB into red, green, blue, alpha, the order GL takes colours in. For example
// 0x80FF0000 becomes 1, 0, 0 and about 0.502. The alpha shift needs no mask because the value is
// unsigned.
void ArgbToFloats(uint32_t argb, float out[4])
{
    out[0] = float((argb >> 16) & 0xFF) / 255.0f;
    out[1] = float((argb >> 8) & 0xFF) / 255.0f;
    out[2] = float(argb & 0xFF) / 255.0f;
    out[3] = float(argb >> 24) / 255.0f;
}

// Put into a cache slot to say that GL's value is not known. The slot then differs from the wanted
// state, and the next apply sends that state to GL again.
constexpr uint32_t kUnknown = 0xDEADBEEFu;
}  // namespace

// A generated fixed-function program and its uniforms (a member of the
// device, so not private to this file's anonymous namespace).
struct FixedProgram {
    // Stays 0 when the build failed. Such an entry is kept in the device's table all the same, so
    // that the same state is not compiled again at each draw.
    GLuint program = 0;
    // -1 is what glGetUniformLocation answers for a uniform the linked program does not use.
    // DoDraw tests for it to skip work on values that the generated shader left out.
    GLint worldViewProj = -1, world = -1, texMatrix = -1, clipPlane = -1;
    GLint litColor = -1, materialDiffuse = -1, tfactor = -1, alphaRef = -1;
};

// Implements the device's hooks with GL. State set on the device collects in m_state and the
// bound-resource members; nothing of it reaches GL until DoDraw, which compares it with the
// m_applied caches and sends the differences. Code that changes GL state past those caches must
// mark the slots concerned unknown or call InvalidateCache, or a later draw will skip a state it
// needs. The hooks that work on GL start with MakeCurrent, and those for frames, clears and draws
// go on to FreeRetired.
class GlDevice final : public Device {
public:
    GlDevice() = default;
    ~GlDevice() override;
    // Counts fences not yet taken off the queue. Some of their frames may already be finished,
    // since a fence is looked at only when WaitForQueuedFrames has to shorten the queue.
    size_t GetFramesQueued() const override { return m_framesQueued.size(); }

protected:
    Result Start(const PresentParameters& params) override;
    // The factories hand the resource the shared garbage list. GL names that arrive there are
    // deleted later by FreeRetired, at a moment when this device's context is current.
    std::shared_ptr<VertexBuffer> NewVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool) override
    {
        return std::make_shared<GlVertexBuffer>(m_garbage, m_link, length, usage, fvf, pool);
    }
    std::shared_ptr<IndexBuffer> NewIndexBuffer(uint32_t length, uint32_t usage, Pool pool) override
    {
        return std::make_shared<GlIndexBuffer>(m_garbage, m_link, length, usage, pool);
    }
    std::shared_ptr<Texture> NewTexture(const SurfaceDesc& desc) override
    {
        return std::make_shared<GlTexture>(m_garbage, m_link, desc);
    }
    std::shared_ptr<Surface> NewSurface(Surface::Kind kind, const SurfaceDesc& desc) override
    {
        return std::make_shared<GlSurface>(m_garbage, m_link, kind, desc);
    }
    std::shared_ptr<Program> NewProgram(std::string vs, std::string fs, ProgramErrorHandler onError) override
    {
        return std::make_shared<GlProgram>(m_garbage, m_link, std::move(vs), std::move(fs), std::move(onError));
    }

    Result ResolveParameters(PresentParameters& p) override;
    Result DoReset(const PresentParameters& p) override;
    void DoClear(uint32_t flags, uint32_t argb, float z, uint32_t stencil, const Rect& area) override;
    Result DoDraw(const DrawCall& call) override;
    Result DoPresent() override;
    Result DoReadSurface(const Surface& surface, Image& out) override;
    void WaitForDrawing();
    void DoBuildProgram(Program& program) override;
    void DoPreLoad(Texture& texture) override { EnsureTexture(texture); }
    Result DoCheckLoss() override;
    size_t DoReleaseKeptStorage() override;

private:
    void MakeCurrent();
    void BlitToWindow(GLuint backBuffer, uint32_t bw, uint32_t bh, int ww, int wh);
    bool DrawToWindow(GLuint backBuffer, uint32_t bw, uint32_t bh, int ww, int wh);
    void FreeRetired();
    void InvalidateCache();
    template <class Buffer>
    void EnsureBuffer(Buffer& b, GLenum target);
    GLuint EnsureTexture(Texture& t);
    GLuint EnsureDepthSurface(Surface& s);
    void BindTargets();
    void ApplyRenderStates();
    void ApplyViewport();
    void ApplySamplers(uint32_t stages);
    void BindTextures(uint32_t stages);
    void SetupVertexInput(const VertexLayout& layout);
    FixedProgram* FixedProgramFor(const VertexLayout& layout);
    void SetEnable(GLenum cap, bool on, uint32_t& cache);

    // GL names waiting to be deleted, and textures kept for reuse. It is shared and not owned
    // outright because resources may outlive the device; the destructor closes it to end the
    // traffic.
    std::shared_ptr<GlGarbage> m_garbage = std::make_shared<GlGarbage>();
    SDL_Window* m_window = nullptr;
    // Lets the destructor ask SDL whether the window still exists. The pointer alone cannot answer
    // that once the window has been destroyed.
    Uint32 m_windowId = 0;
    SDL_GLContext m_context = nullptr;
    // The back buffer holds one colour all over (cleared whole, nothing drawn
    // since): presenting it clears the window instead of copying.
    bool m_backBufferPlain = false;
    // The ARGB value of the last whole clear. It has a meaning only while m_backBufferPlain is
    // true.
    uint32_t m_backBufferColour = 0;
    // m_vao stays bound for the life of the device, because a core profile draws nothing without a
    // vertex array. m_drawFbo carries the current render target and depth surface; m_readFbo is
    // for read-backs and blits, so these do not disturb the attachments cached for drawing.
    GLuint m_vao = 0, m_drawFbo = 0, m_readFbo = 0;
    // The present's own: an empty vertex array and the program that draws
    // the back buffer's texture upright (0: the program could not be built,
    // presents blit instead).
    GLuint m_presentVao = 0, m_presentProgram = 0;
    // Set before the first build attempt, so a program that failed once is not compiled again at
    // each present.
    bool m_presentTried = false;
    // One sampler object per stage, bound to the texture unit of the same number. Its settings
    // override those stored in the texture, so a texture can be filtered one way in one stage and
    // another way in the next.
    GLuint m_samplers[kMaxTextureStages] = {};
    bool m_windowFullScreen = false;  // the window's mode at the last reset
    // A fence after each presented frame not yet known to be drawn, oldest
    // first. Presenting waits while more than kMaxFramesQueued are queued, as
    // a Direct3D 9 driver holds the program back from running far ahead of
    // its drawing: a software driver would otherwise take frames as fast as
    // they come and then stop the program for all of them at once (long
    // frames, whose steps the application cuts at a tenth of a second).
    std::deque<GLsync> m_framesQueued;
    void WaitForQueuedFrames(size_t atMost);

    // What GL holds now (kUnknown: must be set again).
    uint32_t m_applied[static_cast<uint32_t>(RenderState::Count)];
    uint32_t m_appliedSampler[kMaxTextureStages][static_cast<uint32_t>(SamplerState::Count)];
    // Here 0 means that no texture is bound, so the mark for an unknown binding is ~0 instead.
    GLuint m_boundTexture[kMaxTextureStages] = {};
    // These surface pointers are compared and not followed. The GL name beside each is compared
    // too, because a surface can get new storage at the same address, which has to be attached
    // afresh.
    const Surface* m_attachedColor = nullptr;
    GLuint m_attachedColorName = 0;
    const Surface* m_attachedDepth = nullptr;
    GLuint m_attachedDepthName = 0;
    // True while m_drawFbo is the draw framebuffer. Whatever binds the window's framebuffer must
    // set it to false, or the next draw would land in the window.
    bool m_fboBound = false;
    Viewport m_appliedViewport;
    bool m_viewportValid = false;
    // The -1 edges match no usable rectangle, so the next enabled scissor is sent.
    Rect m_appliedScissor{-1, -1, -1, -1};
    GLuint m_currentProgram = 0;
    // Bit n stands for vertex attribute n. SetupVertexInput compares it with the bits it needs, to
    // switch only the arrays that differ.
    uint32_t m_enabledArrays = 0;
    uint32_t m_clipEnabled = kUnknown;
    // Together with the offset, stride and vertex format below, this identifies the attribute
    // pointers last given to GL. If all four match, SetupVertexInput has nothing to do.
    GLuint m_inputBuffer = 0;
    uint32_t m_inputOffset = kUnknown, m_inputStride = 0, m_inputFvf = kUnknown;

    // Keyed by the encoded FixedKey. Entries are not erased while the device lives, and an
    // unordered_map does not move its elements when it grows, so the pointers FixedProgramFor
    // returns stay valid.
    std::unordered_map<std::string, FixedProgram> m_fixed;
};

// ---- Creation and teardown

Result GlDevice::Start(const PresentParameters& params)
{
    // The window belongs to the caller and is used but not destroyed here. A failure in the steps
    // below can leave m_context set; the destructor deals with both cases.
    m_window = static_cast<SDL_Window*>(params.window);
    if (!m_window)
        return Fail(Result::NotAvailable, "no window");
    if (!(SDL_GetWindowFlags(m_window) & SDL_WINDOW_OPENGL))
        return Fail(Result::NotAvailable, "the window was not made for OpenGL");
    m_windowId = SDL_GetWindowID(m_window);
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context)
        return Fail(Result::NotAvailable, std::string("no OpenGL context: ") + SDL_GetError());
    // The checks below ask the driver, so they need a current context.
    MakeCurrent();
    // The version comes as ten times the major number plus the minor one: 33 is OpenGL 3.3, and 45
    // below is 4.5, where clip control became core.
    if (!epoxy_is_desktop_gl() || epoxy_gl_version() < 33)
        return Fail(Result::NotAvailable, "OpenGL 3.3 core is needed");
    if (epoxy_gl_version() < 45 && !epoxy_has_gl_extension("GL_ARB_clip_control"))
        return Fail(Result::NotAvailable, "OpenGL clip control is needed (4.5 or ARB_clip_control)");
    glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
    {
        const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        m_description = std::string("OpenGL renderer ") + (renderer ? renderer : "unknown") + ", version " +
                        (version ? version : "unknown");
    }
    glGenVertexArrays(1, &m_vao);
    glBindVertexArray(m_vao);
    glGenFramebuffers(1, &m_drawFbo);
    glGenFramebuffers(1, &m_readFbo);
    glGenSamplers(kMaxTextureStages, m_samplers);
    // The samplers are bound once here. ApplySamplers changes their settings but not the bindings,
    // so code that unbinds one has to bind it again.
    for (uint32_t i = 0; i < kMaxTextureStages; ++i)
        glBindSampler(i, m_samplers[i]);
    // Rows are tightly packed in our memory, while GL assumes rows padded to 4 bytes by default. A
    // row of three 16-bit pixels is 6 bytes; with the default GL would step 8 and skew the
    // picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Facing is judged in clip space (y up) whatever the origin, where a
    // triangle clockwise on screen is clockwise too: those are the front faces.
    glFrontFace(GL_CW);
    // Nothing has been sent to GL through the caches yet. With each slot marked unknown, the first
    // draw sends its complete state.
    InvalidateCache();
    return Initialize(params);
}

// Tells three cases apart: no context was made, so only the garbage list is closed; the window
// still exists, so the GL objects are deleted one by one; or the window is gone, and dropping the
// context takes them along.
GlDevice::~GlDevice()
{
    if (!m_context) {
        m_garbage->Close();
        return;
    }
    // The window should outlive the device; if it went first, only the
    // context is dropped (everything in it goes with it).
    const bool windowAlive = SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetWindowFromID(m_windowId) == m_window;
    if (windowAlive) {
        MakeCurrent();
        // Comes before the loop over the kept textures, because it can move newly retired textures
        // into that list.
        FreeRetired();
        for (const GlGarbage::Kept& k : m_garbage->kept)
            glDeleteTextures(1, &k.name);
        // Failed builds have program 0 here, which glDeleteProgram ignores.
        for (auto& f : m_fixed)
            glDeleteProgram(f.second.program);
        glDeleteSamplers(kMaxTextureStages, m_samplers);
        glDeleteFramebuffers(1, &m_drawFbo);
        glDeleteFramebuffers(1, &m_readFbo);
        glDeleteVertexArrays(1, &m_vao);
        glDeleteVertexArrays(1, &m_presentVao);
        glDeleteProgram(m_presentProgram);
        for (GLsync fence : m_framesQueued)
            glDeleteSync(fence);
        // Names still held by live resources go with the context; those
        // resources never reach a device again.
    }
    // Closed on each way out of the destructor, so that resources still alive do not go on handing
    // names to a device that is gone.
    m_garbage->Close();
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_GL_DeleteContext(m_context);
}

// GL calls go to whichever context is current on the calling thread. The test first spares the
// switch, which can be costly, in the usual case that ours is current already.
void GlDevice::MakeCurrent()
{
    if (SDL_GL_GetCurrentContext() != m_context)
        SDL_GL_MakeCurrent(m_window, m_context);
}

// Gives up the textures held back for reuse and returns the byte count that DropKept reports.
// Textures in use are not touched.
size_t GlDevice::DoReleaseKeptStorage()
{
    MakeCurrent();
    // What went since the last frame joins the kept ones first.
    FreeRetired();
    std::vector<GLuint> dropped;
    const size_t bytes = m_garbage->DropKept(dropped);
    for (GLuint name : dropped) {
        glDeleteTextures(1, &name);
        // A deleted name may come back from GL for a new object: forget it.
        for (GLuint& t : m_boundTexture)
            if (t == name)
                t = 0;
    }
    return bytes;
}

// Deletes the GL objects of resources that are gone, and clears the cache entries that name them.
// It needs the context current. It runs at the start of clears, draws, presents and resets, so
// that a resource can be let go of without a GL call at that moment.
void GlDevice::FreeRetired()
{
    std::vector<GlGarbage::Item> retired = m_garbage->TakeAll();
    // A picture's texture is kept for a later one of its storage; those no
    // longer kept go as any other name.
    std::vector<GLuint> dropped;
    // Names to delete are moved to the front while textures with a known storage go to the kept
    // list. From a kept texture, a buffer and another kept texture, the buffer moves to slot 0, n
    // ends as 1, and the resize below cuts off the rest.
    size_t n = 0;
    for (const GlGarbage::Item& r : retired) {
        if (r.type == Resource::Type::Texture && r.storage.internal != 0)
            m_garbage->Keep(r.name, r.storage, dropped);
        else
            retired[n++] = r;
    }
    retired.resize(n);
    // Textures the kept list pushed out join the names to delete. They are added after the resize,
    // which would otherwise have cut them off.
    for (GLuint name : dropped)
        retired.push_back({Resource::Type::Texture, name, {}});
    for (const auto& r : retired) {
        GLuint name = r.name;
        switch (r.type) {
        case Resource::Type::VertexBuffer:
        case Resource::Type::IndexBuffer: glDeleteBuffers(1, &name); break;
        case Resource::Type::Texture: glDeleteTextures(1, &name); break;
        case Resource::Type::Surface: glDeleteRenderbuffers(1, &name); break;
        case Resource::Type::Program: glDeleteProgram(name); break;
        }
        // A deleted name may come back from GL for a new object: forget it.
        for (GLuint& t : m_boundTexture)
            if (r.type == Resource::Type::Texture && t == name)
                t = 0;
        if (r.type == Resource::Type::Program && m_currentProgram == name)
            m_currentProgram = 0;
        // SetupVertexInput compares by name. Without this, a new buffer that got the same name
        // would pass for the old one, and its attribute pointers would not be set.
        if ((r.type == Resource::Type::VertexBuffer) && m_inputBuffer == name)
            m_inputBuffer = 0;
        if ((r.type == Resource::Type::Texture && m_attachedColorName == name) ||
            (r.type == Resource::Type::Surface && (m_attachedColorName == name || m_attachedDepthName == name))) {
            m_attachedColor = nullptr;
            m_attachedDepth = nullptr;
            m_attachedColorName = m_attachedDepthName = 0;
        }
    }
}

// Makes no GL call: it only forgets what GL is believed to hold, so that the next draw sends
// everything. Needed after work that sets GL state directly, as DrawToWindow and DoReset do.
void GlDevice::InvalidateCache()
{
    std::fill(std::begin(m_applied), std::end(m_applied), kUnknown);
    for (auto& s : m_appliedSampler)
        std::fill(std::begin(s), std::end(s), kUnknown);
    std::fill(std::begin(m_boundTexture), std::end(m_boundTexture), GLuint(~0u));
    m_attachedColor = m_attachedDepth = nullptr;
    m_attachedColorName = m_attachedDepthName = 0;
    m_fboBound = false;
    m_viewportValid = false;
    m_appliedScissor = Rect{-1, -1, -1, -1};
    // 0 would mean that no program is in use; ~0 matches no real name, so glUseProgram is called
    // again.
    m_currentProgram = ~0u;
    m_enabledArrays = kUnknown;
    m_clipEnabled = kUnknown;
    m_inputBuffer = ~0u;
    m_inputOffset = kUnknown;
    m_inputFvf = kUnknown;
}

// ---- Parameters, reset, loss

Result GlDevice::ResolveParameters(PresentParameters& p)
{
    // Only a size given as zero is filled in. With a width of 800, a height of 0 and a drawable of
    // 1024x768, the result is 800x768. Windowed mode takes the drawable size, which is in pixels
    // and can exceed the window's size on high-density displays; full screen takes the desktop
    // mode of display 0.
    if (p.backBufferWidth == 0 || p.backBufferHeight == 0) {
        int w = 0, h = 0;
        if (p.windowed) {
            SDL_GL_GetDrawableSize(m_window, &w, &h);
        } else {
            SDL_DisplayMode mode;
            if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
                w = mode.w;
                h = mode.h;
            }
        }
        if (p.backBufferWidth == 0)
            p.backBufferWidth = uint32_t(std::max(w, 0));
        if (p.backBufferHeight == 0)
            p.backBufferHeight = uint32_t(std::max(h, 0));
    }
    // Also catches the case where SDL could not tell a size, since the width or height is then
    // still zero.
    if (p.backBufferWidth == 0 || p.backBufferHeight == 0 || p.backBufferWidth > kMaxSurfaceSize ||
        p.backBufferHeight > kMaxSurfaceSize)
        return Fail(Result::InvalidCall, "no usable back buffer size");
    if (p.backBufferFormat == Format::Unknown)
        p.backBufferFormat = Format::X8R8G8B8;
    // The device stays with the window it was started on, whatever window the parameters name.
    p.window = m_window;
    return Result::Ok;
}

Result GlDevice::DoReset(const PresentParameters& p)
{
    MakeCurrent();
    FreeRetired();
    // Takes out errors left by earlier calls, so that an out-of-memory error found further down
    // belongs to this reset.
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Store reports its own GL error, and the loop further down collects what is still pending.
    // Either source can show that memory ran out, so both feed the one flag.
    bool outOfMemory =
        static_cast<GlSurface&>(*m_backBuffer).Store(GL_RGBA8, p.backBufferWidth, p.backBufferHeight) ==
        GL_OUT_OF_MEMORY;
    if (m_autoDepth)
        outOfMemory |= static_cast<GlSurface&>(*m_autoDepth)
                           .Store(GlDepthFormat(p.autoDepthStencilFormat), p.backBufferWidth,
                                  p.backBufferHeight) == GL_OUT_OF_MEMORY;
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    SetPresentedBufferSize(int(p.backBufferWidth), int(p.backBufferHeight)); // mouse positions follow it
    // Only PresentInterval::One waits for the display's refresh. Each other interval presents at
    // once.
    SDL_GL_SetSwapInterval(p.interval == PresentInterval::One ? 1 : 0);
    // GL can hold several error flags at a time and returns one per call, so they are read until
    // none is left.
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError())
        outOfMemory |= e == GL_OUT_OF_MEMORY;
    // Recorded here so that DoCheckLoss does not report the mode this reset has just taken up as a
    // change.
    m_windowFullScreen = (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) != 0;
    // The new storage has no defined contents, so a present may not take the short cut of clearing
    // the window to one colour.
    m_backBufferPlain = false;
    // The storage calls and the unbinding above changed bindings behind the caches. This must
    // happen before the failure return too, since a later draw relies on it.
    InvalidateCache();
    if (outOfMemory)
        return Fail(Result::OutOfMemory, "no memory for the back buffer");
    return Result::Ok;
}

// A minimised full-screen window counts as lost on each call until it is restored. A switch
// between windowed and full screen is reported once, because the new mode is stored along with the
// report.
Result GlDevice::DoCheckLoss()
{
    const Uint32 flags = SDL_GetWindowFlags(m_window);
    const bool fullScreen = (flags & SDL_WINDOW_FULLSCREEN) != 0;
    if (!m_params.windowed && fullScreen && (flags & SDL_WINDOW_MINIMIZED))
        return Result::DeviceLost;
    // The window changed between windowed and full screen behind our back:
    // report it once, so that the owner resets to the new mode.
    if (fullScreen != m_windowFullScreen) {
        m_windowFullScreen = fullScreen;
        return Result::DeviceNotReset;
    }
    return Result::Ok;
}

// ---- Resources on the GPU

// Every object bound here was made by this device (the device checks), so it
// is this backend's own.
template <class Buffer>
void GlDevice::EnsureBuffer(Buffer& b, GLenum target)
{
    // Upload returns false when it sent nothing; then neither the cache nor the upload count
    // changes.
    if (!static_cast<GlBuffer<Buffer>&>(b).Upload(target))
        return;
    if (target == GL_ARRAY_BUFFER)
        m_inputBuffer = ~0u;  // the binding changed
    ++m_stats.uploads;
}

GLuint GlDevice::EnsureTexture(Texture& t)
{
    return static_cast<GlTexture&>(t).Ensure(m_stats.uploads);
}

GLuint GlDevice::EnsureDepthSurface(Surface& s)
{
    return static_cast<GlSurface&>(s).EnsureDepth(m_stats.uploads);
}

// ---- State

void GlDevice::BindTargets()
{
    // Attaches the current render target and depth surface to m_drawFbo, calling GL only for what
    // differs from the last time. A render target must be set, as it is used without a test; the
    // depth surface may be null.
    if (!m_fboBound) {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_drawFbo);
        m_fboBound = true;
    }
    Surface* color = m_renderTarget.get();
    GLuint colorName = 0;
    // The back buffer holds its own texture. Another target is the surface of a texture, so the GL
    // name comes from that container, which EnsureTexture first brings up to date.
    if (color->GetKind() == Surface::Kind::BackBuffer)
        colorName = static_cast<GlSurface*>(color)->Name();
    else
        colorName = EnsureTexture(*color->GetContainer());
    if (color != m_attachedColor || colorName != m_attachedColorName) {
        // The back buffer is a texture too.
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorName, 0);
        m_attachedColor = color;
        m_attachedColorName = colorName;
    }
    Surface* depth = m_depthStencil.get();
    GLuint depthName = depth ? EnsureDepthSurface(*depth) : 0;
    if (depth != m_attachedDepth || depthName != m_attachedDepthName) {
        const bool stencil = depth && depth->GetDesc().format != Format::D16;
        // Both the depth and the stencil point are emptied first. Going from a depth-stencil
        // surface to a D16 one fills only the depth point, and the old stencil would otherwise
        // stay attached beside it.
        glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        if (depth)
            glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                      GL_RENDERBUFFER, depthName);
        m_attachedDepth = depth;
        m_attachedDepthName = depthName;
    }
}

void GlDevice::SetEnable(GLenum cap, bool on, uint32_t& cache)
{
    if (cache == uint32_t(on))
        return;
    if (on)
        glEnable(cap);
    else
        glDisable(cap);
    cache = on;
}

// Sends the render states that differ from m_applied. Related states are grouped as GL's calls
// take them, so a change to one of them resends its group.
void GlDevice::ApplyRenderStates()
{
    const uint32_t* rs = m_state.render;
    uint32_t* ap = m_applied;
    auto idx = [](RenderState s) { return static_cast<uint32_t>(s); };
    // Answers whether a listed state differs and at the same time records it as applied, so the
    // caller must send the whole group when it returns true. It walks the full list without
    // stopping at the first difference; otherwise the rest would show up as changed again at the
    // next draw.
    auto changed = [&](std::initializer_list<RenderState> list) {
        bool c = false;
        for (RenderState s : list)
            if (ap[idx(s)] != rs[idx(s)]) {
                ap[idx(s)] = rs[idx(s)];
                c = true;
            }
        return c;
    };

    if (changed({RenderState::ZEnable})) {
        if (rs[idx(RenderState::ZEnable)])
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
    }
    if (changed({RenderState::ZWriteEnable}))
        glDepthMask(rs[idx(RenderState::ZWriteEnable)] ? GL_TRUE : GL_FALSE);
    if (changed({RenderState::ZFunc}))
        glDepthFunc(GlCmp(rs[idx(RenderState::ZFunc)]));
    if (changed({RenderState::CullMode})) {
        // Front faces are the ones clockwise on screen; Ccw culls the others.
        const uint32_t cull = rs[idx(RenderState::CullMode)];
        if (cull == Cull::None) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            // Follows from glFrontFace(GL_CW) in Start: clockwise triangles are the front, so
            // culling the counter-clockwise ones means culling GL's back faces.
            glCullFace(cull == Cull::Ccw ? GL_BACK : GL_FRONT);
        }
    }
    if (changed({RenderState::FillMode})) {
        const uint32_t fill = rs[idx(RenderState::FillMode)];
        glPolygonMode(GL_FRONT_AND_BACK, fill == Fill::Point ? GL_POINT : fill == Fill::Wireframe ? GL_LINE : GL_FILL);
    }
    if (changed({RenderState::AlphaBlendEnable})) {
        if (rs[idx(RenderState::AlphaBlendEnable)])
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
    }
    // One GL call sets the colour and alpha factors together, so the seven states form one group.
    // While separate alpha blending is off, alpha uses the colour's factors and operation, and the
    // alpha states have no effect.
    if (changed({RenderState::SrcBlend, RenderState::DestBlend, RenderState::BlendOp,
                 RenderState::SeparateAlphaBlendEnable, RenderState::SrcBlendAlpha, RenderState::DestBlendAlpha,
                 RenderState::BlendOpAlpha})) {
        const bool separate = rs[idx(RenderState::SeparateAlphaBlendEnable)] != 0;
        const uint32_t src = rs[idx(RenderState::SrcBlend)], dst = rs[idx(RenderState::DestBlend)];
        const uint32_t op = rs[idx(RenderState::BlendOp)];
        const uint32_t srcA = separate ? rs[idx(RenderState::SrcBlendAlpha)] : src;
        const uint32_t dstA = separate ? rs[idx(RenderState::DestBlendAlpha)] : dst;
        const uint32_t opA = separate ? rs[idx(RenderState::BlendOpAlpha)] : op;
        glBlendFuncSeparate(GlBlend(src), GlBlend(dst), GlBlend(srcA), GlBlend(dstA));
        glBlendEquationSeparate(GlBlendOp(op), GlBlendOp(opA));
    }
    if (changed({RenderState::BlendFactor})) {
        float c[4];
        ArgbToFloats(rs[idx(RenderState::BlendFactor)], c);
        glBlendColor(c[0], c[1], c[2], c[3]);
    }
    if (changed({RenderState::StencilEnable})) {
        if (rs[idx(RenderState::StencilEnable)])
            glEnable(GL_STENCIL_TEST);
        else
            glDisable(GL_STENCIL_TEST);
    }
    // The reference is cut to the 8 bits a stencil value has, so 0x1FF acts as 0xFF.
    if (changed({RenderState::StencilFunc, RenderState::StencilRef, RenderState::StencilMask}))
        glStencilFunc(GlCmp(rs[idx(RenderState::StencilFunc)]), GLint(rs[idx(RenderState::StencilRef)] & 0xFF),
                      rs[idx(RenderState::StencilMask)]);
    // GL takes these in the order stencil failed, depth failed, both passed.
    if (changed({RenderState::StencilFail, RenderState::StencilZFail, RenderState::StencilPass}))
        glStencilOp(GlStencilOp(rs[idx(RenderState::StencilFail)]), GlStencilOp(rs[idx(RenderState::StencilZFail)]),
                    GlStencilOp(rs[idx(RenderState::StencilPass)]));
    if (changed({RenderState::StencilWriteMask}))
        glStencilMask(rs[idx(RenderState::StencilWriteMask)]);
    if (changed({RenderState::ColorWriteEnable})) {
        const uint32_t m = rs[idx(RenderState::ColorWriteEnable)];
        // Bits 1, 2, 4 and 8 stand for red, green, blue and alpha. A mask of 7 writes the colour
        // and leaves the target's alpha as it was.
        glColorMask((m & 1) != 0, (m & 2) != 0, (m & 4) != 0, (m & 8) != 0);
    }
    const bool scissor = rs[idx(RenderState::ScissorTestEnable)] != 0;
    if (changed({RenderState::ScissorTestEnable})) {
        if (scissor)
            glEnable(GL_SCISSOR_TEST);
        else
            glDisable(GL_SCISSOR_TEST);
    }
    // The rectangle is sent only while the test is on. A change made while it is off is noticed
    // later, because m_appliedScissor still holds the older rectangle when the test comes on.
    if (scissor) {
        const Rect& r = m_state.scissor;
        if (std::memcmp(&r, &m_appliedScissor, sizeof(Rect)) != 0) {
            // Edges become origin and size: left 10, top 20, right 110, bottom 70 gives 10, 20,
            // 100, 50. The top needs no flipping, since row 0 of our targets is the top row.
            glScissor(r.left, r.top, r.right - r.left, r.bottom - r.top);
            m_appliedScissor = r;
        }
    }
}

void GlDevice::ApplyViewport()
{
    // The compare is bytewise over the whole struct. A change to the depth range alone therefore
    // resends the viewport as well.
    const Viewport& v = m_state.viewport;
    if (m_viewportValid && std::memcmp(&v, &m_appliedViewport, sizeof(Viewport)) == 0)
        return;
    glViewport(GLint(v.x), GLint(v.y), GLsizei(v.width), GLsizei(v.height));
    glDepthRange(v.minZ, v.maxZ);
    m_appliedViewport = v;
    m_viewportValid = true;
}

void GlDevice::ApplySamplers(uint32_t stages)
{
    // A stage with any difference has all its settings sent again. The stages that match are
    // skipped, which is the usual case from one draw to the next.
    for (uint32_t s = 0; s < stages; ++s) {
        const uint32_t* want = m_state.sampler[s];
        uint32_t* have = m_appliedSampler[s];
        if (std::equal(want, want + static_cast<uint32_t>(SamplerState::Count), have))
            continue;
        auto at = [&](SamplerState st) { return want[static_cast<uint32_t>(st)]; };
        const GLuint smp = m_samplers[s];
        glSamplerParameteri(smp, GL_TEXTURE_WRAP_S, GLint(GlAddress(at(SamplerState::AddressU))));
        glSamplerParameteri(smp, GL_TEXTURE_WRAP_T, GLint(GlAddress(at(SamplerState::AddressV))));
        glSamplerParameteri(smp, GL_TEXTURE_WRAP_R, GLint(GlAddress(at(SamplerState::AddressW))));
        float border[4];
        ArgbToFloats(at(SamplerState::BorderColor), border);
        glSamplerParameterfv(smp, GL_TEXTURE_BORDER_COLOR, border);
        // Magnifying has no mip choice in GL, so just nearest and linear are left; filters other
        // than Point count as linear.
        glSamplerParameteri(smp, GL_TEXTURE_MAG_FILTER,
                            at(SamplerState::MagFilter) == Filter::Point ? GL_NEAREST : GL_LINEAR);
        glSamplerParameteri(smp, GL_TEXTURE_MIN_FILTER,
                            GLint(GlMinFilter(at(SamplerState::MinFilter), at(SamplerState::MipFilter))));
        std::copy(want, want + static_cast<uint32_t>(SamplerState::Count), have);
    }
}

void GlDevice::BindTextures(uint32_t stages)
{
    // A stage without a texture gets name 0, which unbinds what an earlier draw left there.
    // EnsureTexture is asked even when the binding stays the same, because the texture's contents
    // may have changed since.
    for (uint32_t s = 0; s < stages; ++s) {
        Texture* t = m_textures[s].get();
        const GLuint name = t ? EnsureTexture(*t) : 0;
        if (m_boundTexture[s] != name) {
            glActiveTexture(GL_TEXTURE0 + s);
            glBindTexture(GL_TEXTURE_2D, name);
            m_boundTexture[s] = name;
        }
    }
}

void GlDevice::SetupVertexInput(const VertexLayout& layout)
{
    VertexBuffer& vb = *m_stream;
    // Comes before the comparison below: an upload marks m_inputBuffer unknown and so forces the
    // pointers to be set again.
    EnsureBuffer(vb, GL_ARRAY_BUFFER);
    const GLuint name = static_cast<GlVertexBuffer&>(vb).Name();
    if (name == m_inputBuffer && m_state.streamOffset == m_inputOffset && m_state.streamStride == m_inputStride &&
        m_state.fvf == m_inputFvf)
        return;
    // glVertexAttribPointer remembers the buffer bound at the time of the call, so the bind has to
    // come first.
    glBindBuffer(GL_ARRAY_BUFFER, name);
    const GLsizei stride = GLsizei(m_state.streamStride);
    // With a buffer bound, GL reads the pointer argument as a byte offset into it. A stream offset
    // of 256 and an element at 12 give 268.
    const uintptr_t base = m_state.streamOffset;
    uint32_t enabled = 0;
    // A negative offset marks an element the vertex format lacks. It gets no pointer and no bit in
    // the mask, so its array is switched off below.
    auto attrib = [&](uint32_t loc, int32_t offset, GLint size, GLenum type, GLboolean normalized) {
        if (offset < 0)
            return;
        glVertexAttribPointer(loc, size, type, normalized, stride, reinterpret_cast<const void*>(base + uintptr_t(offset)));
        enabled |= 1u << loc;
    };
    attrib(kAttrPosition, 0, GLint(layout.positionFloats), GL_FLOAT, GL_FALSE);
    attrib(kAttrNormal, layout.normal, 3, GL_FLOAT, GL_FALSE);
    // Given as the size, GL_BGRA makes GL swap red and blue while reading. A 0xAARRGGBB colour
    // lies in little-endian memory as blue, green, red, alpha, and the shader receives it as red,
    // green, blue, alpha between 0 and 1.
    attrib(kAttrColor, layout.diffuse, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE);
    attrib(kAttrSpecular, layout.specular, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE);
    for (uint32_t t = 0; t < layout.texCount; ++t)
        attrib(kAttrTexCoord0 + t, layout.texOffset[t], GLint(layout.texFloats[t]), GL_FLOAT, GL_FALSE);
    // Switches only the arrays whose bit changed. Going from attributes 0 and 2 to 0 and 1 enables
    // 1, disables 2 and leaves 0 alone. With the mask unknown, each array is set either way.
    for (uint32_t a = 0; a < kAttributeCount; ++a) {
        const bool on = (enabled >> a) & 1;
        if (m_enabledArrays != kUnknown && ((m_enabledArrays >> a) & 1) == on)
            continue;
        if (on)
            glEnableVertexAttribArray(a);
        else
            glDisableVertexAttribArray(a);
    }
    m_enabledArrays = enabled;
    // Missing elements read as a vertex without them would: white diffuse, no specular.
    if (!(enabled & (1u << kAttrColor)))
        glVertexAttrib4f(kAttrColor, 1.0f, 1.0f, 1.0f, 1.0f);
    if (!(enabled & (1u << kAttrSpecular)))
        glVertexAttrib4f(kAttrSpecular, 0.0f, 0.0f, 0.0f, 0.0f);
    m_inputBuffer = name;
    m_inputOffset = m_state.streamOffset;
    m_inputStride = m_state.streamStride;
    m_inputFvf = m_state.fvf;
}

// Finds or builds the program that stands in for the fixed pipeline. The key is made from the
// state, the vertex layout and which stages have a texture, so draws that agree in these share one
// program. Returns null when the build failed, and does not try that key again.
FixedProgram* GlDevice::FixedProgramFor(const VertexLayout& layout)
{
    bool textured[kMaxTextureStages];
    for (uint32_t s = 0; s < kMaxTextureStages; ++s)
        textured[s] = m_textures[s] != nullptr;
    const FixedKey key = MakeFixedKey(m_state, layout, textured);
    const std::string code = key.Encode();
    auto it = m_fixed.find(code);
    if (it != m_fixed.end())
        return it->second.program ? &it->second : nullptr;
    std::string errors;
    FixedProgram fp;
    fp.program = BuildGlProgram(GenerateFixedVertexShader(key), GenerateFixedFragmentShader(key), errors);
    if (fp.program) {
        ++m_stats.fixedFunctionPrograms;
        fp.worldViewProj = glGetUniformLocation(fp.program, "u_WorldViewProj");
        fp.world = glGetUniformLocation(fp.program, "u_World");
        fp.texMatrix = glGetUniformLocation(fp.program, "u_TexMatrix");
        fp.clipPlane = glGetUniformLocation(fp.program, "u_ClipPlane");
        fp.litColor = glGetUniformLocation(fp.program, "u_LitColor");
        fp.materialDiffuse = glGetUniformLocation(fp.program, "u_MaterialDiffuse");
        fp.tfactor = glGetUniformLocation(fp.program, "u_TFactor");
        fp.alphaRef = glGetUniformLocation(fp.program, "u_AlphaRef");
        // glUniform1i acts on the program in use, so the new one is put in use first. The cache
        // must follow, or DoDraw could skip its own glUseProgram wrongly.
        glUseProgram(fp.program);
        m_currentProgram = fp.program;
        for (uint32_t s = 0; s < kMaxTextureStages; ++s) {
            // Sampler s is tied to texture unit s, the unit BindTextures uses for stage s. This
            // holds for the life of the program, so it is done once, at the build.
            const GLint loc = glGetUniformLocation(fp.program, ("u_Sampler" + std::to_string(s)).c_str());
            if (loc >= 0)
                glUniform1i(loc, GLint(s));
        }
    } else {
        m_lastError = "built-in stage program failed:\n" + errors;
    }
    // Failed programs are stored as well, with program 0, which the lookup above turns into null.
    auto& slot = m_fixed[code];
    slot = fp;
    return fp.program ? &slot : nullptr;
}

void GlDevice::DoBuildProgram(Program& p)
{
    MakeCurrent();
    static_cast<GlProgram&>(p).Build();
}

// ---- Work

void GlDevice::DoClear(uint32_t flags, uint32_t argb, float z, uint32_t stencil, const Rect& area)
{
    MakeCurrent();
    FreeRetired();
    BindTargets();
    // A clear ignores the write masks and is limited to the area only.
    glEnable(GL_SCISSOR_TEST);
    // glClear obeys the scissor and the write masks. The scissor is therefore set to the area, and
    // each mask needed is opened below. The draw state belongs to the caller, so the slots touched
    // are marked unknown and the next draw restores them.
    glScissor(area.left, area.top, area.right - area.left, area.bottom - area.top);
    m_applied[static_cast<uint32_t>(RenderState::ScissorTestEnable)] = kUnknown;
    m_appliedScissor = Rect{-1, -1, -1, -1};
    GLbitfield bits = 0;
    if (flags & ClearTarget) {
        float c[4];
        ArgbToFloats(argb, c);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        m_applied[static_cast<uint32_t>(RenderState::ColorWriteEnable)] = kUnknown;
        glClearColor(c[0], c[1], c[2], c[3]);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & ClearZBuffer) {
        glDepthMask(GL_TRUE);
        m_applied[static_cast<uint32_t>(RenderState::ZWriteEnable)] = kUnknown;
        glClearDepth(z);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & ClearStencil) {
        glStencilMask(0xFFFFFFFFu);
        m_applied[static_cast<uint32_t>(RenderState::StencilWriteMask)] = kUnknown;
        // Only the low 8 bits fit a stencil value: 0x1FF clears to 255.
        glClearStencil(GLint(stencil & 0xFF));
        bits |= GL_STENCIL_BUFFER_BIT;
    }
    glClear(bits);
    if ((flags & ClearTarget) && m_renderTarget->GetKind() == Surface::Kind::BackBuffer) {
        // Keeps track of whether the back buffer is one colour. After a whole clear to black, a
        // partial clear to black leaves it plain, while a partial clear to red ends that. The
        // comparison covers the full ARGB value. Clears of depth or stencil alone do not come
        // here.
        const SurfaceDesc d = m_renderTarget->GetDesc();
        const bool whole = area.left <= 0 && area.top <= 0 && area.right >= int32_t(d.width) &&
                           area.bottom >= int32_t(d.height);
        if (whole)
            m_backBufferColour = argb;
        m_backBufferPlain = whole || (m_backBufferPlain && argb == m_backBufferColour);
    }
}

// Draws with the user's program if one is set, else with a generated one. Programs come first,
// then targets, states, textures and vertex input, and at last the uniforms, which need their
// program in use. The vertex stream must be set, and the indices too for an indexed call, as both
// are used without a test.
Result GlDevice::DoDraw(const DrawCall& call)
{
    MakeCurrent();
    FreeRetired();
    // Cleared before anything can fail. A draw that then does not happen costs only the short cut
    // at the next present.
    if (m_renderTarget->GetKind() == Surface::Kind::BackBuffer)
        m_backBufferPlain = false;
    const VertexLayout layout = GetVertexLayout(m_state.fvf);
    Program* user = m_program.get();
    // A program is built at the first draw that uses it if nothing has built it earlier. A failed
    // build is reported and ends the draw before any state is sent.
    if (user && user->GetStatus() == Program::Status::Pending) {
        DoBuildProgram(*user);
        if (user->GetStatus() == Program::Status::Failed) {
            ReportProgramErrors(*user);
            return Fail(Result::InvalidCall, user->GetErrors());
        }
    }
    FixedProgram* fixed = nullptr;
    if (!user) {
        fixed = FixedProgramFor(layout);
        if (!fixed)
            return Result::InvalidCall;
    }
    BindTargets();
    ApplyRenderStates();
    ApplyViewport();
    ApplySamplers(kMaxTextureStages);
    BindTextures(kMaxTextureStages);
    SetupVertexInput(layout);

    const GLuint programName = user ? static_cast<GlProgram*>(user)->Name() : fixed->program;
    if (programName != m_currentProgram) {
        glUseProgram(programName);
        m_currentProgram = programName;
    }
    // Stays on the 0 to 255 scale: the generated shader gets it as a float such as 128, not as
    // 0.5.
    const uint32_t alphaRef = m_state.Get(RenderState::AlphaRef) & 0xFF;
    // One bit for each of the six clip planes; higher bits are dropped.
    uint32_t clipMask = m_state.Get(RenderState::ClipPlaneEnable) & 0x3F;
    if (fixed) {
        Matrix4 wv, wvp;
        // World and view are combined first, then the projection, and the order of the factors
        // matters. This is computed for each draw, with no cache behind it.
        MultiplyMatrices(wv, m_state.Get(Transform::World), m_state.Get(Transform::View));
        MultiplyMatrices(wvp, wv, m_state.Get(Transform::Projection));
        // Sent without a test, since GL ignores a location of -1. The tests on the others spare
        // the work of preparing values.
        glUniformMatrix4fv(fixed->worldViewProj, 1, GL_FALSE, wvp.m);
        if (fixed->world >= 0)
            glUniformMatrix4fv(fixed->world, 1, GL_FALSE, m_state.Get(Transform::World).m);
        // Passes the six planes in one call as an array of four floats each, so the planes must
        // lie next to each other in the state.
        if (fixed->clipPlane >= 0)
            glUniform4fv(fixed->clipPlane, 6, &m_state.clipPlane[0][0]);
        // Reads eight matrices in a row beginning at Texture0, so the texture transforms must stay
        // consecutive and in stage order.
        if (fixed->texMatrix >= 0)
            glUniformMatrix4fv(fixed->texMatrix, 8, GL_FALSE, m_state.transform[static_cast<uint32_t>(Transform::Texture0)].m);
        if (fixed->tfactor >= 0) {
            float c[4];
            ArgbToFloats(m_state.Get(RenderState::TextureFactor), c);
            glUniform4fv(fixed->tfactor, 1, c);
        }
        if (fixed->alphaRef >= 0)
            glUniform1f(fixed->alphaRef, float(alphaRef));
        if (fixed->litColor >= 0) {
            float amb[4];
            ArgbToFloats(m_state.Get(RenderState::Ambient), amb);
            const Material& m = m_state.material;
            // The part of the lighting that is the same for each vertex: ambient light times the
            // material's ambient, plus its emission. Ambient 0.5, material 0.4 and emission 0.1
            // give 0.3. Alpha is fixed at 1 here; the material's own alpha travels in the diffuse
            // colour.
            const float lit[4] = {amb[0] * m.ambient.r + m.emissive.r, amb[1] * m.ambient.g + m.emissive.g,
                                  amb[2] * m.ambient.b + m.emissive.b, 1.0f};
            glUniform4fv(fixed->litColor, 1, lit);
            const float md[4] = {m.diffuse.r, m.diffuse.g, m.diffuse.b, m.diffuse.a};
            glUniform4fv(fixed->materialDiffuse, 1, md);
        }
    } else {
        auto& program = static_cast<GlProgram&>(*user);
        program.UploadUniforms();
        // The user's program has a say in the clip planes: the mask it returns replaces the one
        // from the render state.
        clipMask = program.ApplyHelpers(m_state, clipMask);
    }
    // One GL switch per plane: a mask of 5 turns on planes 0 and 2 and turns the others off.
    if (clipMask != m_clipEnabled) {
        for (uint32_t i = 0; i < kMaxClipPlanes; ++i) {
            if (clipMask & (1u << i))
                glEnable(GL_CLIP_DISTANCE0 + i);
            else
                glDisable(GL_CLIP_DISTANCE0 + i);
        }
        m_clipEnabled = clipMask;
    }

    const GLenum mode = GlPrimitive(call.type);
    if (call.indexed) {
        EnsureBuffer(*m_indices, GL_ELEMENT_ARRAY_BUFFER);
        // The start is given in bytes and indices are 16 bits wide, so index 300 starts at byte
        // 600. GL adds baseVertex to each index it reads, which lets the attribute pointers stay
        // as they are.
        glDrawElementsBaseVertex(mode, GLsizei(call.elementCount), GL_UNSIGNED_SHORT,
                                 reinterpret_cast<const void*>(uintptr_t(call.startIndex) * 2), call.baseVertex);
    } else {
        glDrawArrays(mode, GLint(call.startVertex), GLsizei(call.elementCount));
    }
    return Result::Ok;
}

// Draws the back buffer (a texture) into the window upright with a program of
// our own, keeping its shape (bars where it does not fill the window).
// Software drivers build a blit's pipeline on its first use, which costs
// several times what this small program does. False when the program is
// unavailable.
bool GlDevice::DrawToWindow(GLuint backBuffer, uint32_t bw, uint32_t bh, int ww, int wh)
{
    if (!m_presentTried) {
        m_presentTried = true;
        // Vertex ids 0, 1 and 2 give the points (0,0), (2,0) and (0,2), hence the clip positions
        // (-1,-1), (3,-1) and (-1,3). The triangle reaches beyond the viewport, and the visible
        // part has texture coordinates from 0 to 1. No vertex buffer is needed.
        static const char* kVs = R"(#version 330 core
out vec2 v_Uv;
void main()
{
    // One triangle over the viewport. Clip control puts y = -1 at the top
    // here too, where the texture's row 0 (our top) goes.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_Uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
        static const char* kFs = R"(#version 330 core
uniform sampler2D u_Image;
in vec2 v_Uv;
out vec4 o_Color;
void main()
{
    o_Color = texture(u_Image, v_Uv);
}
)";
        std::string errors;
        m_presentProgram = BuildGlProgram(kVs, kFs, errors);
        // The program reads no attributes, but a core profile still wants a vertex array bound.
        // One without arrays keeps m_vao's settings out of this draw.
        if (m_presentProgram)
            glGenVertexArrays(1, &m_presentVao);
    }
    if (!m_presentProgram)
        return false;
    // The back buffer is a texture: drawn from as it is, no copy. (The
    // window's framebuffer is the target, so it is not read while written.)
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, backBuffer);
    const PresentRect r = LetterboxRect(int(bw), int(bh), ww, wh);
    // At equal size each window pixel falls on one texel, so nearest copies exactly. Otherwise
    // linear smooths the scaling.
    const bool same = uint32_t(r.width) == bw && uint32_t(r.height) == bh;
    const GLint filter = same ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // A bound sampler object would override the filters just set on the texture, so unit 0 goes
    // without one for this draw.
    glBindSampler(0, 0);
    // The last draw of the frame may have left any of these on, and each could hide or alter the
    // picture. The scissor and the colour mask were already opened by BlitToWindow.
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    for (GLenum i = 0; i < 8; ++i)
        glDisable(GL_CLIP_DISTANCE0 + i);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    // The rectangle counts y from the top while glViewport counts from the bottom. In a window
    // 1000 high, y 100 and height 700 give 200.
    glViewport(r.x, wh - r.y - r.height, r.width, r.height);
    glUseProgram(m_presentProgram);
    glBindVertexArray(m_presentVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Everything the draw changed is set again by the next frame's draws.
    glBindVertexArray(m_vao);
    // The sampler and m_vao must be put back by hand. InvalidateCache forgets settings, but no
    // draw binds these two again.
    glBindSampler(0, m_samplers[0]);
    InvalidateCache();
    return true;
}

// Clears the window's back buffer and copies ours into it upside down (our row
// 0 is the top, the window's is the bottom), keeping its shape: bars where it
// does not fill the window. Drawn by DrawToWindow, blitted when that cannot.
// Leaves the read framebuffer on our back buffer.
void GlDevice::BlitToWindow(GLuint backBuffer, uint32_t bw, uint32_t bh, int ww, int wh)
{
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_readFbo);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, backBuffer, 0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    m_fboBound = false;
    // glClear obeys scissor and mask, and left over from the last draw they would keep parts of
    // the window from being cleared. The caches are marked so that the next draw sets both again.
    glDisable(GL_SCISSOR_TEST);
    m_applied[static_cast<uint32_t>(RenderState::ScissorTestEnable)] = kUnknown;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    m_applied[static_cast<uint32_t>(RenderState::ColorWriteEnable)] = kUnknown;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (DrawToWindow(backBuffer, bw, bh, ww, wh))
        return;
    const PresentRect r = LetterboxRect(int(bw), int(bh), ww, wh);
    const bool same = uint32_t(r.width) == bw && uint32_t(r.height) == bh;
    // The target's y runs from high to low, which turns the picture over. In a window 1000 high, y
    // 100 and height 700 send our row 0 to 900 and our last row to 200.
    glBlitFramebuffer(0, 0, GLint(bw), GLint(bh), r.x, wh - r.y, r.x + r.width, wh - r.y - r.height,
                      GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
}

// Brings the back buffer to the window, captures the result if asked, swaps, and then holds the
// caller back if too many frames are queued. A window without any area gets no drawing, but the
// swap and the fence still happen.
Result GlDevice::DoPresent()
{
    MakeCurrent();
    FreeRetired();
    int ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(m_window, &ww, &wh);
    const SurfaceDesc bb = m_backBuffer->GetDesc();
    // The short cut needs equal sizes, because at another size bars may have to be drawn beside
    // the picture.
    if (m_backBufferPlain && uint32_t(ww) == bb.width && uint32_t(wh) == bb.height) {
        // One colour all over: the window is cleared to it, which needs no
        // copy (and, in a software driver, no program for one).
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        m_fboBound = false;
        glDisable(GL_SCISSOR_TEST);
        m_applied[static_cast<uint32_t>(RenderState::ScissorTestEnable)] = kUnknown;
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        m_applied[static_cast<uint32_t>(RenderState::ColorWriteEnable)] = kUnknown;
        float c[4];
        ArgbToFloats(m_backBufferColour, c);
        glClearColor(c[0], c[1], c[2], c[3]);
        glClear(GL_COLOR_BUFFER_BIT);
    } else if (ww > 0 && wh > 0) {
        BlitToWindow(static_cast<GlSurface&>(*m_backBuffer).Name(), bb.width, bb.height, ww, wh);
    }
    if (ww > 0 && wh > 0) {
        // Captured before the swap, since the window's back buffer has no defined contents
        // afterwards.
        if (m_capturePresented) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);  // its read buffer is the one drawn to
            Image img{uint32_t(ww), uint32_t(wh)};
            std::vector<uint32_t> rows(size_t(ww) * wh);
            WaitForDrawing();
            glReadPixels(0, 0, ww, wh, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
            // GL returns the window's bottom row first, but an Image starts at the top. Row 0 of
            // the image is therefore taken from row wh - 1 of what was read.
            for (int y = 0; y < wh; ++y)
                std::memcpy(&img.pixels[size_t(y) * ww], &rows[size_t(wh - 1 - y) * ww], size_t(ww) * 4);
            m_presented = std::move(img);
        }
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    SDL_GL_SwapWindow(m_window);
    // The fence follows the swap, so it signals once all work of this frame is done. If GL cannot
    // make one, the frame is simply not counted.
    if (GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0))
        m_framesQueued.push_back(fence);
    WaitForQueuedFrames(kMaxFramesQueued);
    return Result::Ok;
}

// Takes fences off the front, oldest first, until no more than atMost are left: with three queued
// and atMost at 2, only the oldest is waited for. The fence is removed whether it signalled or
// timed out, so the loop comes to an end.
void GlDevice::WaitForQueuedFrames(size_t atMost)
{
    // A second at most for a frame: a driver that never signals must not
    // hang the program.
    constexpr GLuint64 kFrameTimeoutNs = 1000000000;
    while (m_framesQueued.size() > atMost) {
        // The flush bit makes sure that the fence itself has been sent to the driver. Otherwise
        // the wait could be for a command still sitting in our own queue.
        glClientWaitSync(m_framesQueued.front(), GL_SYNC_FLUSH_COMMANDS_BIT, kFrameTimeoutNs);
        glDeleteSync(m_framesQueued.front());
        m_framesQueued.pop_front();
    }
}

// A software driver draws on threads of its own and lets a read of a surface
// that is no longer the current target (or was just presented) go ahead
// while its tiles are still being drawn: every read-back waits for all
// drawing first.
void GlDevice::WaitForDrawing()
{
    // Blocks until GL has finished all earlier commands, which is costly. It is meant for
    // read-backs and not for the normal course of a frame.
    glFinish();
}

// Copies the first level of a surface into an Image. Our targets have row 0 at the top, so the
// rows need no turning here, unlike those DoPresent reads from the window.
Result GlDevice::DoReadSurface(const Surface& surface, Image& out)
{
    MakeCurrent();
    const SurfaceDesc d = surface.GetDesc();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_readFbo);
    const GLuint tex = surface.GetKind() == Surface::Kind::BackBuffer ? static_cast<const GlSurface&>(surface).Name()
                                                                      : EnsureTexture(*surface.GetContainer());
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    out = Image(d.width, d.height);
    WaitForDrawing();
    glReadPixels(0, 0, GLsizei(d.width), GLsizei(d.height), GL_BGRA, GL_UNSIGNED_BYTE, out.pixels.data());
    // Detached again so that the read framebuffer does not keep hold of a texture that may be
    // deleted later.
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glFramebufferRenderbuffer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // For a format without alpha the top byte has no meaning, so it is made opaque: 0x00123456
    // becomes 0xFF123456.
    if (!FormatHasAlpha(d.format))
        for (uint32_t& p : out.pixels)
            p |= 0xFF000000u;
    return Result::Ok;
}

// ---- Adapter

namespace {

// The result describes the depth of a display mode, not its channel order, so RGB and BGR layouts
// give the same format. Layouts not listed by name are sorted by their bits per pixel.
Format FromSdlFormat(Uint32 f)
{
    switch (f) {
    case SDL_PIXELFORMAT_RGB888:
    case SDL_PIXELFORMAT_ARGB8888:
    case SDL_PIXELFORMAT_BGR888: return Format::X8R8G8B8;
    case SDL_PIXELFORMAT_RGB24:
    case SDL_PIXELFORMAT_BGR24: return Format::R8G8B8;
    case SDL_PIXELFORMAT_RGB565:
    case SDL_PIXELFORMAT_BGR565: return Format::R5G6B5;
    case SDL_PIXELFORMAT_RGB555:
    case SDL_PIXELFORMAT_BGR555: return Format::X1R5G5B5;
    default: break;
    }
    // Other layouts by depth.
    switch (SDL_BITSPERPIXEL(f)) {
    // 24 bits of colour can be stored in 3 or 4 bytes. The byte count decides, so RGBX8888, with
    // 24 bits in 4 bytes, becomes X8R8G8B8.
    case 24: return SDL_BYTESPERPIXEL(f) == 4 ? Format::X8R8G8B8 : Format::R8G8B8;
    case 32: return Format::X8R8G8B8;
    case 16: return Format::R5G6B5;
    case 15: return Format::X1R5G5B5;
    default: return Format::Unknown;
    }
}

// Describes display 0 and makes GL devices. The mode list is read once in the constructor and
// answers the queries from then on, while the desktop mode is asked of SDL at each call.
class GlAdapter final : public Adapter {
public:
    GlAdapter()
    {
        // Negative when SDL fails; the loop then does not run, and the fallback below applies.
        const int n = SDL_GetNumDisplayModes(0);
        for (int i = 0; i < n; ++i) {
            SDL_DisplayMode m;
            if (SDL_GetDisplayMode(0, i, &m) != 0 || m.w <= 0 || m.h <= 0)
                continue;
            // SDL gives a refresh rate of 0 when it is unspecified, and that is passed on as it
            // is.
            m_modes.push_back(DisplayMode{uint32_t(m.w), uint32_t(m.h), uint32_t(std::max(m.refresh_rate, 0)),
                                          FromSdlFormat(m.format)});
        }
        if (m_modes.empty()) {
            // Some video drivers (offscreen) list no modes: offer the desktop's.
            DisplayMode d = GetDesktopMode();
            if (d.width > 0 && d.height > 0)
                m_modes.push_back(d);
        }
    }

    DisplayMode GetDesktopMode() const override
    {
        SDL_DisplayMode m;
        // An empty DisplayMode tells the caller that no desktop mode is known; the constructor
        // tests its width and height for that.
        if (SDL_GetDesktopDisplayMode(0, &m) != 0 || m.w <= 0 || m.h <= 0)
            return DisplayMode{};
        // A desktop format that cannot be matched is reported as X8R8G8B8, so a valid desktop mode
        // does not come back with an unknown format.
        Format f = FromSdlFormat(m.format);
        return DisplayMode{uint32_t(m.w), uint32_t(m.h), uint32_t(std::max(m.refresh_rate, 0)),
                           f == Format::Unknown ? Format::X8R8G8B8 : f};
    }

    uint32_t GetModeCount(Format format) const override { return CountModes(m_modes, format); }

    Result EnumMode(Format format, uint32_t index, DisplayMode& out) const override
    {
        return FindMode(m_modes, format, index, out);
    }

protected:
    std::unique_ptr<Device> NewDevice() override { return std::make_unique<GlDevice>(); }

private:
    std::vector<DisplayMode> m_modes;
};

}  // namespace

// SDL's video part must be running already, as the adapter asks it for display modes straight
// away; without it the result is null. The configuration has no effect on this backend.
std::unique_ptr<Adapter> MakeGlAdapter(const AdapterConfig&)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return nullptr;
    return std::make_unique<GlAdapter>();
}

namespace {
// 0 stands for no simulated limit. Atomic, so that one thread may set it while another reads it.
std::atomic<uint32_t> g_simulatedMaxTextureWidth{0};
}

void SimulateMaxTextureWidth(uint32_t width)
{
    g_simulatedMaxTextureWidth = width;
}

uint32_t GetMaxTextureWidth(const Device& device)
{
    // The GL device's context is current on the thread that draws with it.
    if (dynamic_cast<const GlDevice*>(&device)) {
        GLint size = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
        // The size stays 0 if GL does not answer, and kMaxSurfaceSize is then used alone.
        // Otherwise the smaller of the two counts.
        return size > 0 ? std::min(uint32_t(size), kMaxSurfaceSize) : kMaxSurfaceSize;
    }
    // Read once into a local, so that the test and the returned value agree even if the limit is
    // changed in between.
    const uint32_t simulated = g_simulatedMaxTextureWidth;
    return simulated ? simulated : kMaxSurfaceSize;
}

}
