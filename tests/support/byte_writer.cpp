/*
 * Appends fields to one growing vector and returns the writer, so calls chain in the order of the
 * layout. Multi-byte values are split by shifts, which makes the result independent of the host's
 * byte order; Le16 and Le32 reverse the little-endian form.
 */
#include "support/byte_writer.h"

#include <cstring>
#include <random>

namespace kit {

ByteWriter& ByteWriter::U8(uint8_t v)
{
    bytes.push_back(v);
    return *this;
}

ByteWriter& ByteWriter::U16(uint16_t v)
{
    bytes.push_back(uint8_t(v));
    bytes.push_back(uint8_t(v >> 8));
    return *this;
}

// The top byte is dropped: 0x11AABBCC is written as CC BB AA.
ByteWriter& ByteWriter::U24(uint32_t v)
{
    for (int i = 0; i < 3; ++i)
        bytes.push_back(uint8_t(v >> (8 * i)));
    return *this;
}

ByteWriter& ByteWriter::U32(uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(uint8_t(v >> (8 * i)));
    return *this;
}

ByteWriter& ByteWriter::U16BE(uint16_t v)
{
    bytes.push_back(uint8_t(v >> 8));
    bytes.push_back(uint8_t(v));
    return *this;
}

ByteWriter& ByteWriter::U32BE(uint32_t v)
{
    for (int i = 3; i >= 0; --i)
        bytes.push_back(uint8_t(v >> (8 * i)));
    return *this;
}

ByteWriter& ByteWriter::Fill(size_t n, uint8_t v)
{
    bytes.insert(bytes.end(), n, v);
    return *this;
}

// Copies the float's bit pattern rather than converting its value: 1.0f is 0x3F800000 and is
// written as 00 00 80 3F.
ByteWriter& ByteWriter::F32(float v)
{
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return U32(bits);
}

ByteWriter& ByteWriter::Tag(const char (&four)[5])
{
    // The array's fifth element is the literal's terminator and is left out.
    bytes.insert(bytes.end(), four, four + 4);
    return *this;
}

ByteWriter& ByteWriter::Str(const std::string& s)
{
    U32(uint32_t(s.size()));
    return Raw(s);
}

ByteWriter& ByteWriter::WStr(const std::u16string& s)
{
    // Counts 16-bit units, not bytes: u"ab" gives 02 00 00 00 61 00 62 00.
    U32(uint32_t(s.size()));
    for (char16_t c : s)
        U16(uint16_t(c));
    return *this;
}

ByteWriter& ByteWriter::Raw(const Bytes& b)
{
    bytes.insert(bytes.end(), b.begin(), b.end());
    return *this;
}

ByteWriter& ByteWriter::Raw(const std::string& s)
{
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
}

// The caller keeps at + 1 inside the vector; the index is not checked.
uint16_t Le16(const Bytes& b, size_t at)
{
    return uint16_t(b[at] | b[at + 1] << 8);
}

uint32_t Le32(const Bytes& b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

Bytes ToBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

Bytes RandomBytes(size_t n, uint32_t seed)
{
    // The standard fixes the output of mt19937, so a seed gives the same bytes on every platform.
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto& x : b)
        x = uint8_t(rng());
    return b;
}

}
