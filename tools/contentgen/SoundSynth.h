#pragma once
// Sound synthesis shared by the generators: notes with an attack-decay
// envelope and partials, and filtered noise bursts, mixed into a stereo
// float track at 44100 Hz and turned into 16-bit samples.

#include <cstdint>
#include <vector>

namespace contentgen {

constexpr int kSoundRate = 44100;

// Stereo float samples, interleaved.
using Track = std::vector<float>;

// A silent track of that many seconds.
Track SilentTrack(double seconds);

double NoteHz(int midi);

// Adds a note with an attack-decay envelope that reaches 0 at its end.
// Partials: amplitude of harmonics 1..n. pan 0 = left, 1 = right. Samples
// past the end of the track wrap to its start.
void AddNote(Track& track, double start, double length, double hz, double gain, double pan, double attack,
             double decay, const std::vector<double>& partials);

// Adds noise from start, decaying at the rate given; smoothing 0 keeps it
// bright, towards 1 it is darker (a one-pole low-pass). The same seed gives
// the same noise.
void AddNoise(Track& track, double start, double length, double gain, double decay, double smoothing,
              uint32_t seed);

// 16-bit samples whose loudest reaches peak (0..1) of full scale.
std::vector<int16_t> ToPcm16(const Track& track, double peak);

}
