/*
 * Serialises one particle system into a flat binary string. WriteParticleSystem pushes each field
 * through an Out buffer, which appends bytes in call order, so the sequence of calls is the file
 * layout. Numeric fields come first, then the variable-length texture name, colour keys and clips,
 * each preceded by a count.
 */
#include "tools/contentgen/ParticleWriter.h"

#include <cstdint>
#include <cstring>

namespace contentgen {

namespace {

class Out {
public:
    void U8(uint8_t v) { m_bytes.push_back(char(v)); }
    void U32(uint32_t v)
    {
        // Lowest byte first whatever the host's byte order: 0x01020304 becomes 04 03 02 01.
        for (int i = 0; i < 4; ++i)
            U8(uint8_t(v >> (8 * i)));
    }
    void I32(int32_t v) { U32(uint32_t(v)); }
    void F32(float f)
    {
        uint32_t bits;
        // Copies the bit pattern; a cast would convert the value and drop its fraction.
        std::memcpy(&bits, &f, 4);
        U32(bits);
    }
    void Zeros(uint32_t n)
    {
        for (uint32_t i = 0; i < n; ++i)
            U8(0);
    }
    void String(const std::string& s)
    {
        // Byte length, then raw characters without a terminator: "ab" takes six bytes.
        U32(uint32_t(s.size()));
        m_bytes += s;
    }
    const std::string& Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

}  // namespace

std::string WriteParticleSystem(const ParticleSystemData& d)
{
    Out out;
    out.I32(d.burstCount);
    out.Zeros(4);
    out.F32(d.emissionPeriod);
    out.F32(d.spinScale);
    out.F32(d.windowStart);
    out.F32(d.windowLength);
    out.F32(d.lifetimeBase);
    out.F32(d.lifetimeVariation);
    out.F32(d.speedBase);
    out.F32(d.speedVariation);
    out.F32(d.sizeBase);
    out.F32(d.sizeVariation);
    out.I32(d.spinBase);
    out.F32(d.spinVariation);
    out.F32(d.angleBase);
    out.F32(d.angleVariation);
    out.I32(d.directionMode);
    // Fills bytes 68 to 91, keeping polarAngle at offset 92.
    out.Zeros(24);
    out.F32(d.polarAngle);
    out.F32(d.polarSpread);
    out.F32(d.azimuth);
    out.F32(d.azimuthSpread);
    for (float f : d.fixedDirection)
        out.F32(f);
    for (float f : d.acceleration)
        out.F32(f);
    out.F32(d.directionSpread);
    out.F32(d.growTime);
    out.F32(d.shrinkTime);

    out.String(d.textureName);
    out.U32(uint32_t(d.colourKeys.size()));
    for (const ColourKey& key : d.colourKeys) {
        out.F32(key.life);
        for (float channel : key.colour)
            out.F32(channel);
    }
    out.U32(uint32_t(d.clips.size()));
    for (const ParticleClip& clip : d.clips) {
        out.String(clip.name);
        out.F32(clip.length);
        // A single byte, so later clips may start unaligned.
        out.U8(clip.loop ? 1 : 0);
    }
    return out.Bytes();
}

}  // namespace contentgen
