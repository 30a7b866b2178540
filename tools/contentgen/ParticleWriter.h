#pragma once
// Writes particle system ("psys") files: the 144 fixed bytes (reserved bytes
// as zeros), the texture name, the colour keys and the clips, from the
// engine's own description record. The sample game's particle systems, the
// particle tests' larger inputs and the particle benchmark are written
// through it.

#include <string>

#include "engine/graphics/ParticleSystemData.h"

namespace contentgen {

// The file's bytes.
std::string WriteParticleSystem(const ParticleSystemData& description);

}
