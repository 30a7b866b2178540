// What the story adds to the library, the observatory, the engine room and
// the music room, written by each room's own generator: Pip on a perch in
// every room, the amber lamps that light over a solved puzzle, the open
// doorways that replace a locked door, the crank that raises the telescope,
// the lens that starts a room's search and the things hidden for it, and the
// great clock in the music room with the places for its gear and clockwork.
#include "tools/contentgen/StoryArt.h"

#include <string>

#include "engine/files/cDirectory.h"
#include "tools/contentgen/RoomArt.h"
#include "tools/contentgen/Shapes.h"

namespace contentgen {
namespace {

constexpr uint32_t kBrass = 0xFFD0A238;
constexpr uint32_t kIron = 0xFF5A5E66;
constexpr uint32_t kDarkWood = 0xFF3A2414;

auto Lit(float size)
{
    return [size](float x, float y) { return 0.8f + 0.4f * (x + y) / (2 * size); };
}

// An amber lamp in a brass cup: lit once a puzzle of the room is solved.
Image AmberLamp()
{
    Canvas c(32, 32);
    c.Paint(Box(6, 20, 26, 30, 3), kBrass);
    c.Paint(Circle(16, 14, 11), 0xFFFFB030, [](float x, float y) { return 1.2f - 0.02f * (x + y); });
    c.Paint(Circle(12, 10, 3), 0xFFFFF0C0);
    return std::move(c.img);
}

// A doorway standing open: the frame, and stairs climbing into the dark.
Image OpenDoorway(uint32_t wood, bool down)
{
    Canvas c(180, 360);
    // Within the shut door's outline, so the door takes its clicks open or shut.
    c.Paint(Box(4, 4, 176, 356, 4), wood, Grain(1, 0.8f));
    c.Paint(Box(16, 16, 164, 356), 0xFF141018);
    for (int step = 0; step < 6; ++step) {
        const float y = down ? 40.0f + 50.0f * float(step) : 340.0f - 50.0f * float(step);
        c.Paint(Box(24, y - 8, 156, y), Scale(wood, 0.6f + 0.08f * float(step)));
    }
    return std::move(c.img);
}

// The telescope's crank: an iron handle with a wooden grip.
Image Crank()
{
    Canvas c(96, 64);
    c.Paint(Circle(20, 32, 14), kIron, Lit(32));
    c.Paint(Stroke(20, 32, 70, 32, 7), kIron);
    c.Paint(Box(64, 14, 80, 50, 6), kDarkWood, Grain(0, 0.8f));
    return std::move(c.img);
}

// A lens on a handle, the room's search started by its click.
Image Lens()
{
    Canvas c(64, 64);
    c.Paint(Stroke(40, 40, 60, 60, 8), kDarkWood);
    c.Paint(Ring(26, 26, 16, 21), kIron);
    c.Paint(Circle(26, 26, 16), 0xFFC8E0F0, Lit(64));
    return std::move(c.img);
}

Image Compass()
{
    Canvas c(40, 40);
    c.Paint(Circle(20, 20, 18), kBrass);
    c.Paint(Circle(20, 20, 14), 0xFFF0E8D8);
    c.Paint(Stroke(20, 8, 20, 20, 3), 0xFFC03020);
    c.Paint(Stroke(20, 20, 20, 32, 3), 0xFF303030);
    return std::move(c.img);
}

Image Coin()
{
    Canvas c(32, 32);
    c.Paint(Circle(16, 16, 14), 0xFFE0C050, Lit(32));
    c.Paint(Ring(16, 16, 9, 11), 0xFFA08020);
    return std::move(c.img);
}

Image Scroll()
{
    Canvas c(48, 32);
    c.Paint(Box(8, 6, 40, 26, 2), 0xFFE8D8B0);
    c.Paint(Box(4, 4, 10, 28, 3), 0xFFB09060);
    c.Paint(Box(38, 4, 44, 28, 3), 0xFFB09060);
    c.Paint(Stroke(14, 12, 34, 12, 1), 0xFF806040);
    c.Paint(Stroke(14, 19, 30, 19, 1), 0xFF806040);
    return std::move(c.img);
}

Image Bolt()
{
    Canvas c(40, 24);
    c.Paint(Box(2, 4, 14, 20, 2), kIron, Lit(40));
    c.Paint(Box(12, 8, 38, 16, 1), 0xFF8A8E96);
    for (int i = 0; i < 4; ++i)
        c.Paint(Stroke(18 + 5 * float(i), 8, 20 + 5 * float(i), 16, 1), 0xFF4A4E56);
    return std::move(c.img);
}

Image Wrench()
{
    Canvas c(48, 24);
    c.Paint(Stroke(10, 12, 40, 12, 5), 0xFF8A8E96);
    c.Paint(Circle(8, 12, 8), 0xFF8A8E96);
    c.Paint(Box(0, 9, 8, 15), 0);
    c.Paint(Circle(42, 12, 5), 0xFF8A8E96);
    return std::move(c.img);
}

Image OilCan()
{
    Canvas c(40, 40);
    c.Paint(Box(4, 14, 26, 38, 3), 0xFFB03828, Lit(40));
    c.Paint(Stroke(24, 20, 38, 4, 3), kIron);
    c.Paint(Ring(14, 12, 3, 5), kIron);
    return std::move(c.img);
}

Image Bell()
{
    Canvas c(36, 40);
    c.Paint(Box(6, 10, 30, 34, 10), kBrass, Lit(40));
    c.Paint(Box(2, 30, 34, 36, 2), kBrass);
    c.Paint(Circle(18, 6, 4), kDarkWood);
    c.Paint(Circle(18, 37, 3), 0xFF806020);
    return std::move(c.img);
}

Image TuningFork()
{
    Canvas c(24, 48);
    c.Paint(Stroke(12, 26, 12, 46, 3), 0xFFB8BCC4);
    c.Paint(Stroke(6, 4, 6, 26, 2.5f), 0xFFB8BCC4);
    c.Paint(Stroke(18, 4, 18, 26, 2.5f), 0xFFB8BCC4);
    c.Paint(Stroke(6, 26, 18, 26, 2.5f), 0xFFB8BCC4);
    return std::move(c.img);
}

Image SheetMusic()
{
    Canvas c(40, 48);
    c.Paint(Box(2, 2, 38, 46, 1), 0xFFF4EEDC);
    for (int line = 0; line < 5; ++line)
        c.Paint(Stroke(6, 12 + 6 * float(line), 34, 12 + 6 * float(line), 0.6f), 0xFF404040);
    c.Paint(Circle(14, 30, 3), 0xFF202020);
    c.Paint(Stroke(17, 30, 17, 16, 1), 0xFF202020);
    c.Paint(Circle(26, 24, 3), 0xFF202020);
    c.Paint(Stroke(29, 24, 29, 10, 1), 0xFF202020);
    return std::move(c.img);
}

// The great clock's face on the music room's wall: a walnut case, a white
// dial with its hours, and an empty hole in the middle where the works go.
Image GreatClock()
{
    Canvas c(200, 260);
    c.Paint(Box(0, 0, 200, 260, 18), kDarkWood, Grain(1, 0.8f));
    c.Paint(Circle(100, 110, 86), kBrass);
    c.Paint(Circle(100, 110, 78), 0xFFF4EEDC);
    for (int hour = 0; hour < 12; ++hour) {
        const float a = float(hour) * 3.14159265f / 6.0f;
        c.Paint(Circle(100 + 66 * std::sin(a), 110 - 66 * std::cos(a), 4), 0xFF303030);
    }
    c.Paint(Circle(100, 110, 26), 0xFF201810);
    c.Paint(Box(70, 210, 130, 250, 6), kBrass);
    return std::move(c.img);
}

// A brass gear with eight teeth, fitted into the clock's works.
Image FittedGear()
{
    Canvas c(48, 48);
    for (int tooth = 0; tooth < 8; ++tooth) {
        const float a = float(tooth) * 3.14159265f / 4.0f;
        c.Paint(Stroke(24, 24, 24 + 21 * std::cos(a), 24 + 21 * std::sin(a), 4), kBrass);
    }
    c.Paint(Circle(24, 24, 15), kBrass, Lit(48));
    c.Paint(Circle(24, 24, 4), 0xFF402810);
    return std::move(c.img);
}

// The clock's hands put on: both at twelve, over the hole in the dial.
Image FittedHands()
{
    Canvas c(160, 160);
    c.Paint(Stroke(80, 80, 80, 26, 6), 0xFF181A1C);
    c.Paint(Stroke(80, 80, 80, 44, 9), 0xFF181A1C);
    c.Paint(Circle(80, 80, 8), kBrass);
    return std::move(c.img);
}

// The winding key in the dial's winding hole, below the hands.
Image FittedKey()
{
    Canvas c(48, 64);
    c.Paint(Circle(14, 16, 12), kBrass, Lit(48));
    c.Paint(Circle(34, 16, 12), kBrass, Lit(48));
    c.Paint(Box(19, 16, 29, 60, 2), 0xFFB8BCC4);
    return std::move(c.img);
}

// The clockwork's spring coiled behind the dial, seen through the hole.
Image FittedSpring()
{
    Canvas c(48, 48);
    for (float r = 6; r < 22; r += 4)
        c.Paint(Ring(24, 24, r, r + 1.6f), 0xFFB8BCC4);
    return std::move(c.img);
}

bool Write(const std::string& dir, const std::string& room, const std::string& thing, const Image& image)
{
    return WriteObject(dir, room, room + "_" + thing, image, float(image.width), float(image.height));
}

bool WriteLamp(const std::string& dir, const std::string& room)
{
    return Write(dir, room, "lamp", AmberLamp());
}

} // namespace

bool WriteStoryArt(const Context& ctx, const std::string& room)
{
    const std::string dir = ctx.data + "/" + room;
    CreateDirectoryRecursive(dir);
    bool ok = WritePip(dir, room);
    ok &= Write(dir, room, "lens", Lens());
    if (room == "location2") {
        ok &= WriteLamp(dir, room);
        ok &= Write(dir, room, "door_open", OpenDoorway(0xFF4A3A5A, false));
    } else if (room == "location3") {
        ok &= WriteLamp(dir, room);
        ok &= Write(dir, room, "door_down_open", OpenDoorway(0xFF4A4A4A, true));
        ok &= Write(dir, room, "crank", Crank());
        ok &= Write(dir, room, "compass", Compass());
        ok &= Write(dir, room, "coin", Coin());
        ok &= Write(dir, room, "scroll", Scroll());
    } else if (room == "location4") {
        ok &= WriteObject(dir, room, "location4_hatch_open", OpenDoorway(0xFF5A5E66, false), 150, 225);
        ok &= Write(dir, room, "bolt", Bolt());
        ok &= Write(dir, room, "wrench", Wrench());
        ok &= Write(dir, room, "oilcan", OilCan());
    } else if (room == "location5") {
        ok &= WriteLamp(dir, room);
        ok &= Write(dir, room, "clock", GreatClock());
        ok &= Write(dir, room, "clock_gear", FittedGear());
        ok &= Write(dir, room, "clock_spring", FittedSpring());
        ok &= Write(dir, room, "clock_hands", FittedHands());
        ok &= Write(dir, room, "clock_key", FittedKey());
        ok &= Write(dir, room, "bell", Bell());
        ok &= Write(dir, room, "tuning_fork", TuningFork());
        ok &= Write(dir, room, "sheet_music", SheetMusic());
    }
    return ok;
}

} // namespace contentgen
