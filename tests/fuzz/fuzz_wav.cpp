// WAV files through the WAV decoder's probe and reads.
#include "fuzz_sound_support.h"
#include "engine/sound/cWavDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Quiet();
    fuzz::PlaySound(&cWavDecoder::Probe, data, size);
    return 0;
}
