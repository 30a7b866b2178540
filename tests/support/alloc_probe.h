#pragma once
// The largest single allocation made through operator new since Reset, so a
// test can show that a corrupt count or size never turns into a huge
// allocation. Only in programs that link test_alloc_probe; sanitizer builds
// bring their own allocator, and the probe is then inactive.

#include <cstddef>

namespace alloc_probe {
bool Active();
void Reset();
size_t Largest();
}
