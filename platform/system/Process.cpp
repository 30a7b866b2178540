#include "platform/system/Process.h"

#include <pthread.h>
#include <sched.h>

#include <mutex>

namespace platform {

namespace {
std::mutex g_maskLock;
bool g_haveMask = false;
cpu_set_t g_processMask;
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
            pthread_setaffinity_np(pthread_self(), sizeof one, &one);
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

bool BeginTimerPeriod(unsigned)
{
    return true;
}

}
