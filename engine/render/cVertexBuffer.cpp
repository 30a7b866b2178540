/*
 * Manages a vertex buffer whose layout and stride come from an FVF code. Static buffers live in
 * the managed pool; dynamic ones live in the default pool and in cGraphicsObjectList, so that
 * OnLostDevice can save their vertices and OnResetDevice can put them back. A change of format,
 * mode or capacity drops the buffer together with its contents. m_lock guards the members; methods
 * ending in Locked expect it to be held and must not take it, since std::mutex is not recursive.
 */
#include "engine/render/cVertexBuffer.h"

#include <algorithm>
#include <cstring>

#include "engine/core/cLog.h"
#include "engine/render/cGraphics.h"
#include "platform/gpu/VertexFormat.h"

using namespace platform::gpu;

cVertexBuffer::cVertexBuffer() = default;

cVertexBuffer::cVertexBuffer(uint32_t fvf)
{
    if (fvf != 0) {
        m_format = fvf;
        m_stride = GetFvfVertexSize(fvf);
    }
}

cVertexBuffer::~cVertexBuffer()
{
    // First out of the list: a reset on another thread must not reach this
    // object while it is being taken apart.
    cGraphicsObjectList::Remove(this);
    std::lock_guard<std::mutex> guard(m_lock);
    for (auto& locked : m_locked)
        locked->Unlock();
    m_locked.clear();
    m_buffer.reset();
}

uint32_t cVertexBuffer::GrownCapacity(uint32_t n)
{
    // Adds a tenth plus 2: 100 gives 112, and 5 still gives 7 although n / 10 is 0. The 64-bit sum
    // cannot wrap and is capped at UINT32_MAX.
    const uint64_t grown = uint64_t(n) + n / 10 + 2;
    return grown > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(grown);
}

void cVertexBuffer::SetFVF(uint32_t fvf)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (fvf == m_format)
        return;
    m_stride = GetFvfVertexSize(fvf);
    m_format = fvf;
    // A buffer of the old stride is no use any more.
    m_buffer.reset();
    m_saved.clear();
    m_capacity = 0;
    m_count = 0;
}

void cVertexBuffer::SetDynamic(bool dynamic)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (dynamic == m_dynamic)
            return;
        m_dynamic = dynamic;
    }
    // The list is entered and left without this object's lock held: a reset
    // takes the list's lock first and then this one.
    if (dynamic)
        cGraphicsObjectList::Add(this);
    else
        cGraphicsObjectList::Remove(this);
    // Usage and pool are fixed when a buffer is made, so the old one goes; the next growth makes
    // one for the new mode.
    std::lock_guard<std::mutex> guard(m_lock);
    SetCapacityLocked(0);
}

void cVertexBuffer::SetCapacity(uint32_t n)
{
    std::lock_guard<std::mutex> guard(m_lock);
    SetCapacityLocked(n);
}

void cVertexBuffer::SetCapacityLocked(uint32_t n)
{
    if (n == m_capacity)
        return;
    m_capacity = n;
    m_buffer.reset();
    m_saved.clear();
    // Only the count survives, cut to the new capacity. The vertices do not, so the caller has to
    // write them again.
    m_count = std::min(m_count, n);
    CreateBufferLocked();
}

void cVertexBuffer::CreateBufferLocked(const void* initial)
{
    m_buffer.reset();
    if (m_capacity == 0 || m_stride == 0)
        return;
    Device* device = cGraphics::GetDevice();
    if (!device)
        return;
    // Multiplied in 64 bits: 200000000 vertices of 32 bytes are 6400000000 bytes, which a 32-bit
    // product would wrap to a smaller size. Too large a result keeps OutOfMemory and skips the
    // device.
    const uint64_t bytes = uint64_t(m_stride) * m_capacity;
    Result r = Result::OutOfMemory;
    if (bytes <= UINT32_MAX) {
        const uint32_t usage = m_dynamic ? uint32_t(UsageDynamic) : uint32_t(UsageWriteOnly);
        r = device->CreateVertexBuffer(static_cast<uint32_t>(bytes), usage, m_format,
                                       m_dynamic ? Pool::Default : Pool::Managed, m_buffer, initial);
    }
    if (!Succeeded(r)) {
        m_buffer.reset();
        LOG_ERROR("Vertex buffer of %u vertices of %u bytes not created: %s", m_capacity, m_stride, ResultName(r));
    }
}

void cVertexBuffer::Resize(uint32_t n)
{
    std::lock_guard<std::mutex> guard(m_lock);
    ResizeLocked(n);
}

void cVertexBuffer::ResizeLocked(uint32_t n)
{
    if (n == m_count)
        return;
    if (n > m_capacity)
        SetCapacityLocked(GrownCapacity(n));
    m_count = n;
}

void* cVertexBuffer::Lock(uint32_t first, uint32_t n, bool keep)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (first >= m_count || !m_buffer)
        return nullptr;
    if (n == 0 || n > m_count - first)
        n = m_count - first;
    // Discarding lets the driver hand out fresh memory instead of waiting for the GPU, but the old
    // contents are lost. A caller that rewrites only part of a dynamic buffer must pass keep.
    const uint32_t flags = (m_dynamic && !keep) ? uint32_t(LockDiscard) : 0u;
    void* data = nullptr;
    if (!Succeeded(m_buffer->Lock(first * m_stride, n * m_stride, &data, flags)))
        return nullptr;
    // m_lock is released on return while the caller still writes through the pointer. The
    // reference held here keeps the buffer alive through a resize or a device loss, and tells
    // Unlock which one to end.
    m_locked.push_back(m_buffer);
    return data;
}

bool cVertexBuffer::Unlock()
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_locked.empty())
        return false;
    std::shared_ptr<VertexBuffer> buffer = std::move(m_locked.back());
    m_locked.pop_back();
    return Succeeded(buffer->Unlock());
}

bool cVertexBuffer::CopyInLocked(uint32_t first, const void* vertices, uint32_t n, uint32_t flags)
{
    // The range is not checked here: each caller makes sure that first + n fits the capacity.
    if (!m_buffer || n == 0)
        return false;
    void* data = nullptr;
    const size_t bytes = size_t(n) * m_stride;
    if (!Succeeded(m_buffer->Lock(first * m_stride, static_cast<uint32_t>(bytes), &data, flags)))
        return false;
    std::memcpy(data, vertices, bytes);
    return Succeeded(m_buffer->Unlock());
}

bool cVertexBuffer::Append(const void* vertices, uint32_t n)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (n == 0)
        return true;
    if (!vertices || n > UINT32_MAX - m_count)
        return false;
    const uint32_t old = m_count;
    // Growing replaces the buffer, and the vertices before old are not carried over. Code that
    // appends in several steps should reserve the room with SetCapacity first.
    ResizeLocked(old + n);
    return CopyInLocked(old, vertices, n, 0);
}

bool cVertexBuffer::SetData(const void* vertices, uint32_t n)
{
    {
        // A block of its own, because Append takes m_lock again and would deadlock if it were
        // still held. The capacity stays, so a large enough buffer is reused.
        std::lock_guard<std::mutex> guard(m_lock);
        m_count = 0;
    }
    return Append(vertices, n);
}

bool cVertexBuffer::Create(const void* vertices, uint32_t n)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_saved.clear();
    // Exactly n, without the reserve of GrownCapacity, and the buffer is made anew even when the
    // capacity is the same.
    m_capacity = n;
    m_count = 0;
    CreateBufferLocked(vertices);
    if (!m_buffer)
        return n == 0;
    m_count = n;
    return true;
}

bool cVertexBuffer::Write(const void* vertices, uint32_t n)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Overwrites from the start and never grows: with a count of 4 and n 6, only 4 vertices are
    // copied.
    const uint32_t count = std::min(n, m_count);
    if (count == 0)
        return true;
    if (!vertices)
        return false;
    return CopyInLocked(0, vertices, count, 0);
}

void cVertexBuffer::Bind()
{
    Device* device = cGraphics::GetDevice();
    if (!device)
        return;
    std::lock_guard<std::mutex> guard(m_lock);
    device->SetStreamSource(0, m_buffer, 0, m_stride);
    device->SetFVF(m_format);
}

uint32_t cVertexBuffer::GetElementOffset(uint32_t element) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Adds up the sizes of the parts that come before the element. With position, normal and
    // diffuse present, the normal is at 12, the diffuse colour at 24 and the first texture set at
    // 28.
    uint32_t offset = 0;
    if (m_format & FvfXyz) {
        if (element == FvfXyz)
            return 0;
        offset = 12;
    }
    if (m_format & FvfNormal) {
        if (element == FvfNormal)
            return offset;
        offset += 12;
    }
    if (m_format & FvfDiffuse) {
        if (element == FvfDiffuse)
            return offset;
        offset += 4;
    }
    const uint32_t set = (element & FvfTexCountMask) >> FvfTexCountShift;
    // Sets count from 1 and take 8 bytes each, so in that layout set 2 is at 28 + 8 = 36.
    if (set > 0)
        return offset + 8 * (set - 1);
    return offset;
}

void cVertexBuffer::OnLostDevice()
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_buffer)
        return; // lost already (a failed reset in between): the kept vertices stay
    m_saved.clear();
    // A range locked by its owner right now is being rewritten: nothing to keep.
    if (m_locked.empty() && m_count > 0) {
        // Only the used vertices are saved, not the spare capacity, and it has to happen before
        // the buffer is released below.
        m_saved.resize(size_t(m_count) * m_stride);
        if (!Succeeded(m_buffer->ReadData(0, static_cast<uint32_t>(m_saved.size()), m_saved.data())))
            m_saved.clear();
    }
    m_buffer.reset();
}

void cVertexBuffer::OnResetDevice()
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Count and capacity were kept through the loss, so the buffer returns at its old size and the
    // saved vertices are copied in afterwards.
    if (!m_buffer)
        CreateBufferLocked();
    if (m_buffer && !m_saved.empty() && m_saved.size() <= size_t(m_capacity) * m_stride && m_stride > 0)
        CopyInLocked(0, m_saved.data(), static_cast<uint32_t>(m_saved.size() / m_stride), 0);
    m_saved.clear();
}

uint32_t cVertexBuffer::GetCount() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_count;
}

uint32_t cVertexBuffer::GetCapacity() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_capacity;
}

uint32_t cVertexBuffer::GetStride() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_stride;
}

uint32_t cVertexBuffer::GetFVF() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_format;
}

bool cVertexBuffer::IsDynamic() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_dynamic;
}

bool cVertexBuffer::HasBuffer() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_buffer != nullptr;
}

std::shared_ptr<VertexBuffer> cVertexBuffer::GetBuffer() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    // The caller shares ownership; after a resize its pointer still refers to the old buffer.
    return m_buffer;
}
