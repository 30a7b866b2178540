#pragma once
// Hand-assembled picture files for the decoder tests: every byte is written
// here field by field, so a reader that gets a field's order or size wrong
// fails against them.

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/byte_writer.h"

namespace imagetest {

// Pixels stored B, G, R (and A) are an A8R8G8B8 colour's low three (four)
// bytes little-endian: U24 (U32) of the builder.

// --- TGA

// 18-byte header.
inline kit::ByteWriter TgaHeader(uint32_t type, uint32_t width, uint32_t height, uint32_t depth, uint32_t descriptor,
                       uint32_t mapType = 0, uint32_t mapFirst = 0, uint32_t mapLength = 0, uint32_t mapEntry = 0,
                       uint32_t idLength = 0)
{
    kit::ByteWriter b;
    b.U8(idLength).U8(mapType).U8(type).U16(mapFirst).U16(mapLength).U8(mapEntry);
    b.U16(0).U16(0).U16(width).U16(height).U8(depth).U8(descriptor);
    return b;
}

// --- BMP

// File header and 40-byte info header; `dataOffset` points past the palette.
inline kit::ByteWriter BmpHeaders(int32_t width, int32_t height, uint32_t bits, uint32_t compression, uint32_t paletteBytes,
                        uint32_t colorsUsed = 0, uint32_t extraAfterHeader = 0)
{
    kit::ByteWriter b;
    const uint32_t offset = 14 + 40 + extraAfterHeader + paletteBytes;
    b.Raw("BM").U32(0).U32(0).U32(offset);
    b.U32(40).U32(uint32_t(width)).U32(uint32_t(height)).U16(1).U16(bits).U32(compression);
    b.U32(0).U32(2835).U32(2835).U32(colorsUsed).U32(0);
    return b;
}

// --- DDS

inline kit::ByteWriter DdsHeader(uint32_t width, uint32_t height, uint32_t pfFlags, uint32_t fourCc, uint32_t bits = 0,
                       uint32_t r = 0, uint32_t g = 0, uint32_t bl = 0, uint32_t a = 0)
{
    kit::ByteWriter b;
    b.Raw("DDS ").U32(124).U32(0x1007).U32(height).U32(width).U32(0).U32(0).U32(1);
    b.Fill(44, 0);
    b.U32(32).U32(pfFlags).U32(fourCc).U32(bits).U32(r).U32(g).U32(bl).U32(a);
    b.U32(0x1000).U32(0).U32(0).U32(0).U32(0);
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

inline void PngChunk(kit::ByteWriter& out, const char* type, const std::vector<uint8_t>& data)
{
    out.U32BE(uint32_t(data.size()));
    kit::ByteWriter body;
    body.Raw(type).Raw(data);
    out.Raw(body.bytes);
    out.U32BE(Crc32(body.bytes.data(), body.Size()));
}

// zlib stream of stored blocks.
inline std::vector<uint8_t> ZlibStored(const std::vector<uint8_t>& raw)
{
    kit::ByteWriter z;
    z.U8(0x78).U8(0x01);
    size_t pos = 0;
    do {
        const size_t n = std::min<size_t>(raw.size() - pos, 65535);
        const bool last = pos + n == raw.size();
        z.U8(last ? 1 : 0).U16(uint32_t(n)).U16(uint32_t(~n & 0xFFFF));
        z.bytes.insert(z.bytes.end(), raw.begin() + long(pos), raw.begin() + long(pos + n));
        pos += n;
    } while (pos < raw.size());
    uint32_t a = 1, b = 0;
    for (uint8_t c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    z.U32BE((b << 16) | a);
    return z.bytes;
}

// A PNG of colour type `colorType`, bit depth 8, no interlace; `rows` holds
// the unfiltered row bytes (each gets filter byte 0).
inline kit::ByteWriter PngFile(uint32_t width, uint32_t height, uint32_t colorType, const std::vector<uint8_t>& rowBytes,
                     const std::vector<std::pair<std::string, std::vector<uint8_t>>>& extraChunks = {})
{
    kit::ByteWriter f;
    f.U8(0x89).Raw("PNG").U8(0x0D).U8(0x0A).U8(0x1A).U8(0x0A);
    kit::ByteWriter ihdr;
    ihdr.U32BE(width).U32BE(height).U8(8).U8(colorType).U8(0).U8(0).U8(0);
    PngChunk(f, "IHDR", ihdr.bytes);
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
inline kit::ByteWriter JpegGreyBlock(uint32_t width = 8, uint32_t height = 8)
{
    kit::ByteWriter j;
    j.U8(0xFF).U8(0xD8);
    j.U8(0xFF).U8(0xDB).U16BE(67).U8(0x00).U8(8).Fill(63, 1);  // quantisers
    j.U8(0xFF).U8(0xC0).U16BE(11).U8(8).U16BE(height).U16BE(width).U8(1).U8(1).U8(0x11).U8(0);
    j.U8(0xFF).U8(0xC4).U16BE(20).U8(0x00).U8(1).Fill(15, 0).U8(0x04);  // DC: one code "0" for size 4
    j.U8(0xFF).U8(0xC4).U16BE(20).U8(0x10).U8(1).Fill(15, 0).U8(0x00);  // AC: one code "0" for end of block
    j.U8(0xFF).U8(0xDA).U16BE(8).U8(1).U8(1).U8(0x00).U8(0).U8(63).U8(0);
    // "0" (size 4), "1111" (+15), "0" (end of block), padded with ones.
    j.U8(0x7B);
    j.U8(0xFF).U8(0xD9);
    return j;
}

}
