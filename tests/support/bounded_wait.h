#pragma once
// Bounded waits for thread tests: a test whose fault is a hang (a deadlock, a
// lost wake-up) fails with a message after a bounded wait instead of running
// into the test program's time-out.

#include <chrono>
#include <functional>
#include <future>
#include <string>

namespace kit {

// Far beyond what any healthy step of a test takes, well under the time-out.
constexpr std::chrono::seconds kPatience{20};

// Polls until done() holds; false after the bound.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds bound = kPatience);

// Waits for the future; false after the bound.
template <typename T>
bool ReadyWithin(const std::future<T>& future, std::chrono::milliseconds bound = kPatience)
{
    return future.wait_for(bound) == std::future_status::ready;
}

// Runs the action (a join, a destructor, a blocking wait) on a thread of its
// own and returns true once it finished. When it has not finished within the
// bound, the test cannot go on safely (the action still holds its objects):
// the message names what hung and the test program ends at once.
bool FinishesWithin(const std::function<void()>& action, const std::string& what,
                    std::chrono::milliseconds bound = kPatience);

}
