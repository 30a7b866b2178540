/*
 * Keeps 16-bit indices in one device buffer and makes that buffer anew whenever its capacity
 * changes. Append goes through Resize, Lock and Unlock, while SetData either reuses that path or
 * hands the indices straight to the creation call. There is no mutex here, so calls on one object
 * from several threads must be ordered by the callers.
 */
#include "engine/render/cIndexBuffer.h"

#include <algorithm>
#include <cstring>

#include "engine/core/cLog.h"
#include "engine/render/cGraphics.h"
#include "engine/render/cVertexBuffer.h"

using namespace platform::gpu;

cIndexBuffer::cIndexBuffer() = default;

cIndexBuffer::~cIndexBuffer()
{
    for (auto& locked : m_locked)
        locked->Unlock();
    m_locked.clear();
    m_buffer.reset();
}

void cIndexBuffer::SetCapacity(uint32_t n)
{
    if (n == m_capacity)
        return;
    m_capacity = n;
    m_count = std::min(m_count, n);
    CreateBuffer(nullptr);
}

void cIndexBuffer::CreateBuffer(const uint16_t* initial)
{
    m_buffer.reset();
    if (m_capacity == 0)
        return;
    Device* device = cGraphics::GetDevice();
    if (!device)
        return;
    const uint32_t n = m_capacity;
    Result r = Result::OutOfMemory;
    // An index takes 2 bytes, so above 2147483647 indices n * 2 would wrap; such a size keeps
    // OutOfMemory and never reaches the device.
    if (n <= UINT32_MAX / 2)
        r = device->CreateIndexBuffer(n * 2, UsageWriteOnly, Format::Index16, Pool::Managed, m_buffer, initial);
    if (!Succeeded(r)) {
        m_buffer.reset();
        LOG_ERROR("Index buffer of %u indices not created: %s", n, ResultName(r));
    }
}

void cIndexBuffer::Resize(uint32_t n)
{
    if (n == m_count)
        return;
    if (n > m_capacity)
        SetCapacity(cVertexBuffer::GrownCapacity(n));
    m_count = n;
}

uint16_t* cIndexBuffer::Lock(uint32_t first, uint32_t n)
{
    if (first >= m_count || !m_buffer)
        return nullptr;
    // With a count of 10, first 8 and n 5, only 2 indices are locked. The subtraction cannot wrap,
    // as first < m_count here.
    if (n == 0 || n > m_count - first)
        n = m_count - first;
    void* data = nullptr;
    if (!Succeeded(m_buffer->Lock(first * 2, n * 2, &data, 0)))
        return nullptr;
    // Remembers the very buffer that was locked, so Unlock still reaches it if SetCapacity
    // replaces m_buffer in between.
    m_locked.push_back(m_buffer);
    return static_cast<uint16_t*>(data);
}

bool cIndexBuffer::Unlock()
{
    if (m_locked.empty())
        return false;
    std::shared_ptr<IndexBuffer> buffer = std::move(m_locked.back());
    m_locked.pop_back();
    return Succeeded(buffer->Unlock());
}

bool cIndexBuffer::Append(const uint16_t* indices, uint32_t n)
{
    if (n == 0)
        return true;
    if (!indices || n > UINT32_MAX - m_count)
        return false;
    const uint32_t old = m_count;
    Resize(old + n);
    uint16_t* data = Lock(old, n);
    if (!data)
        return false;
    std::memcpy(data, indices, size_t(n) * 2);
    return Unlock();
}

bool cIndexBuffer::SetData(const uint16_t* indices, uint32_t n)
{
    // The count drops first so that Append writes from index 0.
    m_count = 0;
    if (n == m_capacity || !indices) {
        SetCapacity(n);
        return Append(indices, n);
    }
    // A new buffer anyway: made holding the indices (one copy).
    m_capacity = n;
    CreateBuffer(indices);
    if (!m_buffer)
        return n == 0;
    m_count = n;
    return true;
}

void cIndexBuffer::Bind()
{
    if (Device* device = cGraphics::GetDevice())
        device->SetIndices(m_buffer);
}
