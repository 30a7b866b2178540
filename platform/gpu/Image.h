#pragma once
// A picture in memory as 32-bit A8R8G8B8 pixels, row 0 at the top, and the
// conversions between it and the texture formats.
//
// Image decoders (PNG, JPEG, TGA, BMP, DDS) produce an Image from file bytes;
// CreateTextureFromImage then makes the texture the engine draws with.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gpu/GpuTypes.h"

namespace platform::gpu {

class Device;
class Texture;

struct Image {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint32_t> pixels;  // width x height, A8R8G8B8

    Image() = default;
    Image(uint32_t w, uint32_t h, uint32_t fill = 0) : width(w), height(h), pixels(size_t(w) * h, fill) {}
    uint32_t At(uint32_t x, uint32_t y) const { return pixels[size_t(y) * width + x]; }
    uint32_t& At(uint32_t x, uint32_t y) { return pixels[size_t(y) * width + x]; }
};

// Smallest power of two not below n (1 for 0); 0 when it would not fit 32 bits.
uint32_t NextPowerOfTwo(uint32_t n);

// One pixel between A8R8G8B8 and a lockable colour format. Formats without
// alpha read back as opaque; false for formats that cannot be converted.
bool PackPixel(uint32_t argb, Format format, uint8_t* dst);
bool UnpackPixel(const uint8_t* src, Format format, uint32_t& argb);

// A texture whose sides are the picture's rounded up to powers of two, with
// the picture at the top left and the rest transparent black.
Result CreateTextureFromImage(Device& device, const Image& image, Format format, Pool pool,
                              std::shared_ptr<Texture>& out);

}
