#pragma once
// An independent reader of pack files for the tests: plain byte parsing and
// zlib called directly, so the engine's writer is checked against the format
// rather than against its own reader. A pack cut short throws
// std::out_of_range (the test fails with the message) instead of reading
// past its end. Header only: programs that include it link ZLIB::ZLIB.

#include <zlib.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/byte_writer.h"

namespace kit {

struct PackEntry {
    uint32_t offset, size, kind, name, method;
};

struct ParsedPack {
    std::string indexMethod;
    Bytes storedIndex;
    Bytes index;
    std::vector<std::string> methods, kinds, names;
    std::vector<PackEntry> entries;
    uint32_t tableEnd = 0;
};

// The bytes at..at+n of b; throws when b ends before.
inline Bytes Slice(const Bytes& b, size_t at, size_t n)
{
    if (at > b.size() || n > b.size() - at)
        throw std::out_of_range("pack ends early");
    return Bytes(b.begin() + long(at), b.begin() + long(at + n));
}

inline uint32_t TakeU32(const Bytes& b, size_t& at)
{
    const Bytes four = Slice(b, at, 4);
    at += 4;
    return Le32(four, 0);
}

inline std::string TakeString(const Bytes& b, size_t& at)
{
    const uint32_t n = TakeU32(b, at);
    const Bytes s = Slice(b, at, n);
    at += n;
    return std::string(s.begin(), s.end());
}

inline std::vector<std::string> TakeVector(const Bytes& b, size_t& at)
{
    const uint32_t n = TakeU32(b, at);
    std::vector<std::string> v;
    for (uint32_t i = 0; i < n; ++i)
        v.push_back(TakeString(b, at));
    return v;
}

// Inflates a "Zlib" block (u32 size, zlib stream); DE AD when it does not inflate.
inline Bytes InflateBlock(const Bytes& block)
{
    size_t at = 0;
    const uint32_t size = TakeU32(block, at);
    Bytes out(size);
    uLongf n = size;
    if (uncompress(out.data(), &n, block.data() + 4, uLong(block.size() - 4)) != Z_OK || n != size)
        return Bytes{0xDE, 0xAD};
    return out;
}

// A block as stored under the method: as it is (no method) or inflated.
inline Bytes UnpackBlock(const Bytes& block, const std::string& method)
{
    return method.empty() ? block : InflateBlock(block);
}

inline ParsedPack ParsePack(const Bytes& b)
{
    ParsedPack p;
    size_t at = 4;
    p.indexMethod = TakeString(b, at);
    const uint32_t n = TakeU32(b, at);
    p.storedIndex = Slice(b, at, n);
    at += n;
    p.index = UnpackBlock(p.storedIndex, p.indexMethod);
    size_t i = 0;
    p.methods = TakeVector(p.index, i);
    p.kinds = TakeVector(p.index, i);
    p.names = TakeVector(p.index, i);
    const uint32_t count = TakeU32(b, at);
    Slice(b, at, size_t(count) * 20);
    for (uint32_t e = 0; e < count; ++e, at += 20)
        p.entries.push_back({Le32(b, at), Le32(b, at + 4), Le32(b, at + 8), Le32(b, at + 12), Le32(b, at + 16)});
    p.tableEnd = uint32_t(at);
    return p;
}

inline Bytes BlockOf(const Bytes& pack, const PackEntry& e) { return Slice(pack, e.offset, e.size); }

// The kind and the unpacked bytes of the named entry; false when the pack has none of that name.
inline bool FindPackEntry(const Bytes& pack, const std::string& name, std::string& kind, Bytes& data)
{
    const ParsedPack p = ParsePack(pack);
    for (const PackEntry& e : p.entries) {
        if (p.names.at(e.name) != name)
            continue;
        kind = p.kinds.at(e.kind);
        data = UnpackBlock(BlockOf(pack, e), p.methods.at(e.method));
        return true;
    }
    return false;
}

}
