// The password terminal "computer": a cream monitor with a dark green
// screen, the column of tries and history on the right, the text areas of
// the words and rows, the banners "ACCESS GRANTED" (faded in on success)
// and "LOCKED" (flashed on failure; its beep "bip" and buzz "error" are the
// puzzles' shared sounds). The deal is random: its solution input clicks
// the word the game deals as its password after the seed on its first line.
#include <array>
#include <numeric>
#include <string>

#include "engine/math/Random.h"

#include "tools/contentgen/ContentFiles.h"
#include "tools/contentgen/Drawing.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/MotionWriter.h"
#include "tools/contentgen/PuzzleContent.h"

namespace {

using namespace contentgen;

Image Screen(TextPainter& text)
{
    Image img(796, 564, 0);
    FillLitBar(img, 0, 0, 796, 564, 0xFFD8D0B8, 30);
    FillLitBar(img, 24, 24, 748, 516, 0xFF101410, 24);
    FillRect(img, 34, 34, 762, 530, 0xFF0C2414);
    for (float y = 36; y < 530; y += 4)
        FillRect(img, 34, y, 762, y + 1, 0xFF0A1E10);
    FillRect(img, 530, 44, 532, 520, 0xFF2A6A3A);
    text.Draw(img, "ENTER PASSWORD", 24, 280, 58, 0xFF70FF90);
    text.Draw(img, "TRIES", 24, 676, 58, 0xFF70FF90);
    return img;
}

Image Banner(TextPainter& text, const std::string& label, uint32_t body)
{
    Image img(500, 90, 0);
    FillLitBar(img, 0, 0, 500, 90, 0xFF101010, 12);
    FillLitBar(img, 4, 4, 492, 82, body, 10);
    text.Draw(img, label, 40, 250, 45, 0xFFFFFFFF);
    return img;
}

// The seed the solution input is written for.
constexpr uint32_t kSeed = 1830;
// The game's deal: 21 words of 50 texts, the password one of the first 20.
constexpr int kTexts = 50;
constexpr int kWords = 21;

bool GenerateComputer(const Context& ctx)
{
    TextPainter text;
    PuzzleOutput out;
    if (!text.Ok() || !out.Open(ctx, "computer"))
        return false;
    const std::string& dir = out.dir;
    const std::string& rel = out.rel;
    bool ok = WritePicture(dir + "/computer_screen.png", PowerOfTwo(Screen(text)));
    ok &= WriteModelFile(dir + "/computer_screen.model", PictureQuad(0, 0, 796, 564, rel + "computer_screen.png"));
    ok &= WriteModelFile(dir + "/computer_word_area.model", TexturedQuad(0, 0, 150, 36, 0, {""}));
    ok &= WriteModelFile(dir + "/computer_label_area.model", TexturedQuad(0, 0, 200, 20, 0, {""}));
    ok &= WriteModelFile(dir + "/computer_row_area.model", TexturedQuad(0, 0, 150, 28, 0, {""}));
    ok &= WriteModelFile(dir + "/computer_count_area.model", TexturedQuad(0, 0, 60, 28, 0, {""}));
    ok &= WritePicture(dir + "/computer_granted.png", PowerOfTwo(Banner(text, "ACCESS GRANTED", 0xFF226A30)));
    ok &= WriteModelFile(dir + "/computer_granted.model", PictureQuad(0, 0, 500, 90, rel + "computer_granted.png"));
    ok &= WritePicture(dir + "/computer_denied.png", PowerOfTwo(Banner(text, "LOCKED", 0xFFB02828)));
    ok &= WriteModelFile(dir + "/computer_denied.model", PictureQuad(0, 0, 500, 90, rel + "computer_denied.png"));
    ok &= WriteMotionFile(dir + "/computer_banner_granted.motion", WhiteFade({0, 1}));
    ok &= WriteMotionFile(dir + "/computer_banner_denied.motion", WhiteFade({0, 1, 0, 1, 0}));

    // The deal as the game draws it at its Show after the seed: the texts
    // shuffled, then the password's word; once the words are shown (2 s)
    // that word is clicked in the middle of its area.
    SeedRandom(kSeed);
    std::array<int, kTexts> numbers;
    std::iota(numbers.begin(), numbers.end(), 1);
    for (size_t i = 1; i < numbers.size(); ++i)
        std::swap(numbers[i], numbers[size_t(Random()) % (i + 1)]);
    const int password = Random() % (kWords - 1);
    const std::string word = "word" + std::to_string(password + 1);
    int x = 0, y = 0;
    out.scene.ScreenPoint(word, 75, 18, x, y);
    SolutionWriter solution;
    solution.Comment("seed " + std::to_string(kSeed));
    solution.Comment("computer: the password is " + word + "'s text");
    solution.Click(2.8f, x, y);
    ok &= WriteBytes(SolutionPath(ctx.data, "computer"), solution.Text());
    return ok;
}

} // namespace

RQX_GENERATOR("computer", GenerateComputer);
