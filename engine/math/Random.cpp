#include "engine/math/Random.h"

#include <atomic>
#include <ctime>
#include <exception>
#include <random>

namespace {

// Linear congruential generator with the classic constants; the output is
// bits 16..30 of the state.
std::atomic<uint32_t> g_state{1};

uint32_t Step(uint32_t s)
{
    return s * 214013u + 2531011u;
}

} // namespace

void SeedRandom()
{
    SeedRandom(static_cast<uint32_t>(static_cast<uint64_t>(std::time(nullptr))));
}

void SeedRandom(uint32_t seed)
{
    g_state.store(seed, std::memory_order_relaxed);
}

int Random()
{
    // One atomic step, so that threads drawing at once never get the same value twice.
    uint32_t s = g_state.load(std::memory_order_relaxed);
    uint32_t next = Step(s);
    while (!g_state.compare_exchange_weak(s, next, std::memory_order_relaxed))
        next = Step(s);
    return static_cast<int>((next >> 16) & 0x7FFFu);
}

uint32_t EntropySeed()
{
    try {
        return static_cast<uint32_t>(std::random_device()());
    } catch (const std::exception&) {
        return static_cast<uint32_t>(static_cast<uint64_t>(std::time(nullptr)));
    }
}

int RandomInt(int min, int max)
{
    if (max <= min)
        return min;
    // Worked unsigned, so that a range wider than INT_MAX does not overflow.
    uint32_t range = static_cast<uint32_t>(max) - static_cast<uint32_t>(min);
    uint32_t r = static_cast<uint32_t>(Random()) % range;
    return static_cast<int>(static_cast<uint32_t>(min) + r);
}

namespace {

float UnitOf(int drawn)
{
    // The quotient drawn / 32767 in double, as a float: by the double
    // reciprocal it rounds to the same float for every drawn value 0..32767
    // (a multiplication costs a fraction of a division).
    return static_cast<float>(drawn * (1.0 / 32767.0));
}

} // namespace

float RandomUnit()
{
    return UnitOf(Random());
}

float RandomRange(float a, float b)
{
    return a + (b - a) * RandomUnit();
}

void RandomRanges(float a, float b, float* out, int n)
{
    if (n <= 0)
        return;
    // One atomic step over all n states, as Random takes one.
    uint32_t s = g_state.load(std::memory_order_relaxed);
    uint32_t last;
    do {
        last = s;
        for (int i = 0; i < n; ++i) {
            last = Step(last);
            out[i] = a + (b - a) * UnitOf(static_cast<int>((last >> 16) & 0x7FFFu));
        }
    } while (!g_state.compare_exchange_weak(s, last, std::memory_order_relaxed));
}
