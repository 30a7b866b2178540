// A particle system's description: the fixed fields, the texture name, the
// colour keys and the clips. What reads holds no more keys and clips than
// the bytes had room for; what does not read leaves nothing.
#include "fuzz_support.h"
#include "engine/graphics/cParticleResource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Quiet();
    cMemoryStream in = fuzz::Input(data, size);
    ParticleSystemData read;
    if (!cParticleResource::ReadData(in, read)) {
        fuzz::Require(in.HasFailed() && read.colourKeys.empty() && read.clips.empty());
        return 0;
    }
    fuzz::Require(read.colourKeys.size() * ParticleSystemData::kColourKeySize +
                      read.clips.size() * ParticleSystemData::kMinClipSize <= size);
    return 0;
}
