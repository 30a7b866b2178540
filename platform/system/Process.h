#pragma once
// Process-wide settings: the main thread's scheduling and the heap.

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

}
