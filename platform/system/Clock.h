#pragma once
// The monotonic high-resolution clock: a tick counter and its frequency.

#include <cstdint>

namespace platform {

// Ticks of CLOCK_MONOTONIC (nanoseconds): never goes back, unaffected by clock changes.
int64_t GetCounter();
// Ticks per second of GetCounter.
int64_t GetCounterFrequency();

// A clock that can be replaced, so that code measuring time is tested with
// a clock of its own.
class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t Counter() = 0;
    virtual int64_t Frequency() = 0;
};

// The process's real clock (GetCounter / GetCounterFrequency); lives for the whole process.
Clock& SystemClock();

}
