#pragma once
// An auto-reset event: Set wakes one waiter (or the next Wait, if nobody waits
// yet); a successful wait resets it.

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace platform {

class WaitableEvent {
public:
    WaitableEvent() = default;
    WaitableEvent(const WaitableEvent&) = delete;
    WaitableEvent& operator=(const WaitableEvent&) = delete;

    void Set();
    void Reset();
    // Blocks until set.
    void Wait();
    // False when the time ran out first.
    bool WaitFor(std::chrono::milliseconds timeout);
    // True when set (without waiting and without resetting it).
    bool IsSet() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_cond;
    bool m_signalled = false;
};

}
