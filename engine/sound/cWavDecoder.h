#pragma once
// RIFF WAVE files holding PCM: 1 or 2 channels, 8 or 16 bits.
//
// Chunks are found by searching their id word by word, four bytes at a time,
// from the RIFF chunk's data (they are not skipped by their sizes). The sound
// plays from four bytes after the "data" chunk's size field to the end of
// that chunk's data, so chunks that follow it are never played.

#include "engine/core/cStream.h"
#include "engine/sound/cSoundDecoder.h"

class cWavDecoder : public cSoundDecoder {
public:
    // A decoder owning the stream when it holds a playable WAV from its
    // current position; otherwise null, and the stream (still the caller's)
    // keeps its position. A RIFF WAVE file that cannot be played is logged.
    static cSoundDecoder* Probe(cStream* stream);

    float LengthSeconds() override;
    uint32_t PcmBytes() override;
    const WAVEFORMATEX* Format() override { return &m_format; }
    ~cWavDecoder() override;
    uint32_t Read(cSoundCursor& cursor, void* dst, uint32_t bytes) override;

    // What the header says, as window offsets (offset 0 is the file's first byte).
    struct Layout {
        WAVEFORMATEX format;
        uint32_t start = 0; // first byte played
        uint32_t end = 0;   // one past the last byte played
    };
    // Reads the header of the file the window holds. False when it is not a
    // playable WAV; why then says what is wrong (empty when it is no RIFF
    // WAVE file at all).
    static bool ParseWavHeader(cStream& window, Layout& layout, std::string& why);

private:
    cWavDecoder(cStream* source, uint32_t base, const Layout& layout);

    cMemoryViewStream m_window;
    WAVEFORMATEX m_format;
    uint32_t m_end;
};
