#pragma once
// Process-wide settings: the main thread's scheduling and the heap.

#include <cstddef>

namespace platform {

// The main thread's processor affinity. A counter that drifts between
// processors would need the main thread kept on one; the monotonic clock here
// does not drift, and a pinned main thread waits behind every other job on
// its processor, so every thread keeps the processors it was given.
void SetMainThreadAffinity();

// The system timer resolution: the scheduler here already sleeps with
// sub-millisecond precision, so this only reports success.
bool BeginTimerPeriod(unsigned milliseconds);

// Sets the heap up for a program that loads and frees pictures and models
// by the megabyte, once, before anything else allocates much. Memory touched
// for the first time costs a page fault per 4 KB page, and on some machines
// (virtual ones above all) a fault costs microseconds: fresh storage for a
// 4 MB picture can cost more than decoding it. So the main heap reserves one
// large region that the kernel may back with 2 MB pages (a fault per 2 MB),
// blocks of up to 32 MB come from it rather than from a mapping each, and
// freed memory stays for the next blocks rather than going back to the
// system. Resident memory stays near the program's peak. Does nothing where
// the allocator is not the C library's own (a sanitizer's).
void PrepareHeap();

// Gives the heap's free memory back to the system: every free page of every
// thread's heap, which the prepared heap otherwise keeps for the next blocks.
// For a moment when nothing large is expected soon (the pages are touched
// afresh when they are used again). Does nothing where the allocator is not
// the C library's own.
void ReleaseFreeMemory();

// Zeroed storage for a block that comes and goes by the megabyte and lives a
// while (a picture's pixels): blocks of 2 MB and more get pages of their own
// from the system, so that they never lie in a heap among other blocks
// (where, freed, they would leave holes whose pages stay resident and that
// the next blocks fill only in part), their pages leave the process as soon
// as they are freed, and each whole 2 MB piece of them may be backed by one
// large page (a fault per 2 MB rather than per 4 KB). Smaller blocks come
// from the heap. Null when there is no memory. Freed with FreeLargeBlock and
// the same size.
void* AllocateLargeBlock(size_t bytes);
void FreeLargeBlock(void* block, size_t bytes);
// The bytes of the large blocks that have pages of their own, in use now
// (the heap's own count of its bytes in use leaves them out).
size_t GetMappedBlockBytes();

}
