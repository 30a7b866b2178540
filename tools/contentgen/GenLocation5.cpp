// location5, the music room, and its close-ups: striped wallpaper over a
// parquet floor with a grand piano, a skull on its lid, a music box of
// rollers on a side table, a flute on its stand, a round window of leaded
// glass and a globe on its stand; a close-up frame, and each thing near
// (before) and solved (after its puzzle: the skull's eyes dark, the rollers
// still, the flute with its end slid open, the window open on the night,
// the globe open on its pale silk lining; what the flute and the globe held,
// the winding key and the clock's hands, are the inventory items' own
// pictures laid over them).
#include <cmath>
#include <string>

#include "engine/files/cDirectory.h"
#include "tools/contentgen/ContentFiles.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/ModelWriter.h"
#include "tools/contentgen/Shapes.h"
#include "tools/contentgen/StoryArt.h"

namespace {

using namespace contentgen;

bool Write(const std::string& data, const std::string& folder, const std::string& name, const Image& image)
{
    const std::string dir = data + "/" + folder;
    CreateDirectoryRecursive(dir);
    bool ok = WritePicture(dir + "/" + name + ".png", image);
    ok &= WriteModelFile(dir + "/" + name + ".model", CutOutQuad(0, 0, float(image.width), float(image.height), 0, image,
                                                                  {folder + "/" + name + ".png"}));
    return ok;
}

Image Room()
{
    Canvas c(1024, 768, 0xFF4A1820);
    for (float x = 0; x < 1024; x += 48)
        c.Paint(Box(x, 0, x + 18, 560), 0xFF5A2430);
    c.Paint(Box(0, 540, 1024, 560), 0xFF2A140C);
    c.Paint(Box(0, 560, 1024, 768), 0xFF6A4424, [](float x, float y) { return 0.8f + 0.2f * std::sin(x * 0.05f + y * 0.3f); });
    // The grand piano: its lid and body, legs, the keyboard.
    c.Paint(Box(70, 400, 470, 470, 20), 0xFF101014);
    c.Paint(Box(90, 470, 110, 640), 0xFF101014);
    c.Paint(Box(430, 470, 450, 640), 0xFF101014);
    c.Paint(Box(110, 470, 430, 500), 0xFFF0F0E8);
    for (float x = 118; x < 430; x += 16)
        c.Paint(Box(x, 470, x + 8, 488), 0xFF101014);
    // The side table for the music box.
    c.Paint(Box(440, 600, 640, 616), 0xFF3A2010);
    c.Paint(Box(456, 616, 470, 720), 0xFF3A2010);
    c.Paint(Box(610, 616, 624, 720), 0xFF3A2010);
    return std::move(c.img);
}

Image SkullSmall(bool solved)
{
    Canvas c(160, 140);
    c.Paint(Circle(80, 60, 52), 0xFFEEE4C8);
    c.Paint(Box(50, 80, 110, 136, 12), 0xFFE0D6B8);
    const uint32_t eyes = solved ? 0xFF141010 : 0xFFFF4040;
    c.Paint(Circle(60, 66, 13), eyes);
    c.Paint(Circle(100, 66, 13), eyes);
    c.Paint(Stroke(80, 86, 80, 100, 8), 0xFF201818);
    return std::move(c.img);
}

Image MusicBox(bool solved)
{
    Canvas c(200, 150);
    c.Paint(Box(4, 40, 196, 146, 10), 0xFF5A3418);
    c.Paint(Box(16, 52, 184, 132, 6), 0xFF1A0C06);
    const uint32_t tints[6] = {0xFFE06040, 0xFFE0A040, 0xFFE0E060, 0xFF60D070, 0xFF60A0E0, 0xFFA070E0};
    for (int i = 0; i < 6; ++i)
        c.Paint(Box(24 + float(i) * 27, 58, 44 + float(i) * 27, 126, 6), solved ? Canvas::Scaled(tints[i], 0.5f) : tints[i]);
    c.Paint(Box(4, 4, 196, 40, 8), 0xFF6A4020);
    return std::move(c.img);
}

Image Flute(bool open)
{
    Canvas c(120, 300);
    c.Paint(Box(52, 200, 68, 296), 0xFF3A2010);
    c.Paint(Box(20, 280, 100, 296, 4), 0xFF3A2010);
    c.Paint(Box(50, 4, 70, 210, 8), 0xFFD8DCE4, [](float x, float) { return 0.7f + 0.4f * (1 - std::fabs(x - 58) / 12); });
    for (float y = 40; y < 200; y += 32)
        c.Paint(Circle(60, y, 7), 0xFFF4F6FA);
    if (open)
        c.Paint(Box(48, 2, 72, 22, 6), 0xFF1A1C20); // the end slid off: a dark bore
    return std::move(c.img);
}

Image Window(float side, bool open)
{
    Canvas c{uint32_t(side), uint32_t(side)};
    const float m = side / 2, r = side / 2 - 8;
    c.Paint(Circle(m, m, r + 6), 0xFF3A3E44);
    c.Paint(Circle(m, m, r), 0xFF0A1030);
    if (!open) {
        const uint32_t tints[5] = {0xFFF0A020, 0xFFC02838, 0xFF3050D0, 0xFF30A050, 0xFFC8E0E8};
        for (int ring = 0; ring < 9; ++ring)
            c.Paint(Ring(m, m, r * float(8 - ring) / 9, r * float(9 - ring) / 9 - 1.5f), tints[ring % 5]);
    } else {
        c.Paint(Circle(m + r * 0.35f, m - r * 0.4f, r * 0.14f), 0xFFF0E8C0);
    }
    return std::move(c.img);
}

// A globe on its wooden stand with the brass meridian; opened, its north
// half is gone and its hollow is lined with pale silk, on which the clock's
// dark hands stand out.
Image Globe(bool open)
{
    Canvas c(180, 260);
    c.Paint(Stroke(90, 170, 40, 250, 12), 0xFF5A3418);
    c.Paint(Stroke(90, 170, 140, 250, 12), 0xFF5A3418);
    c.Paint(Box(84, 160, 96, 240), 0xFF5A3418);
    c.Paint(Box(30, 244, 150, 256, 4), 0xFF3A2010);
    c.Paint(Ring(90, 95, 74, 82), 0xFFC8A040);
    if (!open) {
        c.Paint(Circle(90, 95, 70), 0xFF2A5FA8, [](float x, float y) { return 1.3f - 0.6f * std::hypot(x - 65, y - 70) / 100; });
        c.Paint(Circle(60, 80, 20), 0xFF4A9A48);
        c.Paint(Circle(112, 118, 22), 0xFF4A9A48);
        c.Paint(Circle(100, 62, 12), 0xFFB8A060);
    } else {
        c.Paint(Circle(90, 95, 70), 0xFF4A2C16);
        c.Paint(Ring(90, 95, 64, 70), 0xFFC8A040);
        c.Paint(Circle(90, 95, 56), 0xFFEADCB8, [](float x, float y) { return 1.05f - 0.2f * std::hypot(x - 70, y - 75) / 56; });
    }
    return std::move(c.img);
}

Image CloseUp()
{
    Canvas c(768, 512, 0xFF6A4A20);
    c.Paint(Box(12, 12, 756, 500, 10), 0xFF2A1A10);
    c.Paint(Box(24, 24, 744, 488, 8), 0xFF4A1820);
    return std::move(c.img);
}

bool GenerateLocation5(const Context& ctx)
{
    const std::string& d = ctx.data;
    bool ok = Write(d, "location5", "location5_room", Room());
    ok &= Write(d, "location5", "location5_room_skull", SkullSmall(false));
    ok &= Write(d, "location5", "location5_room_platens", MusicBox(false));
    ok &= Write(d, "location5", "location5_room_flute", Flute(false));
    ok &= Write(d, "location5", "location5_room_glass", Window(240, false));
    ok &= Write(d, "location5", "location5_room_globe", Globe(false));
    ok &= Write(d, "location5", "location5_closeup", CloseUp());
    // Near, 320 x 320 with the thing in the middle; and solved.
    auto near = [&](const std::string& thing, const Image& picture, bool solved) {
        Canvas c(320, 320);
        const uint32_t ox = (320 - picture.width) / 2, oy = (320 - picture.height) / 2;
        for (uint32_t y = 0; y < picture.height; ++y)
            for (uint32_t x = 0; x < picture.width; ++x)
                c.img.At(ox + x, oy + y) = picture.At(x, y);
        return Write(d, "location5", "location5_" + thing + (solved ? "_solved" : "_near"), c.img);
    };
    for (bool solved : {false, true}) {
        ok &= near("skull", SkullSmall(solved), solved);
        ok &= near("platens", MusicBox(solved), solved);
        ok &= near("flute", Flute(solved), solved);
        ok &= near("glass", Window(240, solved), solved);
        ok &= near("globe", Globe(solved), solved);
    }
    ok &= WriteStoryArt(ctx, "location5");
    return ok;
}

} // namespace

RQX_GENERATOR("location5", GenerateLocation5);
