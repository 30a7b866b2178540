#include "platform/system/TerminationSignals.h"

#include <signal.h>

#include <atomic>

namespace platform {

namespace {

std::atomic<int> g_requests{0};
static_assert(std::atomic<int>::is_always_lock_free, "counted from a signal handler");

void OnTerminationSignal(int)
{
    g_requests.fetch_add(1, std::memory_order_relaxed);
}

// Before anything else of the process runs: the executable's pre-init array
// runs right after the loader has relocated the program, ahead of every
// shared library's initialisers and every static object of ours (the crash
// handler, the configuration, the log and the window come long after).
#ifndef RQX_SHARED_MODULES // a shared object may not have one
void InstallAtProcessStart()
{
    InstallTerminationHandlers();
}
__attribute__((section(".preinit_array"), used)) void (*const s_installAtStart)() = InstallAtProcessStart;
#endif

// Where the pre-init array is not run (a shared object), the first static object.
struct TerminationHandlersInstaller {
    TerminationHandlersInstaller() { InstallTerminationHandlers(); }
};
TerminationHandlersInstaller s_installer __attribute__((init_priority(101)));

} // namespace

void InstallTerminationHandlers()
{
    static std::atomic<bool> installed{false};
    if (installed.exchange(true))
        return;
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction previous = {};
        if (sigaction(sig, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
            continue;
        struct sigaction action = {};
        action.sa_handler = OnTerminationSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(sig, &action, nullptr);
    }
}

int TerminationRequests()
{
    return g_requests.load(std::memory_order_relaxed);
}

}
