#pragma once
// Little-endian loads and stores: the 16- and 32-bit fields of the file
// formats (packs, compressed blocks, sounds, pictures), whatever the
// machine's byte order. Plain C++ with no system header, so the platform
// layer and the engine share this one copy.

#include <cstdint>

namespace platform {

inline uint16_t LoadLe16(const uint8_t* b)
{
    return uint16_t(uint32_t(b[0]) | uint32_t(b[1]) << 8);
}

inline uint32_t LoadLe32(const uint8_t* b)
{
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

inline void StoreLe16(uint8_t* b, uint16_t v)
{
    b[0] = uint8_t(v);
    b[1] = uint8_t(v >> 8);
}

inline void StoreLe32(uint8_t* b, uint32_t v)
{
    b[0] = uint8_t(v);
    b[1] = uint8_t(v >> 8);
    b[2] = uint8_t(v >> 16);
    b[3] = uint8_t(v >> 24);
}

}
