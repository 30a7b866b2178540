// Ogg Vorbis files through the Ogg decoder's probe and reads (libvorbisfile
// under the decoder's checks and work budget).
#include "SoundFuzz.h"
#include "engine/sound/cOggDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (fuzz::QuietLog(), true);
    (void)quiet;
    fuzz::PlaySound(&cOggDecoder::Probe, data, size);
    return 0;
}
