// The art of location2's search by pictures: a quill, a candle and an
// hourglass standing among the library's books, each also pictured on the
// notebook page of the search, and the card box whose click starts it.
#include <cmath>
#include <string>

#include "engine/files/cDirectory.h"
#include "tools/contentgen/ContentFiles.h"
#include "tools/contentgen/Drawing.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/ModelWriter.h"
#include "tools/contentgen/RoomArt.h"
#include "tools/contentgen/Shapes.h"

namespace {

using namespace contentgen;

// A white quill lying slanted, its nib dark.
Image Quill()
{
    Canvas c(64, 64);
    c.Paint(Stroke(10, 56, 52, 10, 3), 0xFF5A4A3A);
    for (int i = 0; i < 7; ++i) {
        const float t = 0.35f + 0.09f * float(i);
        const float x = 10 + 42 * t, y = 56 - 46 * t;
        c.Paint(Stroke(x, y, x + 8, y + 7, 6), 0xFFECE8DC);
        c.Paint(Stroke(x, y, x - 7, y - 8, 6), 0xFFD8D2C4);
    }
    c.Paint(Stroke(8, 58, 14, 52, 2), 0xFF202020);
    return std::move(c.img);
}

// A white candle on a brass dish with a small flame.
Image Candle()
{
    Canvas c(32, 64);
    c.Paint(Box(2, 56, 30, 62, 3), 0xFFC8A040);
    c.Paint(Box(10, 18, 22, 57, 2), 0xFFF2EAD6, [](float x, float) { return 0.85f + 0.3f * x / 32.0f; });
    c.Paint(Stroke(16, 18, 16, 13, 1.5f), 0xFF303030);
    c.Paint(Circle(16, 9, 4), 0xFFFFC040);
    return std::move(c.img);
}

// An hourglass: two glass bulbs with sand between dark wooden ends.
Image Hourglass()
{
    Canvas c(48, 64);
    c.Paint(Box(4, 2, 44, 8, 2), 0xFF4A2E18);
    c.Paint(Box(4, 56, 44, 62, 2), 0xFF4A2E18);
    c.Paint(Circle(24, 20, 13), 0xFFB8D0D8);
    c.Paint(Circle(24, 44, 13), 0xFFB8D0D8);
    c.Paint(Box(20, 28, 28, 36), 0xFFB8D0D8);
    c.Paint(Circle(24, 48, 9), 0xFFD8B060);
    return std::move(c.img);
}

// A small wooden card box with a brass label holder.
Image CardBox()
{
    Canvas c(64, 48);
    c.Paint(Box(2, 8, 62, 46, 4), 0xFF7A5030, Grain(1, 0.6f));
    c.Paint(Box(2, 8, 62, 14, 3), 0xFF8C6038);
    c.Paint(Box(24, 22, 40, 30, 1), 0xFFD0A238);
    return std::move(c.img);
}

bool GenerateLocation2Search(const Context& ctx)
{
    const std::string dir = ctx.data + "/location2_search";
    CreateDirectoryRecursive(dir);
    bool ok = WriteObject(dir, "location2_search", "location2_quill", Quill(), 40, 40);
    ok &= WriteObject(dir, "location2_search", "location2_candle", Candle(), 20, 40);
    ok &= WriteObject(dir, "location2_search", "location2_hourglass", Hourglass(), 30, 40);
    ok &= WriteObject(dir, "location2_search", "location2_cardbox", CardBox(), 64, 48);
    return ok;
}

} // namespace

RQX_GENERATOR("location2_search", GenerateLocation2Search);
