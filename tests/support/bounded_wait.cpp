/*
 * Bounds a wait in two ways: a condition is polled on the caller's own thread, while an action
 * that may block runs on a second thread and reports through a future.
 */
#include "support/bounded_wait.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace kit {

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds bound)
{
    const auto limit = std::chrono::steady_clock::now() + bound;
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // bound of zero.
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool FinishesWithin(const std::function<void()>& action, const std::string& what, std::chrono::milliseconds bound)
{
    std::packaged_task<void()> task(action);
    std::future<void> finished = task.get_future();
    std::thread runner(std::move(task));
    if (finished.wait_for(bound) != std::future_status::ready) {
        ADD_FAILURE() << what << " did not finish within " << bound.count() << " ms";
        std::fprintf(stderr, "%s did not finish within %lld ms: stopping the test program\n", what.c_str(),
                     static_cast<long long>(bound.count()));
        std::fflush(stderr);
        // Returning here would destroy a joinable std::thread, which calls std::terminate. _Exit
        // runs no destructors, so nothing waits for the stuck action.
        std::_Exit(1);
    }
    runner.join();
    finished.get(); // an exception of the action reaches the test
    return true;
}

}
