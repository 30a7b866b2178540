#include "engine/sound/cSoundChannel.h"

#include <algorithm>
#include <cstring>

#include "engine/sound/cSoundDevice.h"
#include "engine/sound/cSoundManager.h"
#include "platform/audio/Mixer.h"

cSoundChannel* cSoundChannel::Create(const void* sourceTag, cSoundDecoder* decoder)
{
    if (!cSoundManager::IsAlive())
        return nullptr;
    return new cSoundChannel(&cSoundManager::GetInstance()->GetDevice(), sourceTag, decoder, true);
}

cSoundChannel* cSoundChannel::CreateOnDevice(cSoundDevice* device, const void* sourceTag, cSoundDecoder* decoder)
{
    return device ? new cSoundChannel(device, sourceTag, decoder, false) : nullptr;
}

cSoundChannel::cSoundChannel(cSoundDevice* device, const void* sourceTag, cSoundDecoder* decoder, bool managed)
    : m_device(device)
    , m_managed(managed)
    , m_decoder(decoder)
    , m_sourceTag(sourceTag)
{
    if (!decoder)
        return;
    const WAVEFORMATEX* format = decoder->Format();
    if (!format)
        return;
    m_silence = format->bitsPerSample == 8 ? 0x80 : 0x00;
    m_buffer = m_device->AcquireBuffer(*format);
    if (m_buffer)
        m_bufferBytes = m_buffer->GetBytes();
}

cSoundChannel::~cSoundChannel() = default;

int32_t cSoundChannel::VolumeToAttenuation(float v)
{
    float a = 1.0f - v;
    if (!(a <= 0.97f)) // also a volume that is not a number
        return platform::kVolumeMin;
    if (a < 0.0f)
        a = 0.0f; // louder than full volume is full volume
    return static_cast<int32_t>(a * -5000.0f);
}

void cSoundChannel::ApplyVolume(float v)
{
    if (m_buffer)
        m_buffer->SetVolume(VolumeToAttenuation(v));
}

void cSoundChannel::SetLoop(bool loop)
{
    cSoundDeviceGuard guard(*m_device);
    m_cursor.loop = loop;
}

void cSoundChannel::SetVolume(float v)
{
    cSoundDeviceGuard guard(*m_device);
    m_volume = v;
    ApplyVolume(v);
}

void cSoundChannel::FadeOut(float seconds)
{
    cSoundDeviceGuard guard(*m_device);
    m_state = StateFadingOut;
    m_fadeTimer = seconds;
    m_fadeDuration = seconds;
}

void cSoundChannel::Rewind()
{
    cSoundDeviceGuard guard(*m_device);
    if (m_decoder)
        m_decoder->Rewind(m_cursor);
}

void cSoundChannel::Play(bool fadeIn)
{
    cSoundDeviceGuard guard(*m_device);
    if (m_decoder)
        m_decoder->Rewind(m_cursor);
    if (!m_buffer || !m_decoder) {
        m_state = StateFinished; // nothing that could be heard
        return;
    }
    m_buffer->Stop();
    m_buffer->SetCurrentPosition(0);
    m_queuedBytes = 0;
    m_writeOffset = 0;
    m_leadBytes = 0;
    m_lastPlay = 0;
    m_consumedBytes = 0;
    m_fadeTimer = 0.0f;
    // A channel played again starts over like a new one: the whole ring is refilled.
    m_state = StateNew;
    Update(0.0f);
    if (m_cursor.loop && fadeIn) {
        ApplyVolume(0.0f);
        m_fadeTimer = kFadeSeconds;
        m_state = StateFadingIn;
    } else {
        ApplyVolume(m_volume);
        m_state = StatePlaying;
    }
    m_buffer->Play(platform::kPlayLooping);
    m_halted = false;
}

void cSoundChannel::Pause()
{
    cSoundDeviceGuard guard(*m_device);
    if (m_halted)
        return;
    if (m_buffer)
        m_buffer->Stop();
    m_halted = true;
}

void cSoundChannel::Resume()
{
    cSoundDeviceGuard guard(*m_device);
    if (!m_halted)
        return;
    m_halted = false;
    // A channel that finished (or never started) stays silent: restarting its
    // looping ring would play stale data forever.
    if (m_buffer && (m_state == StateFadingIn || m_state == StatePlaying || m_state == StateFadingOut))
        m_buffer->Play(platform::kPlayLooping);
}

void cSoundChannel::Update(float dt)
{
    cSoundDeviceGuard guard(*m_device);
    m_fadeTimer -= dt;
    switch (m_state) {
    case StateNew:
    case StatePlaying:
        Refill();
        break;
    case StateFadingIn:
        ApplyVolume(m_volume * std::clamp((kFadeSeconds - m_fadeTimer) / kFadeSeconds, 0.0f, 1.0f));
        if (m_fadeTimer <= 0.0f)
            m_state = StatePlaying;
        Refill();
        break;
    case StateFadingOut: {
        // A fade of no length goes silent at once.
        const float left = m_fadeDuration > 0.0f ? m_fadeTimer / m_fadeDuration : 0.0f;
        ApplyVolume(m_volume * std::clamp(left, 0.0f, 1.0f));
        if (m_fadeTimer <= 0.0f) {
            m_state = StateFinished;
            if (m_buffer)
                m_buffer->Stop();
        }
        Refill();
        break;
    }
    case StateFinished:
        break;
    }
}

void cSoundChannel::WriteSilence(uint32_t offset, uint32_t bytes)
{
    void* p1 = nullptr;
    void* p2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    if (bytes == 0 || !m_buffer->Lock(offset, bytes, &p1, &n1, &p2, &n2))
        return;
    std::memset(p1, m_silence, n1);
    if (p2)
        std::memset(p2, m_silence, n2);
    m_buffer->Unlock(p1, n1, p2, n2);
}

uint32_t cSoundChannel::FirstFillBytes() const
{
    const WAVEFORMATEX* format = m_decoder->Format();
    const uint32_t align = format && format->blockAlign ? format->blockAlign : 1;
    const uint64_t bytes = format ? uint64_t(kFirstFillSeconds * float(format->samplesPerSec)) * align : m_bufferBytes;
    return bytes < m_bufferBytes ? uint32_t(bytes) : m_bufferBytes;
}

void cSoundChannel::Refill()
{
    if (!m_buffer || !m_decoder || m_bufferBytes == 0)
        return;
    uint32_t play = 0;
    m_buffer->GetCurrentPosition(&play, nullptr);

    // How much should lie written ahead of the play cursor after this step.
    uint32_t target = m_bufferBytes;
    const bool fresh = m_queuedBytes == 0;
    // A ring nothing was written to since it was cleared (or made) is silent.
    const bool silentRing = fresh && m_buffer->IsSilent();
    if (fresh) {
        m_consumedBytes = 0;
        m_leadBytes = 0;
        m_writeOffset = play;
        target = FirstFillBytes();
    } else {
        const uint32_t played = play >= m_lastPlay ? play - m_lastPlay : m_bufferBytes - m_lastPlay + play;
        m_consumedBytes += played;
        m_queuedBytes = m_queuedBytes > played ? m_queuedBytes - played : 0;
        if (played < m_leadBytes) {
            m_leadBytes -= played;
        } else {
            // The cursor ran past everything written: go on from where it is.
            m_leadBytes = 0;
            m_writeOffset = play;
        }
    }
    const uint32_t space = target > m_leadBytes ? target - m_leadBytes : 0;

    uint32_t written = 0;
    if (!m_cursor.atEnd && space > 0) {
        void* p1 = nullptr;
        void* p2 = nullptr;
        uint32_t n1 = 0, n2 = 0;
        if (m_buffer->Lock(m_writeOffset, space, &p1, &n1, &p2, &n2)) {
            const uint32_t r1 = m_decoder->Read(m_cursor, p1, n1);
            uint32_t r2 = 0;
            // The second part continues the first only when the first was filled.
            if (p2 && n2 && r1 == n1 && !m_cursor.atEnd)
                r2 = m_decoder->Read(m_cursor, p2, n2);
            m_buffer->Unlock(p1, r1, p2, r2);
            written = r1 + r2;
            m_queuedBytes += written;
        }
    }
    if (written < space)
        WriteSilence((m_writeOffset + written) % m_bufferBytes, space - written);
    m_writeOffset = (m_writeOffset + space) % m_bufferBytes;
    m_leadBytes += space;
    // The rest of a fresh ring is silence until the next steps write over it,
    // so a late step lets nothing old be heard (a silent ring is left as it
    // is: its untouched pages cost nothing until the steps reach them).
    if (fresh && space < m_bufferBytes && !silentRing)
        WriteSilence(m_writeOffset, m_bufferBytes - space);

    // Every byte of data written has been played (silence a late step let
    // play does not count).
    if (m_cursor.atEnd && m_queuedBytes == 0) {
        m_state = StateFinished;
        m_buffer->Stop();
    }
    m_lastPlay = play;
}

void cSoundChannel::Tick(float)
{
    cSoundDeviceGuard guard(*m_device);
    // A paused channel's buffer is stopped on purpose.
    if (m_state == StatePlaying && !m_halted && m_buffer && !m_buffer->IsPlaying()) {
        m_state = StateFinished;
        m_buffer->Stop();
    }
}

void cSoundChannel::Release()
{
    // Once the manager is gone its device is gone too: nothing may be touched.
    if (m_managed && !cSoundManager::IsAlive())
        return;
    cSoundDeviceGuard guard(*m_device);
    if (m_managed && !cSoundManager::GetInstance()->RemoveChannel(this))
        return;
    m_device->ReleaseBuffer(m_buffer);
    m_buffer = nullptr;
}

bool cSoundChannel::IsPlaying() const
{
    return m_state == StatePlaying && m_buffer && m_buffer->IsPlaying();
}

bool cSoundChannel::IsBufferPlaying() const
{
    return m_buffer && m_buffer->IsPlaying();
}
