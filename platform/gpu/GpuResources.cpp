/*
 * Implements the CPU side of buffers, textures, surfaces and shader programs; no graphics API call
 * is made here. Writing locks record what changed in dirty ranges or flags, and program setters
 * store values marked dirty, for a backend to pick up when it uses the object. Each object's mutex
 * guards its lock count, dirty state and values. Methods ending in Locked, and CheckShape, expect
 * the caller to hold that mutex, while most public methods take it themselves. Since std::mutex is
 * not recursive, code already holding it must not call those public methods.
 */
#include "platform/gpu/GpuResources.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/gpu/GpuInternal.h"
#include "platform/system/Process.h"

namespace platform::gpu {

// The loop bound matches kMaxClipPlanes and both array sizes, so all must change together. A
// vertex with a negative distance lies on the clipped side of that plane.
const char* const kGlslClipHelpers =
    "uniform vec4 rqx_ClipPlane[6];\n"
    "out float gl_ClipDistance[6];\n"
    "void rqx_WriteClipDistances(vec4 worldPosition)\n"
    "{\n"
    "    for (int i = 0; i < 6; ++i)\n"
    "        gl_ClipDistance[i] = dot(worldPosition, rqx_ClipPlane[i]);\n"
    "}\n";

// The numbers tested are the Cmp values, and the result is true when the fragment fails. Alpha is
// rounded to 0..255 to compare with a reference on that scale: 0.5 becomes floor(127.5 + 0.5) =
// 128. Always (8) and unknown values fall through to false, so the fragment passes.
const char* const kGlslAlphaTestHelpers =
    "uniform int rqx_AlphaFunc;\n"
    "uniform float rqx_AlphaRef;\n"
    "bool rqx_AlphaTestFails(float alpha)\n"
    "{\n"
    "    float a = floor(clamp(alpha, 0.0, 1.0) * 255.0 + 0.5);\n"
    "    float r = rqx_AlphaRef;\n"
    "    if (rqx_AlphaFunc == 1) return true;\n"
    "    if (rqx_AlphaFunc == 2) return !(a < r);\n"
    "    if (rqx_AlphaFunc == 3) return !(a == r);\n"
    "    if (rqx_AlphaFunc == 4) return !(a <= r);\n"
    "    if (rqx_AlphaFunc == 5) return !(a > r);\n"
    "    if (rqx_AlphaFunc == 6) return !(a != r);\n"
    "    if (rqx_AlphaFunc == 7) return !(a >= r);\n"
    "    return false;\n"
    "}\n";

// ---- Resource

Resource::Resource(std::shared_ptr<detail::DeviceLink> link, Type type, Pool pool)
    : m_link(std::move(link)), m_type(type), m_pool(pool)
{
}

Resource::~Resource() = default;

bool Resource::MarkRealizedLocked()
{
    // Only the first call returns true, so a caller can tell a first realization from a repeat.
    if (m_realized)
        return false;
    m_realized = true;
    return true;
}

bool Resource::IsRealized() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_realized;
}

// ---- Buffers

BufferResource::BufferResource(std::shared_ptr<detail::DeviceLink> link, Type type, Pool pool, uint32_t length,
                               uint32_t usage)
    : Resource(std::move(link), type, pool), m_length(length), m_usage(usage), m_data(length)
{
    // The whole buffer starts dirty, so the first upload covers every byte and not just ranges
    // locked later.
    m_dirtyBegin = 0;
    m_dirtyEnd = length;
}

Result BufferResource::Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags)
{
    if (!data)
        return Result::InvalidCall;
    *data = nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    // An offset at the very end is refused, except in a zero-length buffer, where offset 0 is the
    // only one there is. Passing this check also keeps the subtractions below from wrapping.
    if (offset > m_length || (offset == m_length && m_length > 0))
        return Result::InvalidCall;
    if (size == 0)
        size = m_length - offset;
    // Compared by subtraction because offset + size could overflow 32 bits. With length 100 and
    // offset 40, size 0 has become 60, and 61 is refused.
    if (size > m_length - offset)
        return Result::InvalidCall;
    const bool dynamic = (m_usage & UsageDynamic) != 0;
    if (!(flags & LockReadOnly)) {
        // Discard widens the dirty range to the whole buffer, since a fresh GPU buffer holds none
        // of the old bytes. The CPU copy is neither cleared nor reallocated.
        if (dynamic && (flags & LockDiscard)) {
            // A fresh buffer: everything goes up again at the next use.
            m_orphan = true;
            m_dirtyBegin = 0;
            m_dirtyEnd = m_length;
        } else if (m_dirtyBegin >= m_dirtyEnd) {
            // Nothing was pending, so the range starts anew; merging with an empty range such as
            // 0..0 would drag in bytes from the start.
            m_dirtyBegin = offset;
            m_dirtyEnd = offset + size;
        } else {
            // One span covers all pending writes, gaps included: 0..8 followed by 32..48 gives
            // 0..48.
            m_dirtyBegin = std::min(m_dirtyBegin, offset);
            m_dirtyEnd = std::max(m_dirtyEnd, offset + size);
        }
        // Makes the index range remembered by GetIndexRange stale.
        ++m_version;
    }
    ++m_lockCount;
    *data = m_data.data() + offset;
    return Result::Ok;
}

Result BufferResource::Unlock()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_lockCount == 0)
        return Result::InvalidCall;
    --m_lockCount;
    return Result::Ok;
}

bool BufferResource::IsLocked() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lockCount > 0;
}

Result BufferResource::ReadData(uint32_t offset, uint32_t size, void* out) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Unlike Lock, size 0 means no bytes here, and an offset equal to the length is accepted with
    // it.
    if (!out || offset > m_length || size > m_length - offset)
        return Result::InvalidCall;
    if (size)
        std::memcpy(out, m_data.data() + offset, size);
    return Result::Ok;
}

VertexBuffer::VertexBuffer(std::shared_ptr<detail::DeviceLink> link, uint32_t length, uint32_t usage, uint32_t fvf,
                           Pool pool)
    : BufferResource(std::move(link), Type::VertexBuffer, pool, length, usage), m_fvf(fvf)
{
}

VertexBufferDesc VertexBuffer::GetDesc() const
{
    VertexBufferDesc d;
    d.length = m_length;
    d.usage = m_usage;
    d.fvf = m_fvf;
    d.pool = m_pool;
    return d;
}

IndexBuffer::IndexBuffer(std::shared_ptr<detail::DeviceLink> link, uint32_t length, uint32_t usage, Pool pool)
    : BufferResource(std::move(link), Type::IndexBuffer, pool, length, usage)
{
}

IndexBufferDesc IndexBuffer::GetDesc() const
{
    IndexBufferDesc d;
    d.length = m_length;
    d.usage = m_usage;
    d.pool = m_pool;
    return d;
}

// The result is cached in mutable fields, so even this const method needs the mutex. On failure
// the outputs are left untouched.
bool IndexBuffer::GetIndexRange(uint32_t start, uint32_t count, uint16_t& minIndex, uint16_t& maxIndex) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const uint32_t total = m_length / 2;
    // Written so that start + count cannot overflow. A 12-byte buffer has 6 indices; start 4 with
    // count 3 fails because only 2 remain.
    if (count == 0 || start > total || count > total - start)
        return false;
    // m_rangeVersion starts at the largest 64-bit value while m_version starts at 0, so the first
    // call scans.
    if (m_rangeVersion != m_version || m_rangeStart != start || m_rangeCount != count) {
        uint16_t lo = 0xFFFF, hi = 0;
        const uint8_t* p = m_data.data() + size_t(start) * 2;
        for (uint32_t i = 0; i < count; ++i) {
            uint16_t v;
            // memcpy reads the 16-bit value without casting the byte pointer, avoiding alignment
            // and aliasing trouble.
            std::memcpy(&v, p + size_t(i) * 2, 2);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        m_rangeVersion = m_version;
        m_rangeStart = start;
        m_rangeCount = count;
        m_rangeMin = lo;
        m_rangeMax = hi;
    }
    minIndex = m_rangeMin;
    maxIndex = m_rangeMax;
    return true;
}

// ---- Surfaces

Surface::Surface(std::shared_ptr<detail::DeviceLink> link, Kind kind, const SurfaceDesc& desc,
                 std::shared_ptr<Texture> container)
    : Resource(std::move(link), Type::Surface, desc.pool), m_kind(kind), m_desc(desc), m_container(std::move(container))
{
}

SurfaceDesc Surface::GetDesc() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_desc;
}

// ---- Textures

void Texture::ZeroedBytes::Free::operator()(uint8_t* p) const
{
    FreeLargeBlock(p, size);
}

void Texture::ZeroedBytes::Allocate(size_t n)
{
    uint8_t* p = static_cast<uint8_t*>(AllocateLargeBlock(n));
    if (!p)
        throw std::bad_alloc();
    // The deleter carries the block's size because FreeLargeBlock needs it along with the pointer.
    bytes = std::unique_ptr<uint8_t[], Free>(p, Free{n});
    count = n;
}

Texture::Texture(std::shared_ptr<detail::DeviceLink> link, const SurfaceDesc& desc)
    : Resource(std::move(link), Type::Texture, desc.pool), m_desc(desc)
{
    // Render targets get no CPU copy, and their pitch stays 0. Other textures have tightly packed
    // rows: 5 pixels of a 3-byte format give a pitch of 15. The product is widened to size_t
    // before multiplying by the height.
    if (!IsRenderTarget()) {
        m_pitch = desc.width * FormatPixelSize(desc.format);
        m_data.Allocate(size_t(m_pitch) * desc.height);
        m_dirty = true;
    }
}

Result Texture::GetLevelDesc(uint32_t level, SurfaceDesc& out) const
{
    if (level != 0)
        return Result::InvalidCall;
    out = m_desc;
    return Result::Ok;
}

// Unlike buffer locks, texture locks do not nest: a second one fails until UnlockRect. The output
// is cleared first, so a failed lock leaves null bits.
Result Texture::LockRect(uint32_t level, LockedRect& out, const Rect* rect, uint32_t flags)
{
    out = LockedRect{};
    if (level != 0 || IsRenderTarget())
        return Result::InvalidCall;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_lockCount > 0)
        return Result::InvalidCall;
    uint32_t x = 0, y = 0;
    if (rect) {
        // Right and bottom are exclusive, and empty rectangles are refused. The sign and order
        // tests come first, so right and bottom are positive when cast to unsigned.
        if (rect->left < 0 || rect->top < 0 || rect->left >= rect->right || rect->top >= rect->bottom ||
            uint32_t(rect->right) > m_desc.width || uint32_t(rect->bottom) > m_desc.height)
            return Result::InvalidCall;
        x = uint32_t(rect->left);
        y = uint32_t(rect->top);
    }
    ++m_lockCount;
    // Dirtiness is one flag for the whole texture; the locked rectangle is not recorded.
    if (!(flags & LockReadOnly))
        m_dirty = true;
    out.pitch = int32_t(m_pitch);
    // With 4-byte pixels and a pitch of 256, left 8 and top 2 give offset 2 * 256 + 8 * 4 = 544.
    out.bits = m_data.data() + size_t(y) * m_pitch + size_t(x) * FormatPixelSize(m_desc.format);
    return Result::Ok;
}

Result Texture::UnlockRect(uint32_t level)
{
    if (level != 0)
        return Result::InvalidCall;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_lockCount == 0)
        return Result::InvalidCall;
    --m_lockCount;
    return Result::Ok;
}

bool Texture::IsLocked() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lockCount > 0;
}

Result Texture::GetSurfaceLevel(uint32_t level, std::shared_ptr<Surface>& out)
{
    out.reset();
    if (level != 0)
        return Result::InvalidCall;
    std::lock_guard<std::mutex> lock(m_mutex);
    // The texture holds its surface weakly because the surface holds the texture strongly; two
    // strong references would keep both alive forever. Once the last user drops the surface, the
    // next call makes a new one.
    out = m_surface.lock();
    if (!out) {
        // The constructor is protected and open to Texture as a friend, which std::make_shared
        // could not use. shared_from_this needs the texture to be owned by a shared_ptr already.
        out.reset(new Surface(m_link, Surface::Kind::TextureLevel, m_desc, shared_from_this()));
        m_surface = out;
    }
    return Result::Ok;
}

// ---- Programs

Program::Program(std::shared_ptr<detail::DeviceLink> link, std::string vs, std::string fs, ProgramErrorHandler onError)
    : Resource(std::move(link), Type::Program, Pool::Managed),
      m_vertexSource(std::move(vs)),
      m_fragmentSource(std::move(fs)),
      m_onError(std::move(onError))
{
}

Program::Status Program::GetStatus() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_status;
}

std::string Program::GetErrors() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_errors;
}

bool Program::CheckShape(const std::string& name, uint32_t count, bool isInt) const
{
    // Before the build there are no shapes to compare with, so any non-empty value is accepted.
    if (m_status == Status::Pending)
        return count > 0;
    if (m_status == Status::Failed)
        return false;
    auto it = m_uniforms.find(name);
    if (it == m_uniforms.end())
        return false;
    const UniformInfo& u = it->second;
    // The count must be whole elements. For a vec4[6], 24 floats fit and 8 set the first two
    // elements, but 10 is not a multiple of 4 and 28 would be 7 elements.
    if (u.isInt != isInt || u.floats == 0 || count == 0 || count % u.floats != 0)
        return false;
    return count / u.floats <= u.elements;
}

void Program::SetBuiltLocked(std::map<std::string, UniformInfo> uniforms)
{
    m_uniforms = std::move(uniforms);
    // Values set before the build: drop those the program does not have.
    for (auto it = m_values.begin(); it != m_values.end();) {
        // erase returns the next iterator, so the loop advances exactly once either way. Kept
        // values are marked dirty because the new program has received none of them.
        if (!m_uniforms.count(it->first))
            it = m_values.erase(it);
        else
            (it++)->second.dirty = true;
    }
    m_wantsClipPlanes = m_uniforms.count("rqx_ClipPlane") != 0;
    m_wantsAlphaTest = m_uniforms.count("rqx_AlphaFunc") != 0;
    m_status = Status::Ready;
    m_realized = true;
}

void Program::SetFailedLocked(std::string errors)
{
    m_status = Status::Failed;
    // The fallback text keeps GetErrors from being empty for a failed program.
    m_errors = errors.empty() ? std::string("the program did not build") : std::move(errors);
}

bool Program::SetFloats(const std::string& name, const float* values, uint32_t count)
{
    if (!values)
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!CheckShape(name, count, false))
        return false;
    // The new value replaces the old one entirely, even when it covers fewer elements. Clearing
    // the other vector and setting isInt keeps one representation current, which GetFloats relies
    // on.
    UniformValue& v = m_values[name];
    v.isInt = false;
    v.floats.assign(values, values + count);
    v.ints.clear();
    v.dirty = true;
    return true;
}

bool Program::SetInts(const std::string& name, const int32_t* values, uint32_t count)
{
    if (!values)
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!CheckShape(name, count, true))
        return false;
    UniformValue& v = m_values[name];
    v.isInt = true;
    v.ints.assign(values, values + count);
    v.floats.clear();
    v.dirty = true;
    return true;
}

bool Program::HasUniform(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_status == Status::Ready && m_uniforms.count(name) != 0;
}

std::vector<float> Program::GetFloats(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_values.find(name);
    if (it == m_values.end())
        return {};
    if (!it->second.isInt)
        return it->second.floats;
    // Integers are converted one by one; magnitudes above 2^24 may lose precision as floats.
    return std::vector<float>(it->second.ints.begin(), it->second.ints.end());
}

}
