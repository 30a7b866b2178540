// Ogg Vorbis files through the Ogg decoder's probe and reads (libvorbisfile
// under the decoder's checks and work budget).
//
// Most byte changes break a page's checksum, and a file with a damaged page
// is refused at once; so the mutator puts the checksums right again in most
// of its changes, and the changes reach the headers and packets inside.
#include <ogg/ogg.h>

#include <cstring>

#include "fuzz_sound_support.h"
#include "engine/sound/cOggDecoder.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
{
    size = LLVMFuzzerMutate(data, size, maxSize);
    if (seed % 8 == 0)
        return size;
    size_t at = 0;
    while (at + 27 <= size && std::memcmp(data + at, "OggS", 4) == 0) {
        const size_t segments = data[at + 26];
        if (at + 27 + segments > size)
            break;
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i)
            body += data[at + 27 + i];
        if (at + 27 + segments + body > size)
            break;
        ogg_page page;
        page.header = data + at;
        page.header_len = static_cast<long>(27 + segments);
        page.body = data + at + 27 + segments;
        page.body_len = static_cast<long>(body);
        ogg_page_checksum_set(&page);
        at += 27 + segments + body;
    }
    return size;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Quiet();
    fuzz::PlaySound(&cOggDecoder::Probe, data, size);
    return 0;
}
