// The art of location4, the engine room, and of its close-ups: iron walls
// with pipes and the great clock's weights hanging on their chains, the eight
// things its puzzles are played on (a circuit board, the control panel of
// the clock's regulator, a glass plate with prints, a junction box, a vent
// fan, a stone with a hammer, a padlock on the hatch, a grimy key), a lamp
// lit over each thing once it is mended, the door back to the observatory
// and the hatch on. Every thing is one picture shown twice: small in the
// room, large on the wooden frame of its close-up; and once more, at both
// sizes, as it is once mended ("<thing>_mended", "<thing>_mended_large"):
// the board's jumpers in, the regulator's tiles in place, the prints on their
// outlines, the wires cut, the fan turning, the stone split, the padlock
// open, the grimy key gone from its cloth.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>
#include <string>
#include <vector>

#include "engine/files/cDirectory.h"
#include "tools/contentgen/ConnectorsBoard.h"
#include "tools/contentgen/ContentFiles.h"
#include "tools/contentgen/Drawing.h"
#include "tools/contentgen/FingersPlate.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/JunctionBox.h"
#include "tools/contentgen/ModelWriter.h"
#include "tools/contentgen/PuzzleContent.h"
#include "tools/contentgen/Regulator.h"
#include "tools/contentgen/RoomArt.h"
#include "tools/contentgen/Shapes.h"
#include "tools/contentgen/StoryArt.h"

namespace {

using namespace contentgen;

constexpr float kPi = 3.14159265f;

// The room's things: picture side, and the size shown in the room and on
// the close-up's frame (world units).
constexpr uint32_t kThingSide = 256;
constexpr float kRoomSize = 150;
constexpr float kCloseUpSize = 384;

Image EngineRoom()
{
    Canvas c(1024, 768, 0xFF242628);
    // Riveted iron plates on the wall.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 6; ++col) {
            const float x0 = 4 + 170.0f * float(col), y0 = 4 + 150.0f * float(row);
            c.Paint(Box(x0, y0, x0 + 164, y0 + 144, 4), 0xFF3C4044,
                    [](float, float y) { return 0.85f + 0.25f * std::fmod(y, 150.0f) / 150.0f; });
            for (float rx : {x0 + 10, x0 + 154})
                for (float ry : {y0 + 10, y0 + 134})
                    c.Paint(Circle(rx, ry, 4), 0xFF6A6E72);
        }
    // Pipes along the ceiling and down the left wall, copper with dark joints.
    const auto copper = [](float, float y) { return 0.75f + 0.5f * std::fabs(std::sin(y * 0.11f)); };
    c.Paint(Box(0, 20, 1024, 52), 0xFFB06A34, copper);
    c.Paint(Box(10, 20, 42, 600), 0xFFB06A34, [](float x, float) { return 0.75f + 0.5f * std::fabs(std::sin(x * 0.11f)); });
    for (int j = 0; j < 8; ++j)
        c.Paint(Box(120.0f + 120.0f * float(j), 14, 132.0f + 120.0f * float(j), 58, 2), 0xFF4A2E18);
    // The iron floor.
    c.Paint(Box(0, 600, 1024, 768), 0xFF34363A);
    for (int i = 0; i < 9; ++i)
        c.Paint(Stroke(128.0f * float(i), 600, 128.0f * float(i) - 40, 768, 3), 0xFF1C1E20);
    return std::move(c.img);
}

// The clock's weights on their chains, hanging from the ceiling pipe.
Image Weights()
{
    Canvas c(160, 420);
    for (float x : {40.0f, 120.0f}) {
        for (int k = 0; k < 14; ++k)
            c.Paint(Ring(x, 10.0f + 18.0f * float(k), 4, 8), 0xFF8A8C90);
        c.Paint(Box(x - 26, 260, x + 26, 410, 10), 0xFF5A5C60, [](float xx, float) { return 0.7f + 0.6f * std::fmod(xx, 80.0f) / 80.0f; });
    }
    return std::move(c.img);
}

// The jumper board: the circuit puzzle's own board, scaled down on its
// dark frame; mended, with the solution's jumpers in and the lamps the
// power reaches lit.
Image Board(TextPainter& text, const Context& ctx, bool mended = false)
{
    Canvas c(kThingSide, kThingSide);
    const Image board = ConnectorsBoard(text, ctx, mended);
    if (board.width == 0)
        return std::move(c.img);
    c.Paint(Box(4, 36, 252, 220, 10), 0xFF2A2C2E);
    const float scale = 240.0f / float(board.width);
    PasteTurned(c.img, board, float(board.width) / 2, float(board.height) / 2, 128, 128, 0, scale, scale);
    return std::move(c.img);
}

// The machine's control panel: the clock's regulator, its dark wiring board
// with the six sunken slots of its puzzle ("device") in two rows of three
// and the terminals where the circuit enters (red) and leaves (green).
// Broken, its tiles lie turned this way and that and one slot is empty;
// mended, every tile sits in its place as the puzzle's plan shows it.
Image ControlPanel(bool mended = false)
{
    Canvas c(kThingSide, kThingSide);
    c.Paint(Box(8, 40, 248, 216, 12), 0xFF30343A, [](float, float y) { return 1.15f - 0.35f * y / 256.0f; });
    constexpr float kSlot = 60, kX0 = 38, kY0 = 68;
    const uint32_t trace = 0xFFE0A450;
    // The terminals, left of tile 1 and right of tile 6.
    c.Paint(Stroke(24, kY0 + kSlot / 2, kX0, kY0 + kSlot / 2, 5), 0xFFD89A48);
    c.Paint(Circle(22, kY0 + kSlot / 2, 8), 0xFFC02020);
    c.Paint(Stroke(kX0 + 3 * kSlot, kY0 + 1.5f * kSlot, 234, kY0 + 1.5f * kSlot, 5), 0xFFD89A48);
    c.Paint(Circle(234, kY0 + 1.5f * kSlot, 8), 0xFF20A040);
    // A broken board's tiles: each a quarter turn or more off its place
    // (turns clockwise), the fifth gone from its slot.
    const int turns[6] = {1, 2, 3, 1, -1, 2};
    for (int k = 0; k < 6; ++k) {
        const float x0 = kX0 + kSlot * float(k % 3), y0 = kY0 + kSlot * float(k / 3);
        c.Paint(Box(x0, y0, x0 + kSlot, y0 + kSlot), 0xFF0A0B0D);
        c.Paint(Box(x0 + 2, y0 + 2, x0 + kSlot - 2, y0 + kSlot - 2), 0xFF202328);
        const int turn = mended ? 0 : turns[k];
        if (turn < 0)
            continue;
        c.Paint(Box(x0 + 3, y0 + 3, x0 + kSlot - 3, y0 + kSlot - 3, 4), 0xFF1E5A34);
        const float cx = x0 + kSlot / 2, cy = y0 + kSlot / 2, reach = kSlot / 2 - 4;
        for (const char* side = kRegulatorTraces[k]; *side; ++side) {
            // The side's direction (x right, y down), turned clockwise.
            float dx = *side == 'l' ? -1.0f : *side == 'r' ? 1.0f : 0.0f;
            float dy = *side == 't' ? -1.0f : *side == 'b' ? 1.0f : 0.0f;
            for (int q = 0; q < turn; ++q) {
                const float t = dx;
                dx = -dy;
                dy = t;
            }
            c.Paint(Stroke(cx, cy, cx + dx * reach, cy + dy * reach, 5), trace);
        }
        c.Paint(Circle(cx, cy, 5), trace);
    }
    return std::move(c.img);
}

// The glass plate in its brass stand, its prints where the puzzle's plate
// has its outlines (each a share of the plate's width from its left and of
// its height from its bottom), so that the close-up shows the puzzle's own
// plate.
using PrintPlaces = std::vector<std::pair<float, float>>;

Image GlassPlate(const PrintPlaces& prints, bool mended = false)
{
    Canvas c(kThingSide, kThingSide);
    constexpr float kLeft = 28, kTop = 20, kRight = 228, kBottom = 206;
    c.Paint(Box(kLeft, kTop, kRight, 210, 10), 0xFFA8C8D8, [](float x, float y) { return 0.9f + 0.25f * (x + y) / 512.0f; });
    c.Paint(Box(20, 206, 236, 236, 6), 0xFFC89B3C);
    for (const auto& [u, v] : prints) {
        const float cx = kLeft + 10 + u * (kRight - kLeft - 20), cy = kBottom - 10 - v * (kBottom - kTop - 20);
        for (int r = 0; r < 4; ++r)
            c.Paint(Ring(cx, cy, 2 + 4.0f * float(r), 4 + 4.0f * float(r)), 0xC0303438);
        // Mended, each print sits in its red outline.
        if (mended)
            c.Paint(Ring(cx, cy, 18, 21), 0xFFD02020);
    }
    return std::move(c.img);
}

// The fingerprint puzzle's outlines on its plate, as shares of the plate.
PrintPlaces FingerPrintPlaces(const Context& ctx)
{
    SceneLayout scene;
    PrintPlaces places;
    if (!scene.Load(ctx.data + "/minigames/fingers/fingers.resource", "fingers"))
        return places;
    const vector3 plate = scene.Position("plate");
    for (int k = 1; scene.Has("red_" + std::to_string(k)); ++k) {
        const vector3 at = scene.Position("red_" + std::to_string(k));
        places.emplace_back(std::clamp((at.x - plate.x) / float(kFingersPlateW), 0.0f, 1.0f),
                            std::clamp((at.y - plate.y) / float(kFingersPlateH), 0.0f, 1.0f));
    }
    return places;
}

// The junction box: grey with its coloured wires across (the puzzle's, in
// the same order).
Image JunctionBox(bool mended = false)
{
    Canvas c(kThingSide, kThingSide);
    c.Paint(Box(16, 16, 240, 240, 12), 0xFF8A8E92, [](float, float y) { return 1.15f - 0.3f * y / 256.0f; });
    c.Paint(Box(32, 32, 224, 224, 8), 0xFF2A2C2E);
    for (int i = 0; i < 3; ++i) {
        const uint32_t wire = kJunctionWires[i].argb;
        const float y = 76 + 52.0f * float(i);
        if (mended) {
            // Cut through the middle, the ends bent apart.
            c.Paint(Stroke(48, y, 112, y - 6, 10), wire);
            c.Paint(Stroke(144, y + 6, 208, y, 10), wire);
            c.Paint(Circle(112, y - 6, 4), 0xFFD8C8A0);
            c.Paint(Circle(144, y + 6, 4), 0xFFD8C8A0);
        } else {
            c.Paint(Stroke(48, y, 208, y, 10), wire);
        }
        c.Paint(Circle(48, y, 9), 0xFFC0C0C0);
        c.Paint(Circle(208, y, 9), 0xFFC0C0C0);
    }
    return std::move(c.img);
}

// A vent fan: a round grille over four blades.
Image VentFan(bool mended = false)
{
    Canvas c(kThingSide, kThingSide);
    c.Paint(Circle(128, 128, 120), 0xFF505458);
    c.Paint(Circle(128, 128, 104), 0xFF1A1C1E);
    for (int k = 0; k < 4; ++k) {
        const float a = float(k) * kPi / 2 + 0.4f;
        c.Paint(Stroke(128, 128, 128 + 90 * std::cos(a), 128 + 90 * std::sin(a), 34), 0xFF9AA0A6);
        // Mended, it turns: the blades blur into a disc.
        if (mended)
            for (float d : {0.25f, 0.5f})
                c.Paint(Stroke(128, 128, 128 + 90 * std::cos(a + d), 128 + 90 * std::sin(a + d), 30), 0x509AA0A6);
    }
    c.Paint(Circle(128, 128, 18), 0xFF3A3C3E);
    for (int k = 0; k < 5; ++k)
        c.Paint(Ring(128, 128, 30 + 18.0f * float(k), 33 + 18.0f * float(k)), 0xFFB8BCC0);
    return std::move(c.img);
}

// A grey stone with a hammer leaning on it; split, the same stone broken in
// two along a jagged crack, the hollow the gear lay in open between the
// halves (the mended picture covers the whole one, which the room shows
// under it).
Image StoneAndHammer(bool mended = false)
{
    Canvas c(kThingSide, kThingSide);
    auto lit = [](float x, float y) { return 1.2f - 0.4f * (x + y) / 512.0f; };
    c.Paint(Circle(118, 160, 86), 0xFF7E7A74, lit);
    if (mended) {
        const float crack[][2] = {{126, 74}, {114, 104}, {130, 132}, {108, 168}, {126, 204}, {112, 246}};
        const Distance stone = Circle(118, 160, 86);
        for (size_t i = 0; i + 1 < std::size(crack); ++i) {
            const Distance part = Stroke(crack[i][0], crack[i][1], crack[i + 1][0], crack[i + 1][1], 16);
            c.Paint([&](float x, float y) { return std::max(part(x, y), stone(x, y)); }, 0xFF2A2622);
        }
        c.Paint(Circle(118, 160, 30), 0xFF3A3632);
        c.Paint(Ring(118, 160, 30, 34), 0xFF5A5650);
    } else {
        c.Paint(Stroke(96, 130, 130, 170, 3), 0xFF4A4642);
    }
    c.Paint(Stroke(190, 230, 236, 60, 14), 0xFF8A5A2A);
    c.Paint(Box(206, 26, 252, 74, 6), 0xFF5A5E62);
    return std::move(c.img);
}

// A brass padlock with its steel shackle.
Image Padlock(bool open = false)
{
    Canvas c(kThingSide, kThingSide);
    if (open) {
        // Picked: the shackle sprung up and swung aside.
        c.Paint([](float x, float y) { return std::max(std::fabs(std::hypot(x - 108, y - 56) - 58) - 10, y - 56); },
                0xFFA8ACB0);
        c.Paint(Stroke(50, 56, 50, 110, 20), 0xFFA8ACB0);
    } else {
        c.Paint(Ring(128, 100, 48, 68), 0xFFA8ACB0);
    }
    c.Paint(Box(48, 100, 208, 236, 20), 0xFFC89B3C, [](float, float y) { return 1.2f - 0.4f * y / 256.0f; });
    c.Paint(Circle(128, 156, 16), 0xFF1A120A);
    c.Paint(Stroke(128, 160, 128, 200, 12), 0xFF1A120A);
    return std::move(c.img);
}

// A key brown with grime.
Image GrimyKey()
{
    Canvas c(kThingSide, kThingSide);
    c.Paint(Ring(64, 128, 24, 48), 0xFF8A6A30);
    c.Paint(Box(108, 116, 236, 140, 4), 0xFF8A6A30);
    c.Paint(Box(196, 140, 208, 170), 0xFF8A6A30);
    c.Paint(Box(220, 140, 232, 162), 0xFF8A6A30);
    for (int s = 0; s < 9; ++s)
        c.Paint(Circle(60 + 20.0f * float(s), 116 + float((s * 37) % 28), 9), 0xC04A3418);
    return std::move(c.img);
}

// The grimy key's cloth, left once the key was rubbed clean and taken.
Image Cloth()
{
    Canvas c(kThingSide, kThingSide);
    c.Paint([](float x, float y) { return BoxDistance(x, y, 40, 90, 216, 200, 20) + 6 * std::sin(x * 0.08f); },
            0xFFD8CCAA, [](float, float y) { return 1.1f - 0.3f * y / 256.0f; });
    for (int s = 0; s < 7; ++s)
        c.Paint(Circle(70 + 22.0f * float(s), 130 + float((s * 29) % 40), 8), 0x904A3418);
    return std::move(c.img);
}

// A green lamp, lit: a thing mended.
Image Lamp()
{
    Canvas c(64, 64);
    c.Paint(Circle(32, 32, 30), 0x6060FF80);
    c.Paint(Circle(32, 32, 20), 0xFF40E060);
    c.Paint(Circle(26, 26, 7), 0xFFD0FFD8);
    return std::move(c.img);
}

// An iron hatch with a wheel.
Image Hatch()
{
    Canvas c(256, 384);
    c.Paint(Box(4, 4, 252, 380, 20), 0xFF4A5058, [](float x, float) { return 0.8f + 0.4f * x / 256.0f; });
    c.Paint(Box(24, 24, 232, 360, 14), 0xFF5E666E);
    c.Paint(Ring(128, 192, 46, 58), 0xFFB06A34);
    c.Paint(Stroke(70, 192, 186, 192, 10), 0xFFB06A34);
    c.Paint(Stroke(128, 134, 128, 250, 10), 0xFFB06A34);
    return std::move(c.img);
}

// A picture shown at two sizes: "<name>" in the room, "<name>_large" on the close-up.
bool WriteThing(const std::string& dir, const std::string& name, const Image& image)
{
    bool ok = WriteObject(dir, "location4", name, image, kRoomSize, kRoomSize);
    ok &= WriteModelFile(dir + "/" + name + "_large.model",
                         CutOutQuad(0, 0, kCloseUpSize, kCloseUpSize, 0, image, {"location4/" + name + ".png"}));
    return ok;
}

bool GenerateLocation4(const Context& ctx)
{
    const std::string dir = ctx.data + "/location4";
    CreateDirectoryRecursive(dir);
    bool ok = WriteObject(dir, "location4", "location4_room", EngineRoom(), 1024, 768);
    ok &= WriteObject(dir, "location4", "location4_weights", Weights(), 120, 315);
    ok &= WriteObject(dir, "location4", "location4_door", DoorPicture(0xFF3A4A5A, 0xFF2A3A4A), 150, 300);
    ok &= WriteObject(dir, "location4", "location4_hatch", Hatch(), 150, 225);
    ok &= WriteObject(dir, "location4", "location4_lamp", Lamp(), 32, 32);
    ok &= WriteModelFile(dir + "/location4_lamp_large.model", TexturedQuad(0, 0, 64, 64, 0, {"location4/location4_lamp.png"}));
    ok &= WriteObject(dir, "location4", "location4_frame", Frame(832, 592, 0xFF5A4A3A, 0xFF2A2420), 832, 592);
    ok &= WriteObject(dir, "location4", "location4_close", CloseButton(), 56, 56);
    TextPainter text;
    ok &= text.Ok();
    ok &= WriteThing(dir, "location4_board", Board(text, ctx));
    ok &= WriteThing(dir, "location4_panel", ControlPanel());
    const PrintPlaces prints = FingerPrintPlaces(ctx);
    ok &= !prints.empty();
    ok &= WriteThing(dir, "location4_plate", GlassPlate(prints));
    ok &= WriteThing(dir, "location4_fusebox", JunctionBox());
    ok &= WriteThing(dir, "location4_fan", VentFan());
    ok &= WriteThing(dir, "location4_stone", StoneAndHammer());
    ok &= WriteThing(dir, "location4_padlock", Padlock());
    ok &= WriteThing(dir, "location4_key", GrimyKey());
    // Mended: large on the close-up, and small over the thing in the room
    // (its child "mended"), but for the padlock and the key, which leave the
    // room once mended. Each mended picture covers its broken one.
    const struct {
        const char* name;
        Image picture;
        bool inRoom;
    } mended[] = {
        {"location4_board", Board(text, ctx, true), true},          {"location4_panel", ControlPanel(true), true},
        {"location4_plate", GlassPlate(prints, true), true},     {"location4_fusebox", JunctionBox(true), true},
        {"location4_fan", VentFan(true), true},          {"location4_stone", StoneAndHammer(true), true},
        {"location4_padlock", Padlock(true), false},     {"location4_key", Cloth(), false}};
    for (const auto& [name, picture, inRoom] : mended) {
        const std::string own = std::string(name) + "_mended";
        ok &= WritePicture(dir + "/" + own + ".png", picture);
        ok &= WriteModelFile(dir + "/" + own + "_large.model",
                             CutOutQuad(0, 0, kCloseUpSize, kCloseUpSize, 0, picture, {"location4/" + own + ".png"}));
        if (inRoom)
            ok &= WriteModelFile(dir + "/" + own + ".model",
                                 CutOutQuad(0, 0, kRoomSize, kRoomSize, 0, picture, {"location4/" + own + ".png"}));
    }
    ok &= WriteStoryArt(ctx, "location4");
    return ok;
}

} // namespace

RQX_GENERATOR("location4", GenerateLocation4);
