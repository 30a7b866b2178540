#pragma once
// The software mixer and its sound buffers.
//
// A Mixer is a plain object: Mix(out, frames) sums every playing buffer into
// 44100 Hz 16-bit stereo and advances each buffer's play cursor by exactly the
// frames it consumed. The audio device's callback does nothing else; tests
// call Mix themselves and so drive the clock by hand.
//
// Every buffer operation and every Mix call take the mixer's own short lock and
// nothing else, so buffers may be used from any thread.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/AudioTypes.h"

namespace platform {

class Mixer;

class SoundBuffer {
public:
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;
    ~SoundBuffer();

    // Starts (or goes on) playing from the play cursor. Without kPlayLooping the
    // buffer stops by itself at the end of the ring and its cursor goes back to 0.
    bool Play(uint32_t flags);
    // Stops; the play cursor stays where it is.
    bool Stop();
    // kStatusPlaying, plus kStatusLooping while playing in a loop.
    uint32_t GetStatus() const;
    bool IsPlaying() const { return (GetStatus() & kStatusPlaying) != 0; }

    // play: byte offset of the next frame the mixer reads. write: the first
    // byte that is safe to write (the same, or one frame on when the mixer
    // interpolates and has already looked at the next frame). Either may be null.
    bool GetCurrentPosition(uint32_t* play, uint32_t* write) const;
    // Moves the play cursor (rounded down to a whole frame); offset < size.
    bool SetCurrentPosition(uint32_t offset);

    // Locks bytes of the ring starting at offset: the region comes back in two
    // parts when it crosses the end of the ring (the second part starts at 0;
    // otherwise it is null with size 0). 0 < bytes <= size and offset < size.
    // The parts hold the ring's current content; one lock at a time.
    bool Lock(uint32_t offset, uint32_t bytes, void** part1, uint32_t* bytes1, void** part2, uint32_t* bytes2);
    // Writes back the first written1 / written2 bytes of the parts handed out
    // by Lock (the same pointers, at most the locked sizes).
    bool Unlock(void* part1, uint32_t written1, void* part2, uint32_t written2);

    // Fills the ring with silence. Where silence is zero bytes (16-bit
    // samples) the ring's pages go back to the system instead, so that a
    // buffer waiting unused (in a pool) holds no memory until it is written
    // again. Not while locked.
    bool Clear();
    // Nothing has been written to the ring since it was made or cleared: it
    // holds silence, and a writer need not write silence over it (which would
    // bring its pages back).
    bool IsSilent() const;

    // Volume in hundredths of a decibel, kVolumeMin..kVolumeMax; needs kBufferCtrlVolume.
    bool SetVolume(int32_t hundredthsOfDecibel);
    int32_t GetVolume() const;

    uint32_t GetBytes() const { return m_bytes; }
    uint32_t GetFlags() const { return m_flags; }
    const WaveFormat& GetFormat() const { return m_format; }

private:
    friend class Mixer;
    SoundBuffer(std::shared_ptr<Mixer> mixer, const BufferDesc& desc, uint32_t bytes);

    // Adds this buffer's next frames to acc (stereo pairs) and advances the
    // cursor; the mixer's lock is held.
    void MixInto(int32_t* acc, uint32_t frames, bool audible);
    void AdvanceSilently(uint32_t frames);

    std::shared_ptr<Mixer> m_mixer;
    const WaveFormat m_format;
    const uint32_t m_flags;
    const uint32_t m_bytes;
    const uint32_t m_frames;
    const uint64_t m_step; // source frames per output frame, 32.32 fixed point
    // Mapped zeroed from the system (not calloc, which clears memory it
    // reuses), so the untouched parts of the pool's many long buffers cost no
    // memory and no time until written.
    struct FreeBytes {
        size_t size = 0;
        void operator()(uint8_t* p) const;
    };
    std::unique_ptr<uint8_t[], FreeBytes> m_ring;

    bool m_playing = false;
    bool m_looping = false;
    uint64_t m_phase = 0; // source position in frames, 32.32 fixed point
    int32_t m_volume = 0;
    int32_t m_gain = 65536; // 16.16 fixed point

    bool m_silent = true;  // nothing written since made or cleared
    bool m_locked = false;
    uint32_t m_lockOffset = 0;
    uint32_t m_lockBytes1 = 0;
    uint32_t m_lockBytes2 = 0;
    std::vector<uint8_t> m_staging;
};

class Mixer : public std::enable_shared_from_this<Mixer> {
public:
    static std::shared_ptr<Mixer> Create();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;
    ~Mixer();

    // A new stopped buffer filled with silence, or null when the description is
    // not playable (why, when given, says what is wrong).
    std::unique_ptr<SoundBuffer> CreateBuffer(const BufferDesc& desc, std::string* why = nullptr);

    // Mixes the next frames into out (frames x 2 interleaved samples),
    // saturating at the 16-bit limits.
    void Mix(int16_t* out, uint32_t frames);

    // Whether the application has the focus; buffers without
    // kBufferGlobalFocus are silent (yet go on advancing) while it has not.
    void SetFocus(bool focused);

    size_t BufferCount() const;

private:
    friend class SoundBuffer;
    Mixer() = default;

    static constexpr uint32_t kChunkFrames = 1024;

    mutable std::mutex m_lock;
    std::vector<SoundBuffer*> m_buffers;
    bool m_focused = true;
    int32_t m_acc[kChunkFrames * kOutputChannels] = {};
};

}
