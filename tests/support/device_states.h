/*
 * Walks the readable state of two devices side by side and reports each difference as a non-fatal
 * failure, so one run lists them all.
 */
#pragma once
// Every state a device keeps for drawing, compared between two devices: a
// device after a reset (or of another backend) against a fresh one.

#include <gtest/gtest.h>

#include <memory>

#include "platform/gpu/GpuDevice.h"

namespace kit {

// Neither device is changed. Plain values must be exactly equal, floats included, while bound
// objects are compared only by whether one is bound.
inline void ExpectSameStates(const platform::gpu::Device& actual, const platform::gpu::Device& fresh)
{
    using namespace platform::gpu;
    // Count ends each loop, so a state added to the enumeration before it is compared without a
    // change here. The number in the message is the enumerator's value.
    for (uint32_t r = 0; r < uint32_t(RenderState::Count); ++r)
        EXPECT_EQ(actual.GetRenderState(RenderState(r)), fresh.GetRenderState(RenderState(r))) << "render state " << r;
    for (uint32_t s = 0; s < kMaxTextureStages; ++s) {
        for (uint32_t t = 0; t < uint32_t(StageState::Count); ++t)
            EXPECT_EQ(actual.GetTextureStageState(s, StageState(t)), fresh.GetTextureStageState(s, StageState(t)))
                << "stage " << s << " state " << t;
        for (uint32_t t = 0; t < uint32_t(SamplerState::Count); ++t)
            EXPECT_EQ(actual.GetSamplerState(s, SamplerState(t)), fresh.GetSamplerState(s, SamplerState(t)))
                << "sampler " << s << " state " << t;
        // Each device has objects of its own, so their pointers would differ even when the states
        // agree; only null against not null can be compared.
        EXPECT_EQ(actual.GetTexture(s) == nullptr, fresh.GetTexture(s) == nullptr) << "texture " << s;
    }
    for (uint32_t t = 0; t < uint32_t(Transform::Count); ++t)
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(actual.GetTransform(Transform(t)).m[i], fresh.GetTransform(Transform(t)).m[i]) << "transform " << t;
    const Viewport& a = actual.GetViewport();
    const Viewport& f = fresh.GetViewport();
    EXPECT_EQ(a.x, f.x);
    EXPECT_EQ(a.y, f.y);
    EXPECT_EQ(a.width, f.width);
    EXPECT_EQ(a.height, f.height);
    EXPECT_EQ(a.minZ, f.minZ);
    EXPECT_EQ(a.maxZ, f.maxZ);
    EXPECT_EQ(actual.GetFVF(), fresh.GetFVF());
    EXPECT_EQ(actual.GetProgram() == nullptr, fresh.GetProgram() == nullptr);
    EXPECT_EQ(actual.GetState().stream == nullptr, fresh.GetState().stream == nullptr);
    EXPECT_EQ(actual.GetState().indices == nullptr, fresh.GetState().indices == nullptr);
}

}
