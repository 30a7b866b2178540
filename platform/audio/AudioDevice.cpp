#include "platform/audio/AudioDevice.h"

#include <SDL.h>

#include "platform/crash/CrashHandler.h"

namespace platform {

namespace {

constexpr uint16_t kDeviceFrames = 1024; // about 23 ms per callback

// Runs on SDL's audio thread. Only the mixer's own lock is taken.
void FillOutput(void* user, Uint8* stream, int len)
{
    // A thread SDL made runs our mixer: it needs its own stack for crash
    // reports too (a stack overflow here is reported, not silent).
    PrepareThreadCrashStack();
    static_cast<Mixer*>(user)->Mix(reinterpret_cast<int16_t*>(stream), static_cast<uint32_t>(len) / kOutputFrameBytes);
}

}

std::unique_ptr<AudioDevice> AudioDevice::Open(std::string* report, const char* fallbackDriver)
{
    std::unique_ptr<AudioDevice> device(new AudioDevice());
    device->m_mixer = Mixer::Create();
    std::string log;

    // Starts SDL's audio on the given driver (null: SDL's own choice) and
    // opens the output; SDL converts our format if the hardware needs another.
    auto tryDriver = [&](const char* driver) {
        if (driver)
            SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
        const int started = SDL_InitSubSystem(SDL_INIT_AUDIO);
        if (driver)
            SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        const std::string name = driver ? driver : "default";
        if (started != 0) {
            log += "audio driver " + name + " failed: " + SDL_GetError() + "; ";
            return false;
        }
        SDL_AudioSpec want{};
        want.freq = static_cast<int>(kOutputRate);
        want.format = AUDIO_S16SYS;
        want.channels = static_cast<Uint8>(kOutputChannels);
        want.samples = kDeviceFrames;
        want.callback = FillOutput;
        want.userdata = device->m_mixer.get();
        SDL_AudioSpec have{};
        const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (id == 0) {
            log += "audio output on " + name + " failed: " + SDL_GetError() + "; ";
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        device->m_deviceId = id;
        device->m_subsystem = true;
        const char* current = SDL_GetCurrentAudioDriver();
        device->m_driver = current ? current : name;
        SDL_PauseAudioDevice(id, 0);
        return true;
    };

    bool opened = tryDriver(nullptr);
    if (!opened && fallbackDriver && *fallbackDriver)
        opened = tryDriver(fallbackDriver);
    if (report)
        *report = opened ? log + "audio driver " + device->m_driver : log + "no audio output";
    if (!opened)
        return nullptr;
    return device;
}

std::unique_ptr<AudioDevice> AudioDevice::OpenManual()
{
    std::unique_ptr<AudioDevice> device(new AudioDevice());
    device->m_mixer = Mixer::Create();
    device->m_driver = "manual";
    return device;
}

AudioDevice::~AudioDevice()
{
    // Closing waits for a callback under way, so the mixer is never used after this.
    if (m_deviceId)
        SDL_CloseAudioDevice(m_deviceId);
    if (m_subsystem)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<SoundBuffer> AudioDevice::CreateBuffer(const BufferDesc& desc, std::string* why)
{
    return m_mixer->CreateBuffer(desc, why);
}

void AudioDevice::SetFocus(bool focused)
{
    m_mixer->SetFocus(focused);
}

}
