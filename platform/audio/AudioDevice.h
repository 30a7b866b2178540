#pragma once
// The one audio output: a Mixer played through an SDL audio device at 44100 Hz,
// 16-bit stereo, running for the device's whole life.
//
// Open tries the system's default driver (or the one SDL_AUDIODRIVER names)
// first and falls back to a silent driver ("dummy") that still consumes audio
// in real time, so buffers advance and finish on a machine without a sound
// card. When no device opens at all there is no AudioDevice, hence no buffers:
// a buffer that never advances would leave anything waiting for it hanging.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/Mixer.h"

namespace platform {

class AudioDevice {
public:
    // The default output, else the fallback driver (empty: none). Null when
    // nothing opened; report then says why (and otherwise which driver was
    // used, and what failed before the fallback).
    static std::unique_ptr<AudioDevice> Open(std::string* report = nullptr, const char* fallbackDriver = "dummy");

    // A device with no output behind it: its mixer runs only when the owner
    // calls GetMixer().Mix, which lets tests run the clock by hand.
    static std::unique_ptr<AudioDevice> OpenManual();

    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    // Stops the output first; buffers that still exist stay valid but no longer advance.
    ~AudioDevice();

    std::unique_ptr<SoundBuffer> CreateBuffer(const BufferDesc& desc, std::string* why = nullptr);

    // Focus of the application window (see Mixer::SetFocus).
    void SetFocus(bool focused);

    Mixer& GetMixer() { return *m_mixer; }
    // "manual" for OpenManual, else the SDL driver in use.
    const std::string& GetDriverName() const { return m_driver; }

private:
    AudioDevice() = default;

    std::shared_ptr<Mixer> m_mixer;
    std::string m_driver;
    uint32_t m_deviceId = 0;
    bool m_subsystem = false;
};

}
