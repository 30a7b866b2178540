#pragma once
// Process-wide scheduling settings of the main thread.

namespace platform {

// The main thread's processor affinity. A counter that drifts between
// processors would need the main thread kept on one; the monotonic clock here
// does not drift, and a pinned main thread waits behind every other job on
// its processor, so every thread keeps the processors it was given.
void SetMainThreadAffinity();

// The system timer resolution: the scheduler here already sleeps with
// sub-millisecond precision, so this only reports success.
bool BeginTimerPeriod(unsigned milliseconds);

}
