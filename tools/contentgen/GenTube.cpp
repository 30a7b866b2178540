// The flute puzzle "tube": green velvet, a silver flute with five valves
// (up and pressed), the progress plaque's six stages, the key behind the
// flute's end and its slide, the notes "flute1".."flute5" (a rising
// pentatonic run), the jingle "keys", and the solution input: the five
// valves, one a second, in the order the game draws when it opens after the
// seed on the solution's first line.
#include <cmath>
#include <string>
#include <vector>

#include "engine/files/cDirectory.h"
#include "engine/math/Random.h"
#include "tools/contentgen/ContentFiles.h"
#include "tools/contentgen/Drawing.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/MotionWriter.h"
#include "tools/contentgen/PuzzleContent.h"
#include "tools/contentgen/SoundSynth.h"

namespace {

using namespace contentgen;

constexpr uint32_t kVelvetW = 796, kVelvetH = 564;
constexpr uint32_t kFluteW = 660, kFluteH = 56, kValve = 60, kPlaqueW = 300, kPlaqueH = 50;
constexpr int kValves = 5;
// The seed of the order the solution input is written for.
constexpr uint32_t kTubeSeed = 1848;

Image Velvet()
{
    Image img(kVelvetW, kVelvetH, 0);
    for (uint32_t y = 0; y < kVelvetH; ++y)
        for (uint32_t x = 0; x < kVelvetW; ++x) {
            const float fold = 0.5f + 0.5f * std::sin(float(x) * 0.02f + std::sin(float(y) * 0.013f) * 3);
            const float grain = float((x * 7919u + y * 6151u) % 23u) / 23.0f;
            img.At(x, y) = Mix(0xFF0C2A14, 0xFF1E5A2C, std::clamp(fold * 0.8f + grain * 0.2f, 0.0f, 1.0f));
        }
    return img;
}

// Silver, lit along the top, with the mouthpiece's hole at the left.
Image Flute()
{
    Image img(kFluteW, kFluteH, 0);
    FillShape(img, [](float x, float y) { return BoxDistance(x, y, 2, 8, float(kFluteW) - 2, float(kFluteH) - 8, 18); },
              [](float, float y) {
                  const float t = std::fabs(y - 20) / 28;
                  return Mix(0xFFF4F6FA, 0xFF5A606A, std::clamp(t, 0.0f, 1.0f));
              });
    FillShape(img, [](float x, float y) { return BoxDistance(x, y, 30, 20, 56, 36, 8); }, 0xFF202428);
    for (float x : {110.0f, float(kFluteW) - 40})
        FillRect(img, x, 8, x + 6, float(kFluteH) - 8, 0xFF9AA0AA);
    return img;
}

Image Valve(bool down)
{
    Image img(kValve, kValve, 0);
    FillShape(img, [](float x, float y) { return CircleDistance(x, y, 30, 30, 27); }, 0xFF3A3E46);
    const float r = down ? 19.0f : 23.0f;
    FillShape(img, [&](float x, float y) { return CircleDistance(x, y, 30, 30, r); },
              [&](float x, float y) {
                  const uint32_t light = down ? 0xFF8A909A : 0xFFF8FAFF, dark = down ? 0xFF30343A : 0xFF707680;
                  return Mix(light, dark, std::clamp((x + y - 20) / 60, 0.0f, 1.0f));
              });
    if (!down)
        FillCircle(img, 22, 22, 5, 0xC0FFFFFF);
    return img;
}

// Stage s: s - 1 of the five notes lit.
Image Plaque(int lit)
{
    Image img(kPlaqueW, kPlaqueH, 0);
    FillShape(img, [](float x, float y) { return BoxDistance(x, y, 2, 2, float(kPlaqueW) - 2, float(kPlaqueH) - 2, 10); },
              [](float, float y) { return Mix(0xFF6A4A20, 0xFF3A2810, y / float(kPlaqueH)); });
    for (int i = 0; i < kValves; ++i) {
        const float cx = 50 + float(i) * 50;
        const uint32_t c = i < lit ? 0xFFFFD040 : 0xFF2A1C0C;
        FillShape(img, [&](float x, float y) { return CircleDistance(x, y, cx, 30, 8); }, c);
        DrawLine(img, cx + 7, 30, cx + 7, 10, 3, c);
    }
    return img;
}

Image Key()
{
    Image img(80, 40, 0);
    FillShape(img, [](float x, float y) { return CircleDistance(x, y, 62, 20, 15); }, 0xFFE0B040);
    FillShape(img, [](float x, float y) { return CircleDistance(x, y, 62, 20, 7); }, 0xFF3A2810);
    FillRect(img, 4, 16, 50, 24, 0xFFE0B040);
    FillRect(img, 6, 24, 12, 32, 0xFFE0B040);
    FillRect(img, 18, 24, 22, 30, 0xFFE0B040);
    return img;
}

// A breathy flute note.
std::vector<int16_t> Note(int midi)
{
    Track track = SilentTrack(0.7);
    AddNote(track, 0.0, 0.65, NoteHz(midi), 0.6, 0.5, 0.04, 3.0, {1.0, 0.25, 0.08});
    AddNoise(track, 0.0, 0.15, 0.08, 12.0, 0.6, uint32_t(midi));
    return ToPcm16(track, 0.6);
}

std::vector<int16_t> Keys()
{
    Track track = SilentTrack(1.6);
    const double t[6] = {0.0, 0.18, 0.33, 0.5, 0.7, 0.95};
    for (int i = 0; i < 6; ++i)
        AddNote(track, t[i], 0.5, NoteHz(84 + (i * 5) % 12), 0.35, 0.3 + 0.08 * i, 0.002, 9.0, {1.0, 0.0, 0.5, 0.0, 0.3});
    AddNoise(track, 0.0, 1.2, 0.05, 4.0, 0.1, 99);
    return ToPcm16(track, 0.6);
}

bool GenerateTube(const Context& ctx)
{
    PuzzleOutput out;
    if (!out.Open(ctx, "tube"))
        return false;
    const std::string& dir = out.dir;
    const std::string& rel = out.rel;
    auto centred = [&](const std::string& name, const Image& picture) {
        bool ok = WritePicture(dir + "/" + name + ".png", PowerOfTwo(picture));
        return ok & WriteModelFile(dir + "/" + name + ".model",
                                   PictureQuad(-float(picture.width) / 2, -float(picture.height) / 2, picture.width,
                                               picture.height, rel + name + ".png"));
    };
    bool ok = WritePicture(dir + "/tube_velvet.png", PowerOfTwo(Velvet()));
    ok &= WriteModelFile(dir + "/tube_velvet.model", PictureQuad(0, 0, kVelvetW, kVelvetH, rel + "tube_velvet.png"));
    ok &= centred("tube_flute", Flute());
    ok &= centred("tube_valve_up", Valve(false));
    ok &= centred("tube_valve_down", Valve(true));
    ok &= centred("tube_key", Key());
    for (int s = 1; s <= kValves + 1; ++s)
        ok &= centred("tube_stage_" + std::to_string(s), Plaque(s - 1));
    MotionData slide;
    slide.positions = {MotionKeyOf(0, 0, 0), MotionKeyOf(110, 0, 0)};
    slide.keyTimes = {0, 1};
    ok &= WriteMotionFile(dir + "/tube_key_slide.motion", slide);

    CreateDirectoryRecursive(ctx.data + "/sounds");
    const int pentatonic[kValves] = {72, 74, 76, 79, 81};
    for (int n = 1; n <= kValves; ++n)
        ok &= WriteBytes(ctx.data + "/sounds/flute" + std::to_string(n) + ".wav", Wav(Note(pentatonic[n - 1])));
    ok &= WriteBytes(ctx.data + "/sounds/keys.wav", Wav(Keys()));

    // The order as the game draws it at its Show after the seed: each valve
    // taken from those left at a random place.
    SeedRandom(kTubeSeed);
    std::vector<int> pool;
    for (int i = 0; i < kValves; ++i)
        pool.push_back(i);
    SolutionWriter solution;
    solution.Comment("seed " + std::to_string(kTubeSeed));
    solution.Comment("tube: the valves in the order the game draws after the seed");
    for (int k = 0; k < kValves; ++k) {
        const size_t at = size_t(Random()) % pool.size();
        int x, y;
        out.scene.ScreenPoint("kapan_off_" + std::to_string(pool[at] + 1), 0, 0, x, y);
        pool.erase(pool.begin() + long(at));
        solution.Click(0.6f + float(k), x, y);
    }
    ok &= WriteBytes(SolutionPath(ctx.data, "tube"), solution.Text());
    return ok;
}

} // namespace

RQX_GENERATOR("tube", GenerateTube);
