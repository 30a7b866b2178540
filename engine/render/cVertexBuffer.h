#pragma once
// A growable vertex buffer of one flexible vertex format.
//
// Managed buffers (the default) survive device resets by themselves. Dynamic
// buffers live in the default pool and enter the graphics-object list: on a
// device loss they give their buffer up (keeping a copy of the vertices in
// use), and after the reset they get a buffer of the old capacity with those
// vertices back.
//
// Growth re-creates the buffer empty: callers write the whole used range
// after sizing (SetData, or Resize and a Lock of the range).
//
// A buffer may be built and filled on a loader thread while the main thread
// resets the device; its own lock keeps the two apart. A pointer returned by
// Lock stays valid until the matching Unlock even when a reset replaces the
// buffer in between (what was written there is then lost, like any contents
// of a default-pool buffer across a reset).

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/Singletone.h"
#include "engine/render/cDirectXGraphicsObject.h"

namespace platform::gpu {
class VertexBuffer;
}

class cVertexBuffer : public cDirectXGraphicsObject, public NoCopy {
public:
    cVertexBuffer();
    // A non-zero format sets format and stride (no buffer yet).
    explicit cVertexBuffer(uint32_t fvf);
    // Leaves the graphics-object list first, then releases the buffer.
    ~cVertexBuffer() override;

    // Another format: new stride, buffer released, count 0.
    void SetFVF(uint32_t fvf);
    // Dynamic: default pool, discard locks and the graphics-object list.
    // A change releases the buffer (capacity and count 0).
    void SetDynamic(bool dynamic);
    // A different capacity releases the buffer (contents are not carried
    // over), cuts the count to it and, for n > 0, creates a new buffer.
    void SetCapacity(uint32_t n);
    // Count = n; past the capacity the buffer grows to n + n / 10 + 2.
    void Resize(uint32_t n);
    // Locks vertices [first, first + n) of the used range (n = 0: to the
    // end; cut to the count). Null for an empty range or without a buffer.
    // A dynamic buffer locked without keep discards its old contents.
    void* Lock(uint32_t first, uint32_t n, bool keep);
    // Ends the most recent Lock; false when nothing is locked.
    bool Unlock();
    // Appends n vertices (growing as Resize does); false when they could not be written.
    bool Append(const void* vertices, uint32_t n);
    // Count 0, then Append.
    bool SetData(const void* vertices, uint32_t n);
    // Capacity and count exactly n, in a new buffer made holding these
    // vertices (one copy, nothing cleared first); false when it could not be made.
    bool Create(const void* vertices, uint32_t n);
    // Overwrites the first min(n, count) vertices; count and capacity unchanged.
    bool Write(const void* vertices, uint32_t n);
    // Stream 0 and the vertex format of the device.
    void Bind();
    // Byte offset inside a vertex of this format of one element: the
    // position (FVF XYZ bit), the normal, the diffuse colour, or texture set
    // t (request bits 8-11 equal to t; every set two floats). An element the
    // format lacks gives the offset reached by the walk.
    uint32_t GetElementOffset(uint32_t element) const;

    void OnLostDevice() override;
    void OnResetDevice() override;

    uint32_t GetCount() const;
    uint32_t GetCapacity() const;
    uint32_t GetStride() const;
    uint32_t GetFVF() const;
    bool IsDynamic() const;
    bool HasBuffer() const;
    // The device buffer (null while there is none).
    std::shared_ptr<platform::gpu::VertexBuffer> GetBuffer() const;

    // Capacity a growth to n vertices gives.
    static uint32_t GrownCapacity(uint32_t n);

private:
    void SetCapacityLocked(uint32_t n);
    void CreateBufferLocked(const void* initial = nullptr);
    void ResizeLocked(uint32_t n);
    bool CopyInLocked(uint32_t first, const void* vertices, uint32_t n, uint32_t flags);

    mutable std::mutex m_lock;
    std::shared_ptr<platform::gpu::VertexBuffer> m_buffer;
    uint32_t m_count = 0;
    uint32_t m_capacity = 0;
    uint32_t m_stride = 0;
    uint32_t m_format = 0;
    bool m_dynamic = false;
    // Buffers locked by Lock and not yet unlocked, most recent last.
    std::vector<std::shared_ptr<platform::gpu::VertexBuffer>> m_locked;
    // The vertices in use, kept from a device loss to the next reset.
    std::vector<uint8_t> m_saved;
};
