#pragma once
// What a test program allocates through operator new: the largest single
// allocation, and the most bytes held at once, since Reset. A test shows
// with them that a corrupt count or size never turns into a huge allocation,
// and that what reading a file holds stays in proportion to the file. Only
// in programs that link test_alloc_probe; sanitizer builds bring their own
// allocator, and the probe is then inactive.

#include <cstddef>

namespace alloc_probe {
bool Active();
void Reset();
size_t Largest();
// The most bytes held at once since Reset, beyond those held at Reset
// (counted as the allocator's usable sizes, so a little above the sizes asked).
size_t Peak();

// What a reader may hold at once while it reads a file, per byte of the
// file: its lists of records weigh a few times the bytes they came from.
constexpr size_t kHeldPerFileByte = 32;
}
