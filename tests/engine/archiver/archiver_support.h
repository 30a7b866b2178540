#pragma once
// Shared pieces of the compression and pack tests: a hand-assembled block of
// the "Zlib" method, and the kit's allocation probe.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "support/alloc_probe.h"

// "hello" as a block of the "Zlib" method: a zlib stream with one stored
// deflate block, assembled by hand (so the reader is checked against the
// format, not against zlib's writer).
inline const std::vector<uint8_t> kHelloBlock = {
    0x05, 0x00, 0x00, 0x00,             // uncompressed size 5
    0x78, 0x01,                         // zlib header, no dictionary
    0x01, 0x05, 0x00, 0xFA, 0xFF,       // final stored block, LEN 5, NLEN ~5
    'h', 'e', 'l', 'l', 'o',            //
    0x06, 0x2C, 0x02, 0x15,             // Adler-32, big-endian
};

