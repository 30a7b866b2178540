#include "platform/system/Clock.h"

#include <time.h>

namespace platform {

int64_t GetCounter()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

int64_t GetCounterFrequency()
{
    return 1000000000;
}

namespace {
class MonotonicClock final : public Clock {
public:
    int64_t Counter() override { return GetCounter(); }
    int64_t Frequency() override { return GetCounterFrequency(); }
};
}

Clock& SystemClock()
{
    // Never destroyed: threads may still read it while static objects go away.
    static MonotonicClock* clock = new MonotonicClock();
    return *clock;
}

}
