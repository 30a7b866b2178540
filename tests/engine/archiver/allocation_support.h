#pragma once
// Records the largest single allocation made through operator new, so a test
// can show that a corrupt size field never turns into a huge allocation.
// Sanitizer builds bring their own allocator: the probe is then inactive.

#include <cstddef>

namespace alloc_probe {
bool Active();
void Reset();
size_t Largest();
}
