#pragma once
// Helpers shared by the image decoders (not for engine code).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <string>

#include "platform/common/ByteOrder.h"
#include "platform/gpu/ImageDecode.h"

namespace platform::gpu::imagedetail {

// Where the PNG decoder writes a picture of the given size: rows of B, G, R, A
// bytes `stride` apart, top row first; null when there is no memory for it.
using PngTarget = std::function<uint8_t*(uint32_t width, uint32_t height, size_t& stride)>;
ImageError DecodePngRows(const uint8_t* data, size_t size, uint32_t maxSide, const PngTarget& target,
                         std::string* detail);

// Bounds-checked little-endian reads over a byte range.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    size_t Size() const { return m_size; }
    size_t Position() const { return m_pos; }
    size_t Left() const { return m_pos <= m_size ? m_size - m_pos : 0; }
    bool Has(size_t n) const { return n <= Left(); }
    const uint8_t* Here() const { return m_data + m_pos; }

    bool Seek(size_t pos)
    {
        if (pos > m_size)
            return false;
        m_pos = pos;
        return true;
    }
    bool Skip(size_t n)
    {
        if (!Has(n))
            return false;
        m_pos += n;
        return true;
    }
    bool U8(uint32_t& v)
    {
        if (!Has(1))
            return false;
        v = m_data[m_pos++];
        return true;
    }
    bool U16(uint32_t& v)
    {
        if (!Has(2))
            return false;
        v = LoadLe16(m_data + m_pos);
        m_pos += 2;
        return true;
    }
    bool U32(uint32_t& v)
    {
        if (!Has(4))
            return false;
        v = LoadLe32(m_data + m_pos);
        m_pos += 4;
        return true;
    }
    bool I32(int32_t& v)
    {
        uint32_t u = 0;
        if (!U32(u))
            return false;
        v = int32_t(u);
        return true;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

inline uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return (a << 24) | (r << 16) | (g << 8) | b; }

// Fails with InvalidData and the reason.
inline ImageError Invalid(std::string* detail, const char* what)
{
    if (detail)
        *detail = what;
    return ImageError::InvalidData;
}

// Checks the picture's sides against the device's largest texture.
inline ImageError CheckSides(uint32_t width, uint32_t height, uint32_t maxSide, std::string* detail)
{
    if (width == 0 || height == 0)
        return Invalid(detail, "the picture has no pixels");
    const uint32_t tw = NextPowerOfTwo(width), th = NextPowerOfTwo(height);
    if (tw == 0 || th == 0 || tw > maxSide || th > maxSide) {
        if (detail)
            *detail = "the picture (" + std::to_string(width) + " x " + std::to_string(height) +
                      ") needs a texture larger than " + std::to_string(maxSide);
        return ImageError::TooLarge;
    }
    return ImageError::None;
}

// Sizes `out` for the picture; OutOfMemory when that fails.
inline ImageError Allocate(Image& out, uint32_t width, uint32_t height, uint32_t fill, std::string* detail)
{
    try {
        out.pixels.assign(size_t(width) * height, fill);
    } catch (const std::bad_alloc&) {
        out = Image();
        if (detail)
            *detail = "out of memory";
        return ImageError::OutOfMemory;
    }
    out.width = width;
    out.height = height;
    return ImageError::None;
}

// Value of a channel under `mask` scaled to 0..255; `absent` when the mask is 0.
uint32_t MaskedChannel(uint32_t pixel, uint32_t mask, uint32_t absent);

}
