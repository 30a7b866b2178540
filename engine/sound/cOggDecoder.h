#pragma once
// Ogg Vorbis sounds through libvorbisfile, read through callbacks over the
// engine's stream. Output: signed 16-bit little-endian PCM, interleaved.
// Cursor positions are sample frames.
//
// One OggVorbis_File serves every channel playing the sound, so a read holds
// the decoder's lock: a second reader waits (blocked, not spinning) until the
// first is done.
//
// Hostile files: setup headers whose codebooks libvorbis would accept but
// cannot decode with are refused before libvorbis sees them; a chained file
// whose links differ in channels or rate is refused (the output has one
// format); every call into libvorbisfile has a bounded amount of reading and
// seeking, after which the sound is refused and goes silent.

#include <memory>
#include <mutex>

#include "engine/sound/cSoundDecoder.h"

class cOggDecoder : public cSoundDecoder {
public:
    // A decoder owning the stream when it holds a playable Ogg Vorbis stream
    // from its current position; otherwise null, and the stream (still the
    // caller's) is back at its position. A stream that starts like Ogg but
    // cannot be played is logged.
    static cSoundDecoder* Probe(cStream* stream);

    float LengthSeconds() override;
    uint32_t PcmBytes() override;
    const WAVEFORMATEX* Format() override { return &m_format; }
    // ov_clear, then the stream goes.
    ~cOggDecoder() override;
    uint32_t Read(cSoundCursor& cursor, void* dst, uint32_t bytes) override;

    // The most bytes one call into libvorbisfile may read (0: the default,
    // eight times the file plus 1 MiB). A call that would need more fails and
    // the sound goes silent, so a hostile file never holds the sound thread.
    static void SetWorkBudget(uint64_t bytes);

    struct File;

private:
    explicit cOggDecoder(cStream* source);
    // Opens the file; false (why says what is wrong) when it cannot be played.
    bool Open(std::string& why);

    std::unique_ptr<File> m_file;
    std::mutex m_busy;
    WAVEFORMATEX m_format;
    uint32_t m_pcmBytes = 0;
    float m_seconds = 0.0f;
};
