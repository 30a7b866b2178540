/*
 * Turns motion data into bytes by appending to one string: counts go out as four bytes, lowest
 * first, and floats as their bit patterns along the same path. The other helpers build the keys
 * and simple colour tracks that it takes.
 */
#include "tools/contentgen/MotionWriter.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace contentgen {

namespace {

void AppendU32(std::string& out, uint32_t v)
{
    // Shifting picks each byte by value, so the host's own byte order does not matter: 0x142 gives
    // 42 01 00 00.
    for (int i = 0; i < 4; ++i)
        out.push_back(char(uint8_t(v >> (8 * i))));
}

void AppendFloat(std::string& out, float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    AppendU32(out, bits);
}

void AppendKeys(std::string& out, const std::vector<MotionKey>& keys)
{
    AppendU32(out, uint32_t(keys.size()));
    for (const MotionKey& k : keys)
        for (float f : k.v)
            AppendFloat(out, f);
}

}  // namespace

std::string WriteMotion(const MotionData& motion)
{
    std::string out;
    AppendKeys(out, motion.positions);
    AppendKeys(out, motion.rotations);
    AppendKeys(out, motion.scales);
    AppendKeys(out, motion.colours);
    AppendU32(out, uint32_t(motion.keyTimes.size()));
    for (float t : motion.keyTimes)
        AppendFloat(out, t);
    return out;
}

MotionKey MotionKeyOf(float a, float b, float c, float d)
{
    MotionKey k;
    k.v[0] = a;
    k.v[1] = b;
    k.v[2] = c;
    k.v[3] = d;
    return k;
}

MotionKey TurnKey(float degrees)
{
    // Half the angle in radians, hence 360: 90 degrees gives 0.785 and the key (0, 0, 0.707,
    // 0.707).
    const float half = float(degrees * 3.14159265358979323846 / 360.0);
    return MotionKeyOf(0, 0, std::sin(half), std::cos(half));
}

MotionData WhiteFade(std::initializer_list<float> alphas)
{
    MotionData m;
    float t = 0;
    for (float a : alphas) {
        m.colours.push_back(MotionKeyOf(1, 1, 1, a));
        m.keyTimes.push_back(t);
        t += 1.0f;
    }
    return m;
}

}  // namespace contentgen
