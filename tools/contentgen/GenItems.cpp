// The inventory items' models, one per item, named like the item (the panel
// draws a slot's item and the carried item by that name): a brass key, a
// brass gear, a steel mainspring, the clockwork they make together, the
// great clock's hands and its winding key.
// Each is a picture on a 72 x 72 quad centred on its origin.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/files/cDirectory.h"
#include "tools/contentgen/ContentFiles.h"
#include "tools/contentgen/Drawing.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/ModelWriter.h"

namespace {

using namespace contentgen;

constexpr uint32_t kSize = 128;
constexpr uint32_t kBrass = 0xFFD2A844;
constexpr uint32_t kBrassShadow = 0xFF6E5218;
constexpr uint32_t kSteel = 0xFFB8C4CC;
constexpr uint32_t kSteelShadow = 0xFF3C4650;

// Metal lit from the upper left.
auto Lit(uint32_t base)
{
    return [base](float x, float y) { return Shade(base, 1.25f - (x + y) / (2.6f * float(kSize))); };
}

// Draws shape twice: a dark outline (grown by 3 pixels), then the lit metal.
template <class Shape>
void Metal(Image& img, Shape shape, uint32_t base, uint32_t shadow)
{
    FillShape(img, [&](float x, float y) { return shape(x, y) - 3.0f; }, shadow);
    FillShape(img, shape, Lit(base));
}

float GearDistance(float x, float y, float cx, float cy, float radius, int teeth)
{
    const float dx = x - cx, dy = y - cy;
    const float angle = std::atan2(dy, dx);
    // Square-ish teeth: the rim swells where the cosine wave is high.
    const float wave = std::cos(angle * float(teeth));
    const float rim = radius + (wave > 0.2f ? 7.0f : 0.0f);
    return std::hypot(dx, dy) - rim;
}

Image Key()
{
    Image img(kSize, kSize, 0);
    auto shape = [](float x, float y) {
        const float bow = std::max(CircleDistance(x, y, 34, 64, 22), -CircleDistance(x, y, 34, 64, 10));
        const float shaft = SegmentDistance(x, y, 52, 64, 112, 64, 6);
        const float bit1 = BoxDistance(x, y, 92, 64, 102, 86, 2);
        const float bit2 = BoxDistance(x, y, 104, 64, 114, 80, 2);
        return std::min({bow, shaft, bit1, bit2});
    };
    Metal(img, shape, kBrass, kBrassShadow);
    return img;
}

// A brass gear round the picture's middle, with a hole in it.
void DrawGear(Image& img, float radius, int teeth, float hole)
{
    auto shape = [=](float x, float y) {
        return std::max(GearDistance(x, y, 64, 64, radius, teeth), -CircleDistance(x, y, 64, 64, hole));
    };
    Metal(img, shape, kBrass, kBrassShadow);
}

Image Gear()
{
    Image img(kSize, kSize, 0);
    DrawGear(img, 42, 10, 12);
    // Four spokes' windows.
    for (int i = 0; i < 4; ++i) {
        const float a = float(i) * float(M_PI) / 2 + float(M_PI) / 4;
        const float cx = 64 + std::cos(a) * 28, cy = 64 + std::sin(a) * 28;
        FillShape(img, [&](float x, float y) { return CircleDistance(x, y, cx, cy, 8); }, kBrassShadow);
    }
    return img;
}

// A flat spiral of steel strip.
float SpiralDistance(float x, float y, float cx, float cy, float turns, float outer)
{
    const float dx = x - cx, dy = y - cy;
    const float r = std::hypot(dx, dy);
    const float pitch = outer / turns;
    const float angle = std::atan2(dy, dx) / (2 * float(M_PI)) + 0.5f;  // 0..1
    // The nearest pass of the spiral r = pitch * (k + angle).
    const float k = std::round(r / pitch - angle);
    const float onSpiral = pitch * (std::clamp(k, 0.0f, turns - 1.0f) + angle);
    return std::fabs(r - onSpiral) - pitch * 0.28f;
}

Image Spring()
{
    Image img(kSize, kSize, 0);
    auto shape = [](float x, float y) {
        return std::min(SpiralDistance(x, y, 64, 64, 4.0f, 50.0f), SegmentDistance(x, y, 64, 14, 104, 14, 4));
    };
    Metal(img, shape, kSteel, kSteelShadow);
    return img;
}

Image Clockwork()
{
    Image img(kSize, kSize, 0);
    DrawGear(img, 46, 12, 6);
    auto spring = [](float x, float y) { return SpiralDistance(x, y, 64, 64, 3.0f, 34.0f); };
    Metal(img, spring, kSteel, kSteelShadow);
    FillShape(img, [](float x, float y) { return CircleDistance(x, y, 64, 64, 6); }, 0xFF8A2A1A);
    return img;
}

// The great clock's two hands, black steel with brass bosses, crossed.
Image Hands()
{
    Image img(kSize, kSize, 0);
    auto hand = [](float x, float y, float ax, float ay, float bx, float by, float w) {
        return SegmentDistance(x, y, ax, ay, bx, by, w);
    };
    auto shape = [&](float x, float y) {
        return std::min({hand(x, y, 30, 100, 98, 28, 4), hand(x, y, 36, 36, 88, 88, 5),
                         CircleDistance(x, y, 98, 28, 7), CircleDistance(x, y, 88, 88, 8)});
    };
    Metal(img, shape, 0xFF303438, 0xFF0C0E10);
    FillShape(img, [](float x, float y) { return CircleDistance(x, y, 64, 64, 9); }, Lit(kBrass));
    return img;
}

// A winding key: a brass bow like a butterfly and a square steel pipe.
Image WindingKey()
{
    Image img(kSize, kSize, 0);
    auto bow = [](float x, float y) {
        return std::min(CircleDistance(x, y, 40, 40, 24), CircleDistance(x, y, 88, 40, 24));
    };
    Metal(img, bow, kBrass, kBrassShadow);
    Metal(img, [](float x, float y) { return BoxDistance(x, y, 56, 40, 72, 118, 2); }, kSteel, kSteelShadow);
    FillShape(img, [](float x, float y) { return BoxDistance(x, y, 58, 104, 70, 116, 1); }, 0xFF1A1C20);
    return img;
}

bool GenerateItems(const contentgen::Context& ctx)
{
    const std::string dir = ctx.data + "/items";
    CreateDirectoryRecursive(dir);
    const struct {
        const char* name;
        Image (*draw)();
    } items[] = {{"key", Key},           {"gear", Gear},   {"spring", Spring},
                 {"clockwork", Clockwork}, {"hands", Hands}, {"winding_key", WindingKey}};
    bool ok = true;
    for (const auto& item : items) {
        const std::string picture = std::string("items/") + item.name + ".png";
        const Image image = item.draw();
        ok &= WritePicture(ctx.data + "/" + picture, image);
        // Cut out to its drawing: where an item lies in a room, it is taken
        // only where it is drawn.
        ModelDesc m = CutOutQuad(-36, -36, 36, 36, 0, image, {picture});
        m.shaderName = "sample_textured";
        ok &= WriteModelFile(dir + "/" + item.name + ".model", m);
    }
    return ok;
}

}  // namespace

RQX_GENERATOR("items", GenerateItems);
