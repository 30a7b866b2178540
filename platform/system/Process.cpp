#include "platform/system/Process.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace platform {

void SetMainThreadAffinity()
{
}

bool BeginTimerPeriod(unsigned)
{
    return true;
}

#if defined(__GLIBC__)
namespace {

constexpr uintptr_t kLargePage = uintptr_t(2) << 20;
// Address space only: pages come as they are touched.
constexpr int kRegion = 256 << 20;
// PrepareHeap has run.
std::atomic<bool> g_prepared{false};

// One block makes the heap grow by the region; that region (whole large
// pages of it) is then marked. The heap may later grow past it, on small
// pages. Under a sanitizer the block comes from elsewhere and the program
// break does not move.
void GrowMarkedRegion()
{
    const uintptr_t before = reinterpret_cast<uintptr_t>(sbrk(0));
    // (Volatile: a block freed unused may otherwise never be allocated.)
    void* volatile block = std::malloc(kLargePage);
    const uintptr_t after = reinterpret_cast<uintptr_t>(sbrk(0));
    const uintptr_t start = (before + kLargePage - 1) & ~(kLargePage - 1);
    const uintptr_t end = after & ~(kLargePage - 1);
    if (block && before != uintptr_t(-1) && after > before && end > start)
        madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
    std::free(block);
}

}
#endif

void PrepareHeap()
{
#if defined(__GLIBC__)
    // The largest block the C library lets come from the heap.
    constexpr int kLargestFromHeap = 32 << 20;
    mallopt(M_MMAP_THRESHOLD, kLargestFromHeap);
    mallopt(M_TRIM_THRESHOLD, kRegion);
    mallopt(M_TOP_PAD, kRegion);
    GrowMarkedRegion();
    g_prepared.store(true);
#endif
}

void ReleaseFreeMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
    // The trim moved the program break back: a prepared heap's next growth
    // is a region of its own, marked as the first one was (address space
    // only).
    if (g_prepared.load())
        GrowMarkedRegion();
#endif
}

}
