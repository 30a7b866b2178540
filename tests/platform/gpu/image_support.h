#pragma once
// Hand-assembled picture files for the decoder tests: every byte is written
// here field by field, so a reader that gets a field's order or size wrong
// fails against them.

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace imagetest {

struct Bytes {
    std::vector<uint8_t> v;

    Bytes& u8(uint32_t x)
    {
        v.push_back(uint8_t(x));
        return *this;
    }
    Bytes& u16(uint32_t x) { return u8(x).u8(x >> 8); }
    Bytes& u32(uint32_t x) { return u16(x).u16(x >> 16); }
    Bytes& be16(uint32_t x) { return u8(x >> 8).u8(x); }
    Bytes& be32(uint32_t x) { return be16(x >> 16).be16(x); }
    Bytes& str(const char* s)
    {
        while (*s)
            u8(uint8_t(*s++));
        return *this;
    }
    Bytes& bytes(const std::vector<uint8_t>& b)
    {
        v.insert(v.end(), b.begin(), b.end());
        return *this;
    }
    Bytes& fill(size_t n, uint8_t x)
    {
        v.insert(v.end(), n, x);
        return *this;
    }
    // B, G, R (and A) of an A8R8G8B8 colour, as pictures store them.
    Bytes& bgr(uint32_t argb) { return u8(argb).u8(argb >> 8).u8(argb >> 16); }
    Bytes& bgra(uint32_t argb) { return bgr(argb).u8(argb >> 24); }
    size_t size() const { return v.size(); }
    const uint8_t* data() const { return v.data(); }
    std::string text() const { return std::string(v.begin(), v.end()); }
};

// --- TGA

// 18-byte header.
inline Bytes TgaHeader(uint32_t type, uint32_t width, uint32_t height, uint32_t depth, uint32_t descriptor,
                       uint32_t mapType = 0, uint32_t mapFirst = 0, uint32_t mapLength = 0, uint32_t mapEntry = 0,
                       uint32_t idLength = 0)
{
    Bytes b;
    b.u8(idLength).u8(mapType).u8(type).u16(mapFirst).u16(mapLength).u8(mapEntry);
    b.u16(0).u16(0).u16(width).u16(height).u8(depth).u8(descriptor);
    return b;
}

// --- BMP

// File header and 40-byte info header; `dataOffset` points past the palette.
inline Bytes BmpHeaders(int32_t width, int32_t height, uint32_t bits, uint32_t compression, uint32_t paletteBytes,
                        uint32_t colorsUsed = 0, uint32_t extraAfterHeader = 0)
{
    Bytes b;
    const uint32_t offset = 14 + 40 + extraAfterHeader + paletteBytes;
    b.str("BM").u32(0).u32(0).u32(offset);
    b.u32(40).u32(uint32_t(width)).u32(uint32_t(height)).u16(1).u16(bits).u32(compression);
    b.u32(0).u32(2835).u32(2835).u32(colorsUsed).u32(0);
    return b;
}

// --- DDS

inline Bytes DdsHeader(uint32_t width, uint32_t height, uint32_t pfFlags, uint32_t fourCc, uint32_t bits = 0,
                       uint32_t r = 0, uint32_t g = 0, uint32_t bl = 0, uint32_t a = 0)
{
    Bytes b;
    b.str("DDS ").u32(124).u32(0x1007).u32(height).u32(width).u32(0).u32(0).u32(1);
    b.fill(44, 0);
    b.u32(32).u32(pfFlags).u32(fourCc).u32(bits).u32(r).u32(g).u32(bl).u32(a);
    b.u32(0x1000).u32(0).u32(0).u32(0).u32(0);
    return b;
}

inline uint32_t FourCc(const char* s)
{
    return uint32_t(uint8_t(s[0])) | (uint32_t(uint8_t(s[1])) << 8) | (uint32_t(uint8_t(s[2])) << 16) |
           (uint32_t(uint8_t(s[3])) << 24);
}

// --- PNG (chunks with their CRCs, image data in stored deflate blocks)

inline uint32_t Crc32(const uint8_t* p, size_t n, uint32_t crc = 0)
{
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void PngChunk(Bytes& out, const char* type, const std::vector<uint8_t>& data)
{
    out.be32(uint32_t(data.size()));
    Bytes body;
    body.str(type).bytes(data);
    out.bytes(body.v);
    out.be32(Crc32(body.data(), body.size()));
}

// zlib stream of stored blocks.
inline std::vector<uint8_t> ZlibStored(const std::vector<uint8_t>& raw)
{
    Bytes z;
    z.u8(0x78).u8(0x01);
    size_t pos = 0;
    do {
        const size_t n = std::min<size_t>(raw.size() - pos, 65535);
        const bool last = pos + n == raw.size();
        z.u8(last ? 1 : 0).u16(uint32_t(n)).u16(uint32_t(~n & 0xFFFF));
        z.v.insert(z.v.end(), raw.begin() + long(pos), raw.begin() + long(pos + n));
        pos += n;
    } while (pos < raw.size());
    uint32_t a = 1, b = 0;
    for (uint8_t c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    z.be32((b << 16) | a);
    return z.v;
}

// A PNG of colour type `colorType`, bit depth 8, no interlace; `rows` holds
// the unfiltered row bytes (each gets filter byte 0).
inline Bytes PngFile(uint32_t width, uint32_t height, uint32_t colorType, const std::vector<uint8_t>& rowBytes,
                     const std::vector<std::pair<std::string, std::vector<uint8_t>>>& extraChunks = {})
{
    Bytes f;
    f.u8(0x89).str("PNG").u8(0x0D).u8(0x0A).u8(0x1A).u8(0x0A);
    Bytes ihdr;
    ihdr.be32(width).be32(height).u8(8).u8(colorType).u8(0).u8(0).u8(0);
    PngChunk(f, "IHDR", ihdr.v);
    for (const auto& c : extraChunks)
        PngChunk(f, c.first.c_str(), c.second);
    std::vector<uint8_t> raw;
    const size_t rowLen = height ? rowBytes.size() / height : 0;
    for (uint32_t y = 0; y < height; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), rowBytes.begin() + long(y * rowLen), rowBytes.begin() + long((y + 1) * rowLen));
    }
    PngChunk(f, "IDAT", ZlibStored(raw));
    PngChunk(f, "IEND", {});
    return f;
}

// --- JPEG: one 8 x 8 grey block whose DC coefficient is 15 with a quantiser
// of 8, every AC coefficient 0: all 64 pixels decode to 128 + 15 = 143.
inline Bytes JpegGreyBlock(uint32_t width = 8, uint32_t height = 8)
{
    Bytes j;
    j.u8(0xFF).u8(0xD8);
    j.u8(0xFF).u8(0xDB).be16(67).u8(0x00).u8(8).fill(63, 1);  // quantisers
    j.u8(0xFF).u8(0xC0).be16(11).u8(8).be16(height).be16(width).u8(1).u8(1).u8(0x11).u8(0);
    j.u8(0xFF).u8(0xC4).be16(20).u8(0x00).u8(1).fill(15, 0).u8(0x04);  // DC: one code "0" for size 4
    j.u8(0xFF).u8(0xC4).be16(20).u8(0x10).u8(1).fill(15, 0).u8(0x00);  // AC: one code "0" for end of block
    j.u8(0xFF).u8(0xDA).be16(8).u8(1).u8(1).u8(0x00).u8(0).u8(63).u8(0);
    // "0" (size 4), "1111" (+15), "0" (end of block), padded with ones.
    j.u8(0x7B);
    j.u8(0xFF).u8(0xD9);
    return j;
}

}
