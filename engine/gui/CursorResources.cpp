#include "engine/gui/CursorResources.h"

#include <cmath>

namespace {

constexpr int N = CursorResource::kSize;
constexpr uint32_t kClear = 0x00000000;
constexpr uint32_t kInk = 0xFF101010;
constexpr uint32_t kPaper = 0xFFF8F8F0;

// A picture drawn by a coverage rule: inside -> fill, on the rim -> ink.
template <class Inside>
void Shape(std::vector<uint32_t>& px, Inside inside, uint32_t fill)
{
    auto in = [&](int x, int y) { return x >= 0 && y >= 0 && x < N && y < N && inside(x, y); };
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            if (!in(x, y))
                continue;
            const bool rim = !in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1);
            px[size_t(y * N + x)] = rim ? kInk : fill;
        }
}

// The arrow: tip at the top-left corner, a tail down and to the right.
bool Arrow(int x, int y)
{
    if (y < 30)
        return x <= y * 2 / 3 + 1;
    return x >= (y - 30) / 2 + 6 && x <= (y - 30) / 2 + 12 && y < 44;
}

// A speech bubble with its tail reaching to the top-left corner.
bool Bubble(int x, int y)
{
    const double dx = (x - 28) / 18.0, dy = (y - 24) / 13.0;
    if (dx * dx + dy * dy <= 1.0)
        return true;
    return x >= y - 2 && x <= y + 4 && y < 16; // the tail
}

// A magnifier: a ring with a handle; the glass itself is drawn separately.
bool Glass(int x, int y)
{
    const double d = std::hypot(x - 20.0, y - 20.0);
    return d <= 15.0;
}
bool Handle(int x, int y)
{
    return x >= 28 && y >= 28 && std::abs(x - y) <= 3 && x + y <= 90;
}

// An hourglass: two triangles meeting in the middle, with a top and a bottom bar.
bool Hourglass(int x, int y)
{
    if (y < 4 || y > 43)
        return false;
    if (y <= 7 || y >= 40)
        return x >= 8 && x <= 39;
    const int half = y < 24 ? (24 - y) : (y - 23);
    return x >= 24 - half - 1 && x <= 23 + half + 1;
}

} // namespace

bool GetCursorResource(int id, CursorResource& out)
{
    std::vector<uint32_t> px(size_t(N * N), kClear);
    switch (id) {
    case 102:
        Shape(px, Arrow, kPaper);
        break;
    case 103:
        Shape(px, Bubble, kPaper);
        break;
    case 104:
        Shape(px, Handle, 0xFF8A5A2A);
        Shape(px, Glass, 0xFFB0D8F0);
        break;
    case 105:
        Shape(px, Hourglass, 0xFFE0C070);
        break;
    default:
        return false;
    }
    out.pixels = std::move(px);
    out.hotX = 0;
    out.hotY = 0;
    return true;
}
