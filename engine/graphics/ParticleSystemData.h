#pragma once
// The description of one particle system, as a "psys" file holds it: how
// many particles are emitted and how often, how long they live, how they
// start, move, spin, grow and change colour, the texture they show and the
// named clips that play the system. Every particle system made from a
// description reads it in place; nothing copies it.
//
// The file is little-endian without header, magic or version. Its first 144
// bytes are the numbers below at these offsets (the gaps are reserved bytes
// that are read and ignored):
//     0 i32 burst count          64 i32 direction mode
//     4 (4 reserved)             68 (24 reserved)
//     8 f32 emission period      92 f32 polar angle, 96 polar spread
//    12 f32 spin scale          100 f32 azimuth, 104 azimuth spread
//    16 f32 window start        108 3 x f32 fixed direction
//    20 f32 window length       120 3 x f32 acceleration
//    24 f32 lifetime base, 28 variation     132 f32 direction spread
//    32 f32 speed base, 36 variation        136 f32 grow time
//    40 f32 size base, 44 variation         140 f32 shrink time
//    48 i32 spin base, 52 f32 variation
//    56 f32 angle base, 60 variation
// then the texture name (u32 byte count, bytes), the colour keys (u32 count,
// 20 bytes each: life fraction, alpha, red, green, blue as f32) and the clips
// (u32 count; each a name, a f32 length and a loop byte, non-zero = loop).

#include <cstdint>
#include <string>
#include <vector>

// A colour a particle has at a fraction of its life (0 at birth, 1 at death).
// Keys are expected in ascending life fraction.
struct ColourKey {
    float life = 0;
    float colour[4] = {0, 0, 0, 0};  // alpha, red, green, blue, each 0..1
};

// A named way to play the system: emission runs for length seconds, once or
// looping.
struct ParticleClip {
    std::string name;
    float length = 0;
    bool loop = false;
};

struct ParticleSystemData {
    int32_t burstCount = 0;          // particles per emission
    float emissionPeriod = 0;        // seconds between emissions
    float spinScale = 0;             // divides the spin rate
    float windowStart = 0;           // clip time at which emission begins
    float windowLength = 0;          // seconds of emission within the clip
    float lifetimeBase = 0;          // seconds
    float lifetimeVariation = 0;     // fraction of the base, both ways
    float speedBase = 0;             // scaled by 10 at birth
    float speedVariation = 0;        // fraction of the base
    float sizeBase = 0;              // side of a particle's square
    float sizeVariation = 0;         // fraction of the base
    int32_t spinBase = 0;
    float spinVariation = 0;         // fraction of the base
    float angleBase = 0;             // starting rotation, radians
    float angleVariation = 0;        // fraction of the base
    int32_t directionMode = 0;       // read; nothing depends on it
    float polarAngle = 0;            // radians from +y
    float polarSpread = 0;           // radians, both ways
    float azimuth = 0;               // radians, from +x towards +z
    float azimuthSpread = 0;         // radians, both ways
    float fixedDirection[3] = {0, 0, 0};  // read; nothing depends on it
    float acceleration[3] = {0, 0, 0};
    float directionSpread = 0;       // read; nothing depends on it
    float growTime = 0;              // seconds over which a new particle grows
    float shrinkTime = 0;            // seconds before its death over which it shrinks

    std::string textureName;
    std::vector<ColourKey> colourKeys;
    std::vector<ParticleClip> clips;  // as stored: a name may appear twice

    // Bytes of the fixed part at the start of the file.
    static constexpr uint32_t kFixedSize = 144;
    // Bytes of one colour key in the file.
    static constexpr uint32_t kColourKeySize = 20;
    // The fewest bytes one clip takes in the file (empty name).
    static constexpr uint32_t kMinClipSize = 9;
};
