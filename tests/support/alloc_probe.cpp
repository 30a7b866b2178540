// Replaces the global operator new of the test program that links it (the
// library test_alloc_probe) to record the largest single allocation and the
// bytes held.
#include "support/alloc_probe.h"

#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "platform/system/SanitizerAllocator.h"

// A sanitizer keeps its own allocator: nothing to probe.
#define RQX_PROBE_ACTIVE (!RQX_SANITIZER_ALLOCATOR)

namespace {
std::atomic<size_t> g_largest{0};
// Bytes held now, the most held since Reset, and what was held at Reset.
std::atomic<int64_t> g_held{0};
std::atomic<int64_t> g_peak{0};
std::atomic<int64_t> g_base{0};

[[maybe_unused]] void Raise(std::atomic<int64_t>& most, int64_t value)
{
    int64_t seen = most.load(std::memory_order_relaxed);
    while (value > seen && !most.compare_exchange_weak(seen, value, std::memory_order_relaxed)) {
    }
}
}

namespace alloc_probe {
bool Active()
{
    return RQX_PROBE_ACTIVE != 0;
}
void Reset()
{
    g_largest.store(0);
    const int64_t held = g_held.load();
    g_base.store(held);
    g_peak.store(held);
}
size_t Largest()
{
    return g_largest.load();
}
size_t Peak()
{
    const int64_t over = g_peak.load() - g_base.load();
    return over > 0 ? size_t(over) : 0;
}
}

#if RQX_PROBE_ACTIVE
void* operator new(std::size_t n)
{
    size_t seen = g_largest.load(std::memory_order_relaxed);
    while (n > seen && !g_largest.compare_exchange_weak(seen, n, std::memory_order_relaxed)) {
    }
    if (void* p = std::malloc(n ? n : 1)) {
        const int64_t held = g_held.fetch_add(int64_t(malloc_usable_size(p)), std::memory_order_relaxed) +
                             int64_t(malloc_usable_size(p));
        Raise(g_peak, held);
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t n)
{
    return operator new(n);
}
void operator delete(void* p) noexcept
{
    if (p)
        g_held.fetch_sub(int64_t(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    operator delete(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    operator delete(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    operator delete(p);
}
#endif
