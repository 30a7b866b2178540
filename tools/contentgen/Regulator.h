#pragma once
// The clock's regulator: its wiring board of six tiles in two rows of three
// (1 to 3 the top row from the left, 4 to 6 below them), the circuit
// entering at the left of tile 1 and leaving at the right of tile 6. Shared
// by its puzzle ("device", GenDevice.cpp) and the engine room's control
// panel, which shows that board (GenLocation4.cpp).

namespace contentgen {

// The sides each tile's traces join (l, r, t, b), the tile upright: with
// every tile home they make one circuit, from the left terminal down
// through tiles 1 and 4, up through 5 and 2, and down through 3 and 6 to
// the right terminal.
inline constexpr const char* kRegulatorTraces[6] = {"lb", "br", "lb", "tr", "lt", "tr"};

} // namespace contentgen
