#pragma once
// Device resources: vertex and index buffers, textures, surfaces, programs.
//
// Every resource keeps its data on the CPU (buffers and lockable textures hold
// a full copy) and is realized on the GPU by the device's own thread at its
// first use, so loader threads may create, fill and destroy resources while
// the main thread draws. Locks and Unlocks work on the CPU copy from any
// thread; a changed range is uploaded when the device next uses the resource.
// A resource destroyed on any thread hands its GPU objects back to the device,
// which frees them on its own thread; after the device is gone nothing is freed.
//
// The classes here hold what every backend shares (the CPU copy, the lock
// bookkeeping, the checks). Each backend derives its own object from each of
// them and keeps its GPU objects there; the device's Create calls make them.

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/gpu/GpuTypes.h"

namespace platform::gpu {

class Device;
class Texture;

namespace detail {
struct DeviceLink;
}

class Resource {
public:
    enum class Type { VertexBuffer, IndexBuffer, Texture, Surface, Program };

    Resource(const Resource&) = delete;
    Resource& operator=(const Resource&) = delete;
    virtual ~Resource();

    Type GetType() const { return m_type; }
    Pool GetPool() const { return m_pool; }
    // True once the device has made the GPU object (always false on the null device
    // until first use there too).
    bool IsRealized() const;

protected:
    Resource(std::shared_ptr<detail::DeviceLink> link, Type type, Pool pool);
    // For backends, under m_mutex: marks the GPU object made; true the first time.
    bool MarkRealizedLocked();

    friend class Device;

    std::shared_ptr<detail::DeviceLink> m_link;
    Type m_type;
    Pool m_pool;
    mutable std::mutex m_mutex;  // guards the CPU copy's bookkeeping
    bool m_realized = false;     // under m_mutex
};

// Shared by vertex and index buffers: a CPU copy with lock bookkeeping.
class BufferResource : public Resource {
public:
    // Locks `size` bytes from `offset` (size 0: to the end). A Discard lock of
    // a dynamic buffer starts a fresh buffer (old contents undefined); on other
    // buffers Discard and NoOverwrite are ignored. Locks nest; each needs its Unlock.
    Result Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags);
    Result Unlock();
    bool IsLocked() const;
    uint32_t GetLength() const { return m_length; }
    uint32_t GetUsage() const { return m_usage; }
    // Copies bytes of the CPU copy (for read-back and tests).
    Result ReadData(uint32_t offset, uint32_t size, void* out) const;

protected:
    BufferResource(std::shared_ptr<detail::DeviceLink> link, Type type, Pool pool, uint32_t length,
                   uint32_t usage);

    friend class Device;

    // Bytes that start uninitialised: the device fills them at creation
    // (with the caller's data or zeros) before anyone sees them.
    template <class T>
    struct UninitialisedAllocator : std::allocator<T> {
        template <class U>
        struct rebind {
            using other = UninitialisedAllocator<U>;
        };
        UninitialisedAllocator() = default;
        template <class U>
        UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}
        template <class U>
        void construct(U* p) noexcept
        {
            ::new (static_cast<void*>(p)) U;
        }
        template <class U, class... Args>
        void construct(U* p, Args&&... args)
        {
            ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
        }
    };

    uint32_t m_length;
    uint32_t m_usage;
    std::vector<uint8_t, UninitialisedAllocator<uint8_t>> m_data;
    int m_lockCount = 0;
    uint32_t m_dirtyBegin = 0, m_dirtyEnd = 0;  // bytes not yet on the GPU
    bool m_orphan = false;                      // a discard happened since the last upload
    uint64_t m_version = 0;                     // grows with every writing unlock
};

class VertexBuffer : public BufferResource {
public:
    VertexBufferDesc GetDesc() const;
    uint32_t GetFvf() const { return m_fvf; }

protected:
    VertexBuffer(std::shared_ptr<detail::DeviceLink> link, uint32_t length, uint32_t usage, uint32_t fvf, Pool pool);

private:
    uint32_t m_fvf;
};

class IndexBuffer : public BufferResource {
public:
    IndexBufferDesc GetDesc() const;
    uint32_t GetIndexCount() const { return m_length / 2; }
    // Smallest and largest index in [start, start + count); false for an empty
    // or out-of-range span. Remembers the last span it scanned.
    bool GetIndexRange(uint32_t start, uint32_t count, uint16_t& minIndex, uint16_t& maxIndex) const;

protected:
    IndexBuffer(std::shared_ptr<detail::DeviceLink> link, uint32_t length, uint32_t usage, Pool pool);

private:
    mutable uint64_t m_rangeVersion = ~0ull;
    mutable uint32_t m_rangeStart = 0, m_rangeCount = 0;
    mutable uint16_t m_rangeMin = 0, m_rangeMax = 0;
};

// A colour or depth-stencil surface: the back buffer, a depth-stencil surface,
// or level 0 of a texture (which it keeps alive).
class Surface : public Resource {
public:
    enum class Kind { BackBuffer, DepthStencil, TextureLevel };

    Kind GetKind() const { return m_kind; }
    SurfaceDesc GetDesc() const;
    // The texture of a texture level; null for the other kinds.
    std::shared_ptr<Texture> GetContainer() const { return m_container; }

protected:
    // Backends make the back buffer and depth-stencil surfaces; a texture
    // makes its own level's (a shared object: its pixels are the texture's).
    friend class Device;
    friend class Texture;
    Surface(std::shared_ptr<detail::DeviceLink> link, Kind kind, const SurfaceDesc& desc,
            std::shared_ptr<Texture> container);

    Kind m_kind;
    SurfaceDesc m_desc;  // the back buffer's and default depth surface's change on Reset
    std::shared_ptr<Texture> m_container;
};

// A 2D texture of one level. Lockable unless it is a render target; the
// picture's row 0 is its top row, as texture coordinate v = 0 samples it.
class Texture : public Resource, public std::enable_shared_from_this<Texture> {
public:
    uint32_t GetLevelCount() const { return 1; }
    Result GetLevelDesc(uint32_t level, SurfaceDesc& out) const;
    SurfaceDesc GetDesc() const { return m_desc; }
    bool IsRenderTarget() const { return (m_desc.usage & UsageRenderTarget) != 0; }
    // Locks level 0, whole or a rectangle; pitch is the bytes from one row to the next.
    Result LockRect(uint32_t level, LockedRect& out, const Rect* rect, uint32_t flags);
    Result UnlockRect(uint32_t level);
    bool IsLocked() const;
    // The surface of level 0 (the same object on every call while it lives).
    Result GetSurfaceLevel(uint32_t level, std::shared_ptr<Surface>& out);

protected:
    friend class Device;
    Texture(std::shared_ptr<detail::DeviceLink> link, const SurfaceDesc& desc);

    SurfaceDesc m_desc;
    uint32_t m_pitch = 0;
    // Zeroed by the system: a picture written over the whole texture right
    // away costs one pass over its memory, not two. A large picture has pages
    // of its own (platform::AllocateLargeBlock), which leave with it.
    struct ZeroedBytes {
        struct Free {
            size_t size;  // value-initialized (0) in an empty pointer
            void operator()(uint8_t* p) const;
        };
        std::unique_ptr<uint8_t[], Free> bytes;
        size_t count = 0;
        void Allocate(size_t n);  // throws std::bad_alloc
        uint8_t* data() { return bytes.get(); }
        const uint8_t* data() const { return bytes.get(); }
        size_t size() const { return count; }
    };
    ZeroedBytes m_data;  // empty for render targets
    int m_lockCount = 0;
    bool m_dirty = false;
    std::weak_ptr<Surface> m_surface;
};

// Called with the whole error text when a program fails to compile or link.
using ProgramErrorHandler = std::function<void(const std::string& errors)>;

// A GLSL 330 vertex + fragment program. Vertex inputs have fixed names and
// locations: a_Position, a_Normal, a_Color (diffuse, red green blue alpha),
// a_Specular, a_TexCoord0 .. a_TexCoord7. Matrices are uploaded as the 16
// floats stand, so in GLSL `M * v` is the row-vector product v x M.
// Uniform values are kept here and sent when the program is next used.
//
// Optional helpers the device fills when a program declares them:
//   uniform vec4 rqx_ClipPlane[6];   the user clip planes (world space); the
//       program writes gl_ClipDistance[i] for the planes it supports
//       (kGlslClipHelpers does it), and the device enables the planes that
//       the ClipPlaneEnable state lists only for such programs;
//   uniform int rqx_AlphaFunc; uniform float rqx_AlphaRef;  the alpha test
//       (kGlslAlphaTestHelpers gives rqx_AlphaTestFails(alpha)).
class Program : public Resource {
public:
    enum class Status { Pending, Ready, Failed };

    Status GetStatus() const;
    // Compiler and linker messages of a failed build, as one text.
    std::string GetErrors() const;
    const std::string& GetVertexSource() const { return m_vertexSource; }
    const std::string& GetFragmentSource() const { return m_fragmentSource; }

    // Set a uniform by name (arrays: the base name, values for consecutive
    // elements). False when the built program has no such uniform or the
    // value has the wrong shape; while the program is still pending the value
    // is kept and applied if the uniform exists.
    bool SetFloats(const std::string& name, const float* values, uint32_t count);
    bool SetFloat(const std::string& name, float value) { return SetFloats(name, &value, 1); }
    bool SetVector(const std::string& name, const float v[4]) { return SetFloats(name, v, 4); }
    bool SetMatrix(const std::string& name, const float m16[16]) { return SetFloats(name, m16, 16); }
    bool SetInts(const std::string& name, const int32_t* values, uint32_t count);
    bool SetInt(const std::string& name, int32_t value) { return SetInts(name, &value, 1); }
    // True once built and the uniform is active (used by the shader code).
    bool HasUniform(const std::string& name) const;
    // The value last set for a uniform (empty when never set).
    std::vector<float> GetFloats(const std::string& name) const;

    struct UniformInfo {
        int32_t location = -1;
        uint32_t backendType = 0;  // the backend's own code for the uniform's type
        uint32_t floats = 0;  // floats (or ints) per element
        uint32_t elements = 0;
        bool isInt = false;
    };
    struct UniformValue {
        std::vector<float> floats;
        std::vector<int32_t> ints;
        bool isInt = false;
        bool dirty = true;
    };

protected:
    friend class Device;
    Program(std::shared_ptr<detail::DeviceLink> link, std::string vs, std::string fs, ProgramErrorHandler onError);
    bool CheckShape(const std::string& name, uint32_t count, bool isInt) const;
    // For backends, under m_mutex: the build's outcome. A successful one keeps
    // the values set before it only for uniforms the program has.
    void SetBuiltLocked(std::map<std::string, UniformInfo> uniforms);
    void SetFailedLocked(std::string errors);

    std::string m_vertexSource, m_fragmentSource;
    ProgramErrorHandler m_onError;
    Status m_status = Status::Pending;
    std::string m_errors;
    std::map<std::string, UniformInfo> m_uniforms;  // filled when built
    std::map<std::string, UniformValue> m_values;
    bool m_wantsClipPlanes = false, m_wantsAlphaTest = false;
};

// GLSL helpers for programs (paste after the #version line).
extern const char* const kGlslClipHelpers;
extern const char* const kGlslAlphaTestHelpers;

}
