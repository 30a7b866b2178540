#pragma once
// An independent reader of pack files for the tests: plain byte parsing and
// zlib called directly, so the engine's writer is checked against the
// format rather than against its own reader.

#include <zlib.h>

#include <string>
#include <vector>

#include "resource_support.h"

namespace rtest {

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

inline std::string TakeString(const Bytes& b, size_t& at)
{
    const uint32_t n = Le32(b, at);
    at += 4;
    std::string s(b.begin() + at, b.begin() + at + n);
    at += n;
    return s;
}

inline std::vector<std::string> TakeVector(const Bytes& b, size_t& at)
{
    const uint32_t n = Le32(b, at);
    at += 4;
    std::vector<std::string> v;
    for (uint32_t i = 0; i < n; ++i)
        v.push_back(TakeString(b, at));
    return v;
}

// Inflates a "Zlib" block (u32 size, zlib stream).
inline Bytes InflateBlock(const Bytes& block)
{
    const uint32_t size = Le32(block, 0);
    Bytes out(size);
    uLongf n = size;
    if (uncompress(out.data(), &n, block.data() + 4, uLong(block.size() - 4)) != Z_OK || n != size)
        return Bytes{0xDE, 0xAD};
    return out;
}

inline ParsedPack ParsePack(const Bytes& b)
{
    ParsedPack p;
    size_t at = 4;
    p.indexMethod = TakeString(b, at);
    const uint32_t n = Le32(b, at);
    at += 4;
    p.storedIndex.assign(b.begin() + at, b.begin() + at + n);
    at += n;
    p.index = p.indexMethod.empty() ? p.storedIndex : InflateBlock(p.storedIndex);
    size_t i = 0;
    p.methods = TakeVector(p.index, i);
    p.kinds = TakeVector(p.index, i);
    p.names = TakeVector(p.index, i);
    const uint32_t count = Le32(b, at);
    at += 4;
    for (uint32_t e = 0; e < count; ++e, at += 20)
        p.entries.push_back({Le32(b, at), Le32(b, at + 4), Le32(b, at + 8), Le32(b, at + 12), Le32(b, at + 16)});
    p.tableEnd = uint32_t(at);
    return p;
}

inline Bytes BlockOf(const Bytes& pack, const PackEntry& e)
{
    return Bytes(pack.begin() + e.offset, pack.begin() + e.offset + e.size);
}

}
