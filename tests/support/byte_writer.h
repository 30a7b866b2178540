#pragma once
// The one builder of hand-assembled binary fixtures (little-endian fields,
// and the big-endian ones some picture formats use), and reading
// little-endian values back out of bytes.

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

using Bytes = std::vector<uint8_t>;

struct ByteWriter {
    Bytes bytes;

    ByteWriter& U8(uint8_t v);
    ByteWriter& U16(uint16_t v);
    // The low three bytes (a B, G, R pixel of an A8R8G8B8 colour).
    ByteWriter& U24(uint32_t v);
    ByteWriter& U32(uint32_t v);
    ByteWriter& U16BE(uint16_t v);
    ByteWriter& U32BE(uint32_t v);
    ByteWriter& I32(int32_t v) { return U32(uint32_t(v)); }
    ByteWriter& F32(float v);
    // Four characters, no length (chunk tags).
    ByteWriter& Tag(const char (&four)[5]);
    // A 32-bit length, then the characters.
    ByteWriter& Str(const std::string& s);
    // A 32-bit count, then the 16-bit units.
    ByteWriter& WStr(const std::u16string& s);
    ByteWriter& Raw(const Bytes& b);
    ByteWriter& Raw(const std::string& s);
    // n bytes of value v.
    ByteWriter& Fill(size_t n, uint8_t v);
    uint32_t Size() const { return uint32_t(bytes.size()); }
    // The bytes as a string (files written as text, streams over a string).
    std::string Text() const { return std::string(bytes.begin(), bytes.end()); }
};

uint16_t Le16(const Bytes& b, size_t at);
uint32_t Le32(const Bytes& b, size_t at);
Bytes ToBytes(const std::string& text);
// n bytes of a fixed pseudo-random sequence of the seed.
Bytes RandomBytes(size_t n, uint32_t seed);

}
