/*
 * Keeps one flag under a mutex, and the wait that finds it set clears it before unlocking. Several
 * Set calls before a wait therefore release only one.
 */
#include "platform/input/WaitableEvent.h"

namespace platform {

void WaitableEvent::Set()
{
    {
        std::lock_guard<std::mutex> g(m_mutex);
        m_signalled = true;
    }
    m_cond.notify_one();
}

void WaitableEvent::Reset()
{
    std::lock_guard<std::mutex> g(m_mutex);
    m_signalled = false;
}

void WaitableEvent::Wait()
{
    std::unique_lock<std::mutex> g(m_mutex);
    // The predicate handles spurious wakeups and a Set that came before the wait.
    m_cond.wait(g, [this] { return m_signalled; });
    m_signalled = false;
}

bool WaitableEvent::WaitFor(std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> g(m_mutex);
    if (!m_cond.wait_for(g, timeout, [this] { return m_signalled; }))
        return false;
    m_signalled = false;
    return true;
}

bool WaitableEvent::IsSet() const
{
    std::lock_guard<std::mutex> g(m_mutex);
    return m_signalled;
}

}
