/*
 * Keeps two lists of channels, music and effects, and drives them from two sides. The device's
 * thread calls StreamStep to refill buffers and move fades on, while Update ticks the channels and
 * frees finished music. Both work under the device lock, which is re-entrant, so PlayMusic can
 * hold it across CreateChannel. A channel's Release takes it off its list through RemoveChannel,
 * so code that releases a channel looks at the list again before erasing. Volumes come from the
 * configuration as fractions and are applied in whole percent.
 */
#include "engine/sound/cSoundManager.h"

#include <algorithm>

#include "engine/app/cWin32Application.h"
#include "engine/core/PropertyValue.h"
#include "engine/core/cConfigManager.h"
#include "engine/sound/cSoundChannel.h"

namespace {

cSoundManager::StartOptions& NextStartOptions()
{
    // Built on first use, so options can be set before a manager exists. The constructor copies
    // them, so later changes reach only the next manager.
    static cSoundManager::StartOptions options;
    return options;
}

// value x 100 truncated; in double, so that 0.57 (just below in single
// precision) gives 56 as it always has. Values far out of range are clamped
// so the conversion stays defined.
int PercentOf(float value)
{
    double percent = static_cast<double>(value) * 100.0;
    // Only NaN differs from itself. It would pass through the clamp, and converting it to int is
    // undefined.
    if (!(percent == percent))
        return 0;
    percent = std::clamp(percent, -1.0e6, 1.0e6);
    return static_cast<int>(percent);
}

}

void cSoundManager::SetStartOptions(const StartOptions& options)
{
    NextStartOptions() = options;
}

cSoundManager::cSoundManager()
{
    const StartOptions options = NextStartOptions();
    m_device = std::make_unique<cSoundDevice>(options.output);

    cConfigManager* config = cConfigManager::GetInstance();
    m_musicVolumeValue = PropertyTextToFloat(config->GetValue("music_volume"));
    m_soundVolumeValue = PropertyTextToFloat(config->GetValue("sound_volume"));

    s_alive.store(true, std::memory_order_release);
    m_soundVolume = 1.0f;
    m_musicVolume = 1.0f;

    RegisterSoundKind(cResourceManager::GetInstance());

    m_app = cWin32Application::GetInstance();
    // Set before the thread can run, so the first step measures from here.
    m_lastStepTime = m_app->GetTime();

    // The updater must be in place before Resume starts the suspended thread.
    m_device->SetUpdater(MakeDelegate(this, &cSoundManager::StreamStep));
    if (options.streamingThread)
        m_device->Resume();

    config->BindFloatProperty("music_volume", MakeDelegate(this, &cSoundManager::GetMusicVolumeProperty),
                              MakeDelegate(this, &cSoundManager::SetMusicVolumeProperty));
    config->BindFloatProperty("sound_volume", MakeDelegate(this, &cSoundManager::GetSoundVolumeProperty),
                              MakeDelegate(this, &cSoundManager::SetSoundVolumeProperty));

    // Goes through the setter so that the stored fraction is cut to whole percent too: 0.575 gives
    // 57 and is kept as 0.57.
    SetSoundVolume(PercentOf(m_soundVolumeValue));
    SetMusicVolume(PercentOf(m_musicVolumeValue));

    m_focusListener = MakeDelegate(this, &cSoundManager::OnFocus);
    m_app->AddFocusListener(m_focusListener);
}

cSoundManager::~cSoundManager()
{
    // Nobody may call back into a manager that is going.
    if (cWin32Application::HasInstance())
        cWin32Application::GetInstance()->RemoveFocusListener(m_focusListener);
    if (cConfigManager::HasInstance()) {
        cConfigManager::GetInstance()->Unbind("music_volume");
        cConfigManager::GetInstance()->Unbind("sound_volume");
    }

    // The thread stops outside the lock, so it can finish its step.
    m_device->StopAndJoin();

    std::vector<cResourceHandle<cSoundResource>> sounds; // released after the lock
    {
        cSoundDeviceGuard guard(*m_device);
        while (!m_music.empty()) {
            cSoundChannel* channel = m_music.front().channel;
            // Moved out first, because Release may erase this entry. The handle then outlives the
            // channel, which still points to the sound's decoder.
            sounds.push_back(std::move(m_music.front().sound));
            channel->Release();
            // Release has normally removed the entry already. Erasing without this check would
            // drop the next channel from the list undeleted.
            if (!m_music.empty() && m_music.front().channel == channel)
                m_music.erase(m_music.begin());
            delete channel;
        }
        while (!m_effects.empty()) {
            cSoundChannel* channel = m_effects.front();
            channel->Release();
            if (!m_effects.empty() && m_effects.front() == channel)
                m_effects.erase(m_effects.begin());
            delete channel;
        }
    }
    // Cleared only after the loops, since RemoveChannel refuses to work once the manager is no
    // longer alive.
    s_alive.store(false, std::memory_order_release);
    m_device.reset();
}

void cSoundManager::PlayMusic(const cResourceHandle<cSoundResource>& sound)
{
    cSoundResource* resource = sound.Get();
    if (!resource)
        return;
    cSoundDecoder* decoder = resource->GetDecoder();
    cSoundDeviceGuard guard(*m_device);
    for (Music& music : m_music) {
        // The decoder doubles as the source tag, so a match means the same sound. If it is already
        // playing, the request changes nothing.
        if (music.channel->GetSourceTag() != decoder)
            continue;
        if (music.channel->IsPlaying())
            return;
        music.channel->Resume();
    }
    cSoundChannel* channel = CreateChannel(decoder, decoder, true);
    if (!channel)
        return;
    // The lock is still held from before CreateChannel, so the last entry is the new channel. The
    // handle keeps the sound loaded for as long as the entry lasts.
    m_music.back().sound = sound;
    channel->SetLoop(true);
    channel->Play(true);
}

void cSoundManager::FadeOutMusic()
{
    if (m_music.empty())
        return;
    cSoundDeviceGuard guard(*m_device);
    // The newest channel is enough: CreateChannel set the older ones fading when this one was
    // added.
    if (!m_music.empty())
        m_music.back().channel->FadeOut(kMusicFadeSeconds);
}

void cSoundManager::Update(float dt)
{
    std::vector<cResourceHandle<cSoundResource>> sounds; // released after the lock
    cSoundDeviceGuard guard(*m_device);
    for (Music& music : m_music)
        music.channel->Tick(dt);
    // The index moves on only past channels that stay; after a removal the next one slides into
    // the same place.
    for (size_t i = 0; i < m_music.size();) {
        cSoundChannel* channel = m_music[i].channel;
        if (!channel->IsFinished()) {
            ++i;
            continue;
        }
        sounds.push_back(std::move(m_music[i].sound));
        channel->Release(); // takes it off the list, gives the buffer back
        if (i < m_music.size() && m_music[i].channel == channel)
            m_music.erase(m_music.begin() + static_cast<std::ptrdiff_t>(i));
        delete channel;
    }
    // Effects are only ticked here. A finished one stays listed until DeleteChannel or
    // RemoveChannel takes it off.
    for (cSoundChannel* channel : m_effects)
        channel->Tick(dt);
}

void cSoundManager::SetSoundVolume(int percent)
{
    m_soundVolume = static_cast<float>(percent) / 100.0f;
    m_soundVolumeValue = m_soundVolume;
    cSoundDeviceGuard guard(*m_device);
    for (cSoundChannel* channel : m_effects)
        channel->SetVolume(m_soundVolume);
}

void cSoundManager::SetMusicVolume(int percent)
{
    m_musicVolume = static_cast<float>(percent) / 100.0f;
    m_musicVolumeValue = m_musicVolume;
    cSoundDeviceGuard guard(*m_device);
    for (Music& music : m_music)
        music.channel->SetVolume(m_musicVolume);
}

cSoundChannel* cSoundManager::CreateChannel(const void* sourceTag, cSoundDecoder* decoder, bool music)
{
    if (!decoder)
        return nullptr;
    cSoundDeviceGuard guard(*m_device);
    cSoundChannel* channel = cSoundChannel::Create(sourceTag, decoder);
    if (!channel)
        return nullptr;
    // Checked before the lists are touched, so when no buffer can be had, the music now playing is
    // not faded out for nothing.
    if (!channel->GetBuffer()) {
        delete channel;
        return nullptr;
    }
    if (music) {
        // A fade already under way keeps its course; a finished channel stays finished.
        for (Music& older : m_music) {
            const cSoundChannel::State state = older.channel->GetState();
            if (state != cSoundChannel::StateFadingOut && state != cSoundChannel::StateFinished)
                older.channel->FadeOut(kMusicFadeSeconds);
        }
        // The sound handle starts empty; PlayMusic fills it in.
        m_music.push_back(Music{channel, {}});
        channel->SetLoop(true);
        channel->SetVolume(m_musicVolume);
    } else {
        m_effects.push_back(channel);
        channel->SetVolume(m_soundVolume);
    }
    return channel;
}

void cSoundManager::DeleteChannel(cSoundChannel* channel)
{
    if (!IsAlive() || !channel)
        return;
    cSoundDeviceGuard guard(*m_device);
    // The pointer is looked up before it is used, so a music channel or an unlisted one is
    // ignored.
    if (std::find(m_effects.begin(), m_effects.end(), channel) == m_effects.end())
        return;
    channel->Release();
    // Searched afresh because Release may have changed the list, which would leave an earlier
    // iterator invalid.
    auto left = std::find(m_effects.begin(), m_effects.end(), channel);
    if (left != m_effects.end())
        m_effects.erase(left);
    delete channel;
}

// Only unlists the channel and tells whether it was listed; the buffer and the object are left to
// the caller.
bool cSoundManager::RemoveChannel(cSoundChannel* channel)
{
    if (!IsAlive())
        return false;
    cSoundDeviceGuard guard(*m_device);
    for (auto it = m_music.begin(); it != m_music.end(); ++it) {
        if (it->channel == channel) {
            m_music.erase(it);
            return true;
        }
    }
    auto effect = std::find(m_effects.begin(), m_effects.end(), channel);
    if (effect == m_effects.end())
        return false;
    m_effects.erase(effect);
    return true;
}

// Takes no lock itself: the device's Step already holds it around the call.
void cSoundManager::StreamStep(bool)
{
    const double now = m_app->GetTime();
    float dt = static_cast<float>(now - m_lastStepTime);
    // One step counts for at most 0.1 s, so a stall cannot make a fade jump: 0.25 s is passed on
    // as 0.1, and the rest is dropped, not carried over.
    if (dt >= 0.1f)
        dt = 0.1f;
    m_lastStepTime = now;
    for (Music& music : m_music)
        music.channel->Update(dt);
    for (cSoundChannel* channel : m_effects)
        channel->Update(dt);
}

void cSoundManager::OnFocus(bool focused)
{
    cSoundDeviceGuard guard(*m_device);
    for (Music& music : m_music)
        focused ? music.channel->Resume() : music.channel->Pause();
    for (cSoundChannel* channel : m_effects)
        focused ? channel->Resume() : channel->Pause();
}

void cSoundManager::GetMusicVolumeProperty(float* value)
{
    *value = m_musicVolumeValue;
}

void cSoundManager::SetMusicVolumeProperty(float* value)
{
    if (*value == m_musicVolumeValue)
        return;
    m_musicVolumeValue = *value;
    // The setter replaces the value just stored with its whole-percent form: 0.456 becomes 45,
    // then 0.45.
    SetMusicVolume(PercentOf(*value));
}

void cSoundManager::GetSoundVolumeProperty(float* value)
{
    *value = m_soundVolumeValue;
}

void cSoundManager::SetSoundVolumeProperty(float* value)
{
    if (*value == m_soundVolumeValue)
        return;
    m_soundVolumeValue = *value;
    SetSoundVolume(PercentOf(*value));
}

std::vector<cSoundChannel*> cSoundManager::GetMusicChannels()
{
    // The list is a copy, but the channels still belong to the manager, and a later Update may
    // delete them.
    cSoundDeviceGuard guard(*m_device);
    std::vector<cSoundChannel*> list;
    for (Music& music : m_music)
        list.push_back(music.channel);
    return list;
}

std::vector<cSoundChannel*> cSoundManager::GetEffectChannels()
{
    cSoundDeviceGuard guard(*m_device);
    return m_effects;
}
