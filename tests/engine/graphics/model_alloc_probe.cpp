// Records the largest single allocation, so the model tests can show that a
// corrupt count never turns into a huge allocation.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers bring their own operator new; with the probe off, the largest size stays 0 and
// proves nothing.
#define RQX_MODEL_PROBE 0
#else
#define RQX_MODEL_PROBE 1
#endif

namespace {
std::atomic<size_t> g_largest{0};
}

namespace modeltest {
bool AllocationProbeActive() { return RQX_MODEL_PROBE != 0; }
void ResetLargestAllocation() { g_largest.store(0); }
size_t LargestAllocation() { return g_largest.load(); }
}

#if RQX_MODEL_PROBE
void* operator new(std::size_t n)
{
    size_t seen = g_largest.load(std::memory_order_relaxed);
    // A failed exchange reloads seen: for n 100, if another thread stores 200 first, the loop ends
    // and 200 stays.
    while (n > seen && !g_largest.compare_exchange_weak(seen, n, std::memory_order_relaxed)) {
    }
    // malloc(0) may return null, which would look like exhaustion here.
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
// Must pair with the malloc above.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif
