// The sample game's motions, written through the motion writer: a slide, a
// fade and a turn, and the "appear", "working" and "disappear" motions that
// forms play (colour only, so they leave a form where its scene puts it).
// Every motion is read back through the engine's reader before it is written.
#include <cmath>
#include <string>

#include "engine/files/cDirectory.h"
#include "engine/scene/cMotionResource.h"
#include "tools/contentgen/ContentFiles.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/MotionWriter.h"

namespace {

using contentgen::MotionKeyOf;
using contentgen::WhiteFade;
using contentgen::WriteMotionFile;

// A quaternion turning by angle radians about z.
MotionKey TurnZ(float angle)
{
    return MotionKeyOf(0, 0, std::sin(angle / 2), std::cos(angle / 2));
}

bool GenerateMotions(const contentgen::Context& ctx)
{
    const std::string dir = ctx.data + "/motions";
    CreateDirectoryRecursive(dir);
    bool ok = true;

    // 300 units to the right and back, easing through a middle key.
    {
        MotionData m;
        m.positions = {MotionKeyOf(0, 0, 0), MotionKeyOf(200, 0, 0), MotionKeyOf(300, 0, 0), MotionKeyOf(0, 0, 0)};
        m.keyTimes = {0, 1, 2, 3};
        ok &= WriteMotionFile(dir + "/sample_slide.motion", m);
    }
    ok &= WriteMotionFile(dir + "/sample_fade.motion", WhiteFade({0, 1, 0}));
    // A full turn about z in quarter steps, with a swell in size half way.
    {
        MotionData m;
        for (int i = 0; i <= 4; ++i) {
            m.rotations.push_back(TurnZ(float(M_PI) / 2 * float(i)));
            const float grow = i == 2 ? 0.5f : 0.0f;
            m.scales.push_back(MotionKeyOf(grow, grow, 0));
            m.keyTimes.push_back(float(i));
        }
        ok &= WriteMotionFile(dir + "/sample_turn.motion", m);
    }
    // What forms play while they appear, work and disappear.
    ok &= WriteMotionFile(dir + "/appear.motion", WhiteFade({0, 1}));
    ok &= WriteMotionFile(dir + "/working.motion", WhiteFade({1, 1}));
    ok &= WriteMotionFile(dir + "/disappear.motion", WhiteFade({1, 0}));
    // All three on one time axis, for a form whose scene names them as clips
    // of one object (the boxes, the menus, the loading screen): in over
    // 0..1, held over 1..2, out over 2..3; scenes give the clips their lengths.
    ok &= WriteMotionFile(dir + "/form_fade.motion", WhiteFade({0, 1, 1, 0}));
    // A control that pulses twice (the main menu's Start while the game starts).
    ok &= WriteMotionFile(dir + "/button_pulse.motion", WhiteFade({1, 0.45f, 1, 0.45f, 1}));
    return ok;
}

}  // namespace

RQX_GENERATOR("motions", GenerateMotions);
