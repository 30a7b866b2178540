/*
 * Paints the wheel and key pictures, builds the wheel's keyframes and mixes two short sounds. The
 * functions share no state: each picture is painted back to front on an image filled with 0, and
 * each sound is added up on a silent track before one conversion to 16-bit samples. NumberWheel
 * and WheelTurns must be given the same count, since the spacing of the labels and the size of a
 * turn both come from it.
 */
#include "tools/contentgen/CodeLocks.h"

#include <cmath>

#include "tools/contentgen/PuzzleContent.h"
#include "tools/contentgen/SoundSynth.h"

namespace contentgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

} // namespace

Image NumberWheel(TextPainter& text, uint32_t size, int count, uint32_t face, uint32_t ink)
{
    Image img(size, size, 0);
    const float c = float(size) / 2;
    FillCircle(img, c, c, c - 1, Scale(face, 0.5f));
    FillCircle(img, c, c, c - 4, face);
    FillCircle(img, c, c, c * 0.36f, Scale(face, 0.5f));
    FillCircle(img, c, c, c * 0.12f, Mix(face, 0xFFFFFFFF, 0.5f));
    const float r = c * 0.7f;
    for (int p = 1; p <= count; ++p) {
        const double a = 2 * kPi * double(p) / double(count);
        // Sine goes to x and cosine is taken from y, so angle 0 is the top and angles run
        // clockwise: of 12 labels, number 3 has a = pi / 2 and lands at the right, (c + r, c).
        const float x = c + r * float(std::sin(a)), y = c - r * float(std::cos(a));
        text.Draw(img, std::to_string(p), int(c * (count > 8 ? 0.26f : 0.32f)), int(std::lround(x)),
                  int(std::lround(y)), ink);
        // Half a step past the label, so the dividing line falls midway between two numbers.
        const double t = a + kPi / double(count);
        DrawLine(img, c + c * 0.88f * float(std::sin(t)), c - c * 0.88f * float(std::cos(t)),
                 c + (c - 5) * float(std::sin(t)), c - (c - 5) * float(std::cos(t)), 2, Scale(face, 0.5f));
    }
    return img;
}

MotionData WheelTurns(const vector3& place, int count)
{
    MotionData motion;
    // Makes count + 1 keys. The remainder gives the last key the rotation of key 0, and needs a
    // count of at least 1.
    for (int p = 0; p <= count; ++p) {
        // Turned anticlockwise by p steps, number p comes to the top.
        const double half = kPi * double(p % count) / double(count);
        motion.positions.push_back(MotionKeyOf(place.x, place.y, place.z));
        // A quaternion about z, which takes half the turn's angle: with count 4, key 1 has half =
        // pi / 4, a quarter turn.
        motion.rotations.push_back(MotionKeyOf(0, 0, float(std::sin(half)), float(std::cos(half))));
        motion.keyTimes.push_back(float(p));
    }
    return motion;
}

Image KeyCap(TextPainter& text, uint32_t w, uint32_t h, const std::string& label, uint32_t body, uint32_t ink,
             bool pressed)
{
    Image img(w, h, 0);
    FillLitBar(img, 0, 0, w, h, 0xFF141518, 8);
    // Pressed: a little darker and lower; the label keeps its ink, so it
    // reads in both looks.
    FillLitBar(img, 2, pressed ? 4 : 1, w - 4, h - 5, pressed ? Scale(body, 0.7f) : body, 7);
    // The label sits 2 pixels higher on a key that is up, following the body's move.
    text.Draw(img, label, int(h * 0.5f), int(w / 2), int(h / 2) - (pressed ? 0 : 2), ink);
    return img;
}

std::vector<int16_t> RollSound()
{
    Track track = SilentTrack(0.15);
    AddNoise(track, 0.0, 0.03, 0.8, 120.0, 0.3, 777);
    AddNoise(track, 0.07, 0.03, 0.6, 120.0, 0.3, 778);
    AddNote(track, 0.0, 0.12, 1800.0, 0.2, 0.5, 0.001, 40.0, {1.0, 0.3});
    return ToPcm16(track, 0.6);
}

std::vector<int16_t> ClickSound()
{
    Track track = SilentTrack(0.06);
    AddNoise(track, 0.0, 0.02, 0.9, 200.0, 0.2, 991);
    AddNote(track, 0.0, 0.05, 2600.0, 0.25, 0.5, 0.001, 80.0, {1.0});
    return ToPcm16(track, 0.6);
}

}
