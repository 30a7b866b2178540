// Mixer cost: 16 playing buffers mixed for N seconds of output, against a
// plain loop that sums, scales and clamps the same samples in the same block
// sizes, measured in the same run. Prints the cost ratio (bench_common.h).
//
//   bench_mixer [seconds of audio, default 60]

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/bench_common.h"
#include "platform/audio/Mixer.h"

using namespace platform;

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

// The plainest mixing of the same rings: for each output frame of each
// buffer, the source frame at the same position (linear interpolation between
// two frames when the rates differ), 8-bit samples widened, mono doubled,
// scaled by the buffer's gain in floating point, summed in 32 bits, then
// clamped to 16 bits.
struct PlainSource {
    std::vector<uint8_t> ring;
    uint16_t channels;
    uint16_t bits;
    uint64_t frames;
    double step;
    double gain;
    double position = 0;
};

int32_t PlainSample(const PlainSource& s, uint64_t frame, int channel)
{
    const size_t at = static_cast<size_t>(frame) * s.channels * (s.bits / 8) +
                      static_cast<size_t>(s.channels == 2 ? channel : 0) * (s.bits / 8);
    if (s.bits == 8)
        return (static_cast<int32_t>(s.ring[at]) - 128) * 256;
    return static_cast<int16_t>(s.ring[at] | s.ring[at + 1] << 8);
}

void PlainMix(std::vector<PlainSource>& sources, int16_t* out, uint32_t frames, std::vector<int32_t>& acc)
{
    std::fill(acc.begin(), acc.end(), 0);
    for (PlainSource& s : sources) {
        if (s.gain == 0) {
            s.position = std::fmod(s.position + s.step * frames, double(s.frames));
            continue;
        }
        for (uint32_t i = 0; i < frames; ++i) {
            const uint64_t index = static_cast<uint64_t>(s.position);
            const double frac = s.position - double(index);
            const uint64_t next = index + 1 == s.frames ? 0 : index + 1;
            for (int c = 0; c < 2; ++c) {
                double v = PlainSample(s, index, c);
                if (frac > 0)
                    v += (PlainSample(s, next, c) - v) * frac;
                acc[2 * i + c] += static_cast<int32_t>(v * s.gain);
            }
            s.position += s.step;
            if (s.position >= double(s.frames))
                s.position -= double(s.frames);
        }
    }
    for (uint32_t i = 0; i < 2 * frames; ++i)
        out[i] = static_cast<int16_t>(std::clamp(acc[i], -32768, 32767));
}

struct Result {
    double mixSeconds;
    double plainSeconds;
};

int32_t VolumeOf(uint32_t i)
{
    return i == 0 ? 0 : -300 * static_cast<int32_t>(i % 8);
}

// The 16 buffers (format of each), volume lowered on all but the first; the
// mixer and the plain loop mix the same bytes into blocks alternately, and the
// best of three runs of each counts.
Result Run(const std::vector<BufferDesc>& descs, uint32_t seconds)
{
    auto mixer = Mixer::Create();
    std::vector<std::unique_ptr<SoundBuffer>> buffers;
    std::vector<PlainSource> plain;
    for (uint32_t i = 0; i < descs.size(); ++i) {
        buffers.push_back(mixer->CreateBuffer(descs[i]));
        FillNoise(*buffers.back(), i + 1);
        buffers.back()->SetVolume(VolumeOf(i));
        buffers.back()->Play(kPlayLooping);

        PlainSource s;
        s.ring.resize(buffers.back()->GetBytes());
        uint32_t seed = i + 1;
        for (uint8_t& b : s.ring) {
            seed = seed * 1664525u + 1013904223u;
            b = static_cast<uint8_t>(seed >> 24);
        }
        s.channels = descs[i].format.channels;
        s.bits = descs[i].format.bitsPerSample;
        s.frames = s.ring.size() / descs[i].format.blockAlign;
        s.step = double(descs[i].format.samplesPerSec) / kOutputRate;
        s.gain = std::pow(10.0, VolumeOf(i) / 2000.0);
        plain.push_back(std::move(s));
    }
    const uint64_t totalFrames = static_cast<uint64_t>(seconds) * kOutputRate;
    std::vector<int16_t> out(kBlockFrames * 2);
    std::vector<int32_t> acc(kBlockFrames * 2);
    int64_t checksum = 0;

    Result best{1e30, 1e30};
    for (int run = 0; run < 3; ++run) {
        double start = bench::Now();
        for (uint64_t done = 0; done < totalFrames; done += kBlockFrames) {
            mixer->Mix(out.data(), kBlockFrames);
            checksum += out[done % (kBlockFrames * 2)];
        }
        best.mixSeconds = std::min(best.mixSeconds, bench::Now() - start);

        start = bench::Now();
        for (uint64_t done = 0; done < totalFrames; done += kBlockFrames) {
            PlainMix(plain, out.data(), kBlockFrames, acc);
            checksum += out[done % (kBlockFrames * 2)];
        }
        best.plainSeconds = std::min(best.plainSeconds, bench::Now() - start);
    }
    std::printf("  (checksum %lld)\n", static_cast<long long>(checksum));
    return best;
}

void Report(const char* name, const Result& r)
{
    bench::ReportCost(name, r.mixSeconds, r.plainSeconds, 1.0);
}

}

int main(int argc, char** argv)
{
    const uint32_t seconds = argc > 1 ? static_cast<uint32_t>(std::max(1, std::atoi(argv[1]))) : 60;
    std::printf("mixing %u buffers for %u s of 44100 Hz stereo output, blocks of %u frames\n", kBuffers, seconds,
                kBlockFrames);

    const std::vector<BufferDesc> pooled(kBuffers, Desc(2, 16, 44100));
    Report("16 x 44100 Hz 16-bit stereo (pooled)", Run(pooled, seconds));

    std::vector<BufferDesc> mixed;
    for (uint32_t i = 0; i < kBuffers; ++i)
        mixed.push_back(i % 4 == 0 ? Desc(1, 16, 22050) : i % 4 == 1 ? Desc(1, 8, 11025) : Desc(2, 16, 44100));
    Report("8 pooled + 4 x 22050 mono + 4 x 11025 8-bit", Run(mixed, seconds));
    return 0;
}
