#pragma once
// Sound effects played by their resource handle. Each effect being played is
// a cSoundInstance holding a reference to its sound and one channel made by
// the sound manager; instances whose channel stopped are dropped by the next
// Update (the game object calls it once per frame after the sound manager's).
// Main thread only. Music goes through cSoundManager::PlayMusic instead.

#include <map>
#include <vector>

#include "engine/core/Singletone.h"
#include "engine/resources/cResourceHandle.h"
#include "engine/sound/cSoundResource.h"

class cSoundChannel;

using cSoundHandle = cResourceHandle<cSoundResource>;

class cSoundInstance {
public:
    // Takes a reference on the sound.
    explicit cSoundInstance(const cSoundHandle& sound);
    // Deletes the channel through the sound manager, then releases the sound.
    ~cSoundInstance();
    cSoundInstance(const cSoundInstance&) = delete;
    cSoundInstance& operator=(const cSoundInstance&) = delete;

    // Stored, and passed on to the channel when there is one.
    void SetLoop(bool loop);
    // A new channel (the old one is deleted) that plays from the beginning.
    void Start(bool fadeIn);
    // Deletes the channel.
    void Stop();
    // Has a channel whose buffer plays.
    bool IsPlaying() const;
    // Has a channel that is fading out.
    bool IsFadingOut() const;
    void FadeOut(float seconds);

    cSoundResource* GetSound() const { return m_sound.Get(); }
    cSoundChannel* GetChannel() const { return m_channel; }
    bool IsLooping() const { return m_loop; }

private:
    cSoundHandle m_sound;
    cSoundChannel* m_channel = nullptr;
    bool m_loop = false;
};

class cSoundPlayer : public Singletone<cSoundPlayer> {
public:
    cSoundPlayer();
    // Deletes every instance.
    ~cSoundPlayer() override;

    // A new instance of the sound, started without fade-in.
    void Play(const cSoundHandle& sound, bool loop = false);
    // Stops every instance of the sound; they stay until the next Update.
    void StopSound(const cSoundHandle& sound);
    // Every instance of the sound that has a channel fades out.
    void FadeOutSound(const cSoundHandle& sound, float seconds);
    // An instance of the sound exists (playing or not yet dropped).
    bool HasSound(const cSoundHandle& sound);
    // An instance of the sound plays and is not fading out.
    bool IsSoundPlaying(const cSoundHandle& sound);
    // Drops the instances without a channel or whose buffer stopped.
    void Update();
    // Deletes every instance; nothing once the player has been destroyed.
    void Clear();

    size_t GetInstanceCount() const { return m_instances.size(); }
    static bool IsDestroyed() { return s_destroyed; }

private:
    // The instances of the sound: those whose recorded decoder is the sound's
    // current one.
    bool IsInstanceOf(cSoundInstance* instance, const cSoundHandle& sound);

    static inline bool s_destroyed = false;
    std::vector<cSoundInstance*> m_instances;
    std::map<cSoundInstance*, cSoundDecoder*> m_soundOf;
};
