#pragma once
// One sound being played: PCM pulled from a decoder into a sound buffer that
// plays looping as a ring. Play writes only the first half second (the rest
// of the ring silence), so starting a sound decodes little on the caller's
// thread; the streaming step (Update, every 200 ms under the device lock)
// then keeps the ring full ahead of the play cursor, writing on from where
// writing ended, pads with silence after the end of the data, and finishes
// the channel once everything written has been played. Fades change the buffer's
// attenuation on each step.
//
// States: new -> Play -> fading in (a looping channel started with a fade)
// or playing -> fading out (FadeOut, from any state) -> finished. A finished
// channel has stopped its buffer; its owner deletes it after Release.

#include <atomic>
#include <cstdint>

#include "engine/sound/cSoundDecoder.h"

namespace platform {
class SoundBuffer;
}
class cSoundDevice;

class cSoundChannel {
public:
    enum State { StateNew, StateFadingIn, StatePlaying, StateFadingOut, StateFinished };

    static constexpr float kFadeSeconds = 0.6f;
    // Sound written by Play: more than two streaming periods.
    static constexpr float kFirstFillSeconds = 0.5f;

    // A channel on the sound manager's device. Volume 1.0, state new; takes a
    // buffer for the decoder's format, which stays null when none could be had.
    static cSoundChannel* Create(const void* sourceTag, cSoundDecoder* decoder);
    // A channel on the given device that no manager lists (Release gives its
    // buffer straight back).
    static cSoundChannel* CreateOnDevice(cSoundDevice* device, const void* sourceTag, cSoundDecoder* decoder);
    ~cSoundChannel();

    cSoundChannel(const cSoundChannel&) = delete;
    cSoundChannel& operator=(const cSoundChannel&) = delete;

    void SetLoop(bool loop);
    // volume := v; its attenuation applies at once.
    void SetVolume(float v);
    void FadeOut(float seconds);
    // Starts from the beginning: the ring is filled, then the buffer plays.
    void Play(bool fadeIn);
    // Back to the beginning of the sound.
    void Rewind();
    // Focus handling: Pause stops the buffer; Resume starts it again unless
    // the channel finished meanwhile (a fade-out may end while paused).
    void Pause();
    void Resume();
    // The streaming step (device lock held by the caller or taken here).
    void Update(float dt);
    // The per-frame check: a playing channel whose buffer stopped is finished.
    void Tick(float dt);
    // Gives the buffer back: to the manager's device when the manager lists
    // the channel (and takes it off the list), straight to the device otherwise.
    void Release();

    // Playing state and a buffer that plays.
    bool IsPlaying() const;
    bool IsBufferPlaying() const;
    bool IsFinished() const { return m_state.load(std::memory_order_acquire) == StateFinished; }
    State GetState() const { return m_state.load(std::memory_order_acquire); }

    // Attenuation in hundredths of a decibel for a volume 0..1: a = 1 - v;
    // above 0.97 silence (-10000), otherwise a x -5000 truncated.
    static int32_t VolumeToAttenuation(float v);

    platform::SoundBuffer* GetBuffer() const { return m_buffer; }
    const void* GetSourceTag() const { return m_sourceTag; }
    cSoundDecoder* GetDecoder() const { return m_decoder; }
    float GetVolume() const { return m_volume; }
    bool IsHalted() const { return m_halted.load(std::memory_order_acquire); }
    const cSoundCursor& GetCursor() const { return m_cursor; }
    uint32_t GetConsumedBytes() const { return m_consumedBytes; }

private:
    cSoundChannel(cSoundDevice* device, const void* sourceTag, cSoundDecoder* decoder, bool managed);

    void ApplyVolume(float v);
    void Refill();
    uint32_t FirstFillBytes() const;
    void WriteSilence(uint32_t offset, uint32_t bytes);

    cSoundDevice* m_device;
    bool m_managed;
    cSoundDecoder* m_decoder;
    cSoundCursor m_cursor;
    // Changed under the device lock; read from any thread.
    std::atomic<State> m_state{StateNew};
    platform::SoundBuffer* m_buffer = nullptr;
    const void* m_sourceTag;
    std::atomic<bool> m_halted{false};
    float m_volume = 1.0f;
    float m_fadeTimer = 0.0f;
    float m_fadeDuration = 0.0f;
    uint32_t m_bufferBytes = 0;
    uint32_t m_queuedBytes = 0;
    uint32_t m_writeOffset = 0; // where writing goes on
    uint32_t m_leadBytes = 0;   // written ahead of the play cursor at the last step
    uint32_t m_lastPlay = 0;    // the play cursor at the last step
    uint32_t m_consumedBytes = 0;
    uint8_t m_silence = 0; // the byte value of silence in the format
};
