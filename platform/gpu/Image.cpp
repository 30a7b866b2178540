/*
 * Converts pixels between 32-bit ARGB words and the byte layouts of the texture formats, and turns
 * a picture into a texture with power-of-two sides. CreateTextureFromImage checks its input,
 * creates and locks the texture, writes the rows through PackPixel or by plain copy, pads the rest
 * with one prepared pixel, then unlocks. The caller's pointer is set last, so a failure leaves it
 * null. UnpackPixel reverses PackPixel, apart from the bits a narrow format drops.
 */
#include "platform/gpu/Image.h"

#include <bit>
#include <cstring>

#include "platform/common/ByteOrder.h"
#include "platform/gpu/GpuDevice.h"

namespace platform::gpu {

uint32_t NextPowerOfTwo(uint32_t n)
{
    if (n <= 1)
        return 1;
    // Above 2^31 the doubling below would shift p out to 0 and the loop would never end.
    if (n > 0x80000000u)
        return 0;
    uint32_t p = 1;
    while (p < n)
        p <<= 1;
    return p;
}

namespace {

// Rounds to nearest instead of cutting off: 128 to five bits is (128 * 31 + 127) / 255 = 16, and
// 255 gives the full 31.
uint32_t Scale(uint32_t v8, uint32_t maxOut) { return (v8 * maxOut + 127) / 255; }
// Refills the low bits from the top ones, so 0 stays 0 and 31 becomes 248 | 7 = 255; a bare shift
// would leave white at 248.
uint32_t Expand5(uint32_t v) { return (v << 3) | (v >> 2); }
uint32_t Expand6(uint32_t v) { return (v << 2) | (v >> 4); }

void Put16(uint8_t* dst, uint32_t v) { StoreLe16(dst, uint16_t(v)); }

uint32_t Get16(const uint8_t* src) { return LoadLe16(src); }

}  // namespace

bool PackPixel(uint32_t argb, Format format, uint8_t* dst)
{
    const uint32_t a = argb >> 24, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    switch (format) {
    case Format::A8R8G8B8:
    case Format::X8R8G8B8: {
        const uint32_t v = format == Format::X8R8G8B8 ? (argb | 0xFF000000u) : argb;
        StoreLe32(dst, v);
        return true;
    }
    case Format::R8G8B8:
        dst[0] = uint8_t(b);
        dst[1] = uint8_t(g);
        dst[2] = uint8_t(r);
        return true;
    case Format::R5G6B5:
        Put16(dst, (Scale(r, 31) << 11) | (Scale(g, 63) << 5) | Scale(b, 31));
        return true;
    case Format::A1R5G5B5:
    case Format::X1R5G5B5: {
        // One bit of alpha: 128 and up counts as opaque, 127 and below as transparent.
        const uint32_t a1 = format == Format::X1R5G5B5 ? 1 : (a >= 128 ? 1 : 0);
        Put16(dst, (a1 << 15) | (Scale(r, 31) << 10) | (Scale(g, 31) << 5) | Scale(b, 31));
        return true;
    }
    case Format::A4R4G4B4:
    case Format::X4R4G4B4: {
        const uint32_t a4 = format == Format::X4R4G4B4 ? 15 : Scale(a, 15);
        Put16(dst, (a4 << 12) | (Scale(r, 15) << 8) | (Scale(g, 15) << 4) | Scale(b, 15));
        return true;
    }
    default: return false;
    }
}

bool UnpackPixel(const uint8_t* src, Format format, uint32_t& argb)
{
    switch (format) {
    case Format::A8R8G8B8:
    case Format::X8R8G8B8:
        argb = LoadLe32(src);
        if (format == Format::X8R8G8B8)
            argb |= 0xFF000000u;
        return true;
    case Format::R8G8B8:
        argb = 0xFF000000u | (uint32_t(src[2]) << 16) | (uint32_t(src[1]) << 8) | src[0];
        return true;
    case Format::R5G6B5: {
        const uint32_t v = Get16(src);
        argb = 0xFF000000u | (Expand5(v >> 11) << 16) | (Expand6((v >> 5) & 63) << 8) | Expand5(v & 31);
        return true;
    }
    case Format::A1R5G5B5:
    case Format::X1R5G5B5: {
        const uint32_t v = Get16(src);
        const uint32_t a = (format == Format::X1R5G5B5 || (v & 0x8000)) ? 0xFF : 0;
        argb = (a << 24) | (Expand5((v >> 10) & 31) << 16) | (Expand5((v >> 5) & 31) << 8) | Expand5(v & 31);
        return true;
    }
    case Format::A4R4G4B4:
    case Format::X4R4G4B4: {
        const uint32_t v = Get16(src);
        // Four bits times 17 repeats the nibble: 8 gives 136 and 15 gives 255.
        const uint32_t a = format == Format::X4R4G4B4 ? 0xFF : ((v >> 12) & 15) * 17;
        argb = (a << 24) | (((v >> 8) & 15) * 17 << 16) | (((v >> 4) & 15) * 17 << 8) | ((v & 15) * 17);
        return true;
    }
    default: argb = 0; return false;
    }
}

Result CreateTextureFromImage(Device& device, const Image& image, Format format, Pool pool,
                              std::shared_ptr<Texture>& out)
{
    out.reset();
    // The row pointers and copies below rely on pixels holding exactly width x height words.
    if (image.width == 0 || image.height == 0 || image.pixels.size() != size_t(image.width) * image.height ||
        !IsColorFormat(format))
        return Result::InvalidCall;
    const uint32_t tw = NextPowerOfTwo(image.width), th = NextPowerOfTwo(image.height);
    if (tw == 0 || th == 0 || tw > kMaxSurfaceSize || th > kMaxSurfaceSize)
        return Result::OutOfMemory;
    std::shared_ptr<Texture> tex;
    Result r = device.CreateTexture(tw, th, 1, 0, format, pool, tex);
    if (r != Result::Ok)
        return r;
    LockedRect lr;
    r = tex->LockRect(0, lr, nullptr, 0);
    if (r != Result::Ok)
        return r;
    const uint32_t px = FormatPixelSize(format);
    auto* base = static_cast<uint8_t*>(lr.bits);
    // The picture's rows, then transparent black (opaque in formats without
    // alpha) to the power-of-two edges. A8R8G8B8 on a little-endian machine is
    // the picture's own words: whole rows are copied.
    const bool sameWords = format == Format::A8R8G8B8 && std::endian::native == std::endian::little;
    // Zeroed first, so that bytes a two- or three-byte format does not write cannot spoil the
    // zeroPad test.
    uint8_t pad[4] = {};
    PackPixel(0u, format, pad);
    const bool zeroPad = pad[0] == 0 && pad[1] == 0 && pad[2] == 0 && pad[3] == 0;
    auto fill = [&](uint8_t* dst, uint32_t count) {
        if (zeroPad) {
            std::memset(dst, 0, size_t(count) * px);
            return;
        }
        for (uint32_t i = 0; i < count; ++i, dst += px)
            std::memcpy(dst, pad, px);
    };
    for (uint32_t y = 0; y < th; ++y) {
        // Rows are stepped by the locked pitch, which may be longer than tw * px.
        uint8_t* row = base + size_t(y) * lr.pitch;
        if (y >= image.height) {
            fill(row, tw);
            continue;
        }
        const uint32_t* src = &image.pixels[size_t(y) * image.width];
        if (sameWords) {
            std::memcpy(row, src, size_t(image.width) * 4);
        } else {
            for (uint32_t x = 0; x < image.width; ++x)
                PackPixel(src[x], format, row + size_t(x) * px);
        }
        // Pads the right edge: a picture 300 wide in a 512 texture gets 212 pixels here, one whose
        // width is already a power of two gets none.
        fill(row + size_t(image.width) * px, tw - image.width);
    }
    tex->UnlockRect(0);
    out = std::move(tex);
    return Result::Ok;
}

}
