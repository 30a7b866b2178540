#pragma once
// A growable buffer of 16-bit indices, always in the managed pool (it
// survives device resets and never enters the graphics-object list).
// Growth re-creates the buffer empty, as for vertex buffers.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Singletone.h"
#include "engine/render/cDirectXGraphicsObject.h"

namespace platform::gpu {
class IndexBuffer;
}

class cIndexBuffer : public cDirectXGraphicsObject, public NoCopy {
public:
    cIndexBuffer();
    ~cIndexBuffer() override;

    // A different capacity releases the buffer and, for n > 0, creates a new one.
    void SetCapacity(uint32_t n);
    // Count = n; past the capacity the buffer grows to n + n / 10 + 2.
    void Resize(uint32_t n);
    // Locks indices [first, first + n) of the used range (n = 0: to the end;
    // cut to the count). Null for an empty range or without a buffer.
    uint16_t* Lock(uint32_t first, uint32_t n);
    // Ends the most recent Lock; false when nothing is locked.
    bool Unlock();
    bool Append(const uint16_t* indices, uint32_t n);
    // Count 0 and capacity exactly n, then Append.
    bool SetData(const uint16_t* indices, uint32_t n);
    // The device's index buffer.
    void Bind();

    uint32_t GetCount() const { return m_count; }
    uint32_t GetCapacity() const { return m_capacity; }
    bool HasBuffer() const { return m_buffer != nullptr; }
    std::shared_ptr<platform::gpu::IndexBuffer> GetBuffer() const { return m_buffer; }

private:
    // A buffer of the capacity holding `initial` (capacity indices) or zeros;
    // none for capacity 0 or without a device.
    void CreateBuffer(const uint16_t* initial);

    std::shared_ptr<platform::gpu::IndexBuffer> m_buffer;
    uint32_t m_count = 0;
    uint32_t m_capacity = 0;
    std::vector<std::shared_ptr<platform::gpu::IndexBuffer>> m_locked;
};
