#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/core/cThread.h"
#include "support/bounded_wait.h"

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
    // Would hang here if the thread were left waiting at its gate.
    EXPECT_TRUE(kit::FinishesWithin([t] { delete t; }, "destroying a never-resumed thread"));
}

TEST(Thread, NeverResumedRunIsNotCalledEvenAfterTheGateCloses)
{
    Flagging* t = new Flagging();
    std::future<void> done = t->done.get_future();
    EXPECT_TRUE(kit::FinishesWithin([t] { t->StopAndJoin(); }, "stopping a never-resumed thread"));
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
    ASSERT_TRUE(kit::ReadyWithin(done)) << "Run was not called after Resume";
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
    ASSERT_TRUE(kit::ReadyWithin(done)) << "Run was not called after Resume";
    ASSERT_TRUE(kit::WaitUntil([t] { return t->HasFinished(); })) << "the thread did not finish after Run returned";
    EXPECT_TRUE(t->ran);
    // The thread has ended: only the join is left.
    EXPECT_TRUE(kit::FinishesWithin([t] { delete t; }, "destroying a finished thread"));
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
    EXPECT_TRUE(kit::ReadyWithin(done)) << "Run was not called after the last Resume";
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
    // False when the loop has not made n passes within the bound.
    bool WaitPasses(int n)
    {
        std::unique_lock<std::mutex> g(lock);
        return changed.wait_for(g, kit::kPatience, [&] { return passes >= n; });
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
    ASSERT_TRUE(t.WaitPasses(1)) << "no first pass after Resume";
    t.Suspend();
    t.Suspend();
    t.Resume();
    t.Tick(); // the loop finishes pass 1 and finds itself suspended
    t.Resume();
    t.Tick();
    ASSERT_TRUE(t.WaitPasses(2)) << "no second pass after resuming as often as suspended";
    t.Stop();
    EXPECT_TRUE(kit::FinishesWithin([&] { t.StopAndJoin(); }, "stopping the loop"));
    EXPECT_GE(t.passes, 2);
}

TEST(Thread, StopRequestEndsASuspendedLoop)
{
    Looping t;
    t.Resume();
    ASSERT_TRUE(t.WaitPasses(1)) << "no first pass after Resume";
    t.Suspend();
    t.Tick();
    t.Stop();
    // Must not wait for a Resume.
    EXPECT_TRUE(kit::FinishesWithin([&] { t.StopAndJoin(); }, "stopping a suspended loop"));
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
    ASSERT_TRUE(kit::ReadyWithin(started)) << "Run was not called after Resume";
    // Returns at once rather than after an hour.
    EXPECT_TRUE(kit::FinishesWithin([t] { delete t; }, "destroying a thread in a long wait"));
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
    // The destructor ran on the thread itself without deadlocking.
    EXPECT_TRUE(kit::ReadyWithin(f)) << "the thread did not delete its own object";
}

}
