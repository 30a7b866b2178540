// Random numbers: the classic sequence, ranges and edge cases.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <ctime>
#include <set>
#include <thread>
#include <vector>

#include "engine/math/Random.h"

namespace {

TEST(MathsRandom, ClassicSequenceFromSeedOne)
{
    SeedRandom(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724};
    for (int e : expected) {
        EXPECT_EQ(Random(), e);
    }
}

TEST(MathsRandom, SameSeedSameSequence)
{
    SeedRandom(12345);
    std::vector<int> first;
    for (int i = 0; i < 100; ++i)
        first.push_back(Random());
    SeedRandom(12345);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(Random(), first[i]);
    }
}

TEST(MathsRandom, SeedRandomUsesTheCalendarTime)
{
    std::time_t before = std::time(nullptr);
    SeedRandom();
    int drawn[3] = {Random(), Random(), Random()};
    std::time_t after = std::time(nullptr);
    bool matched = false;
    for (std::time_t t = before; t <= after && !matched; ++t) {
        SeedRandom(static_cast<uint32_t>(t));
        matched = Random() == drawn[0] && Random() == drawn[1] && Random() == drawn[2];
    }
    EXPECT_TRUE(matched);
}

TEST(MathsRandom, RandomIntTable)
{
    SeedRandom(1); // draws 41, 18467, 6334, 26500, 19169, 15724
    struct Case {
        int min, max, out;
    } cases[] = {
        {0, 10, 1},        // 41 % 10
        {100, 200, 167},   // 100 + 18467 % 100
        {-5, 5, -1},       // -5 + 6334 % 10
        {3, 4, 3},         // a range of one (draws 26500)
        {3, 3, 3},         // empty: min, nothing drawn
        {7, 2, 7},         // reversed: min, nothing drawn
        {0, 100000, 19169},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RandomInt(c.min, c.max), c.out) << c.min << ".." << c.max;
    }
    // The empty and reversed ranges drew nothing: the next value is the sixth.
    EXPECT_EQ(Random(), 15724);
}

TEST(MathsRandom, RandomIntStaysInRange)
{
    SeedRandom(7);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(RandomInt(3, 4), 3);
    }
    std::set<int> seen;
    for (int i = 0; i < 10000; ++i) {
        int v = RandomInt(-5, 5);
        ASSERT_GE(v, -5);
        ASSERT_LT(v, 5);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 10u);
    // The widest range does not overflow.
    for (int i = 0; i < 1000; ++i) {
        int v = RandomInt(INT_MIN, INT_MAX);
        ASSERT_GE(v, INT_MIN);
        ASSERT_LE(v, INT_MIN + 32767);
    }
}

TEST(MathsRandom, UnitRangeOverAMillionDraws)
{
    SeedRandom(2024);
    float lo = 2, hi = -1;
    for (int i = 0; i < 1000000; ++i) {
        float u = RandomUnit();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        lo = std::min(lo, u);
        hi = std::max(hi, u);
    }
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
}

// A seed whose first draw is `value`.
uint32_t SeedForFirstDraw(int value)
{
    for (uint32_t seed = 0; seed < (1u << 24); ++seed) {
        SeedRandom(seed);
        if (Random() == value)
            return seed;
    }
    ADD_FAILURE() << "no seed gives " << value;
    return 0;
}

TEST(MathsRandom, UnitEndsAreExact)
{
    uint32_t top = SeedForFirstDraw(kRandomMax);
    SeedRandom(top);
    EXPECT_EQ(RandomUnit(), 1.0f);
    uint32_t bottom = SeedForFirstDraw(0);
    SeedRandom(bottom);
    EXPECT_EQ(RandomUnit(), 0.0f);
    SeedRandom(top);
    EXPECT_EQ(RandomRange(-2.0f, 6.0f), 6.0f);
    SeedRandom(bottom);
    EXPECT_EQ(RandomRange(-2.0f, 6.0f), -2.0f);
}

TEST(MathsRandom, RangeValues)
{
    SeedRandom(1); // 41, 18467
    EXPECT_FLOAT_EQ(RandomUnit(), 41.0f / 32767.0f);
    EXPECT_FLOAT_EQ(RandomRange(2.0f, 4.0f), 2.0f + 2.0f * 18467.0f / 32767.0f);
    // Reversed bounds run downwards.
    SeedRandom(1);
    EXPECT_FLOAT_EQ(RandomRange(4.0f, 2.0f), 4.0f - 2.0f * 41.0f / 32767.0f);
}

TEST(MathsRandom, EveryDrawsUnitIsItsQuotientBy32767)
{
    // For each value the state before a step that draws it (the step
    // s * 214013 + 2531011 undone with the multiplier's inverse mod 2^32);
    // the unit must be the double quotient rounded to a float, to the bit.
    uint32_t inverse = 214013u;
    for (int i = 0; i < 5; ++i)
        inverse *= 2u - 214013u * inverse;
    ASSERT_EQ(214013u * inverse, 1u);
    for (uint32_t value = 0; value <= uint32_t(kRandomMax); ++value) {
        SeedRandom(((value << 16) - 2531011u) * inverse);
        const float unit = RandomUnit();
        ASSERT_EQ(unit, static_cast<float>(value / 32767.0)) << value;
        float together;
        SeedRandom(((value << 16) - 2531011u) * inverse);
        RandomRanges(0.0f, 1.0f, &together, 1);
        ASSERT_EQ(together, unit) << value;
    }
}

TEST(MathsRandom, RangesDrawnTogetherAreTheRangesOneByOne)
{
    for (const int n : {1, 3, 8}) {
        SeedRandom(77);
        std::vector<float> single;
        for (int i = 0; i < n; ++i)
            single.push_back(RandomRange(-1.0f, 3.0f));
        const int following = Random();
        SeedRandom(77);
        std::vector<float> together(n);
        RandomRanges(-1.0f, 3.0f, together.data(), n);
        EXPECT_EQ(together, single) << n;
        EXPECT_EQ(Random(), following) << n;
    }
    // None asked: nothing drawn.
    SeedRandom(1);
    RandomRanges(0.0f, 1.0f, nullptr, 0);
    EXPECT_EQ(Random(), 41);
}

TEST(MathsRandom, ThreadsShareOneSequenceWithoutRepeats)
{
    // Draws from several threads at once are exactly the single-threaded
    // sequence between them: no value taken twice, none lost.
    const int kThreads = 4, kEach = 5000;
    SeedRandom(99);
    std::vector<int> reference;
    for (int i = 0; i < kThreads * kEach; ++i)
        reference.push_back(Random());
    const int following = Random();

    SeedRandom(99);
    std::vector<std::vector<int>> drawn(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&drawn, t] {
            // Every other thread draws in blocks of five, taken as ranges
            // 0..32767 (exact for every value): a block is five steps of the
            // same sequence.
            for (int i = 0; i < kEach; i += 5) {
                if (t % 2 == 0) {
                    for (int k = 0; k < 5; ++k)
                        drawn[t].push_back(Random());
                } else {
                    float block[5];
                    RandomRanges(0.0f, 32767.0f, block, 5);
                    for (float v : block)
                        drawn[t].push_back(int(std::lround(v)));
                }
            }
        });
    for (auto& th : threads)
        th.join();
    // The shared state moved on exactly once per draw.
    EXPECT_EQ(Random(), following);

    std::vector<int> all;
    for (auto& d : drawn)
        all.insert(all.end(), d.begin(), d.end());
    std::sort(all.begin(), all.end());
    std::sort(reference.begin(), reference.end());
    EXPECT_EQ(all, reference);
}

} // namespace
