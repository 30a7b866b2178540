/*
 * Makes inputs and reference results for the sound tests and drives the sound manager by hand. WAV
 * bytes and tones are built in memory, StreamOf wraps bytes for a decoder, and DecodeOggDirect
 * yields PCM to compare against. SoundRig sets the clock and start options before it fetches the
 * manager, then each Step appends mixed frames to m_output, advances the clock and steps the
 * device.
 */
#include "sound_support.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "engine/app/cWin32Application.h"
#include "engine/core/Singletone.h"
#include "engine/core/cLog.h"
#include "engine/core/cStream.h"
#include "engine/sound/cSoundManager.h"

namespace fs = std::filesystem;

namespace stest {

Bytes MakeWav(const WavFormat& f, const Bytes& data, const Bytes& trailing, uint32_t dataSize)
{
    // With the default fields block is 2 * 16 / 8 = 4 and avg is 44100 * 4 = 176400. Nonzero
    // fields are written as given, so a test can store values that contradict the rest.
    const uint16_t block = f.blockAlign ? f.blockAlign : uint16_t(f.channels * f.bits / 8);
    const uint32_t avg = f.avgBytesPerSec ? f.avgBytesPerSec : f.rate * block;
    ByteWriter w;
    // 36 counts the header bytes after this size field: 4 for "WAVE", 24 for the "fmt " chunk and
    // 8 for the "data" chunk's tag and size. It follows the real lengths even when dataSize
    // overrides the other field.
    w.Tag("RIFF").U32(uint32_t(36 + data.size() + trailing.size())).Tag("WAVE");
    w.Tag("fmt ").U32(16).U16(f.tag).U16(f.channels).U32(f.rate).U32(avg).U16(block).U16(f.bits);
    w.Tag("data").U32(dataSize == ~0u ? uint32_t(data.size()) : dataSize).Raw(data).Raw(trailing);
    return w.bytes;
}

std::vector<int16_t> Tone(size_t frames, int channels, int seed)
{
    std::vector<int16_t> samples(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            const double phase = double(i) * (0.013 + 0.007 * c + 0.003 * seed);
            // The two sines reach at most 13000 together, so with the 100 added below the value
            // fits in 16 bits.
            int v = static_cast<int>(9000.0 * std::sin(phase) + 4000.0 * std::sin(phase * 2.7 + seed));
            v += v >= 0 ? 100 : -100; // never 0
            samples[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] = static_cast<int16_t>(v);
        }
    }
    return samples;
}

cStream* StreamOf(const Bytes& bytes)
{
    return new cMemoryStream(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

Bytes ToBytes(const std::vector<int16_t>& samples)
{
    Bytes bytes(samples.size() * 2);
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    return bytes;
}

std::vector<int16_t> ToSamples(const Bytes& bytes)
{
    // An odd last byte is dropped: 5 bytes give 2 samples.
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

namespace {

struct MemorySource {
    const Bytes* bytes;
    size_t position;
};

size_t MemRead(void* ptr, size_t size, size_t count, void* source)
{
    auto* s = static_cast<MemorySource*>(source);
    // MemSeek keeps position within the size, so this subtraction can't wrap; at the end n is 0,
    // which vorbisfile reads as end of data.
    const size_t n = std::min(size * count, s->bytes->size() - s->position);
    std::memcpy(ptr, s->bytes->data() + s->position, n);
    s->position += n;
    return size ? n / size : 0;
}

int MemSeek(void* source, ogg_int64_t offset, int whence)
{
    auto* s = static_cast<MemorySource*>(source);
    int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? int64_t(s->position) : int64_t(s->bytes->size());
    const int64_t target = base + offset;
    // The end itself is a valid target, as vorbisfile seeks there to learn the length. A refused
    // seek leaves position unchanged.
    if (target < 0 || target > int64_t(s->bytes->size()))
        return -1;
    s->position = size_t(target);
    return 0;
}

long MemTell(void* source)
{
    return long(static_cast<MemorySource*>(source)->position);
}

}

Bytes DecodeOggDirect(const Bytes& ogg)
{
    MemorySource source{&ogg, 0};
    OggVorbis_File vf;
    // No close callback: source is a local, so ov_clear has nothing to close.
    const ov_callbacks callbacks = {MemRead, MemSeek, nullptr, MemTell};
    Bytes pcm;
    if (ov_open_callbacks(&source, &vf, nullptr, 0, callbacks) < 0)
        return pcm;
    char buffer[8192];
    int section = 0;
    for (;;) {
        // Asks for little-endian, 2-byte, signed samples. One call may fill only part of the
        // buffer, so just r bytes are appended; 0 (end) and negative values (errors) both stop the
        // loop.
        const long r = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &section);
        if (r <= 0)
            break;
        pcm.insert(pcm.end(), buffer, buffer + r);
    }
    ov_clear(&vf);
    return pcm;
}

SoundRig::SoundRig()
{
    cWin32Application::GetInstance()->SetClock(&m_clock);
    cSoundManager::SetStartOptions({SoundOutput::Manual, false});
    m_manager = cSoundManager::GetInstance();
    m_mixer = m_manager->GetDevice().GetMixer();
}

SoundRig::~SoundRig()
{
    // This body runs before the members are destroyed, so the singletons go while m_clock still
    // exists.
    DeleteAllSingletons();
}

void SoundRig::Mix(uint32_t frames)
{
    const size_t at = m_output.size();
    // Two samples per frame, as the output is stereo. The write pointer is taken after the resize
    // because growing may move the storage.
    m_output.resize(at + size_t(frames) * 2);
    m_mixer->Mix(m_output.data() + at, frames);
}

void SoundRig::StreamOnly(double seconds)
{
    m_clock.Advance(seconds);
    m_manager->GetDevice().Step();
}

void SoundRig::Step(uint32_t frames)
{
    Mix(frames);
    StreamOnly(frames / 44100.0);
}

void SoundRig::Steps(int count)
{
    for (int i = 0; i < count; ++i)
        Step();
}

}
