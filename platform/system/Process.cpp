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

#include "platform/system/SanitizerAllocator.h"

// A sanitizer's own allocator checks the blocks it gives: it keeps them.
#if defined(__GLIBC__) && !RQX_SANITIZER_ALLOCATOR
#define RQX_LARGE_BLOCKS_MAPPED 1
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

#if defined(RQX_LARGE_BLOCKS_MAPPED)
namespace {

// Blocks from this size on are mapped on their own.
constexpr size_t kMappedFrom = size_t(kLargePage);

size_t MappedLength(size_t bytes)
{
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

// Bytes in mapped blocks now.
std::atomic<size_t> g_mappedBytes{0};

}
#endif

void* AllocateLargeBlock(size_t bytes)
{
#if defined(RQX_LARGE_BLOCKS_MAPPED)
    if (bytes >= kMappedFrom) {
        if (bytes > SIZE_MAX / 2)
            return nullptr;
        // Address space for the block and a large page more, so that the
        // block can start on a large page; what lies around it goes back.
        const size_t length = MappedLength(bytes);
        void* area = mmap(nullptr, length + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (area == MAP_FAILED)
            return nullptr;
        const uintptr_t begin = reinterpret_cast<uintptr_t>(area);
        const uintptr_t start = (begin + kLargePage - 1) & ~(kLargePage - 1);
        const uintptr_t end = begin + length + kLargePage;
        if (start > begin)
            munmap(area, start - begin);
        if (end > start + length)
            munmap(reinterpret_cast<void*>(start + length), end - (start + length));
        madvise(reinterpret_cast<void*>(start), length & ~(kLargePage - 1), MADV_HUGEPAGE);
        g_mappedBytes.fetch_add(bytes, std::memory_order_relaxed);
        return reinterpret_cast<void*>(start);
    }
#endif
    return std::calloc(bytes > 0 ? bytes : 1, 1);
}

void FreeLargeBlock(void* block, size_t bytes)
{
    if (!block)
        return;
#if defined(RQX_LARGE_BLOCKS_MAPPED)
    if (bytes >= kMappedFrom) {
        munmap(block, MappedLength(bytes));
        g_mappedBytes.fetch_sub(bytes, std::memory_order_relaxed);
        return;
    }
#endif
    (void)bytes;
    std::free(block);
}

size_t GetMappedBlockBytes()
{
#if defined(RQX_LARGE_BLOCKS_MAPPED)
    return g_mappedBytes.load(std::memory_order_relaxed);
#else
    return 0;
#endif
}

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
