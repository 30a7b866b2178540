// The art of location1, the clockmaker's workshop: the room (plank wall,
// floorboards, a workbench), a wall clock whose pendulum swings, the door
// (closed and open in one two-frame picture) with its brass knob, a key, a
// toolbox, a desk lamp and its light, a vice, the bench's drawer shut and
// pulled out with a folded note in it, the amber lamps of the room's locks,
// two gears and a spring and a screwdriver hidden among bench clutter (nuts,
// a pencil, an oil can) for the search, a magnifying glass that starts it,
// the door's rattle and the pendulum's swing as motions, and the chime of a
// found object ("i_spy").
//
// Shapes are painted by their distance to the pixel, so every edge is
// smooth: each object's picture is transparent around its shape.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/files/cDirectory.h"
#include "tools/contentgen/ContentFiles.h"
#include "tools/contentgen/Drawing.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/ModelWriter.h"
#include "tools/contentgen/MotionWriter.h"
#include "tools/contentgen/RoomArt.h"
#include "tools/contentgen/Shapes.h"

namespace {

using namespace contentgen;

// A gear: a ring of teeth round a hub with a hole.
Distance Gear(float cx, float cy, float r, int teeth)
{
    return [=](float x, float y) {
        const float dx = x - cx, dy = y - cy;
        const float d = std::hypot(dx, dy);
        const float angle = std::atan2(dy, dx);
        const float tooth = std::cos(angle * float(teeth)) > 0.2f ? r * 0.18f : 0.0f;
        return std::max(d - (r * 0.82f + tooth), r * 0.25f - d);
    };
}

Image Room()
{
    Canvas c(1024, 768, 0xFF3A2818);
    // Wall planks (picture rows 0..560).
    for (int i = 0; i < 12; ++i) {
        const float x0 = float(i) * 86.0f;
        const uint32_t tone = (i % 3 == 0) ? 0xFF7A5634 : (i % 3 == 1 ? 0xFF6E4C2E : 0xFF84603A);
        c.Paint(Box(x0 + 1, 0, x0 + 85, 560), tone, Grain(-1, 0.6f));
    }
    // Floorboards (rows 560..768), darker, lying across.
    for (int i = 0; i < 6; ++i) {
        const float y0 = 560.0f + float(i) * 35.0f;
        c.Paint(Box(0, y0 + 1, 1024, y0 + 34), i % 2 ? 0xFF4E3420 : 0xFF563A24, Grain(1, 0.5f));
    }
    c.Paint(Box(0, 548, 1024, 566), 0xFF2E1E10);
    // A window of dusk light high on the wall, left of the door.
    c.Paint(Box(470, 70, 650, 230, 6), 0xFF2A1A0C);
    c.Paint(Box(480, 80, 640, 220, 4), 0xFF6C8CB8, [](float, float y) { return 0.8f + 0.4f * (y - 80.0f) / 140.0f; });
    c.Paint(Box(556, 80, 564, 220), 0xFF2A1A0C);
    c.Paint(Box(480, 146, 640, 154), 0xFF2A1A0C);
    // The workbench: top from x 250 to 740, legs down to the floor (rows from the top: y = 768 - world y).
    c.Paint(Box(240, 496, 750, 526, 4), 0xFF8A5E34, Grain(1, 0.8f));
    c.Paint(Box(260, 526, 290, 700), 0xFF5E3E20);
    c.Paint(Box(700, 526, 730, 700), 0xFF5E3E20);
    // The drawer's front while it is shut, under the top.
    c.Paint(Box(330, 530, 530, 580, 3), 0xFF74502C, Grain(1, 0.8f));
    c.Paint(Box(410, 550, 450, 560, 4), 0xFFC8A040);
    return std::move(c.img);
}

// The door, 256 x 512: shut, or open on a dark doorway.
Image Door(bool open)
{
    Canvas c(256, 512);
    c.Paint(Box(4, 4, 252, 508, 6), 0xFF2A1A0C);
    if (!open) {
        c.Paint(Box(16, 16, 240, 508, 4), 0xFF8C5A30, Grain(-1, 0.7f));
        c.Paint(Box(40, 40, 216, 230, 6), 0xFF74482A, Grain(-1, 0.7f));
        c.Paint(Box(40, 270, 216, 480, 6), 0xFF74482A, Grain(-1, 0.7f));
    } else {
        // A dark doorway, the door swung in against the frame.
        c.Paint(Box(16, 16, 240, 508), 0xFF120C08);
        c.Paint(Box(16, 16, 70, 508), 0xFF6C4426, Grain(-1, 0.7f));
        c.Paint(Circle(58, 270, 9), 0xFFD8B048);
    }
    return std::move(c.img);
}

// The brass door knob.
Image Knob()
{
    Canvas c(64, 64);
    c.Paint(Circle(32, 32, 28), 0xFF7A5A1C);
    c.Paint(Circle(32, 32, 22), 0xFFD8B048, [](float x, float y) { return 1.15f - 0.35f * (x + y) / 64.0f; });
    c.Paint(Circle(24, 24, 6), 0xFFFFF0C0);
    return std::move(c.img);
}

// A brass key lying on its side: bow on the left, bit on the right.
Image Key()
{
    Canvas c(256, 96);
    const uint32_t brass = 0xFFD0A238;
    auto lit = [](float, float y) { return 1.15f - 0.3f * y / 96.0f; };
    c.Paint(Ring(52, 48, 18, 36), brass, lit);
    c.Paint(Box(84, 40, 232, 56, 4), brass, lit);
    c.Paint(Box(186, 56, 200, 80, 2), brass, lit);
    c.Paint(Box(210, 56, 224, 74, 2), brass, lit);
    return std::move(c.img);
}

// A red toolbox with a handle on top.
Image Toolbox()
{
    Canvas c(256, 128);
    c.Paint(Stroke(88, 30, 168, 30, 10), 0xFF404040);
    c.Paint(Stroke(88, 30, 88, 50, 10), 0xFF404040);
    c.Paint(Stroke(168, 30, 168, 50, 10), 0xFF404040);
    c.Paint(Box(12, 46, 244, 124, 8), 0xFFB02A20, [](float, float y) { return 1.2f - 0.4f * (y - 46.0f) / 78.0f; });
    c.Paint(Box(12, 46, 244, 62, 6), 0xFFD04030);
    c.Paint(Box(112, 70, 144, 84, 3), 0xFFC0C0C0);
    return std::move(c.img);
}

// A desk lamp: weighted base, two arms, a green shade with a warm bulb.
Image Lamp()
{
    Canvas c(128, 256);
    const uint32_t metal = 0xFF505860;
    c.Paint(Box(20, 232, 108, 252, 6), metal);
    c.Paint(Stroke(64, 236, 40, 130, 8), metal);
    c.Paint(Stroke(40, 130, 84, 60, 8), metal);
    c.Paint(Circle(40, 130, 8), 0xFF707880);
    c.Paint(Stroke(70, 40, 112, 84, 40), 0xFF2E7A3A, [](float x, float) { return 0.8f + 0.4f * x / 128.0f; });
    c.Paint(Circle(98, 94, 12), 0xFFFFE8A0);
    return std::move(c.img);
}

// The bench's drawer pulled out: its inside seen from above, front below.
Image Drawer()
{
    Canvas c(256, 128);
    c.Paint(Box(8, 8, 248, 80, 4), 0xFF3A2614);
    c.Paint(Box(16, 14, 240, 74, 2), 0xFF5A3C22, Grain(1, 0.8f));
    c.Paint(Box(4, 76, 252, 124, 4), 0xFF74502C, Grain(1, 0.8f));
    c.Paint(Box(104, 94, 152, 106, 5), 0xFFC8A040);
    return std::move(c.img);
}

// The drawer's front while it is shut (as the room's picture paints it).
Image DrawerFront()
{
    Canvas c(200, 50);
    c.Paint(Box(0, 0, 200, 50, 3), 0xFF74502C, Grain(1, 0.8f));
    c.Paint(Box(80, 20, 120, 30, 4), 0xFFC8A040);
    return std::move(c.img);
}

// A folded note lying in the drawer, seen from above.
Image FoldedNote()
{
    Canvas c(64, 40);
    c.Paint(Box(2, 2, 62, 38, 2), 0xFFEAE0C4, [](float x, float) { return x < 32 ? 0.92f : 1.0f; });
    for (int i = 0; i < 3; ++i)
        c.Paint(Stroke(10, 12 + 8.0f * float(i), 52 - 8.0f * float(i % 2), 12 + 8.0f * float(i), 2), 0xFF3A3050);
    return std::move(c.img);
}

// A vice clamped to the bench's end: cast jaws and a screw with its bar.
Image Vice()
{
    Canvas c(128, 112);
    const uint32_t iron = 0xFF46505A;
    auto lit = [](float, float y) { return 1.25f - 0.5f * y / 112.0f; };
    c.Paint(Box(10, 70, 118, 108, 6), iron, lit);  // the base on the bench
    c.Paint(Box(14, 20, 50, 76, 4), iron, lit);    // the fixed jaw
    c.Paint(Box(78, 20, 114, 76, 4), iron, lit);   // the moving jaw
    c.Paint(Box(50, 40, 78, 52, 2), 0xFF9AA0A8);   // the screw between them
    c.Paint(Stroke(118, 30, 118, 66, 6), 0xFF9AA0A8);  // the bar
    c.Paint(Box(14, 16, 50, 24, 2), 0xFF6A747E);
    c.Paint(Box(78, 16, 114, 24, 2), 0xFF6A747E);
    return std::move(c.img);
}

// The desk lamp's warm light, a cone widening from the bulb down to the bench.
Image LampLight()
{
    Image img(128, 160, 0);
    for (uint32_t y = 0; y < img.height; ++y)
        for (uint32_t x = 0; x < img.width; ++x) {
            const float t = float(y) / float(img.height);
            const float half = 10.0f + 54.0f * t;
            const float d = std::fabs(float(x) + 0.5f - 64.0f) / half;
            if (d >= 1.0f)
                continue;
            const float a = (1.0f - d * d) * (0.55f - 0.35f * t);
            img.At(x, y) = Argb(uint32_t(a * 255.0f), 255, 232, 150);
        }
    return img;
}

// A lock's amber lamp, lit: a glass bulb in a brass cup.
Image SignalLamp()
{
    Canvas c(64, 64);
    c.Paint(Circle(32, 36, 26), 0xFF6E5020);
    c.Paint(Circle(32, 32, 20), 0xFFFFB020, [](float x, float y) { return 1.2f - 0.4f * (x + y) / 64.0f; });
    c.Paint(Circle(25, 25, 6), 0xFFFFF0C0);
    return std::move(c.img);
}

// The wall clock's case with its face; the pendulum is its own picture.
Image Clock()
{
    Canvas c(128, 256);
    c.Paint(Box(8, 4, 120, 252, 10), 0xFF5A3418, Grain(-1, 0.7f));
    c.Paint(Box(24, 120, 104, 236, 6), 0xFF24160A);
    c.Paint(Circle(64, 60, 46), 0xFFC8A040);
    c.Paint(Circle(64, 60, 40), 0xFFF4ECD8);
    for (int h = 0; h < 12; ++h) {
        const float a = float(h) * 3.14159265f / 6.0f;
        c.Paint(Stroke(64 + 32 * std::sin(a), 60 - 32 * std::cos(a), 64 + 36 * std::sin(a), 60 - 36 * std::cos(a), 3),
                0xFF302010);
    }
    c.Paint(Stroke(64, 60, 64, 32, 4), 0xFF302010);
    c.Paint(Stroke(64, 60, 84, 68, 3), 0xFF302010);
    return std::move(c.img);
}

// The pendulum: a rod hanging from its pivot (the top) and a brass bob.
Image Pendulum()
{
    Canvas c(32, 128);
    c.Paint(Stroke(16, 4, 16, 100, 4), 0xFFB08830);
    c.Paint(Circle(16, 108, 14), 0xFFD8B048, [](float x, float y) { return 1.2f - 0.4f * (x + y - 94.0f) / 40.0f; });
    return std::move(c.img);
}

Image GearPicture(uint32_t colour, int teeth)
{
    Canvas c(128, 128);
    c.Paint(Gear(64, 64, 60, teeth), colour, [](float x, float y) { return 1.2f - 0.4f * (x + y) / 256.0f; });
    return std::move(c.img);
}

// A coil spring lying on its side.
Image Spring()
{
    Canvas c(128, 64);
    for (int i = 0; i < 8; ++i) {
        const float x = 16.0f + float(i) * 12.0f;
        c.Paint(Stroke(x, 10, x + 12, 54, 5), 0xFF8890A0);
    }
    return std::move(c.img);
}

// A screwdriver lying across: red handle on the left, steel shaft.
Image Screwdriver()
{
    Canvas c(128, 32);
    c.Paint(Box(4, 8, 48, 24, 6), 0xFFB02A20, [](float, float y) { return 1.2f - 0.4f * y / 32.0f; });
    c.Paint(Box(46, 13, 116, 19, 2), 0xFFA8B0B8);
    c.Paint(Box(112, 11, 124, 21, 1), 0xFF808890);
    return std::move(c.img);
}

// A hexagon nut with its hole.
Image Nut()
{
    Canvas c(32, 32);
    c.Paint(
        [](float x, float y) {
            const float dx = std::fabs(x - 16), dy = std::fabs(y - 16);
            return std::max(std::max(dx * 0.866f + dy * 0.5f, dy) - 13.0f, 5.0f - std::hypot(x - 16, y - 16));
        },
        0xFF8A8E94, [](float x, float y) { return 1.2f - 0.4f * (x + y) / 64.0f; });
    return std::move(c.img);
}

// A yellow pencil with a sharpened point.
Image Pencil()
{
    Canvas c(128, 16);
    c.Paint(Box(4, 3, 100, 13, 2), 0xFFE0B020);
    c.Paint(Stroke(100, 8, 120, 8, 6), 0xFFE8C8A0);
    c.Paint(Circle(121, 8, 2), 0xFF303030);
    c.Paint(Box(2, 3, 12, 13, 2), 0xFFD08080);
    return std::move(c.img);
}

// A small oil can with a long spout.
Image OilCan()
{
    Canvas c(64, 64);
    c.Paint(Box(8, 28, 40, 60, 6), 0xFF3C6A48, [](float x, float) { return 0.8f + 0.4f * x / 64.0f; });
    c.Paint(Stroke(36, 32, 60, 8, 4), 0xFF909498);
    c.Paint(Box(18, 20, 30, 30, 2), 0xFF606468);
    return std::move(c.img);
}

// A magnifying glass: brass rim round a pale lens, a dark handle.
Image Magnifier()
{
    Canvas c(96, 96);
    c.Paint(Stroke(60, 60, 90, 90, 12), 0xFF3A2414);
    c.Paint(Ring(38, 38, 24, 32), 0xFFD0A238);
    c.Paint(Circle(38, 38, 24), 0xFFC8E0F0, [](float x, float y) { return 0.8f + 0.4f * (x + y) / 96.0f; });
    return std::move(c.img);
}

// A short bright chime, 16-bit stereo 44100 Hz.
std::string Chime()
{
    const int rate = 44100, frames = rate / 4;
    std::vector<int16_t> pcm;
    for (int i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        const double v = (std::sin(2 * M_PI * 1318.5 * t) + 0.5 * std::sin(2 * M_PI * 1975.5 * t)) * std::exp(-t * 14.0);
        const int16_t s = int16_t(std::lround(v * 9000.0));
        pcm.push_back(s);
        pcm.push_back(s);
    }
    return Wav(pcm);
}

bool GenerateLocation1(const Context& ctx)
{
    const std::string dir = ctx.data + "/location1";
    CreateDirectoryRecursive(dir);
    bool ok = WriteObject(dir, "location1", "location1_room", Room(), 1024, 768);

    // The door shut, and open as its own thing ("door.open", shown over
    // it once the key has turned): what shows is kept with the game.
    ok &= WriteObject(dir, "location1", "location1_door", Door(false), 200, 400);
    ok &= WriteObject(dir, "location1", "location1_door_open", Door(true), 200, 400);
    // The door shakes in its frame when it is locked. A motion's positions
    // are the object's own translation, so these are the door's place in
    // location1's scene, (770, 200, 50), shaken sideways.
    {
        MotionData rattle;
        for (float dx : {0.0f, 6.0f, -6.0f, 5.0f, -4.0f, 0.0f})
            rattle.positions.push_back(MotionKeyOf(770 + dx, 200, 50));
        rattle.keyTimes = {0, 1, 2, 3, 4, 5};
        ok &= WriteMotionFile(dir + "/location1_door_rattle.motion", rattle);
    }
    // The room's things, each at its size in world units; the gears, the
    // spring and the screwdriver are the search's, the nuts, the pencil and
    // the oil can the clutter they lie among.
    const struct {
        const char* name;
        Image picture;
        float w, h;
    } things[] = {
        {"knob", Knob(), 24, 24},
        {"key", Key(), 100, 38},
        {"toolbox", Toolbox(), 200, 100},
        {"lamp", Lamp(), 90, 180},
        {"drawer", Drawer(), 220, 110},
        {"drawer_front", DrawerFront(), 200, 50},
        {"note", FoldedNote(), 48, 30},
        {"vice", Vice(), 64, 56},
        {"signal", SignalLamp(), 28, 28},
        {"clock", Clock(), 110, 220},
        {"gear_brass", GearPicture(0xFFC8A040, 10), 64, 64},
        {"gear_steel", GearPicture(0xFF9098A8, 8), 52, 52},
        {"spring", Spring(), 80, 40},
        {"screwdriver", Screwdriver(), 72, 18},
        {"nut", Nut(), 20, 20},
        {"pencil", Pencil(), 80, 10},
        {"oilcan", OilCan(), 44, 44},
        {"magnifier", Magnifier(), 56, 56},
    };
    for (const auto& thing : things)
        ok &= WriteObject(dir, "location1", std::string("location1_") + thing.name, thing.picture, thing.w, thing.h);
    // The lamp's light hangs from its bulb, which is its child's origin.
    ok &= WritePicture(dir + "/location1_lamp_light.png", LampLight());
    ok &= WriteModelFile(dir + "/location1_lamp_light.model",
                         TexturedQuad(-64, -160, 64, 0, 0, {"location1/location1_lamp_light.png"}));
    // The pendulum hangs from its pivot, the model's origin.
    ok &= WritePicture(dir + "/location1_pendulum.png", Pendulum());
    ok &= WriteModelFile(dir + "/location1_pendulum.model",
                         TexturedQuad(-12, -96, 12, 0, 0, {"location1/location1_pendulum.png"}));
    // It swings about its pivot, at (55, 115, -1) in the clock's case.
    {
        MotionData swing;
        for (float angle : {0.0f, 0.28f, 0.0f, -0.28f, 0.0f}) {
            swing.rotations.push_back(MotionKeyOf(0, 0, std::sin(angle / 2), std::cos(angle / 2)));
            swing.positions.push_back(MotionKeyOf(55, 115, -1));
        }
        swing.keyTimes = {0, 1, 2, 3, 4};
        ok &= WriteMotionFile(dir + "/location1_pendulum.motion", swing);
    }

    CreateDirectoryRecursive(ctx.data + "/sounds");
    ok &= WriteBytes(ctx.data + "/sounds/i_spy.wav", Chime());
    return ok;
}

} // namespace

RQX_GENERATOR("location1", GenerateLocation1);
