#pragma once
// The OpenGL backend's objects: each shared resource class (GpuResources.h)
// with its GL object. The device (GlDevice.cpp) makes them and realizes them
// on its own thread at first use; a GL object dropped on any thread hands its
// name to the device's garbage, freed on the device's thread.

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/gpu/GpuDevice.h"
#include "platform/gpu/GpuResources.h"

namespace platform::gpu {

// The renderbuffer format of a depth-stencil format.
GLenum GlDepthFormat(Format format);
// Compiles and links with the fixed attribute locations; on failure returns 0
// and the compiler's and linker's messages.
GLuint BuildGlProgram(const std::string& vertexSource, const std::string& fragmentSource, std::string& errors);

// Names GL objects hand back when they go, from any thread; the device deletes
// them on its own thread. Once the device is gone they are simply dropped
// (they went with its context).
struct GlGarbage {
    // A texture's storage: its sides and GL format (internal 0: none that can
    // be used again).
    struct Storage {
        uint32_t width = 0, height = 0;
        GLenum internal = 0;
        bool operator==(const Storage&) const = default;
        // The bytes it holds (the 16-bit formats' two a texel, else four).
        size_t Bytes() const
        {
            const size_t texel = internal == GL_RGB5_A1 || internal == GL_RGBA4 ? 2 : 4;
            return size_t(width) * height * texel;
        }
    };
    struct Item {
        Resource::Type type;
        GLuint name;
        Storage storage;
    };
    std::mutex mutex;
    bool alive = true;
    std::vector<Item> items;

    void Retire(Resource::Type type, GLuint name) { Retire(type, name, Storage()); }
    void Retire(Resource::Type type, GLuint name, Storage storage)
    {
        if (name == 0)
            return;
        std::lock_guard<std::mutex> lock(mutex);
        if (alive)
            items.push_back({type, name, storage});
    }
    std::vector<Item> TakeAll()
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<Item> out;
        out.swap(items);
        return out;
    }
    void Close()
    {
        std::lock_guard<std::mutex> lock(mutex);
        alive = false;
        items.clear();
        kept.clear();
        keptBytes = 0;
    }

    // Textures of pictures that went, kept with their storage (device thread
    // only): a new picture of the same sides and format takes one and only
    // writes its pixels into it. Allocating a picture's storage costs more
    // than its upload (the driver's fresh memory is cleared and mapped page
    // by page), and a room change lets go of as many pictures as it takes.
    // At most about a room's pictures (the sample's take up to 68 MB): a
    // change holds both rooms' pictures for a while anyway.
    static constexpr size_t kKeptBytesAtMost = size_t(96) << 20;
    struct Kept {
        GLuint name;
        Storage storage;
        size_t bytes;
    };
    std::vector<Kept> kept;  // oldest first
    size_t keptBytes = 0;

    // A kept texture of that storage (0 without one), no longer kept.
    GLuint TakeKept(const Storage& storage)
    {
        for (size_t i = kept.size(); i-- > 0;)
            if (kept[i].storage == storage) {
                const GLuint name = kept[i].name;
                keptBytes -= kept[i].bytes;
                kept.erase(kept.begin() + std::ptrdiff_t(i));
                return name;
            }
        return 0;
    }
    // Every kept texture's name into dropped, to be deleted; the bytes they held.
    size_t DropKept(std::vector<GLuint>& dropped)
    {
        for (const Kept& k : kept)
            dropped.push_back(k.name);
        const size_t bytes = keptBytes;
        kept.clear();
        keptBytes = 0;
        return bytes;
    }
    // Keeps a texture that went; the names of those that no longer fit
    // (the oldest first), to be deleted, go to dropped. A texture larger
    // than all that is kept is dropped at once.
    void Keep(GLuint name, const Storage& storage, std::vector<GLuint>& dropped)
    {
        const size_t bytes = storage.Bytes();
        if (bytes > kKeptBytesAtMost) {
            dropped.push_back(name);
            return;
        }
        kept.push_back({name, storage, bytes});
        keptBytes += bytes;
        size_t first = 0;
        while (keptBytes > kKeptBytesAtMost) {
            keptBytes -= kept[first].bytes;
            dropped.push_back(kept[first++].name);
        }
        kept.erase(kept.begin(), kept.begin() + std::ptrdiff_t(first));
    }
};

// The GL name of one object; retired when the object goes.
class GlName {
public:
    GlName(std::shared_ptr<GlGarbage> garbage, Resource::Type type) : m_garbage(std::move(garbage)), m_type(type) {}
    ~GlName() { m_garbage->Retire(m_type, name, storage); }
    GlName(const GlName&) = delete;
    GlName& operator=(const GlName&) = delete;

    // A kept texture of that storage (0 without one): see GlGarbage::TakeKept.
    GLuint TakeKept(const GlGarbage::Storage& s) { return m_garbage->TakeKept(s); }

    GLuint name = 0;  // device thread only
    // A picture texture's storage, which a later picture may take when this
    // one goes (device thread only).
    GlGarbage::Storage storage;

private:
    std::shared_ptr<GlGarbage> m_garbage;
    Resource::Type m_type;
};

// A vertex or index buffer: the CPU copy goes up at first use, then only the
// bytes changed since.
template <class Base>
class GlBuffer final : public Base {
public:
    template <class... Args>
    explicit GlBuffer(std::shared_ptr<GlGarbage> garbage, Args&&... args)
        : Base(std::forward<Args>(args)...), m_gl(std::move(garbage), this->GetType())
    {
    }

    GLuint Name() const { return m_gl.name; }

    // Makes or refreshes the GL buffer and leaves it bound to target; true
    // when bytes went up (the binding changed on the way).
    bool Upload(GLenum target)
    {
        std::lock_guard<std::mutex> lock(this->m_mutex);
        GLuint& name = m_gl.name;
        const GLenum usage = (this->m_usage & UsageDynamic) ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
        const uint32_t length = this->m_length;
        const uint8_t* data = this->m_data.data();
        if (!name) {
            glGenBuffers(1, &name);
            glBindBuffer(target, name);
            glBufferData(target, GLsizeiptr(length), data, usage);
        } else if (this->m_dirtyBegin < this->m_dirtyEnd) {
            glBindBuffer(target, name);
            if (this->m_orphan || (this->m_dirtyEnd - this->m_dirtyBegin) == length)
                glBufferData(target, GLsizeiptr(length), data, usage);
            else
                glBufferSubData(target, GLintptr(this->m_dirtyBegin), GLsizeiptr(this->m_dirtyEnd - this->m_dirtyBegin),
                                data + this->m_dirtyBegin);
        } else {
            glBindBuffer(target, name);
            return false;
        }
        this->m_dirtyBegin = this->m_dirtyEnd = 0;
        this->m_orphan = false;
        this->MarkRealizedLocked();
        return true;
    }

private:
    GlName m_gl;
};

using GlVertexBuffer = GlBuffer<VertexBuffer>;
using GlIndexBuffer = GlBuffer<IndexBuffer>;

class GlTexture final : public Texture {
public:
    GlTexture(std::shared_ptr<GlGarbage> garbage, std::shared_ptr<detail::DeviceLink> link, const SurfaceDesc& desc)
        : Texture(std::move(link), desc), m_gl(std::move(garbage), Type::Texture)
    {
    }

    // Makes the GL texture or refreshes it from a changed CPU copy (on the
    // upload unit); counts uploads. Returns the name.
    GLuint Ensure(uint64_t& uploads);

private:
    GlName m_gl;
};

// The back buffer (a texture, which the present draws from as it is) or a
// depth-stencil surface (a renderbuffer). (A texture level's surface is the
// shared kind; its pixels are its GlTexture's.)
class GlSurface final : public Surface {
public:
    GlSurface(std::shared_ptr<GlGarbage> garbage, std::shared_ptr<detail::DeviceLink> link, Kind kind,
              const SurfaceDesc& desc)
        : Surface(std::move(link), kind, desc, nullptr),
          m_gl(std::move(garbage), kind == Kind::BackBuffer ? Type::Texture : Type::Surface)
    {
    }

    // A texture's name for the back buffer, else a renderbuffer's.
    GLuint Name() const { return m_gl.name; }
    bool IsTexture() const { return GetKind() == Kind::BackBuffer; }

    // (Re)allocates the surface's storage (device resets). Storage of the
    // same format and size is kept: its contents are undefined after a reset
    // either way, and a new one costs clearing all its memory. Returns the GL
    // error the allocation raised (GL_NO_ERROR when none).
    GLenum Store(GLenum internalFormat, uint32_t width, uint32_t height);

    // A depth-stencil surface made at its first use; counts uploads.
    GLuint EnsureDepth(uint64_t& uploads);

private:
    GlName m_gl;
    GLenum m_storedFormat = 0;
    uint32_t m_storedWidth = 0;
    uint32_t m_storedHeight = 0;
};

class GlProgram final : public Program {
public:
    GlProgram(std::shared_ptr<GlGarbage> garbage, std::shared_ptr<detail::DeviceLink> link, std::string vs,
              std::string fs, ProgramErrorHandler onError)
        : Program(std::move(link), std::move(vs), std::move(fs), std::move(onError)),
          m_gl(std::move(garbage), Type::Program)
    {
    }

    GLuint Name() const { return m_gl.name; }
    void Build();
    void UploadUniforms();
    // Fills the clip-plane and alpha-test helpers the program declares;
    // returns the clip planes to enable (none when it writes no clip distances).
    uint32_t ApplyHelpers(const DeviceState& state, uint32_t clipMask);

private:
    GlName m_gl;
};

}
