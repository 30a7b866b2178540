/*
 * Holds what the decoders share: ownership of the source stream, the reset of a reader's cursor,
 * and the test for formats that can be played.
 */
#include "engine/sound/cSoundDecoder.h"

#include "engine/core/cStream.h"

cSoundDecoder::~cSoundDecoder()
{
    delete m_source;
}

void cSoundDecoder::Rewind(cSoundCursor& cursor)
{
    // The loop flag stays as it is, so a looping reader still loops after a rewind.
    cursor.atEnd = false;
    cursor.position = m_startPosition;
}

cStream* cSoundDecoder::DetachSource()
{
    cStream* source = m_source;
    m_source = nullptr;
    return source;
}

bool IsPlayablePcmFormat(const WAVEFORMATEX& format)
{
    return format.formatTag == platform::kWaveFormatPcm && (format.channels == 1 || format.channels == 2) &&
           (format.bitsPerSample == 8 || format.bitsPerSample == 16) &&
           format.blockAlign == format.channels * format.bitsPerSample / 8 &&
           format.samplesPerSec >= platform::kMinRate && format.samplesPerSec <= platform::kMaxRate;
}
