#include "platform/system/Process.h"

#include <pthread.h>
#include <sched.h>

#include <mutex>

namespace platform {

namespace {
std::mutex g_maskLock;
bool g_haveMask = false;
cpu_set_t g_processMask;
int g_pinnedCpu = -1;
}

void PinCurrentThreadToFirstProcessor()
{
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (pthread_getaffinity_np(pthread_self(), sizeof mask, &mask) != 0)
        return;
    {
        std::lock_guard<std::mutex> g(g_maskLock);
        if (!g_haveMask) {
            g_processMask = mask;
            g_haveMask = true;
        }
    }
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &mask)) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu, &one);
            if (pthread_setaffinity_np(pthread_self(), sizeof one, &one) == 0) {
                std::lock_guard<std::mutex> g(g_maskLock);
                g_pinnedCpu = cpu;
            }
            return;
        }
    }
}

void UnpinCurrentThread()
{
    cpu_set_t mask;
    {
        std::lock_guard<std::mutex> g(g_maskLock);
        if (!g_haveMask)
            return;
        mask = g_processMask;
    }
    pthread_setaffinity_np(pthread_self(), sizeof mask, &mask);
}

void MoveCurrentThreadOffPinnedProcessor()
{
    cpu_set_t mask;
    {
        std::lock_guard<std::mutex> g(g_maskLock);
        if (!g_haveMask)
            return;
        mask = g_processMask;
        if (g_pinnedCpu >= 0 && CPU_COUNT(&mask) > 1)
            CPU_CLR(g_pinnedCpu, &mask);
    }
    pthread_setaffinity_np(pthread_self(), sizeof mask, &mask);
}

void RunUnpinned(const std::function<void()>& work)
{
    cpu_set_t process;
    CPU_ZERO(&process);
    bool pinned = false;
    {
        std::lock_guard<std::mutex> g(g_maskLock);
        pinned = g_haveMask;
        if (pinned)
            process = g_processMask;
    }
    cpu_set_t own;
    CPU_ZERO(&own);
    const bool widen = pinned && pthread_getaffinity_np(pthread_self(), sizeof own, &own) == 0 &&
                       !CPU_EQUAL(&own, &process) &&
                       pthread_setaffinity_np(pthread_self(), sizeof process, &process) == 0;
    work();
    if (widen)
        pthread_setaffinity_np(pthread_self(), sizeof own, &own);
}

bool BeginTimerPeriod(unsigned)
{
    return true;
}

}
