// Replaces the global operator new of the test program that links it (the
// library test_alloc_probe) to record the largest single allocation.
#include "support/alloc_probe.h"

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define RQX_PROBE_ACTIVE 0
#else
#define RQX_PROBE_ACTIVE 1
#endif

namespace {
std::atomic<size_t> g_largest{0};
}

namespace alloc_probe {
bool Active()
{
    return RQX_PROBE_ACTIVE != 0;
}
void Reset()
{
    g_largest.store(0);
}
size_t Largest()
{
    return g_largest.load();
}
}

#if RQX_PROBE_ACTIVE
void* operator new(std::size_t n)
{
    size_t seen = g_largest.load(std::memory_order_relaxed);
    while (n > seen && !g_largest.compare_exchange_weak(seen, n, std::memory_order_relaxed)) {
    }
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n)
{
    return operator new(n);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
#endif
