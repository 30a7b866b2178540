#pragma once
// The sound system's service: the one sound device, every live channel in one
// of two lists (music and effects) with a volume for each, music one track at
// a time with a 0.6 s cross-fade, the streaming step on the device's thread,
// the per-frame checks on the main thread, pause while the window has no
// focus, and the configuration keys "music_volume" and "sound_volume".
//
// Game main creates it before the resource roots are mounted: its
// constructor registers the resource kind "sound".
//
// Threads: everything here runs on the main thread except StreamStep, which
// the device's thread runs under the device lock. Both lists change only on
// the main thread and only under the device lock.

#include <atomic>
#include <memory>
#include <vector>

#include "engine/core/Singletone.h"
#include "engine/core/cDelegate.h"
#include "engine/resources/cResourceHandle.h"
#include "engine/sound/cSoundDevice.h"
#include "engine/sound/cSoundResource.h"

class cSoundChannel;
class cWin32Application;

class cSoundManager : public Singletone<cSoundManager> {
public:
    static constexpr float kMusicFadeSeconds = 0.6f;

    // How the next sound manager starts (tests: a mixer they run themselves,
    // and streaming steps they take themselves).
    struct StartOptions {
        SoundOutput output = SoundOutput::System;
        bool streamingThread = true;
    };
    static void SetStartOptions(const StartOptions& options);

    cSoundManager();
    // Stops the streaming thread, deletes every channel, then the device.
    ~cSoundManager() override;

    // Starts the sound as music unless it is playing already; every earlier
    // music channel fades out while the new one fades in.
    void PlayMusic(const cResourceHandle<cSoundResource>& sound);
    // The most recently started music fades out over 0.6 s.
    void FadeOutMusic();
    // Per frame: ticks every channel and deletes the music that finished.
    void Update(float dt);
    // percent / 100 to every effect channel and to "sound_volume".
    void SetSoundVolume(int percent);
    // percent / 100 to every music channel and to "music_volume".
    void SetMusicVolume(int percent);

    // A channel listed as music or effect, with that list's volume; null
    // without a decoder or when no buffer could be had. Music loops, and
    // every earlier music channel starts to fade out.
    cSoundChannel* CreateChannel(const void* sourceTag, cSoundDecoder* decoder, bool music);
    // Releases and deletes an effect channel; anything else is left alone.
    void DeleteChannel(cSoundChannel* channel);
    // Takes the channel off its list; false when it was on neither.
    bool RemoveChannel(cSoundChannel* channel);

    // The device's updater: the streaming step of every channel, music first.
    void StreamStep(bool);
    // Focus listener: pauses or resumes every channel.
    void OnFocus(bool focused);

    // Accessors of the configuration keys.
    void GetMusicVolumeProperty(float* value);
    void SetMusicVolumeProperty(float* value);
    void GetSoundVolumeProperty(float* value);
    void SetSoundVolumeProperty(float* value);

    // Between the constructor and the destructor.
    static bool IsAlive() { return s_alive.load(std::memory_order_acquire); }

    cSoundDevice& GetDevice() { return *m_device; }
    float GetSoundVolume() const { return m_soundVolume; }
    float GetMusicVolume() const { return m_musicVolume; }
    // Copies of the lists, oldest first.
    std::vector<cSoundChannel*> GetMusicChannels();
    std::vector<cSoundChannel*> GetEffectChannels();

private:
    struct Music {
        cSoundChannel* channel = nullptr;
        cResourceHandle<cSoundResource> sound; // keeps the decoder loaded
    };

    static inline std::atomic<bool> s_alive{false};

    cWin32Application* m_app = nullptr;
    double m_lastStepTime = 0.0;
    std::vector<cSoundChannel*> m_effects;
    std::vector<Music> m_music;
    std::unique_ptr<cSoundDevice> m_device;
    float m_soundVolume = 1.0f;
    float m_musicVolume = 1.0f;
    float m_soundVolumeValue = 1.0f;
    float m_musicVolumeValue = 1.0f;
    cSharedPtr<cDelegate<bool>> m_focusListener;
};
