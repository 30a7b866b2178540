#pragma once
// Drives a sound decoder as the channels do: a non-looping read to the end,
// a looping read that wraps, then reads at positions of their own (two
// channels sharing one decoder), each bounded by the request.

#include <memory>
#include <vector>

#include "fuzz_support.h"
#include "engine/core/cStream.h"
#include "engine/sound/cSoundDecoder.h"

namespace fuzz {

inline void PlaySound(cSoundDecoder* (*probe)(cStream*), const uint8_t* data, size_t size)
{
    if (size > UINT32_MAX)
        return;
    auto* stream = new cMemoryStream(data, static_cast<uint32_t>(size));
    std::unique_ptr<cSoundDecoder> decoder(probe(stream));
    if (!decoder) {
        delete stream;
        return;
    }
    const WAVEFORMATEX* format = decoder->Format();
    Require(format && IsPlayablePcmFormat(*format));
    decoder->LengthSeconds();
    const uint32_t chunk = 8192;
    std::vector<uint8_t> buffer(chunk);
    // At most this much is read per cursor (a looping one never ends).
    const uint64_t cap = 256 * 1024;
    for (bool loop : {false, true}) {
        cSoundCursor cursor;
        cursor.loop = loop;
        decoder->Rewind(cursor);
        uint64_t total = 0;
        while (total < cap) {
            const uint32_t got = decoder->Read(cursor, buffer.data(), chunk);
            Require(got <= chunk);
            total += got;
            if (got < chunk)
                break;
        }
    }
    // A read after a looping one, at another position, as a second channel does.
    cSoundCursor a, b;
    a.loop = true;
    decoder->Rewind(a);
    decoder->Rewind(b);
    b.position += int64_t(size % 4096) * (format->blockAlign ? format->blockAlign : 1);
    for (int i = 0; i < 4; ++i) {
        Require(decoder->Read(a, buffer.data(), chunk) <= chunk);
        Require(decoder->Read(b, buffer.data(), chunk / 2) <= chunk / 2);
    }
}

} // namespace fuzz
