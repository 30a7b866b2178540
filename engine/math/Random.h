#pragma once
// Random numbers: one sequence for the whole program, in the classic range
// 0..32767 that every formula of the game is built on. The generator is the
// engine's own (the C library's rand goes much higher on this platform), and
// it may be called from any thread.

#include <cstdint>

// Seeds the sequence from the current calendar time in seconds (low 32 bits).
// Game main calls it once at start-up.
void SeedRandom();
// Seeds the sequence with a fixed value (1 is the sequence before any seeding).
void SeedRandom(uint32_t seed);
// 0..32767.
int Random();
// A seed for a generator of one's own, for draws that only change how things
// look and so must leave the seeded sequence to the game: the system's
// entropy, or the calendar time where it has none.
uint32_t EntropySeed();
// min + Random() modulo (max - min): max is exclusive. An empty or reversed
// range (max <= min) gives min.
int RandomInt(int min, int max);
// Random() / 32767: 0.0 to 1.0, both ends included.
float RandomUnit();
// a + (b - a) x RandomUnit().
float RandomRange(float a, float b);
// n values of RandomRange(a, b) in a row, drawn together (cheaper than one
// by one; no other thread's draw falls between them).
void RandomRanges(float a, float b, float* out, int n);

// The largest value Random() returns.
constexpr int kRandomMax = 32767;
