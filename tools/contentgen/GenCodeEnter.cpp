// The two wheel locks: "code_enter1", the workshop strongbox's steel plate
// with three number wheels (their numbers are on the note in the bench
// drawer), and "code_enter2", the library case's small brass window in its
// walnut lid (its numbers are printed by the archive terminal, in Roman
// numerals: the strip is drawn here). Both in the puzzles' frame. Each wheel's turns are written from its place in the
// hand-written scene, and the solution input: each wheel clicked round to
// its number. Their ratchet "roll" is the sounds generator's.
#include <array>
#include <cmath>
#include <string>

#include "engine/files/cDirectory.h"
#include "game/minigames/code_enter/cCodeEnterGame.h"
#include "tools/contentgen/CodeLocks.h"
#include "tools/contentgen/ContentFiles.h"
#include "tools/contentgen/Drawing.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/MotionWriter.h"
#include "tools/contentgen/PuzzleContent.h"

namespace {

using namespace contentgen;

constexpr uint32_t kWheel = 110;
constexpr int kPositions = 10;

// The pointer over a wheel's top (picture pixels, y downwards).
void Pointer(Image& img, float x, float y)
{
    for (float d = 0; d < 12; d += 1)
        FillRect(img, x - 12 + d, y + d, x + 12 - d, y + d + 1, 0xFFE8C040);
}

// The strongbox's plate, 440 x 260: riveted steel with a recess behind each wheel.
Image Plate(TextPainter& text, const SceneLayout& scene)
{
    Image img(440, 260, 0);
    FillMetal(img, 0, 0, 440, 260, 0xFF3C4248, 0xFF9AA2AA, 51);
    FillRect(img, 0, 0, 440, 4, 0xFF20242A);
    FillRect(img, 0, 256, 440, 260, 0xFF20242A);
    for (float x : {16.0f, 424.0f})
        for (float y : {16.0f, 244.0f})
            FillCircle(img, x, y, 6, 0xFFD0D4D8);
    const vector3 origin = scene.Position("square");
    for (int i = 1; i <= 3; ++i) {
        const vector3 at = scene.Position("vall_" + std::to_string(i));
        const float x = at.x - origin.x, y = 260 - (at.y - origin.y);
        FillCircle(img, x, y, kWheel / 2 + 8, 0xFF181A1E);
        Pointer(img, x, y - kWheel / 2 - 20);
    }
    FillRect(img, 150, 220, 290, 244, 0xFF20242A);
    text.Draw(img, "STRONGBOX", 16, 220, 232, 0xFFE8ECF0);
    return img;
}

// The wall behind the plate: dark planks.
Image Wall()
{
    Image img(796, 564, 0);
    FillMetal(img, 0, 0, 796, 564, 0xFF3A2412, 0xFF6A4424, 52);
    for (float y = 0; y < 564; y += 80)
        FillRect(img, 0, y, 796, y + 3, 0xFF24140A);
    return img;
}

// The reading case's lid behind its window, as the puzzle's frame holds it:
// polished walnut, a brass moulding round the lid, the glass's sheen.
Image Lid()
{
    Image img(796, 564, 0);
    FillMetal(img, 0, 0, 796, 564, look::kWalnutDark, look::kWalnutLight, 53);
    FillRect(img, 30, 30, 766, 534, look::kBrassDark);
    FillRect(img, 34, 34, 762, 530, look::kBrass);
    FillRect(img, 38, 38, 758, 526, look::kInk);
    FillMetal(img, 40, 40, 756, 524, look::kWalnutDark, look::kWalnut, 54);
    return img;
}

// The case's brass window, 380 x 260, with the Roman numbers under it.
Image Window(const SceneLayout& scene)
{
    Image img(380, 260, 0);
    FillLitBar(img, 0, 0, 380, 260, 0xFF8A6420, 24);
    FillLitBar(img, 8, 8, 364, 244, 0xFFD0A048, 20);
    const vector3 origin = scene.Position("okno");
    for (int i = 1; i <= 3; ++i) {
        const vector3 at = scene.Position("vall_" + std::to_string(i));
        const float x = at.x - origin.x, y = 260 - (at.y - origin.y);
        FillCircle(img, x, y, kWheel / 2 + 6, 0xFF3A2808);
        Pointer(img, x, y - kWheel / 2 - 18);
    }
    return img;
}

std::string Roman(int n)
{
    static const char* const numerals[] = {"", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X"};
    return n >= 1 && n <= 10 ? numerals[n] : "";
}

// The strip the archive terminal prints once opened: the reading case's
// numbers, in Roman numerals.
Image Printout(TextPainter& text)
{
    Image img(220, 260, 0);
    FillRect(img, 0, 0, 220, 260, 0xFF8A8A80);
    FillRect(img, 2, 2, 218, 258, 0xFFF4F2EA);
    for (float y = 12; y < 260; y += 24)
        FillCircle(img, 10, y, 3, 0xFFB8B8B0);
    std::string numbers;
    for (int n : cCodeEnter2Game::kAnswer)
        numbers += (numbers.empty() ? "" : "  ") + Roman(n);
    text.Draw(img, "READING CASE", 20, 114, 60, 0xFF303030);
    text.Draw(img, numbers, 34, 114, 140, 0xFF1A1A1A);
    text.Draw(img, "- archive -", 16, 114, 210, 0xFF505050);
    return img;
}

bool Generate(const Context& ctx, const std::string& game, const std::array<int, 3>& answer)
{
    TextPainter text;
    PuzzleOutput out;
    if (!text.Ok() || !out.Open(ctx, game))
        return false;
    const SceneLayout& scene = out.scene;
    const std::string& dir = out.dir;
    const std::string& rel = out.rel;
    bool ok = true;
    const bool strongbox = game == "code_enter1";
    const uint32_t face = strongbox ? 0xFFE4E0D4 : 0xFF2A2018, ink = strongbox ? 0xFF202020 : 0xFFF0D890;
    const Image wheel = NumberWheel(text, kWheel, kPositions, face, ink);
    ok &= WritePicture(dir + "/" + game + "_wheel.png", PowerOfTwo(wheel));
    ok &= WriteModelFile(dir + "/" + game + "_wheel.model",
                         PictureQuad(-float(kWheel) / 2, -float(kWheel) / 2, kWheel, kWheel, rel + game + "_wheel.png"));
    if (strongbox) {
        ok &= WritePicture(dir + "/code_enter1_plate.png", PowerOfTwo(Plate(text, scene)));
        ok &= WriteModelFile(dir + "/code_enter1_plate.model", PictureQuad(0, 0, 440, 260, rel + "code_enter1_plate.png"));
        // The plate as the strongbox's close-up shows it, its wheels at rest.
        Image view = Plate(text, scene);
        const vector3 origin = scene.Position("square");
        for (int i = 1; i <= 3; ++i) {
            const vector3 at = scene.Position("vall_" + std::to_string(i));
            Paste(view, wheel, int(at.x - origin.x) - int(kWheel / 2), int(260 - (at.y - origin.y)) - int(kWheel / 2));
        }
        ok &= WritePicture(dir + "/code_enter1_plate_view.png", PowerOfTwo(view));
        ok &= WriteModelFile(dir + "/code_enter1_plate_view.model",
                             PictureQuad(0, 0, 440, 260, rel + "code_enter1_plate_view.png"));
        ok &= WritePicture(dir + "/code_enter1_wall.png", PowerOfTwo(Wall()));
        ok &= WriteModelFile(dir + "/code_enter1_wall.model", PictureQuad(0, 0, 796, 564, rel + "code_enter1_wall.png"));
    } else {
        ok &= WritePicture(dir + "/code_enter2_lid.png", PowerOfTwo(Lid()));
        ok &= WriteModelFile(dir + "/code_enter2_lid.model", PictureQuad(0, 0, 796, 564, rel + "code_enter2_lid.png"));
        ok &= WritePicture(dir + "/code_enter2_window.png", PowerOfTwo(Window(scene)));
        // The window as the reading case's close-up shows it, its wheels at rest.
        Image view = Window(scene);
        const vector3 origin = scene.Position("okno");
        for (int i = 1; i <= 3; ++i) {
            const vector3 at = scene.Position("vall_" + std::to_string(i));
            Paste(view, wheel, int(at.x - origin.x) - int(kWheel / 2), int(260 - (at.y - origin.y)) - int(kWheel / 2));
        }
        ok &= WritePicture(dir + "/code_enter2_window_view.png", PowerOfTwo(view));
        ok &= WriteModelFile(dir + "/code_enter2_window_view.model",
                             PictureQuad(0, 0, 380, 260, rel + "code_enter2_window_view.png"));
        const std::string terminal = ctx.data + "/location2_terminal";
        CreateDirectoryRecursive(terminal);
        ok &= WritePicture(terminal + "/location2_printout.png", PowerOfTwo(Printout(text)));
        ok &= WriteModelFile(terminal + "/location2_printout.model",
                             PictureQuad(0, 0, 220, 260, "location2_terminal/location2_printout.png"));
        ok &= WriteModelFile(dir + "/code_enter2_window.model", PictureQuad(0, 0, 380, 260, rel + "code_enter2_window.png"));
    }
    SolutionWriter solution;
    solution.Comment(game + ": each wheel clicked round to its number");
    float t = 0.5f;
    for (int i = 1; i <= 3; ++i) {
        const std::string wheel = "vall_" + std::to_string(i);
        ok &= WriteMotionFile(dir + "/" + game + "_turns_" + std::to_string(i) + ".motion",
                              WheelTurns(scene.Position(wheel), kPositions));
        int x, y;
        scene.ScreenPoint(wheel, 0, 0, x, y);
        for (int k = 0; k < answer[size_t(i - 1)]; ++k, t += 0.35f)
            solution.Click(t, x, y);
    }
    ok &= WriteBytes(SolutionPath(ctx.data, game), solution.Text());
    return ok;
}

bool GenerateCodeEnter1(const Context& ctx)
{
    return Generate(ctx, "code_enter1", cCodeEnter1Game::kAnswer);
}

bool GenerateCodeEnter2(const Context& ctx)
{
    return Generate(ctx, "code_enter2", cCodeEnter2Game::kAnswer);
}

} // namespace

RQX_GENERATOR("code_enter1", GenerateCodeEnter1);
RQX_GENERATOR("code_enter2", GenerateCodeEnter2);
