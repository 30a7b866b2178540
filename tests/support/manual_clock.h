#pragma once
// A clock whose time only the test moves, for code that reads time through
// a replaceable platform::Clock (the application's clock, the sound
// streaming steps). Header only.

#include <atomic>
#include <cstdint>

#include "platform/system/Clock.h"

namespace kit {

// The sound manager's streaming thread reads it while the test's frames move
// it: the count is atomic.
class ManualClock : public platform::Clock {
public:
    int64_t Counter() override { return m_ticks.load(std::memory_order_acquire); }
    int64_t Frequency() override { return 1000000000; }
    void Advance(double seconds)
    {
        m_ticks.fetch_add(static_cast<int64_t>(seconds * 1e9 + 0.5), std::memory_order_acq_rel);
    }

private:
    std::atomic<int64_t> m_ticks{1000000000};
};

}
