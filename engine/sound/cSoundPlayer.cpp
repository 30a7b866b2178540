/*
 * Plays sound effects by handing decoders to the sound manager and tracking the channels that come
 * back. Play wraps the handle in a new instance, lists it and starts it; queries and stops by
 * sound then walk that list. Stopping or fading acts on the channel alone, and the instance itself
 * is deleted later by Update, Clear or the player's destructor. Deleting an instance also gives
 * its channel back to the manager.
 */
#include "engine/sound/cSoundPlayer.h"

#include "engine/sound/cSoundChannel.h"
#include "engine/sound/cSoundManager.h"

// ---- cSoundInstance ---------------------------------------------------------

cSoundInstance::cSoundInstance(const cSoundHandle& sound) : m_sound(sound) {}

cSoundInstance::~cSoundInstance()
{
    // The body runs before m_sound is destroyed, so the channel goes while the reference to its
    // sound is still held.
    Stop();
}

void cSoundInstance::SetLoop(bool loop)
{
    m_loop = loop;
    if (m_channel)
        m_channel->SetLoop(loop);
}

void cSoundInstance::Start(bool fadeIn)
{
    if (!m_sound || !cSoundManager::IsAlive())
        return;
    cSoundManager* manager = cSoundManager::GetInstance();
    manager->DeleteChannel(m_channel);
    // When no channel can be made, m_channel becomes null here, so the pointer to the channel just
    // deleted is not kept.
    m_channel = manager->CreateChannel(nullptr, m_sound->GetDecoder(), false);
    if (!m_channel)
        return;
    // The new channel knows nothing of an earlier SetLoop, so the stored flag is passed on before
    // playback begins.
    m_channel->SetLoop(m_loop);
    m_channel->Rewind();
    m_channel->Play(fadeIn);
}

void cSoundInstance::Stop()
{
    // Once the manager is gone it has deleted the channel itself.
    if (m_channel && cSoundManager::IsAlive())
        cSoundManager::GetInstance()->DeleteChannel(m_channel);
    m_channel = nullptr;
}

bool cSoundInstance::IsPlaying() const
{
    return m_channel && m_channel->IsBufferPlaying();
}

bool cSoundInstance::IsFadingOut() const
{
    return m_channel && m_channel->GetState() == cSoundChannel::StateFadingOut;
}

void cSoundInstance::FadeOut(float seconds)
{
    if (m_channel)
        m_channel->FadeOut(seconds);
}

// ---- cSoundPlayer -----------------------------------------------------------

cSoundPlayer::cSoundPlayer()
{
    s_destroyed = false;
}

cSoundPlayer::~cSoundPlayer()
{
    for (cSoundInstance* instance : m_instances)
        delete instance;
    m_instances.clear();
    s_destroyed = true;
    m_soundOf.clear();
}

// Matches on both the resource and the decoder recorded by Play, so an instance started before the
// sound got a different decoder no longer counts. Dereferences the handle, which is why callers
// reject an empty one first.
bool cSoundPlayer::IsInstanceOf(cSoundInstance* instance, const cSoundHandle& sound)
{
    auto recorded = m_soundOf.find(instance);
    return recorded != m_soundOf.end() && instance->GetSound() == sound.Get() &&
           recorded->second == sound->GetDecoder();
}

void cSoundPlayer::Play(const cSoundHandle& sound, bool loop)
{
    if (!sound)
        return;
    cSoundInstance* instance = new cSoundInstance(sound);
    m_instances.push_back(instance);
    instance->SetLoop(loop);
    instance->Start(false);
    // Recorded even when Start got no channel: HasSound then answers true until the next Update
    // drops the instance.
    m_soundOf[instance] = sound->GetDecoder();
}

void cSoundPlayer::StopSound(const cSoundHandle& sound)
{
    if (!sound)
        return;
    for (cSoundInstance* instance : m_instances)
        if (IsInstanceOf(instance, sound))
            instance->Stop();
}

void cSoundPlayer::FadeOutSound(const cSoundHandle& sound, float seconds)
{
    if (!sound)
        return;
    for (cSoundInstance* instance : m_instances)
        if (instance->GetChannel() && IsInstanceOf(instance, sound))
            instance->FadeOut(seconds);
}

bool cSoundPlayer::HasSound(const cSoundHandle& sound)
{
    if (!sound)
        return false;
    for (cSoundInstance* instance : m_instances)
        if (IsInstanceOf(instance, sound))
            return true;
    return false;
}

bool cSoundPlayer::IsSoundPlaying(const cSoundHandle& sound)
{
    if (!sound)
        return false;
    for (cSoundInstance* instance : m_instances)
        if (instance->GetChannel() && IsInstanceOf(instance, sound) && !instance->IsFadingOut() &&
            instance->IsPlaying())
            return true;
    return false;
}

void cSoundPlayer::Update()
{
    for (size_t i = 0; i < m_instances.size();) {
        cSoundInstance* instance = m_instances[i];
        if (instance->GetChannel() && instance->IsPlaying()) {
            ++i;
            continue;
        }
        // The map is keyed by the instance's address, so the entry goes before the object does.
        // The index stays put after the erase: with the instance at 2 removed, the former 3 is
        // looked at next.
        m_soundOf.erase(instance);
        m_instances.erase(m_instances.begin() + static_cast<std::ptrdiff_t>(i));
        delete instance;
    }
}

void cSoundPlayer::Clear()
{
    if (s_destroyed)
        return;
    std::vector<cSoundInstance*> instances;
    // The list is emptied first, so no pointer to a deleted instance is left in it while the
    // deletions run.
    instances.swap(m_instances);
    m_soundOf.clear();
    for (cSoundInstance* instance : instances)
        delete instance;
}
