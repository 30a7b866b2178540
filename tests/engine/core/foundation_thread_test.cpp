#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/core/cThread.h"

namespace {

class Flagging : public cThread {
public:
    ~Flagging() override { StopAndJoin(); }
    void Run() override
    {
        ran = true;
        done.set_value();
    }
    std::atomic<bool> ran{false};
    std::promise<void> done;
};

TEST(Thread, NeverResumedNeverRunsAndItsDestructorReturns)
{
    auto* t = new Flagging();
    EXPECT_TRUE(t->IsSuspended());
    EXPECT_FALSE(t->HasFinished());
    EXPECT_FALSE(t->ran);
    delete t; // would hang here if the thread were left waiting at its gate
}

TEST(Thread, NeverResumedRunIsNotCalledEvenAfterTheGateCloses)
{
    Flagging* t = new Flagging();
    std::future<void> done = t->done.get_future();
    t->StopAndJoin();
    EXPECT_TRUE(t->HasFinished());
    EXPECT_FALSE(t->ran);
    EXPECT_EQ(done.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    delete t;
}

TEST(Thread, ResumeStartsRunOnce)
{
    Flagging t;
    std::future<void> done = t.done.get_future();
    EXPECT_EQ(t.Resume(), 1); // created suspended
    done.wait();
    EXPECT_TRUE(t.ran);
    t.StopAndJoin();
    EXPECT_TRUE(t.HasFinished());
    EXPECT_EQ(t.Resume(), 0); // nothing left to resume; Run is not called again
}

TEST(Thread, DestroyingAfterRunReturnedOnlyJoins)
{
    auto* t = new Flagging();
    std::future<void> done = t->done.get_future();
    t->Resume();
    done.wait();
    while (!t->HasFinished())
        std::this_thread::yield();
    EXPECT_TRUE(t->ran);
    delete t; // the thread has ended: only the join is left
}

TEST(Thread, SuspendCountTable)
{
    Flagging t;
    struct Step {
        bool resume;
        int previous;
        bool suspendedAfter;
    } steps[] = {
        {false, 1, true},  // Suspend while still at the gate
        {true, 2, true},   // Resume
        {true, 1, false},  // Resume: starts
        {false, 0, true},  // Suspend twice
        {false, 1, true},
        {true, 2, true},   // Resume once: still suspended
        {true, 1, false},  // Resume again
        {true, 0, false},  // Resume when not suspended changes nothing
    };
    std::future<void> done = t.done.get_future();
    int i = 0;
    for (auto& s : steps) {
        int previous = s.resume ? t.Resume() : t.Suspend();
        EXPECT_EQ(previous, s.previous) << "step " << i;
        EXPECT_EQ(t.IsSuspended(), s.suspendedAfter) << "step " << i;
        ++i;
    }
    done.wait();
}

// A loop that does one pass per tick from the test, honouring suspension.
class Looping : public cThread {
public:
    ~Looping() override { StopAndJoin(); }
    void Run() override
    {
        while (WaitWhileSuspended()) {
            std::unique_lock<std::mutex> g(lock);
            ++passes;
            changed.notify_all();
            changed.wait(g, [&] { return ticks > 0 || IsStopRequested(); });
            if (ticks > 0)
                --ticks;
        }
    }
    void Tick()
    {
        std::lock_guard<std::mutex> g(lock);
        ++ticks;
        changed.notify_all();
    }
    void WaitPasses(int n)
    {
        std::unique_lock<std::mutex> g(lock);
        changed.wait(g, [&] { return passes >= n; });
    }
    void Stop()
    {
        RequestStop();
        std::lock_guard<std::mutex> g(lock);
        changed.notify_all();
    }
    std::mutex lock;
    std::condition_variable changed;
    int passes = 0;
    int ticks = 0;
};

TEST(Thread, SuspendedLoopWaitsUntilResumedAsOftenAsSuspended)
{
    Looping t;
    t.Resume();
    t.WaitPasses(1);
    t.Suspend();
    t.Suspend();
    t.Resume();
    t.Tick(); // the loop finishes pass 1 and finds itself suspended
    t.Resume();
    t.Tick();
    t.WaitPasses(2);
    t.Stop();
    t.StopAndJoin();
    EXPECT_GE(t.passes, 2);
}

TEST(Thread, StopRequestEndsASuspendedLoop)
{
    Looping t;
    t.Resume();
    t.WaitPasses(1);
    t.Suspend();
    t.Tick();
    t.Stop();
    t.StopAndJoin(); // must not wait for a Resume
    EXPECT_EQ(t.passes, 1);
    EXPECT_TRUE(t.HasFinished());
}

class Sleeper : public cThread {
public:
    ~Sleeper() override { StopAndJoin(); }
    void Run() override
    {
        started.set_value();
        while (WaitFor(3600.0))
            ++passes;
    }
    std::promise<void> started;
    int passes = 0;
};

TEST(Thread, StopWakesALongWait)
{
    auto* t = new Sleeper();
    std::future<void> started = t->started.get_future();
    t->Resume();
    started.wait();
    delete t; // returns at once rather than after an hour
}

class SelfDeleting : public cThread {
public:
    explicit SelfDeleting(std::shared_ptr<std::promise<void>> gone) : gone(std::move(gone)) {}
    ~SelfDeleting() override
    {
        value = -1;
        gone->set_value();
    }
    void Run() override
    {
        value = 42;
        delete this; // the location loader ends like this
    }
    std::shared_ptr<std::promise<void>> gone;
    int value = 0;
};

TEST(Thread, RunMayDeleteItsOwnObject)
{
    auto gone = std::make_shared<std::promise<void>>();
    std::future<void> f = gone->get_future();
    auto* t = new SelfDeleting(gone);
    t->Resume();
    f.wait(); // the destructor ran on the thread itself without deadlocking
}

}
