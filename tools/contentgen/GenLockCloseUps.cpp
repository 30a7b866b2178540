// The things that hold the code locks and the phone, each drawn once at its
// close-up's size: the workshop's satchel, tool chest, strongbox and
// telephone shelf; the library's computer, reading case, archive terminal,
// wall safe and organ console. The rooms show the same picture scaled down;
// each close-up shows it whole with the lock's own picture on it.
#include <string>

#include "engine/files/cDirectory.h"
#include "tools/contentgen/ContentFiles.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/ModelWriter.h"
#include "tools/contentgen/Shapes.h"

namespace {

using namespace contentgen;

constexpr uint32_t kW = 640, kH = 480;

// Lit from above: lighter at the top, darker at the bottom.
std::function<float(float, float)> FromAbove(float top = 1.2f, float bottom = 0.75f)
{
    return [=](float, float y) { return top + (bottom - top) * y / float(kH); };
}

void Rivets(Canvas& c, float x0, float y0, float x1, float y1, uint32_t colour)
{
    for (float x : {x0, x1})
        for (float y : {y0, y1})
            c.Paint(Circle(x, y, 8), colour);
}

Image Satchel()
{
    Canvas c(kW, kH);
    c.Paint(Stroke(220, 110, 420, 110, 26), 0xFF4A2A14);         // the handle
    c.Paint(Box(60, 120, 580, 470, 60), 0xFF8A5228, FromAbove()); // the body
    c.Paint(Box(90, 120, 550, 330, 50), 0xFF6A3A1A, FromAbove()); // the flap
    for (float x : {170.0f, 470.0f}) {
        c.Paint(Box(x - 18, 300, x + 18, 440, 4), 0xFF4A2A14); // straps
        c.Paint(Box(x - 24, 340, x + 24, 376, 4), 0xFFC8A040); // buckles
    }
    return std::move(c.img);
}

Image ToolChest()
{
    Canvas c(kW, kH);
    c.Paint(Box(40, 60, 600, 470, 18), 0xFF3A5A4A, FromAbove());
    c.Paint(Box(40, 60, 600, 150, 18), 0xFF4A6E5A, FromAbove());
    c.Paint(Stroke(240, 40, 400, 40, 20), 0xFF2A2A2A);
    Rivets(c, 70, 180, 570, 440, 0xFF9AA0A4);
    return std::move(c.img);
}

Image Strongbox()
{
    Canvas c(kW, kH);
    c.Paint(Box(30, 40, 610, 470, 10), 0xFF3A3C40, FromAbove());
    c.Paint(Box(60, 70, 580, 440, 6), 0xFF4A4E54, FromAbove());
    Rivets(c, 80, 90, 560, 420, 0xFF8A8E94);
    c.Paint(Box(560, 200, 600, 310, 6), 0xFF2A2A2E); // the hinge side's bolt
    return std::move(c.img);
}

Image Shelf()
{
    Canvas c(kW, kH);
    c.Paint(Box(0, 0, kW, kH, 12), 0xFF5A3A22, Grain(-1, 0.7f)); // the wall's panel
    c.Paint(Box(60, 400, 580, 440, 4), 0xFF7A5030, Grain(1, 0.8f));
    for (float x : {120.0f, 520.0f})
        c.Paint(Stroke(x, 440, x - 40, 470, 14), 0xFF4A2E18); // brackets
    return std::move(c.img);
}

Image Computer()
{
    Canvas c(kW, kH);
    c.Paint(Box(250, 400, 390, 440, 6), 0xFFB8B0A0);              // the neck
    c.Paint(Box(160, 430, 480, 470, 12), 0xFFC8C0B0, FromAbove()); // the foot
    c.Paint(Box(40, 20, 600, 410, 24), 0xFFD8D0C0, FromAbove());   // the case
    c.Paint(Box(100, 60, 540, 370, 8), 0xFF141818);                // the glass
    return std::move(c.img);
}

Image ReadingCase()
{
    Canvas c(kW, kH);
    c.Paint(Box(20, 60, 620, 470, 14), 0xFF6A4424, Grain(1, 0.8f));
    c.Paint(Box(60, 100, 580, 320, 6), 0xFF2A3A44);
    c.Paint(Stroke(80, 120, 200, 300, 10), 0x5AE8F0F8); // a glint on the glass
    c.Paint(Box(60, 360, 580, 440, 6), 0xFF4A2E18, Grain(1, 0.8f));
    return std::move(c.img);
}

Image ArchiveTerminal()
{
    Canvas c(kW, kH);
    c.Paint(Box(20, 10, 620, 470, 12), 0xFF5A6066, FromAbove());
    c.Paint(Box(50, 40, 590, 380, 6), 0xFF30363C);
    for (float y : {410.0f, 440.0f})
        c.Paint(Box(80, y - 6, 560, y + 6, 4), 0xFF262A2E); // vents
    return std::move(c.img);
}

Image WallSafe()
{
    Canvas c(kW, kH);
    c.Paint(Box(20, 20, 620, 470, 16), 0xFF24382C, FromAbove());
    c.Paint(Box(60, 60, 580, 430, 10), 0xFF2E4636, FromAbove());
    for (float y : {110.0f, 380.0f})
        c.Paint(Box(24, y - 30, 60, y + 30, 6), 0xFF8A8E94); // hinges
    c.Paint(Stroke(470, 240, 540, 240, 22), 0xFFC8A040);      // the handle
    return std::move(c.img);
}

Image OrganConsole()
{
    Canvas c(kW, kH);
    for (int k = 0; k < 9; ++k) {
        const float x = 90 + 57.5f * float(k), top = 10 + 8.0f * float(k % 4 == 0 ? 0 : k % 3 + 1);
        c.Paint(Box(x - 18, top, x + 18, 150, 18), 0xFFC8A040, [](float px, float) { return 0.8f + px / 1600.0f; });
    }
    c.Paint(Box(20, 130, 620, 470, 12), 0xFF5A321A, Grain(1, 0.8f));
    c.Paint(Box(40, 430, 600, 460, 4), 0xFFF0E8D8); // the keyboard's white keys
    return std::move(c.img);
}

bool WriteThing(const Context& ctx, const std::string& closeUp, const std::string& name, const Image& image)
{
    const std::string dir = ctx.data + "/" + closeUp;
    CreateDirectoryRecursive(dir);
    bool ok = WritePicture(dir + "/" + name + ".png", image);
    ok &= WriteModelFile(dir + "/" + name + ".model",
                         TexturedQuad(0, 0, float(kW), float(kH), 0, {closeUp + "/" + name + ".png"}));
    return ok;
}

bool GenerateLockCloseUps(const Context& ctx)
{
    bool ok = WriteThing(ctx, "location1_bag", "location1_satchel", Satchel());
    ok &= WriteThing(ctx, "location1_chest", "location1_tool_chest", ToolChest());
    ok &= WriteThing(ctx, "location1_strongbox", "location1_strongbox", Strongbox());
    ok &= WriteThing(ctx, "location1_phone", "location1_phone_shelf", Shelf());
    ok &= WriteThing(ctx, "location2_computer", "location2_computer", Computer());
    ok &= WriteThing(ctx, "location2_reading_case", "location2_reading_case", ReadingCase());
    ok &= WriteThing(ctx, "location2_terminal", "location2_terminal", ArchiveTerminal());
    ok &= WriteThing(ctx, "location2_safe", "location2_safe", WallSafe());
    ok &= WriteThing(ctx, "location2_organ", "location2_organ", OrganConsole());
    return ok;
}

} // namespace

RQX_GENERATOR("lock_closeups", GenerateLockCloseUps);
