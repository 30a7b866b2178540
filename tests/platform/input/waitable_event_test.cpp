#include <gtest/gtest.h>

#include <thread>

#include "platform/input/WaitableEvent.h"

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
    e.Wait();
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
    std::thread t([&] {
        go.Wait();
        done.Set();
    });
    go.Set();
    done.Wait(); // returns only if the other thread was woken
    t.join();
    EXPECT_FALSE(go.IsSet());
}
