#pragma once
// The fingerprint puzzle's glass plate, as the puzzle and the engine room's
// close-up both draw it: the close-up shows the puzzle's prints where the
// puzzle's plate has them.
#include <cstdint>

namespace contentgen {

constexpr uint32_t kFingersPlateW = 560, kFingersPlateH = 330;

} // namespace contentgen
