// The circuit puzzle "connectors": a green circuit board with copper traces
// for the fixed wiring between its lamps' sockets (read from the scene: a
// trace for every pair of nodes the fixed wiring joins), a dark bulb at each
// node with "POWER" at node 0 and "OUT" at node 29, the outline of each
// jumper socket, a lit bulb per lamp, the three kinds of jumper (straight,
// diagonal, long), the "circuit closed" light, and the solution input: each
// jumper of the path clicked, then its socket. A diagonal jumper joins two
// nodes only, the upper left and the lower right of its square: it is drawn
// so, and its socket's outline is a slot along that diagonal alone.
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/files/cDirectory.h"
#include "engine/core/cXmlDocument.h"
#include "tools/contentgen/ConnectorsBoard.h"
#include "tools/contentgen/ContentFiles.h"
#include "tools/contentgen/Drawing.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/PuzzleContent.h"

namespace {

using namespace contentgen;

constexpr uint32_t kBoardW = 796, kBoardH = 564, kLamp = 36;
constexpr int kNodes = 36;
// The board's own wiring (the game holds the same pairs).
constexpr std::pair<int, int> kFixedWiring[] = {{0, 1},   {2, 3},   {4, 5},   {3, 8},   {6, 7},   {10, 11}, {7, 12},
                                                {9, 14},  {10, 15}, {13, 18}, {16, 22}, {17, 23}, {19, 26}, {15, 20},
                                                {22, 28}, {24, 30}, {25, 31}, {27, 33}, {31, 32}, {34, 35}};

struct Jumper {
    char kind;
    uint32_t w, h;
};
constexpr Jumper kJumpers[3] = {{'h', 80, 20}, {'d', 70, 56}, {'v', 20, 60}};
// A diagonal jumper's pins lie this far in from its picture's corners; its
// body is this wide.
constexpr float kDiagonalEnd = 9, kDiagonalWidth = 15;

const Jumper& JumperOf(char kind)
{
    return kind == 'h' ? kJumpers[0] : kind == 'd' ? kJumpers[1] : kJumpers[2];
}

// Board pixels (y downwards) of a world point.
float Bx(const vector3& origin, const vector3& p)
{
    return p.x - origin.x;
}
float By(const vector3& origin, const vector3& p)
{
    return float(kBoardH) - (p.y - origin.y);
}

Image Board(TextPainter& text, const SceneLayout& scene)
{
    Image img(kBoardW, kBoardH, 0);
    FillMetal(img, 0, 0, float(kBoardW), float(kBoardH), 0xFF0E4A22, 0xFF1E7A3A, 91);
    const vector3 origin = scene.Position("back");
    auto lamp = [&](int n) { return scene.Position("lamp_" + std::to_string(n + 1)); };
    // The sockets under the traces: a fixed trace crossing a socket runs on
    // over it.
    for (char kind : {'h', 'd', 'v'})
        for (int i = 1; scene.Has(std::string(1, kind) + "_place_" + std::to_string(i)); ++i) {
            const vector3 p = scene.Position(std::string(1, kind) + "_place_" + std::to_string(i));
            const Jumper& j = JumperOf(kind);
            const float x = Bx(origin, p), y = By(origin, p);
            if (kind == 'd') {
                const float dx = float(j.w) / 2 - kDiagonalEnd, dy = float(j.h) / 2 - kDiagonalEnd;
                DrawLine(img, x - dx, y - dy, x + dx, y + dy, kDiagonalWidth + 12, 0xFFE8E0C0);
                DrawLine(img, x - dx, y - dy, x + dx, y + dy, kDiagonalWidth + 8, 0xFF0A3018);
                continue;
            }
            const float hw = float(j.w) / 2 + 4, hh = float(j.h) / 2 + 4;
            FillRect(img, x - hw, y - hh, x + hw, y + hh, 0xFFE8E0C0);
            FillRect(img, x - hw + 2, y - hh + 2, x + hw - 2, y + hh - 2, 0xFF0A3018);
        }
    for (const auto& [a, b] : kFixedWiring) {
        const vector3 p = lamp(a), q = lamp(b);
        DrawLine(img, Bx(origin, p), By(origin, p), Bx(origin, q), By(origin, q), 8, 0xFF8A5A1A);
        DrawLine(img, Bx(origin, p), By(origin, p), Bx(origin, q), By(origin, q), 4, 0xFFD89A48);
    }
    for (int n = 0; n < kNodes; ++n) {
        const vector3 p = lamp(n);
        FillCircle(img, Bx(origin, p), By(origin, p), 17, 0xFFB8B8B0);
        FillCircle(img, Bx(origin, p), By(origin, p), 14, 0xFF3A3428);
    }
    const vector3 power = lamp(0), goal = lamp(29);
    text.Draw(img, "POWER", 14, int(Bx(origin, power)), int(By(origin, power)) - 28, 0xFFFFF0C0);
    text.Draw(img, "OUT", 16, int(Bx(origin, goal)) + 48, int(By(origin, goal)), 0xFFFFF0C0);
    return img;
}

Image LitLamp()
{
    Image img(kLamp, kLamp, 0);
    FillCircle(img, 18, 18, 17, 0xFFFFD040);
    FillCircle(img, 18, 18, 11, 0xFFFFF4B0);
    FillCircle(img, 14, 13, 4, 0xFFFFFFFF);
    return img;
}

// A jumper: red insulated body with silver pins, straight, diagonal (from
// its upper left corner to its lower right one) or long.
Image JumperPicture(const Jumper& j)
{
    Image img(j.w, j.h, 0);
    const float w = float(j.w), h = float(j.h);
    if (j.kind == 'd') {
        const float x0 = kDiagonalEnd, y0 = kDiagonalEnd, x1 = w - kDiagonalEnd, y1 = h - kDiagonalEnd;
        DrawLine(img, x0, y0, x1, y1, kDiagonalWidth, 0xFF7A1414);
        DrawLine(img, x0, y0, x1, y1, kDiagonalWidth - 3, 0xFFB02020);
        // Lit along its upper side, as the straight ones are from above.
        const float length = std::hypot(x1 - x0, y1 - y0), nx = (y1 - y0) / length * 3, ny = -(x1 - x0) / length * 3;
        DrawLine(img, x0 + nx, y0 + ny, x1 + nx, y1 + ny, 2.5f, 0xFFD85050);
        FillCircle(img, x0, y0, 5, 0xFFD8DCE0);
        FillCircle(img, x1, y1, 5, 0xFFD8DCE0);
    } else {
        FillLitBar(img, 0, 0, j.w, j.h, 0xFFB02020, 6);
        const bool across = j.kind == 'h';
        for (int end = 0; end < 2; ++end) {
            const float x = across ? (end ? w - 8 : 8) : w / 2, y = across ? h / 2 : (end ? h - 8 : 8);
            FillCircle(img, x, y, 5, 0xFFD8DCE0);
        }
    }
    return img;
}

// The path to node 29: each jumper, and the socket it goes into.
constexpr std::pair<const char*, const char*> kSolution[5] = {{"wire_00", "h_place_1"}, {"wire_01", "d_place_1"},
                                                              {"wire_05", "v_place_1"}, {"wire_03", "d_place_2"},
                                                              {"wire_02", "h_place_2"}};

// The nodes the power reaches with the solution's jumpers in: the fixed
// wiring and each socket's "link" ("a-b", the nodes from 0) joined.
std::vector<bool> LitNodes(const std::string& resourceFile)
{
    std::vector<int> parent(kNodes);
    for (int n = 0; n < kNodes; ++n)
        parent[size_t(n)] = n;
    const auto root = [&](int n) {
        while (parent[size_t(n)] != n)
            n = parent[size_t(n)] = parent[size_t(parent[size_t(n)])];
        return n;
    };
    const auto join = [&](int a, int b) {
        if (a >= 0 && b >= 0 && a < kNodes && b < kNodes)
            parent[size_t(root(a))] = root(b);
    };
    for (const auto& [a, b] : kFixedWiring)
        join(a, b);
    std::string text;
    cXmlDocument document;
    if (ReadWholeFile(resourceFile, text) && document.ParseText(text, nullptr)) {
        std::vector<const cXmlNode*> stack{&document.root};
        while (!stack.empty()) {
            const cXmlNode* node = stack.back();
            stack.pop_back();
            for (const auto& [wire, place] : kSolution)
                if (XmlGetAttribute(node, "name", "") == place) {
                    int a = 0, b = 0;
                    if (std::sscanf(XmlGetAttribute(node, "link", "").c_str(), "%d-%d", &a, &b) == 2)
                        join(a, b);
                }
            for (const cXmlNode* c = node->GetFirstChild(); c; c = c->GetNext())
                stack.push_back(c);
        }
    }
    std::vector<bool> lit(kNodes);
    for (int n = 0; n < kNodes; ++n)
        lit[size_t(n)] = root(n) == root(0);
    return lit;
}

Image Indicator(TextPainter& text)
{
    Image img(140, 40, 0);
    FillLitBar(img, 0, 0, 140, 40, 0xFF20C040, 10);
    text.Draw(img, "CIRCUIT OK", 16, 70, 20, 0xFF0A2A10);
    return img;
}

bool GenerateConnectors(const Context& ctx)
{
    TextPainter text;
    PuzzleOutput out;
    if (!text.Ok() || !out.Open(ctx, "connectors"))
        return false;
    const SceneLayout& scene = out.scene;
    const std::string& dir = out.dir;
    const std::string& rel = out.rel;
    bool ok = out.WritePiece("connectors_board", Board(text, scene), 0, 0, kBoardW, kBoardH);
    ok &= WritePicture(dir + "/connectors_lamp.png", PowerOfTwo(LitLamp()));
    ok &= WriteModelFile(dir + "/connectors_lamp.model",
                         PictureQuad(-float(kLamp) / 2, -float(kLamp) / 2, kLamp, kLamp, rel + "connectors_lamp.png"));
    for (const Jumper& j : kJumpers) {
        const std::string kind(1, j.kind);
        ok &= WritePicture(dir + "/connectors_wire_" + kind + ".png", PowerOfTwo(JumperPicture(j)));
        ok &= WriteModelFile(dir + "/connectors_wire_" + kind + ".model",
                             PictureQuad(-float(j.w) / 2, -float(j.h) / 2, j.w, j.h, rel + "connectors_wire_" + kind + ".png"));
        // A socket is the jumper's area (never drawn: no picture).
        ok &= WriteModelFile(dir + "/connectors_socket_" + kind + ".model",
                             TexturedQuad(-float(j.w) / 2, -float(j.h) / 2, float(j.w) / 2, float(j.h) / 2, 0, {""}));
    }
    ok &= out.WritePiece("connectors_indicator", Indicator(text), 0, 0, 140, 40);

    SolutionWriter solution;
    solution.Comment("connectors: five jumpers from node 0 to node 29");
    float t = 0.5f;
    for (const auto& [wire, place] : kSolution) {
        int x0, y0, x1, y1;
        scene.ScreenPoint(wire, 0, 0, x0, y0);
        scene.ScreenPoint(place, 0, 0, x1, y1);
        solution.Click(t, x0, y0);
        solution.Move(t + 0.3f, (x0 + x1) / 2, (y0 + y1) / 2);
        solution.Move(t + 0.5f, x1, y1);
        solution.Click(t + 0.7f, x1, y1);
        t += 1.2f;
    }
    ok &= WriteBytes(SolutionPath(ctx.data, "connectors"), solution.Text());
    return ok;
}

} // namespace

namespace contentgen {

Image ConnectorsBoard(TextPainter& text, const Context& ctx, bool solved)
{
    const std::string file = ctx.data + "/minigames/connectors/connectors.resource";
    SceneLayout scene;
    if (!scene.Load(file, "connectors"))
        return Image();
    Image img = Board(text, scene);
    if (!solved)
        return img;
    const vector3 origin = scene.Position("back");
    for (const auto& [wire, place] : kSolution) {
        const vector3 p = scene.Position(place);
        const Jumper& j = JumperOf(place[0]);
        Paste(img, JumperPicture(j), int(Bx(origin, p) - float(j.w) / 2), int(By(origin, p) - float(j.h) / 2));
    }
    const std::vector<bool> lit = LitNodes(file);
    for (int n = 0; n < kNodes; ++n)
        if (lit[size_t(n)]) {
            const vector3 p = scene.Position("lamp_" + std::to_string(n + 1));
            Paste(img, LitLamp(), int(Bx(origin, p)) - int(kLamp / 2), int(By(origin, p)) - int(kLamp / 2));
        }
    return img;
}

} // namespace contentgen

RQX_GENERATOR("connectors", GenerateConnectors);
