#include "engine/sound/cSoundDevice.h"

#include <algorithm>

#include "engine/core/cLog.h"

WAVEFORMATEX cSoundDevice::PoolFormat()
{
    WAVEFORMATEX f;
    f.formatTag = platform::kWaveFormatPcm;
    f.channels = 2;
    f.samplesPerSec = 44100;
    f.avgBytesPerSec = 176400;
    f.blockAlign = 4;
    f.bitsPerSample = 16;
    f.size = 18;
    return f;
}

cSoundDevice::cSoundDevice(SoundOutput output)
{
    switch (output) {
    case SoundOutput::System: {
        std::string report;
        m_audio = platform::AudioDevice::Open(&report);
        if (m_audio)
            LOG_INFO("Sound output: %s", report.c_str());
        else
            LOG_WARNING("No sound output, sounds are not heard: %s", report.c_str());
        break;
    }
    case SoundOutput::Manual:
        m_audio = platform::AudioDevice::OpenManual();
        break;
    case SoundOutput::None:
        break;
    }
    if (m_audio)
        m_driver = m_audio->GetDriverName();

    const WAVEFORMATEX pooled = PoolFormat();
    for (int i = 0; i < kPoolSize && m_audio; ++i) {
        // A buffer that cannot be made is left out of the pool.
        if (std::unique_ptr<platform::SoundBuffer> buffer = CreateBuffer(pooled)) {
            m_freeSlots.push_back(buffer.get());
            m_pool.push_back(std::move(buffer));
        }
    }
}

cSoundDevice::~cSoundDevice()
{
    // The thread first, so that no step runs while the buffers go.
    StopAndJoin();
    m_freeSlots.clear();
    m_pool.clear();
    m_dedicated.clear();
    m_audio.reset();
    m_updater.Reset();
}

std::unique_ptr<platform::SoundBuffer> cSoundDevice::CreateBuffer(const WAVEFORMATEX& format)
{
    if (!m_audio)
        return nullptr;
    platform::BufferDesc desc;
    desc.flags = kBufferFlags;
    desc.format = format;
    // Three seconds from the frame size, whatever the header's byte rate says.
    const uint64_t bytes = uint64_t(kBufferSeconds) * format.blockAlign * format.samplesPerSec;
    if (bytes == 0 || bytes > platform::kMaxBufferBytes)
        return nullptr;
    desc.bytes = static_cast<uint32_t>(bytes);
    return m_audio->CreateBuffer(desc);
}

platform::SoundBuffer* cSoundDevice::AcquireBuffer(const WAVEFORMATEX& format)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (!m_audio)
        return nullptr;
    const WAVEFORMATEX pooled = PoolFormat();
    // Only the pooled format plays from the pool: a stereo sound of another
    // rate or sample size would play at the wrong speed, or as noise.
    if (format.channels == 2 && format.formatTag == pooled.formatTag && format.samplesPerSec == pooled.samplesPerSec &&
        format.bitsPerSample == pooled.bitsPerSample && format.blockAlign == pooled.blockAlign) {
        const size_t count = m_freeSlots.size();
        for (size_t n = 0; n < count; ++n) {
            if (++m_nextSlot >= count)
                m_nextSlot = 0;
            platform::SoundBuffer* buffer = m_freeSlots[m_nextSlot];
            if (buffer) {
                buffer->SetCurrentPosition(0);
                m_freeSlots[m_nextSlot] = nullptr;
                return buffer;
            }
        }
        return nullptr;
    }
    std::unique_ptr<platform::SoundBuffer> buffer = CreateBuffer(format);
    if (!buffer)
        return nullptr;
    m_dedicated.push_back(std::move(buffer));
    return m_dedicated.back().get();
}

void cSoundDevice::ReleaseBuffer(platform::SoundBuffer* buffer)
{
    if (!buffer)
        return;
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    auto own = std::find_if(m_dedicated.begin(), m_dedicated.end(), [&](auto& b) { return b.get() == buffer; });
    if (own != m_dedicated.end()) {
        buffer->Stop();
        m_dedicated.erase(own);
        return;
    }
    const bool pooled = std::any_of(m_pool.begin(), m_pool.end(), [&](auto& b) { return b.get() == buffer; });
    // A pooled buffer that is free already must not stand in two slots.
    if (!pooled || std::find(m_freeSlots.begin(), m_freeSlots.end(), buffer) != m_freeSlots.end())
        return;
    buffer->Stop();
    // Handed out in turn, every pooled buffer would come to be held in
    // memory for good; waiting in the pool, its ring holds none.
    buffer->Clear();
    auto slot = std::find(m_freeSlots.begin(), m_freeSlots.end(), nullptr);
    if (slot != m_freeSlots.end())
        *slot = buffer;
}

void cSoundDevice::SetUpdater(const Updater& updater)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_updater = updater;
}

void cSoundDevice::Run()
{
    while (!IsStopRequested()) {
        Step();
        if (!WaitFor(kPeriodSeconds))
            break;
    }
}

void cSoundDevice::Step()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (!m_updater.IsEmpty())
        m_updater->Invoke(true);
}

size_t cSoundDevice::GetPoolCount()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_pool.size();
}

size_t cSoundDevice::GetFreeSlotCount()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return static_cast<size_t>(std::count_if(m_freeSlots.begin(), m_freeSlots.end(), [](auto* b) { return b; }));
}

size_t cSoundDevice::GetDedicatedCount()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_dedicated.size();
}
