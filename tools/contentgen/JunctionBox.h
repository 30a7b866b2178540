#pragma once
// The junction box's wires, top to bottom, as the engine room's close-up
// and the wire puzzle both draw them: the player meets the same wires in
// both places.
#include <cstdint>

namespace contentgen {

struct JunctionWire {
    const char* colour;
    uint32_t argb;
};

constexpr JunctionWire kJunctionWires[3] = {{"red", 0xFFD02020}, {"blue", 0xFF2060D0}, {"yellow", 0xFFE8C020}};

} // namespace contentgen
