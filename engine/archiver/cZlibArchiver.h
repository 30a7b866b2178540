#pragma once
// The "Zlib" method. Stored form: the uncompressed size as a little-endian
// u32, then one zlib stream (RFC 1950) at zlib's default level. zlib writes
// it; libdeflate reads it in one call (the block states its inflated size),
// with zlib's streaming inflate deciding any block libdeflate refuses.

#include "engine/archiver/cArchiverMethod.h"

class cZlibArchiver : public cArchiverMethod {
public:
    const char* GetName() override { return "Zlib"; }
    bool Compress(cStream& in, cMemoryStream& out) override;
    // Fails on a block shorter than its size field, on a zlib stream that is
    // corrupt or cut short, and on a declared size that differs from what the
    // stream really holds. The output grows with the bytes actually inflated,
    // so a declared size of gigabytes costs no more memory than the block can
    // produce. A block libdeflate refuses but zlib inflates is logged.
    bool Uncompress(cStream& in, cMemoryStream& out) override;
};
