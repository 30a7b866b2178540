#pragma once
// A clock whose time only the test moves, for code that reads time through
// a replaceable platform::Clock (the application's clock, the sound
// streaming steps). Header only.

#include <cstdint>

#include "platform/system/Clock.h"

namespace kit {

class ManualClock : public platform::Clock {
public:
    int64_t Counter() override { return m_ticks; }
    int64_t Frequency() override { return 1000000000; }
    void Advance(double seconds) { m_ticks += static_cast<int64_t>(seconds * 1e9 + 0.5); }

private:
    int64_t m_ticks = 1000000000;
};

}
