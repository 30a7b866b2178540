// The travelling bag "bag": brown leather with stitched seams, the open
// bag underneath (a brass key inside), the closed flap over it that fades
// away as the bag opens, the brass lock plate with a pointer over each of
// its six wheels, the shackle that springs up, the number wheels and their
// turns, the luggage tag with the owner's name (the code is on a tag in the
// workshop's tool chest), and the solution input: each wheel clicked round
// to its number. Its ratchet "roll" is the sounds generator's.
#include <array>
#include <cmath>
#include <string>

#include "game/minigames/bag/cBagGame.h"
#include "tools/contentgen/CodeLocks.h"
#include "tools/contentgen/ContentFiles.h"
#include "tools/contentgen/Drawing.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/MotionWriter.h"
#include "tools/contentgen/PuzzleContent.h"

namespace {

using namespace contentgen;

constexpr uint32_t kW = 796, kH = 564, kWheel = 84;
constexpr const char* kWheels[6] = {"code_1", "code_2", "code_3", "code_4", "code_6", "code_7"};
// The code, wheel by wheel (the game's target).
constexpr std::array<int, 6> kCode = cBagGame::kTarget;

void Leather(Image& img, float x0, float y0, float x1, float y1, uint32_t seed)
{
    FillMetal(img, x0, y0, x1, y1, 0xFF4A2410, 0xFF8A4A22, seed);
    for (float x = x0 + 14; x < x1 - 14; x += 14)
        FillRect(img, x, y0 + 10, x + 7, y0 + 12, 0xFFD8B070);
}

// The bag open: its dark inside with a brass key, the leather round it.
Image OpenBag(TextPainter& text)
{
    Image img(kW, kH, 0);
    FillRect(img, 0, 0, float(kW), float(kH), 0xFF20140C);
    Leather(img, 40, 120, 756, 540, 91);
    FillRect(img, 80, 130, 716, 300, 0xFF120A06);
    // The key inside.
    FillCircle(img, 300, 210, 26, 0xFFC8A040);
    FillCircle(img, 300, 210, 12, 0xFF120A06);
    DrawLine(img, 326, 210, 480, 210, 12, 0xFFC8A040);
    FillRect(img, 450, 210, 462, 236, 0xFFC8A040);
    FillRect(img, 470, 210, 482, 230, 0xFFC8A040);
    // The handle and the tag.
    DrawLine(img, 300, 120, 330, 40, 18, 0xFF3A1A08);
    DrawLine(img, 330, 40, 466, 40, 18, 0xFF3A1A08);
    DrawLine(img, 466, 40, 496, 120, 18, 0xFF3A1A08);
    DrawLine(img, 560, 120, 640, 40, 3, 0xFF202020);
    FillRect(img, 600, 40, 760, 110, 0xFFE8DCC0);
    FillCircle(img, 612, 52, 5, 0xFF20140C);
    text.Draw(img, "E. Harrow", 22, 684, 80, 0xFF402010);
    return img;
}

// The flap closed over the top half of the bag (the same frame as the bag).
Image Flap()
{
    Image img(kW, kH, 0);
    Leather(img, 60, 110, 736, 330, 92);
    FillRect(img, 60, 326, 736, 334, 0xFF2A1206);
    return img;
}

// The lock plate reaches kPlateMargin past its place in the scene either
// side, so the outer wheels and their rims lie whole on it.
constexpr uint32_t kPlateMargin = 12, kPlateW = 580 + 2 * kPlateMargin, kPlateH = 160;

Image LockPlate(const SceneLayout& scene)
{
    Image img(kPlateW, kPlateH, 0);
    FillLitBar(img, 0, 0, kPlateW, kPlateH, 0xFF8A6420, 14);
    FillLitBar(img, 6, 6, kPlateW - 12, kPlateH - 12, 0xFFD0A048, 12);
    const vector3 origin = scene.Position("plate");
    for (const char* name : kWheels) {
        const vector3 at = scene.Position(name);
        const float x = at.x - origin.x + kPlateMargin, y = kPlateH - (at.y - origin.y);
        FillCircle(img, x, y, kWheel / 2 + 5, 0xFF3A2808);
        for (float d = 0; d < 9; d += 1)
            FillRect(img, x - 9 + d, y - kWheel / 2 - 14 + d, x + 9 - d, y - kWheel / 2 - 13 + d, 0xFF3A2808);
    }
    return img;
}

Image Shackle()
{
    Image img(100, 80, 0);
    FillRing(img, 50, 50, 28, 40, 0xFFB8BCC4);
    FillRect(img, 0, 50, 100, 80, 0);
    FillRect(img, 10, 50, 22, 80, 0xFFB8BCC4);
    FillRect(img, 78, 50, 90, 80, 0xFFB8BCC4);
    return img;
}

bool GenerateBag(const Context& ctx)
{
    TextPainter text;
    PuzzleOutput out;
    if (!text.Ok() || !out.Open(ctx, "bag"))
        return false;
    const SceneLayout& scene = out.scene;
    const std::string& dir = out.dir;
    const std::string& rel = out.rel;
    bool ok = WritePicture(dir + "/bag_open.png", PowerOfTwo(OpenBag(text)));
    ok &= WriteModelFile(dir + "/bag_open.model", PictureQuad(0, 0, kW, kH, rel + "bag_open.png"));
    ok &= WritePicture(dir + "/bag_flap.png", PowerOfTwo(Flap()));
    ok &= WriteModelFile(dir + "/bag_flap.model", PictureQuad(0, 0, kW, kH, rel + "bag_flap.png"));
    ok &= WritePicture(dir + "/bag_lock.png", PowerOfTwo(LockPlate(scene)));
    ok &= WriteModelFile(dir + "/bag_lock.model", PictureQuad(-float(kPlateMargin), 0, kPlateW, kPlateH, rel + "bag_lock.png"));
    ok &= WritePicture(dir + "/bag_shackle.png", PowerOfTwo(Shackle()));
    ok &= WriteModelFile(dir + "/bag_shackle.model", PictureQuad(0, 0, 100, 80, rel + "bag_shackle.png"));
    const Image wheel = NumberWheel(text, kWheel, 6, 0xFFF0E8D8, 0xFF202020);
    ok &= WritePicture(dir + "/bag_wheel.png", PowerOfTwo(wheel));
    // The lock as the satchel's close-up shows it: the plate with its wheels
    // at rest.
    {
        Image view = LockPlate(scene);
        const vector3 origin = scene.Position("plate");
        for (const char* name : kWheels) {
            const vector3 at = scene.Position(name);
            Paste(view, wheel, int(at.x - origin.x + kPlateMargin) - int(kWheel / 2),
                  int(kPlateH - (at.y - origin.y)) - int(kWheel / 2));
        }
        ok &= WritePicture(dir + "/bag_lock_view.png", PowerOfTwo(view));
        ok &= WriteModelFile(dir + "/bag_lock_view.model",
                             PictureQuad(-float(kPlateMargin), 0, kPlateW, kPlateH, rel + "bag_lock_view.png"));
    }
    ok &= WriteModelFile(dir + "/bag_wheel.model",
                         PictureQuad(-float(kWheel) / 2, -float(kWheel) / 2, kWheel, kWheel, rel + "bag_wheel.png"));
    // The flap fades away; the shackle springs up out of the plate.
    MotionData flap = WhiteFade({1, 0});
    flap.positions = {MotionKeyOf(0, 0, 0), MotionKeyOf(0, 0, 0)};
    ok &= WriteMotionFile(dir + "/bag_flap_open.motion", flap);
    MotionData shackle;
    shackle.positions = {MotionKeyOf(0, 0, 0), MotionKeyOf(0, 40, 0)};
    shackle.keyTimes = {0, 1};
    ok &= WriteMotionFile(dir + "/bag_shackle_open.motion", shackle);

    SolutionWriter solution;
    solution.Comment("bag: each wheel clicked round to the number of the tag in the tool chest");
    float t = 0.5f;
    for (size_t i = 0; i < 6; ++i) {
        const std::string wheel = kWheels[i];
        ok &= WriteMotionFile(dir + "/bag_turns_" + wheel.substr(5) + ".motion", WheelTurns(scene.Position(wheel), 6));
        int x, y;
        scene.ScreenPoint(wheel, 0, 0, x, y);
        // An untouched wheel shows 6 already.
        for (int k = 0; k < kCode[i] % 6; ++k, t += 0.35f)
            solution.Click(t, x, y);
    }
    ok &= WriteBytes(SolutionPath(ctx.data, "bag"), solution.Text());
    return ok;
}

} // namespace

RQX_GENERATOR("bag", GenerateBag);
