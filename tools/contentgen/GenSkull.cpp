// The skull puzzle "skull": a slate board with carved grooves between the
// sockets, a skull, four lasers in brass housings with coloured lenses,
// four coloured reflectors, the sockets, four brass tubes each engraved with
// the bend it gives a beam, the beams' glowing strips "laser_<colour>", the
// click "connect", the tubes' windows "skull_config" and the solution input:
// each tube carried into the socket that sends its laser's beam home.
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/files/cDirectory.h"
#include "tools/contentgen/ContentFiles.h"
#include "tools/contentgen/Drawing.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/PuzzleContent.h"
#include "tools/contentgen/SoundSynth.h"

namespace {

using namespace contentgen;

constexpr uint32_t kBoardW = 796, kBoardH = 564;
constexpr uint32_t kSkullW = 140, kSkullH = 180;
constexpr uint32_t kPiece = 48, kTube = 40;
constexpr const char* kColourNames[4] = {"blue", "red", "green", "yellow"};
constexpr uint32_t kColours[4] = {0xFF3070FF, 0xFFFF3030, 0xFF30E050, 0xFFFFE030};

// A tube's windows, as "skull_config" holds them: incoming angles
// [min, max] leave at angle + dest (degrees counter-clockwise from up).
struct Window {
    float min, max, dest, angle;
};
struct TubeKind {
    // The bend drawn on the tube: from the side the beam comes in to the side it leaves.
    const char* entry;
    const char* exit;
    std::vector<Window> windows;
};
const TubeKind kTubes[4] = {
    // Right to up; left back to right; up back down.
    {"left", "up", {{265, 275, 0, 0}, {80, 100, 90, 180}, {0, 5, 180, 0}, {355, 360, 180, 0}}},
    // Right to up; down back up.
    {"left", "up", {{265, 275, 0, 0}, {175, 185, 0, 0}}},
    // Up to right.
    {"down", "right", {{0, 5, 270, 0}, {355, 360, 270, 0}}},
    {"down", "right", {{0, 5, 270, 0}, {355, 360, 270, 0}}},
};
// Where each tube goes (tube n into the socket named), blue, red, green, yellow.
const char* kSolution[4] = {"point_1", "point_6", "point_11", "point_16"};

// Slate in blocks, grooves along the sockets' rows and columns, a shelf for the tubes.
Image Board(const SceneLayout& scene, const vector3& origin)
{
    Image img(kBoardW, kBoardH, 0);
    FillMetal(img, 0, 0, float(kBoardW), float(kBoardH), 0xFF1C2026, 0xFF343A44, 42);
    for (float y = 0; y < float(kBoardH); y += 94)
        FillRect(img, 0, y, float(kBoardW), y + 2, 0xFF121418);
    for (int row = 0; row < 6; ++row)
        for (float x = float(row % 2) * 80; x < float(kBoardW); x += 160)
            FillRect(img, x, float(row) * 94, x + 2, float(row + 1) * 94, 0xFF121418);
    // Grooves through the sockets.
    for (int n = 1; scene.Has("point_" + std::to_string(n)); ++n) {
        const vector3 p = scene.Position("point_" + std::to_string(n)) - origin;
        const float x = p.x, y = float(kBoardH) - p.y;
        DrawLine(img, x - 50, y, x + 50, y, 4, 0xFF0E1014);
        DrawLine(img, x, y - 40, x, y + 40, 4, 0xFF0E1014);
    }
    // The shelf under the tubes' homes.
    const vector3 a = scene.Position("tube_3") - origin;
    FillRect(img, a.x - 36, float(kBoardH) - a.y - 116, a.x + 96, float(kBoardH) - a.y + 36, 0xFF3A2414);
    FillRect(img, a.x - 32, float(kBoardH) - a.y - 112, a.x + 92, float(kBoardH) - a.y + 32, 0xFF5A3A20);
    return img;
}

// A skull seen from the front, bone lit from the upper left.
Image Skull()
{
    Image img(kSkullW, kSkullH, 0);
    const float cx = kSkullW / 2.0f;
    FillShape(img, [&](float x, float y) { return CircleDistance(x, y, cx, 70, 62); },
              [&](float x, float y) { return Mix(0xFFF0E6C8, 0xFF9A8E70, std::clamp((x + y - 40) / 220, 0.0f, 1.0f)); });
    FillShape(img, [&](float x, float y) { return BoxDistance(x, y, cx - 38, 100, cx + 38, 168, 14); },
              [&](float x, float y) { return Mix(0xFFE8DCBC, 0xFF8A7E62, std::clamp((x + y - 100) / 200, 0.0f, 1.0f)); });
    for (float side : {-1.0f, 1.0f})
        FillShape(img, [&](float x, float y) { return CircleDistance(x, y, cx + side * 24, 78, 16); }, 0xFF141010);
    FillShape(img, [&](float x, float y) { return SegmentDistance(x, y, cx, 100, cx, 118, 6); }, 0xFF201818);
    for (int t = -3; t <= 3; ++t)
        FillRect(img, cx + float(t) * 9 - 1, 138, cx + float(t) * 9 + 1, 164, 0xFF3A3026);
    return img;
}

// A laser: a brass housing, its lens of the colour on the side it shoots to.
Image Laser(uint32_t colour, bool up)
{
    Image img(kPiece, kPiece, 0);
    FillShape(img, [](float x, float y) { return BoxDistance(x, y, 6, 6, 42, 42, 6); },
              [](float, float y) { return Mix(0xFFE0B860, 0xFF6A4A18, y / 48); });
    const float lx = up ? 24 : 38, ly = up ? 10 : 24;
    FillShape(img, [&](float x, float y) { return CircleDistance(x, y, lx, ly, 8); }, 0xFF101010);
    FillShape(img, [&](float x, float y) { return CircleDistance(x, y, lx, ly, 6); }, colour);
    return img;
}

// A reflector: a disc of the colour in an iron rim.
Image Reflector(uint32_t colour)
{
    Image img(kPiece, kPiece, 0);
    FillShape(img, [](float x, float y) { return CircleDistance(x, y, 24, 24, 22); }, 0xFF4A4E56);
    FillShape(img, [&](float x, float y) { return CircleDistance(x, y, 24, 24, 16); },
              [&](float x, float y) { return Mix(Scale(colour, 1.3f), Scale(colour, 0.5f), std::clamp((x + y) / 60, 0.0f, 1.0f)); });
    FillShape(img, [](float x, float y) { return CircleDistance(x, y, 18, 18, 4); }, 0xC0FFFFFF);
    return img;
}

Image Socket()
{
    Image img(kPiece, kPiece, 0);
    FillShape(img, [](float x, float y) { return CircleDistance(x, y, 24, 24, 21); }, 0xFF5A6068);
    FillShape(img, [](float x, float y) { return CircleDistance(x, y, 24, 24, 16); }, 0xFF08090C);
    return img;
}

void SidePoint(const char* side, float& x, float& y)
{
    const std::string s = side;
    x = s == "left" ? 4 : s == "right" ? 36 : 20;
    y = s == "up" ? 4 : s == "down" ? 36 : 20;
}

// A tube end-on: a brass ring with its bend engraved, and its number of dots.
Image Tube(const TubeKind& kind, int number)
{
    Image img(kTube, kTube, 0);
    FillShape(img, [](float x, float y) { return CircleDistance(x, y, 20, 20, 19); },
              [](float x, float y) { return Mix(0xFFF0C860, 0xFF7A5418, std::clamp((x + y) / 60, 0.0f, 1.0f)); });
    FillShape(img, [](float x, float y) { return CircleDistance(x, y, 20, 20, 14); }, 0xFF2A2018);
    float ax, ay, bx, by;
    SidePoint(kind.entry, ax, ay);
    SidePoint(kind.exit, bx, by);
    DrawLine(img, ax, ay, 20, 20, 4, 0xFFFFF0C0);
    DrawLine(img, 20, 20, bx, by, 4, 0xFFFFF0C0);
    for (int i = 0; i < number; ++i)
        FillCircle(img, 9 + float(i) * 7, 33, 2, 0xFF1A1008);
    return img;
}

// A beam's strip texture: bright along the middle (v 0.5), the colour outside.
Image Beam(uint32_t colour)
{
    Image img(64, 16, 0);
    for (uint32_t y = 0; y < 16; ++y) {
        const float d = std::fabs((float(y) + 0.5f) / 16 - 0.5f) * 2;
        const uint32_t c = Mix(0xFFFFFFFF, colour, std::clamp(d * 2.5f, 0.0f, 1.0f));
        for (uint32_t x = 0; x < 64; ++x)
            img.At(x, y) = Argb(uint32_t(255 * std::clamp(1.3f - d, 0.0f, 1.0f)), c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF);
    }
    return img;
}

// A tube seated in a socket: a short metallic click.
std::vector<int16_t> Connect()
{
    Track track = SilentTrack(0.25);
    AddNoise(track, 0.0, 0.05, 0.8, 60.0, 0.3, 17);
    AddNote(track, 0.0, 0.2, 1760, 0.4, 0.5, 0.001, 25.0, {1.0, 0.3, 0.2});
    return ToPcm16(track, 0.6);
}

std::string Config()
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<skull_config>\n";
    for (int t = 0; t < 4; ++t) {
        text += "\t<tube_" + std::to_string(t + 1) + ">\n";
        for (const Window& w : kTubes[t].windows) {
            char line[160];
            std::snprintf(line, sizeof line, "\t\t<window min=\"%g\" max=\"%g\" dest=\"%g\" angle=\"%g\"/>\n", w.min,
                          w.max, w.dest, w.angle);
            text += line;
        }
        text += "\t</tube_" + std::to_string(t + 1) + ">\n";
    }
    return text + "</skull_config>\n";
}

bool GenerateSkull(const Context& ctx)
{
    PuzzleOutput out;
    if (!out.Open(ctx, "skull"))
        return false;
    const SceneLayout& scene = out.scene;
    for (const char* name : {"background", "skill", "tube_4", "point_16"})
        if (!scene.Has(name)) {
            std::fprintf(stderr, "contentgen: the skull scene has no \"%s\"\n", name);
            return false;
        }
    const std::string& dir = out.dir;
    const std::string& rel = out.rel;
    auto centred = [&](const std::string& name, const Image& picture) {
        bool ok = WritePicture(dir + "/" + name + ".png", PowerOfTwo(picture));
        return ok & WriteModelFile(dir + "/" + name + ".model",
                                   PictureQuad(-float(picture.width) / 2, -float(picture.height) / 2, picture.width,
                                               picture.height, rel + name + ".png"));
    };
    const vector3 origin = scene.Position("background");
    bool ok = WritePicture(dir + "/skull_board.png", PowerOfTwo(Board(scene, origin)));
    ok &= WriteModelFile(dir + "/skull_board.model", PictureQuad(0, 0, kBoardW, kBoardH, rel + "skull_board.png"));
    ok &= centred("skull_skull", Skull());
    ok &= centred("skull_socket", Socket());
    for (int c = 0; c < 4; ++c) {
        const std::string colour = kColourNames[c];
        ok &= centred("skull_laser_" + colour, Laser(kColours[c], c >= 2));
        ok &= centred("skull_reflector_" + colour, Reflector(kColours[c]));
        ok &= WritePicture(dir + "/laser_" + colour + ".png", Beam(kColours[c]));
        ok &= centred("skull_tube_" + std::to_string(c + 1), Tube(kTubes[c], c + 1));
    }
    ok &= WriteBytes(dir + "/skull_config.xml", Config());
    CreateDirectoryRecursive(ctx.data + "/sounds");
    ok &= WriteBytes(ctx.data + "/sounds/connect.wav", Wav(Connect()));

    // Each tube picked up from its home, then dropped into its socket.
    SolutionWriter solution;
    solution.Comment("skull: tube 1 turns blue up, 2 red up, 3 green right, 4 yellow right");
    for (int t = 0; t < 4; ++t) {
        int x, y;
        scene.ScreenPoint("tube_" + std::to_string(t + 1), 0, 0, x, y);
        solution.Click(0.6f + 1.2f * float(t), x, y);
        scene.ScreenPoint(kSolution[t], 0, 0, x, y);
        solution.Move(0.9f + 1.2f * float(t), x, y);
        solution.Click(1.2f + 1.2f * float(t), x, y);
    }
    ok &= WriteBytes(SolutionPath(ctx.data, "skull"), solution.Text());
    return ok;
}

} // namespace

RQX_GENERATOR("skull", GenerateSkull);
