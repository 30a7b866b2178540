/*
 * Runs one background thread per object and lets other threads start, pause and stop it
 * cooperatively. The object and ThreadProc each hold the state by shared_ptr, and once the thread
 * exists its fields other than id are used under the one lock. One condition variable serves the
 * start gate, the pause and the timed sleep, so a change that can end a wait is followed by
 * notify_all.
 */
#include "engine/core/cThread.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/crash/CrashHandler.h"

// Shared between the object and its thread, so that the thread may outlive
// an object that Run deleted.
struct cThread::State {
    std::mutex lock;
    std::condition_variable wake;
    cThread* object = nullptr;
    int suspendCount = 1;
    bool started = false;   // the gate is open
    bool stop = false;
    bool finished = false;
    std::thread::id id;
};

cThread::cThread() : m_state(std::make_shared<State>())
{
    m_state->object = this;
    m_thread = std::thread(&cThread::ThreadProc, m_state);
    m_state->id = m_thread.get_id();
}

cThread::~cThread()
{
    StopAndJoin();
    // Destroying a std::thread that is still joinable would call std::terminate.
    if (m_thread.joinable())
        m_thread.detach(); // only when deleted from its own Run
}

void cThread::ThreadProc(std::shared_ptr<State> state)
{
    // Its own signal stack, so a stack overflow here is reported too.
    platform::PrepareThreadCrashStack();
    cThread* object = nullptr;
    {
        std::unique_lock<std::mutex> g(state->lock);
        // A stop that arrives before the thread passes the gate wins even if started is set:
        // object stays null and Run is skipped.
        state->wake.wait(g, [&] { return state->started || state->stop; });
        if (!state->stop)
            object = state->object;
    }
    if (object)
        object->Run(); // may delete object: only state is used below
    std::lock_guard<std::mutex> g(state->lock);
    state->finished = true;
    state->wake.notify_all();
}

int cThread::Resume()
{
    std::lock_guard<std::mutex> g(m_state->lock);
    // A Suspend before the first Resume makes the count 2, so that Resume returns 2 and leaves the
    // gate shut; the next returns 1 and opens it. At 0 the count stays 0.
    int previous = m_state->suspendCount;
    if (m_state->suspendCount > 0)
        --m_state->suspendCount;
    if (m_state->suspendCount == 0)
        m_state->started = true;
    m_state->wake.notify_all();
    return previous;
}

int cThread::Suspend()
{
    std::lock_guard<std::mutex> g(m_state->lock);
    return m_state->suspendCount++;
}

bool cThread::IsSuspended() const
{
    std::lock_guard<std::mutex> g(m_state->lock);
    return m_state->suspendCount > 0;
}

void cThread::RequestStop()
{
    std::lock_guard<std::mutex> g(m_state->lock);
    m_state->stop = true;
    m_state->wake.notify_all();
}

bool cThread::IsStopRequested() const
{
    std::lock_guard<std::mutex> g(m_state->lock);
    return m_state->stop;
}

bool cThread::HasFinished() const
{
    std::lock_guard<std::mutex> g(m_state->lock);
    return m_state->finished;
}

void cThread::StopAndJoin()
{
    RequestStop();
    // A thread cannot join itself.
    if (std::this_thread::get_id() == m_state->id)
        return;
    if (m_thread.joinable())
        m_thread.join();
}

bool cThread::WaitWhileSuspended()
{
    std::unique_lock<std::mutex> g(m_state->lock);
    m_state->wake.wait(g, [&] { return m_state->stop || m_state->suspendCount == 0; });
    return !m_state->stop;
}

bool cThread::WaitFor(double seconds)
{
    {
        // This scope frees the lock before WaitWhileSuspended takes it again, as std::mutex is not
        // recursive.
        std::unique_lock<std::mutex> g(m_state->lock);
        if (seconds > 0) {
            if (seconds > 86400.0)
                seconds = 86400.0; // keeps the deadline representable
            // Only a stop cuts the sleep short; a wake from Resume just tests the condition again.
            m_state->wake.wait_for(g, std::chrono::duration<double>(seconds), [&] { return m_state->stop; });
        }
        if (m_state->stop)
            return false;
    }
    return WaitWhileSuspended();
}
