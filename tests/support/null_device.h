/*
 * Builds a device through the "null" adapter and fills vertex and index buffers on it by locking,
 * copying and unlocking. The helpers check each call with EXPECT_EQ, so a failure is recorded in
 * the running test without ending the helper. Buffers come back already unlocked and filled.
 */
#pragma once
// The CPU-only device of a known size for logic tests, and buffers filled on it.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/gpu/GpuDevice.h"

namespace kit {

using namespace platform::gpu;

inline std::unique_ptr<Device> MakeNullDevice(uint32_t width = 640, uint32_t height = 480, bool autoDepth = true,
                                              AdapterConfig config = {})
{
    auto adapter = CreateAdapter("null", config);
    PresentParameters p;
    p.backBufferWidth = width;
    p.backBufferHeight = height;
    p.enableAutoDepthStencil = autoDepth;
    std::unique_ptr<Device> device;
    EXPECT_EQ(adapter->CreateDevice(p, device), Result::Ok);
    return device;
}

struct ColorVertex {
    float x, y, z;
    uint32_t color;
};

// The copy reads exactly bytes from data, whatever layout fvf describes, so data must hold at
// least that many.
inline std::shared_ptr<VertexBuffer> MakeVertexBuffer(Device& d, const void* data, uint32_t bytes, uint32_t fvf,
                                                      uint32_t usage = UsageWriteOnly, Pool pool = Pool::Managed)
{
    std::shared_ptr<VertexBuffer> vb;
    EXPECT_EQ(d.CreateVertexBuffer(bytes, usage, fvf, pool, vb), Result::Ok);
    void* p = nullptr;
    EXPECT_EQ(vb->Lock(0, 0, &p, 0), Result::Ok);
    std::memcpy(p, data, bytes);
    EXPECT_EQ(vb->Unlock(), Result::Ok);
    return vb;
}

inline std::shared_ptr<IndexBuffer> MakeIndexBuffer(Device& d, const std::vector<uint16_t>& indices)
{
    std::shared_ptr<IndexBuffer> ib;
    // Two bytes for each index, to match Format::Index16: six indices give a 12-byte buffer.
    const uint32_t bytes = uint32_t(indices.size() * 2);
    EXPECT_EQ(d.CreateIndexBuffer(bytes, UsageWriteOnly, Format::Index16, Pool::Managed, ib), Result::Ok);
    void* p = nullptr;
    EXPECT_EQ(ib->Lock(0, 0, &p, 0), Result::Ok);
    std::memcpy(p, indices.data(), bytes);
    EXPECT_EQ(ib->Unlock(), Result::Ok);
    return ib;
}

}
