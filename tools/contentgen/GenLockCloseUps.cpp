// The things that hold the code locks and the phone, each drawn once at its
// close-up's size: the workshop's satchel, tool chest, strongbox and
// telephone shelf; the library's computer, reading case, archive terminal,
// wall safe and organ console. The rooms show the same picture scaled down;
// each close-up shows it whole with the lock's own picture on it. The
// workshop's three are also drawn open, laid over the shut picture once the
// lock is won, with the papers that carry the next lock's code: the card in
// the strongbox, the luggage tag in the tool chest.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/files/cDirectory.h"
#include "game/minigames/bag/cBagGame.h"
#include "game/minigames/l6_box/cL6BoxGame.h"
#include "tools/contentgen/ContentFiles.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/Drawing.h"
#include "tools/contentgen/ModelWriter.h"
#include "tools/contentgen/RoomArt.h"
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

// The satchel opened: the flap thrown back over the handle, the dark mouth
// of the bag (the door's key is an object of its own lying in it).
Image SatchelOpen()
{
    Canvas c(kW, kH);
    c.Paint(Box(60, 200, 580, 470, 60), 0xFF8A5228, FromAbove());       // the body
    c.Paint(Box(86, 150, 554, 250, 40), 0xFF4A2A14, FromAbove(0.9f, 0.7f)); // the flap, thrown back
    c.Paint(Box(96, 210, 544, 330, 30), 0xFF1A0E06);                   // the mouth
    c.Paint(Box(96, 210, 544, 226, 8), 0xFF2E1A0C);
    for (float x : {170.0f, 470.0f})
        c.Paint(Box(x - 18, 330, x + 18, 440, 4), 0xFF4A2A14); // straps
    return std::move(c.img);
}

// The strongbox opened: its door swung out to the right, the dark steel
// inside with a shelf.
Image StrongboxOpen()
{
    Canvas c(kW, kH);
    c.Paint(Box(30, 40, 610, 470, 10), 0xFF3A3C40, FromAbove());
    c.Paint(Box(60, 70, 580, 440, 6), 0xFF141518);
    c.Paint(Box(60, 300, 580, 312, 2), 0xFF2A2C30);
    c.Paint(Box(560, 40, 636, 470, 8), 0xFF4A4E54, FromAbove()); // the door, edge on
    Rivets(c, 80, 90, 540, 420, 0xFF5A5E64);
    return std::move(c.img);
}

// The tool chest opened: the lid raised behind, the tray of the chest.
Image ToolChestOpen()
{
    Canvas c(kW, kH);
    c.Paint(Box(40, 0, 600, 90, 18), 0xFF4A6E5A, FromAbove());  // the lid, raised
    c.Paint(Box(40, 110, 600, 470, 18), 0xFF3A5A4A, FromAbove());
    c.Paint(Box(70, 130, 570, 330, 10), 0xFF1C2A22);            // the tray
    c.Paint(Stroke(110, 180, 300, 160, 14), 0xFF8A6A3A);        // a file's handle
    c.Paint(Stroke(300, 160, 500, 150, 6), 0xFFB0B4B8);         // and its blade
    Rivets(c, 70, 360, 570, 440, 0xFF9AA0A4);
    return std::move(c.img);
}

// The reading case opened: its glass lid raised, the dark cloth inside.
Image ReadingCaseOpen()
{
    Canvas c(kW, kH);
    c.Paint(Box(60, 100, 580, 320, 6), 0xFF2A1C12);                     // the cloth
    c.Paint(Box(60, 10, 580, 96, 6), 0xFF6A4424, Grain(1, 0.8f));         // the lid, raised
    c.Paint(Box(76, 22, 564, 84, 4), 0x6AA8C8D8);                         // its glass
    c.Paint(Stroke(90, 30, 170, 76, 6), 0x70E8F0F8);
    return std::move(c.img);
}

// The organ's stops pulled out once its chord is held: a row of ivory knobs.
Image OrganStops()
{
    Canvas c(576, 64);
    for (int k = 0; k < 8; ++k) {
        const float x = 36 + 72.0f * float(k);
        c.Paint(Box(x - 10, 20, x + 10, 60, 3), 0xFF3A2414);
        c.Paint(Circle(x, 22, 18), 0xFFF0E8D8, [](float, float y) { return 1.1f - 0.3f * y / 64.0f; });
        c.Paint(Circle(x, 22, 8), k % 2 ? 0xFF8A2A22 : 0xFF2A4A6E);
    }
    return std::move(c.img);
}

// A code written out with a space between its digits.
std::string Spaced(const std::string& digits)
{
    std::string out;
    for (char d : digits)
        out += std::string(out.empty() ? "" : " ") + d;
    return out;
}
template <size_t N>
std::string Spaced(const std::array<int, N>& numbers)
{
    std::string digits;
    for (int n : numbers)
        digits += std::to_string(n);
    return Spaced(digits);
}

// The largest text size up to the given one at which the text fits width.
int Fitting(TextPainter& text, const std::string& s, int pixels, float width)
{
    while (pixels > 8 && float(text.Width(s, pixels)) > width)
        --pixels;
    return pixels;
}

// A cream paper of w x h with a title and a code written on it in ink; as a
// luggage tag, its left end cut off at the corners round an eyelet.
Image CodePaper(TextPainter& text, uint32_t w, uint32_t h, const std::string& title, const std::string& code, bool tag)
{
    Canvas c(w, h);
    const float fw = float(w), fh = float(h), cut = tag ? fh * 0.3f : 0.0f;
    c.Paint(
        [=](float x, float y) {
            const float box = BoxDistance(x, y, 4, 4, fw - 4, fh - 4, 6);
            // The tag's corners: away from the left edge by the distance to the middle line.
            const float corner = (cut - (x - 4)) - (fh / 2 - 4 - std::fabs(y - fh / 2));
            return std::max(box, corner * 0.7f);
        },
        0xFFF2EAD0, [fw](float x, float) { return 1.0f - 0.08f * x / fw; });
    if (tag) {
        c.Paint(Circle(cut + 4, fh / 2, 9), 0xFF6E5020);
        c.Paint(Circle(cut + 4, fh / 2, 4), 0xFF1A120C);
    }
    const float left = tag ? cut + 18 : 10, room = fw - left - 10;
    const int cx = int(left + room / 2);
    text.Draw(c.img, title, Fitting(text, title, int(fh * 0.2f), room), cx, int(fh * 0.3f), 0xFF3A2A20);
    text.Draw(c.img, code, Fitting(text, code, int(fh * 0.3f), room), cx, int(fh * 0.66f), 0xFF1A2A5A);
    return std::move(c.img);
}

bool WriteThing(const Context& ctx, const std::string& closeUp, const std::string& name, const Image& image)
{
    const std::string dir = ctx.data + "/" + closeUp;
    CreateDirectoryRecursive(dir);
    bool ok = WritePicture(dir + "/" + name + ".png", image);
    ok &= WriteModelFile(dir + "/" + name + ".model",
                         CutOutQuad(0, 0, float(kW), float(kH), 0, image, {closeUp + "/" + name + ".png"}));
    return ok;
}

bool GenerateLockCloseUps(const Context& ctx)
{
    bool ok = WriteThing(ctx, "location1_bag", "location1_satchel", Satchel());
    ok &= WriteThing(ctx, "location1_chest", "location1_tool_chest", ToolChest());
    ok &= WriteThing(ctx, "location1_strongbox", "location1_strongbox", Strongbox());
    ok &= WriteThing(ctx, "location1_phone", "location1_phone_shelf", Shelf());
    ok &= WriteThing(ctx, "location1_bag", "location1_satchel_open", SatchelOpen());
    ok &= WriteThing(ctx, "location1_strongbox", "location1_strongbox_open", StrongboxOpen());
    ok &= WriteThing(ctx, "location1_chest", "location1_tool_chest_open", ToolChestOpen());
    ok &= WriteThing(ctx, "location2_reading_case", "location2_reading_case_open", ReadingCaseOpen());
    ok &= WriteObject(ctx.data + "/location2_organ", "location2_organ", "location2_organ_stops", OrganStops(), 576, 64);
    TextPainter text;
    if (!text.Ok())
        return false;
    ok &= WriteObject(ctx.data + "/location1_strongbox", "location1_strongbox", "location1_chest_card",
                      CodePaper(text, 240, 150, "Tool chest", Spaced(cL6BoxGame::kAnswer), false), 200, 125);
    ok &= WriteObject(ctx.data + "/location1_chest", "location1_chest", "location1_satchel_tag",
                      CodePaper(text, 300, 150, "Satchel", Spaced(cBagGame::kTarget), true), 240, 120);
    ok &= WriteThing(ctx, "location2_computer", "location2_computer", Computer());
    ok &= WriteThing(ctx, "location2_reading_case", "location2_reading_case", ReadingCase());
    ok &= WriteThing(ctx, "location2_terminal", "location2_terminal", ArchiveTerminal());
    ok &= WriteThing(ctx, "location2_safe", "location2_safe", WallSafe());
    ok &= WriteThing(ctx, "location2_organ", "location2_organ", OrganConsole());
    return ok;
}

} // namespace

RQX_GENERATOR("lock_closeups", GenerateLockCloseUps);
