#pragma once
// Process-wide scheduling settings of the main thread.

#include <functional>

namespace platform {

// Pins the calling thread to the first processor it may run on. Errors are
// ignored. On this system a new thread inherits its creator's affinity:
// threads are started through RunUnpinned and move themselves off the pinned
// processor (MoveCurrentThreadOffPinnedProcessor).
void PinCurrentThreadToFirstProcessor();
// Gives the calling thread the processors the process had before any pinning.
void UnpinCurrentThread();
// For a background thread: the processors the process had before any pinning,
// less the one a thread was pinned to when that leaves any, so that
// background work never takes the pinned main thread's processor from it (the
// pinned thread cannot move elsewhere). Nothing is done when nothing was pinned.
void MoveCurrentThreadOffPinnedProcessor();
// Calls `work` with the calling thread's affinity widened to the process's
// for the call and put back after. For starting threads (a thread born with
// its pinned creator's affinity would first have to wait for that one
// processor) and for starting drivers, which size their own worker threads by
// the processors their starter may use.
void RunUnpinned(const std::function<void()>& work);

// The system timer resolution: the scheduler here already sleeps with
// sub-millisecond precision, so this only reports success.
bool BeginTimerPeriod(unsigned milliseconds);

}
