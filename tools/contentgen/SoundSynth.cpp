/*
 * Builds sounds by addition: the caller makes a silent track, mixes notes and noise into it, and
 * converts the sum to 16-bit samples at the end. Left and right samples alternate, so frame i sits
 * at indices 2i and 2i+1. Mixing applies no limit, and levels are settled only in the final
 * scaling.
 */
#include "tools/contentgen/SoundSynth.h"

#include <algorithm>
#include <cmath>

namespace contentgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

} // namespace

Track SilentTrack(double seconds)
{
    // Doubling after the cast to whole frames keeps the sample count even.
    return Track(size_t(seconds * kSoundRate) * 2, 0.0f);
}

double NoteHz(int midi)
{
    // Twelve steps double the frequency: 69 gives 440 Hz, 81 gives 880 Hz.
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

void AddNote(Track& track, double start, double length, double hz, double gain, double pan, double attack,
             double decay, const std::vector<double>& partials)
{
    const size_t frames = track.size() / 2;
    // The modulo below would divide by zero on an empty track.
    if (frames == 0)
        return;
    const size_t first = static_cast<size_t>(start * kSoundRate);
    const size_t count = static_cast<size_t>(length * kSoundRate);
    // The squares of the two gains sum to gain squared, so panning keeps the power constant: pan
    // 0.5 gives each side about 0.707 of gain.
    const double left = gain * std::cos(pan * kPi / 2);
    const double right = gain * std::sin(pan * kPi / 2);
    for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / kSoundRate;
        // An attack of 0 never reaches the division, as t < 0 is false.
        double envelope = t < attack ? t / attack : std::exp(-(t - attack) * decay);
        envelope *= 1.0 - double(i) / double(count); // ends at silence
        double v = 0.0;
        for (size_t h = 0; h < partials.size(); ++h)
            v += partials[h] * std::sin(2 * kPi * hz * double(h + 1) * t);
        const size_t at = (first + i) % frames;
        track[2 * at] += static_cast<float>(v * envelope * left);
        track[2 * at + 1] += static_cast<float>(v * envelope * right);
    }
}

void AddNoise(Track& track, double start, double length, double gain, double decay, double smoothing,
              uint32_t seed)
{
    const size_t frames = track.size() / 2;
    const size_t first = static_cast<size_t>(start * kSoundRate);
    const size_t count = static_cast<size_t>(length * kSoundRate);
    // Xorshift would stay at 0 forever, so seed 0 becomes 1.
    uint32_t state = seed ? seed : 1u;
    double low = 0.0;
    for (size_t i = 0; i < count && first + i < frames; ++i) {
        // xorshift: the same noise on every machine.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const double white = double(state) / 2147483648.0 - 1.0;
        low = smoothing * low + (1.0 - smoothing) * white;
        const double t = double(i) / kSoundRate;
        const double envelope = std::exp(-t * decay) * (1.0 - double(i) / double(count));
        const auto v = static_cast<float>(low * envelope * gain);
        track[2 * (first + i)] += v;
        track[2 * (first + i) + 1] += v;
    }
}

std::vector<int16_t> ToPcm16(const Track& track, double peak)
{
    // The tiny floor keeps a silent track from dividing by zero.
    float most = 1e-9f;
    for (float s : track)
        most = std::max(most, std::fabs(s));
    // With peak 0.5 and a loudest sample of 2.0, scale is 8191.75 and that sample becomes 16384.
    const double scale = peak * 32767.0 / most;
    std::vector<int16_t> pcm(track.size());
    for (size_t i = 0; i < track.size(); ++i)
        pcm[i] = static_cast<int16_t>(std::lround(std::clamp(track[i] * scale, -32767.0, 32767.0)));
    return pcm;
}

}
