#pragma once
// The program's own cursor pictures, built into the executable and found by
// number as a Windows program finds its cursor resources: 48 x 48 pixels,
// 32-bit A8R8G8B8, rows top to bottom, the hot spot at the top-left corner.
//   102 pointer, 103 conversation, 104 magnifier, 105 busy (hourglass)

#include <cstdint>
#include <vector>

struct CursorResource {
    static constexpr int kSize = 48;
    std::vector<uint32_t> pixels; // kSize x kSize
    int hotX = 0;
    int hotY = 0;
};

// The picture of a resource number; false (out untouched) for a number the
// program has no cursor of.
bool GetCursorResource(int id, CursorResource& out);
