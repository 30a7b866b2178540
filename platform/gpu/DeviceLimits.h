#pragma once
// What a device can take, asked of the backend behind it.

#include <cstdint>

namespace platform::gpu {

class Device;

// The widest (and tallest) texture the device takes: OpenGL's own limit on
// the GL device (never above kMaxSurfaceSize, which every picture keeps
// to); on the CPU-only device, which has no limit of its own, the one it
// simulates (kMaxSurfaceSize unless set).
uint32_t GetMaxTextureWidth(const Device& device);
// The limit the CPU-only device simulates from now on (0: kMaxSurfaceSize).
void SimulateMaxTextureWidth(uint32_t width);

}
