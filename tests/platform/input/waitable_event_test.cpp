/*
 * Checks an event that holds at most one signal, which a successful wait uses up, both on one
 * thread and between two.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/input/WaitableEvent.h"
#include "support/bounded_wait.h"

using platform::WaitableEvent;
using namespace std::chrono_literals;

TEST(WaitableEvent, StartsUnsignalled)
{
    WaitableEvent e;
    EXPECT_FALSE(e.IsSet());
    EXPECT_FALSE(e.WaitFor(0ms));
}

TEST(WaitableEvent, SetBeforeWaitIsKeptAndOneWaitResetsIt)
{
    WaitableEvent e;
    e.Set();
    e.Set(); // not counted
    EXPECT_TRUE(e.IsSet());
    EXPECT_TRUE(kit::FinishesWithin([&] { e.Wait(); }, "waiting on a set event"));
    EXPECT_FALSE(e.IsSet());
    EXPECT_FALSE(e.WaitFor(0ms));
}

TEST(WaitableEvent, ResetClearsAPendingSignal)
{
    WaitableEvent e;
    e.Set();
    e.Reset();
    EXPECT_FALSE(e.WaitFor(0ms));
}

TEST(WaitableEvent, SetFromAnotherThreadWakesTheWaiter)
{
    WaitableEvent go, done;
    // Either thread may run first. If go is set before this wait begins, the signal is kept, so
    // the test does not depend on timing.
    std::thread t([&] {
        if (go.WaitFor(kit::kPatience))
            done.Set();
    });
    go.Set();
    // Returns only if the other thread was woken.
    EXPECT_TRUE(kit::FinishesWithin([&] { done.Wait(); }, "waiting for the woken thread"));
    t.join();
    // The worker's wait used up the signal.
    EXPECT_FALSE(go.IsSet());
}
