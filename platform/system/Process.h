#pragma once
// Process-wide scheduling settings of the main thread.

namespace platform {

// Pins the calling thread to the first processor it may run on. Errors are
// ignored. Threads started later are unpinned again with UnpinCurrentThread,
// because on this system a new thread inherits its creator's affinity.
void PinCurrentThreadToFirstProcessor();
// Gives the calling thread the processors the process had before any pinning.
void UnpinCurrentThread();

// The system timer resolution: the scheduler here already sleeps with
// sub-millisecond precision, so this only reports success.
bool BeginTimerPeriod(unsigned milliseconds);

}
