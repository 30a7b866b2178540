// The sample game's motions, written through the motion writer: a slide, a
// fade and a turn, and the "appear", "working" and "disappear" motions that
// forms play (colour only, so they leave a form where its scene puts it).
// Every motion is read back through the engine's reader before it is written.
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/app/cDirectory.h"
#include "engine/core/cFileStream.h"
#include "engine/core/cStream.h"
#include "engine/scene/cMotionResource.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/MotionWriter.h"

namespace {

MotionKey Key(float a, float b, float c, float d = 0)
{
    MotionKey k;
    k.v[0] = a;
    k.v[1] = b;
    k.v[2] = c;
    k.v[3] = d;
    return k;
}

// A quaternion turning by angle radians about z.
MotionKey TurnZ(float angle)
{
    return Key(0, 0, std::sin(angle / 2), std::cos(angle / 2));
}

bool WriteMotionFile(const std::string& path, const MotionData& motion)
{
    const std::string bytes = contentgen::WriteMotion(motion);
    cMemoryStream check(bytes.data(), uint32_t(bytes.size()));
    MotionData back;
    if (!ReadMotionData(check, back) || !check.IsEof()) {
        std::fprintf(stderr, "contentgen: %s does not read back\n", path.c_str());
        return false;
    }
    return SaveFileAtomically(path, bytes.data(), uint32_t(bytes.size()));
}

// White at the given alphas, one key per second.
MotionData Fade(std::initializer_list<float> alphas)
{
    MotionData m;
    float t = 0;
    for (float a : alphas) {
        m.colours.push_back(Key(1, 1, 1, a));
        m.keyTimes.push_back(t);
        t += 1.0f;
    }
    return m;
}

bool GenerateMotions(const contentgen::Context& ctx)
{
    const std::string dir = ctx.data + "/motions";
    CreateDirectoryRecursive(dir);
    bool ok = true;

    // 300 units to the right and back, easing through a middle key.
    {
        MotionData m;
        m.positions = {Key(0, 0, 0), Key(200, 0, 0), Key(300, 0, 0), Key(0, 0, 0)};
        m.keyTimes = {0, 1, 2, 3};
        ok &= WriteMotionFile(dir + "/sample_slide.motion", m);
    }
    ok &= WriteMotionFile(dir + "/sample_fade.motion", Fade({0, 1, 0}));
    // A full turn about z in quarter steps, with a swell in size half way.
    {
        MotionData m;
        for (int i = 0; i <= 4; ++i) {
            m.rotations.push_back(TurnZ(float(M_PI) / 2 * float(i)));
            const float grow = i == 2 ? 0.5f : 0.0f;
            m.scales.push_back(Key(grow, grow, 0));
            m.keyTimes.push_back(float(i));
        }
        ok &= WriteMotionFile(dir + "/sample_turn.motion", m);
    }
    // What forms play while they appear, work and disappear.
    ok &= WriteMotionFile(dir + "/appear.motion", Fade({0, 1}));
    ok &= WriteMotionFile(dir + "/working.motion", Fade({1, 1}));
    ok &= WriteMotionFile(dir + "/disappear.motion", Fade({1, 0}));
    // All three on one time axis, for a form whose scene names them as clips
    // of one object: in over 0..1, held over 1..2, out over 2..3.
    ok &= WriteMotionFile(dir + "/form_fade.motion", Fade({0, 1, 1, 0}));
    return ok;
}

}  // namespace

RQX_GENERATOR("motions", GenerateMotions);
