#pragma once
// The sound output and its streaming thread.
//
// The device owns the audio output, a pool of 40 stereo buffers of three
// seconds of 44100 Hz 16-bit PCM (handed out round-robin), one buffer of its
// own for each channel of another format, and the device lock. Its thread
// runs the updater (the sound manager's streaming step) under the lock every
// 200 ms. The thread is created suspended; its owner resumes it after giving
// it the updater. The destructor stops and joins it, never while the lock is
// held, before any buffer goes.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/cDelegate.h"
#include "engine/core/cSharedPtr.h"
#include "engine/core/cThread.h"
#include "engine/sound/cSoundDecoder.h"
#include "platform/audio/AudioDevice.h"

// Where the device's buffers are heard.
enum class SoundOutput {
    System, // the system's audio output (else SDL's silent driver): the program
    Manual, // a mixer that runs only when its owner calls Mix (tests)
    None,   // no output at all: no buffers, nothing is heard
};

class cSoundDevice : public cThread {
public:
    using Updater = cSharedPtr<cDelegate<bool>>;

    static constexpr int kPoolSize = 40;
    static constexpr uint32_t kBufferSeconds = 3;
    static constexpr double kPeriodSeconds = 0.2;
    // Flags of every secondary buffer: precise play cursor, audible without
    // the focus, volume control.
    static constexpr uint32_t kBufferFlags =
        platform::kBufferGetCurrentPosition2 | platform::kBufferGlobalFocus | platform::kBufferCtrlVolume;

    // Opens the output and fills the pool; the thread waits until resumed.
    explicit cSoundDevice(SoundOutput output = SoundOutput::System);
    ~cSoundDevice() override;

    // The pooled format: PCM, 2 channels, 44100 Hz, 16 bits.
    static WAVEFORMATEX PoolFormat();

    // A stereo sound in the pooled format takes the next free pooled buffer
    // (null when all are taken); any other format gets a buffer of its own.
    // The buffer's play cursor is at 0. Null when there is no output.
    platform::SoundBuffer* AcquireBuffer(const WAVEFORMATEX& format);
    // Stops the buffer; a buffer of its own is destroyed, a pooled one goes
    // back to the pool, its ring cleared to silence (its memory given back).
    // A buffer the device does not know is left alone.
    void ReleaseBuffer(platform::SoundBuffer* buffer);

    // The device lock (re-entrant).
    void Lock() { m_lock.lock(); }
    void Unlock() { m_lock.unlock(); }
    std::recursive_mutex& GetLock() { return m_lock; }

    void SetUpdater(const Updater& updater);
    // Thread body: Step, then 200 ms, until stopped.
    void Run() override;
    // One pass of the thread body: the updater (given true) under the lock.
    void Step();

    // The mixer behind the buffers (null without output): tests run its clock.
    platform::Mixer* GetMixer() { return m_audio ? &m_audio->GetMixer() : nullptr; }
    bool HasOutput() const { return m_audio != nullptr; }
    const std::string& GetDriverName() const { return m_driver; }
    // Pooled buffers in the pool, and of those the free ones; buffers of their own.
    size_t GetPoolCount();
    size_t GetFreeSlotCount();
    size_t GetDedicatedCount();

private:
    std::unique_ptr<platform::SoundBuffer> CreateBuffer(const WAVEFORMATEX& format);

    std::recursive_mutex m_lock;
    std::unique_ptr<platform::AudioDevice> m_audio;
    std::string m_driver;
    std::vector<std::unique_ptr<platform::SoundBuffer>> m_pool;
    std::vector<platform::SoundBuffer*> m_freeSlots;
    size_t m_nextSlot = 0;
    std::vector<std::unique_ptr<platform::SoundBuffer>> m_dedicated;
    Updater m_updater;
};

// Holds the device lock for a scope.
class cSoundDeviceGuard {
public:
    explicit cSoundDeviceGuard(cSoundDevice& device) : m_device(device) { m_device.Lock(); }
    ~cSoundDeviceGuard() { m_device.Unlock(); }
    cSoundDeviceGuard(const cSoundDeviceGuard&) = delete;
    cSoundDeviceGuard& operator=(const cSoundDeviceGuard&) = delete;

private:
    cSoundDevice& m_device;
};
