#pragma once
// Decoders turn the bytes of one sound (a WAV or an Ogg Vorbis file held in a
// stream) into interleaved PCM. One decoder belongs to one loaded sound and
// may be read by any number of channels at once: each channel keeps its own
// cSoundCursor and passes it to every read. A looping cursor wraps inside the
// read, so the loop point has no gap.

#include <cstdint>

#include "platform/audio/AudioTypes.h"

class cStream;

// The PCM format of a decoder's output, laid out like a wave file's "fmt "
// chunk plus the extra-format size field.
using WAVEFORMATEX = platform::WaveFormat;

// One reader's place in a sound.
struct cSoundCursor {
    bool atEnd = false;  // a non-looping read has reached the end of the data
    bool loop = false;
    int64_t position = 0; // byte offset in the stream (WAV), sample frame (Ogg)
};

class cSoundDecoder {
public:
    // Takes the stream over.
    explicit cSoundDecoder(cStream* source) : m_source(source) {}
    cSoundDecoder(const cSoundDecoder&) = delete;
    cSoundDecoder& operator=(const cSoundDecoder&) = delete;

    virtual float LengthSeconds() = 0;
    // Total bytes of PCM the sound decodes to.
    virtual uint32_t PcmBytes() = 0;
    virtual const WAVEFORMATEX* Format() = 0;
    // Deletes the source stream.
    virtual ~cSoundDecoder();
    // at end := false, position := the start position.
    virtual void Rewind(cSoundCursor& cursor);
    // Writes up to bytes of PCM at the cursor into dst and moves the cursor on;
    // returns the bytes written. Fewer than asked only at the end of a
    // non-looping sound, or when the data cannot be read.
    virtual uint32_t Read(cSoundCursor& cursor, void* dst, uint32_t bytes) = 0;

    cStream* GetSourceStream() const { return m_source; }
    int64_t GetStartPosition() const { return m_startPosition; }

protected:
    // Forgets the stream without deleting it (a probe that fails leaves it to
    // its caller).
    cStream* DetachSource();

    int64_t m_startPosition = 0;
    cStream* m_source;
};

// Whether a PCM format can be played: tag 1, 1 or 2 channels, 8 or 16 bits,
// a matching block align and a rate the mixer takes.
bool IsPlayablePcmFormat(const WAVEFORMATEX& format);
