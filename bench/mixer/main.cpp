// Mixer cost: 16 playing buffers mixed for N seconds of output, against a plain
// memcpy of the same source bytes in the same block sizes, measured in the same
// run. Prints the ratio and the share of one core the mixer needs at real time.
//
//   bench_mixer [seconds of audio, default 60]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/audio/Mixer.h"

using namespace platform;
using Clock = std::chrono::steady_clock;

namespace {

constexpr uint32_t kBuffers = 16;
constexpr uint32_t kBlockFrames = 1024; // what the device asks for per callback

BufferDesc Desc(uint16_t channels, uint16_t bits, uint32_t rate)
{
    BufferDesc d;
    d.flags = kBufferCtrlVolume | kBufferGlobalFocus | kBufferGetCurrentPosition2;
    d.format.formatTag = kWaveFormatPcm;
    d.format.channels = channels;
    d.format.bitsPerSample = bits;
    d.format.samplesPerSec = rate;
    d.format.blockAlign = static_cast<uint16_t>(channels * bits / 8);
    d.format.avgBytesPerSec = rate * d.format.blockAlign;
    d.bytes = 3 * d.format.avgBytesPerSec; // three seconds, as the engine's rings
    return d;
}

void FillNoise(SoundBuffer& buffer, uint32_t seed)
{
    void* p1 = nullptr;
    void* p2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    if (!buffer.Lock(0, buffer.GetBytes(), &p1, &n1, &p2, &n2))
        return;
    auto* bytes = static_cast<uint8_t*>(p1);
    for (uint32_t i = 0; i < n1; ++i) {
        seed = seed * 1664525u + 1013904223u;
        bytes[i] = static_cast<uint8_t>(seed >> 24);
    }
    buffer.Unlock(p1, n1, p2, 0);
}

struct Result {
    double mixSeconds;
    double copySeconds;
};

// mixes: how the 16 buffers are made (format of each), volume applied to all but the first.
Result Run(const std::vector<BufferDesc>& descs, uint32_t seconds)
{
    auto mixer = Mixer::Create();
    std::vector<std::unique_ptr<SoundBuffer>> buffers;
    for (uint32_t i = 0; i < descs.size(); ++i) {
        buffers.push_back(mixer->CreateBuffer(descs[i]));
        FillNoise(*buffers.back(), i + 1);
        buffers.back()->SetVolume(i == 0 ? 0 : -300 * static_cast<int32_t>(i % 8));
        buffers.back()->Play(kPlayLooping);
    }
    const uint64_t totalFrames = static_cast<uint64_t>(seconds) * kOutputRate;
    std::vector<int16_t> out(kBlockFrames * 2);
    int64_t checksum = 0;

    const auto mixStart = Clock::now();
    for (uint64_t done = 0; done < totalFrames; done += kBlockFrames) {
        mixer->Mix(out.data(), kBlockFrames);
        checksum += out[done % (kBlockFrames * 2)];
    }
    const double mixSeconds = std::chrono::duration<double>(Clock::now() - mixStart).count();

    // Baseline: copy the bytes the mixer read (each buffer's share of one block)
    // out of the same rings, block by block.
    std::vector<uint8_t> sink(kBlockFrames * 4 * 2);
    std::vector<std::vector<uint8_t>> rings;
    for (const BufferDesc& d : descs)
        rings.emplace_back(d.bytes, static_cast<uint8_t>(d.bytes));
    std::vector<uint64_t> offsets(descs.size(), 0);
    const auto copyStart = Clock::now();
    for (uint64_t done = 0; done < totalFrames; done += kBlockFrames) {
        for (size_t b = 0; b < descs.size(); ++b) {
            const uint64_t bytes = static_cast<uint64_t>(kBlockFrames) * descs[b].format.samplesPerSec / kOutputRate *
                                   descs[b].format.blockAlign;
            const uint64_t ring = rings[b].size();
            if (offsets[b] + bytes > ring)
                offsets[b] = 0;
            std::memcpy(sink.data(), rings[b].data() + offsets[b], bytes);
            offsets[b] += bytes;
            checksum += sink[bytes - 1];
        }
    }
    const double copySeconds = std::chrono::duration<double>(Clock::now() - copyStart).count();
    std::printf("  (checksum %lld)\n", static_cast<long long>(checksum));
    return {mixSeconds, copySeconds};
}

void Report(const char* name, const Result& r, uint32_t seconds)
{
    std::printf("%-42s mix %8.2f ms  memcpy %8.2f ms  ratio %7.2f  core at real time %.4f%%\n", name,
                r.mixSeconds * 1e3, r.copySeconds * 1e3, r.mixSeconds / std::max(r.copySeconds, 1e-9),
                100.0 * r.mixSeconds / seconds);
}

}

int main(int argc, char** argv)
{
    const uint32_t seconds = argc > 1 ? static_cast<uint32_t>(std::max(1, std::atoi(argv[1]))) : 60;
    std::printf("mixing %u buffers for %u s of 44100 Hz stereo output, blocks of %u frames\n", kBuffers, seconds,
                kBlockFrames);

    const std::vector<BufferDesc> pooled(kBuffers, Desc(2, 16, 44100));
    Report("16 x 44100 Hz 16-bit stereo (pooled)", Run(pooled, seconds), seconds);

    std::vector<BufferDesc> mixed;
    for (uint32_t i = 0; i < kBuffers; ++i)
        mixed.push_back(i % 4 == 0 ? Desc(1, 16, 22050) : i % 4 == 1 ? Desc(1, 8, 11025) : Desc(2, 16, 44100));
    Report("8 pooled + 4 x 22050 mono + 4 x 11025 8-bit", Run(mixed, seconds), seconds);
    return 0;
}
