// Mixer cost: 16 playing buffers mixed for N seconds of output, against the
// loop an expert writes first: a straight scaled add where a buffer's rate is
// the output's (vectorised by the compiler), the textbook fixed-point
// interpolation (32.32 positions, 16.16 gains) elsewhere; it gives the same
// samples in the same block sizes, checked before the timing. Both are
// measured in the same run, in rounds alternating which goes first; the best
// of seven rounds of each. Prints the cost ratio (bench_common.h); exits non-zero
// when a ratio is over its bound or the samples differ.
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
constexpr int kRounds = 7;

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

// The fixed-point mixing of the same rings: each buffer's position
// in 32.32 frames and its gain in 16.16; for every output frame, the source
// frame at the position and the next one (wrapping), linearly interpolated by
// the position's fraction, 8-bit samples widened, mono doubled, scaled by the
// gain with rounding, summed in 32 bits, then clamped to 16 bits. A silent
// buffer only moves its position; a buffer at the output's rate takes the
// straight scaled add below. It gives exactly the mixer's samples.
struct PlainSource {
    std::vector<uint8_t> ring;
    uint16_t channels;
    uint16_t bits;
    uint32_t frames;
    uint64_t step;      // 32.32 frames per output frame
    int32_t gain;       // 16.16
    uint64_t position = 0;
};

template <int Channels, int Bits>
inline void PlainFrame(const uint8_t* ring, uint32_t frame, int32_t& left, int32_t& right)
{
    const uint8_t* p = ring + size_t(frame) * Channels * (Bits / 8);
    if constexpr (Bits == 8) {
        left = (int32_t(p[0]) - 128) * 256;
        right = Channels == 2 ? (int32_t(p[1]) - 128) * 256 : left;
    } else {
        left = int16_t(p[0] | p[1] << 8);
        right = Channels == 2 ? int16_t(p[2] | p[3] << 8) : left;
    }
}

// What an expert writes first for a buffer at the output's rate: a straight
// scaled add of the ring's samples, run by run up to the ring's end, which
// the compiler vectorises.
template <int Channels, int Bits>
void PlainAddRun(const uint8_t* ring, uint32_t first, uint32_t frames, int32_t gain, int32_t* __restrict acc)
{
    if constexpr (Bits == 16) {
        const int16_t* __restrict src = reinterpret_cast<const int16_t*>(ring) + size_t(first) * Channels;
        if constexpr (Channels == 2) {
            for (uint32_t i = 0; i < 2 * frames; ++i)
                acc[i] += (src[i] * gain + 32768) >> 16;
        } else {
            for (uint32_t i = 0; i < frames; ++i) {
                const int32_t v = (src[i] * gain + 32768) >> 16;
                acc[2 * i] += v;
                acc[2 * i + 1] += v;
            }
        }
    } else {
        const uint8_t* __restrict src = ring + size_t(first) * Channels;
        if constexpr (Channels == 2) {
            for (uint32_t i = 0; i < 2 * frames; ++i)
                acc[i] += ((int32_t(src[i]) - 128) * 256 * gain + 32768) >> 16;
        } else {
            for (uint32_t i = 0; i < frames; ++i) {
                const int32_t v = ((int32_t(src[i]) - 128) * 256 * gain + 32768) >> 16;
                acc[2 * i] += v;
                acc[2 * i + 1] += v;
            }
        }
    }
}

template <int Channels, int Bits>
void PlainMixSource(PlainSource& s, int32_t* acc, uint32_t frames)
{
    const uint64_t end = uint64_t(s.frames) << 32;
    if (s.step == uint64_t(1) << 32 && uint32_t(s.position) == 0) {
        uint32_t index = uint32_t(s.position >> 32);
        for (uint32_t done = 0; done < frames;) {
            const uint32_t run = std::min(frames - done, s.frames - index);
            PlainAddRun<Channels, Bits>(s.ring.data(), index, run, s.gain, acc + 2 * done);
            done += run;
            index += run;
            if (index == s.frames)
                index = 0;
        }
        s.position = uint64_t(index) << 32;
        return;
    }
    for (uint32_t i = 0; i < frames; ++i) {
        const uint32_t index = uint32_t(s.position >> 32);
        const uint32_t frac = uint32_t(s.position);
        int32_t l, r;
        PlainFrame<Channels, Bits>(s.ring.data(), index, l, r);
        if (frac) {
            int32_t l1, r1;
            PlainFrame<Channels, Bits>(s.ring.data(), index + 1 == s.frames ? 0 : index + 1, l1, r1);
            l += int32_t((int64_t(l1 - l) * frac) >> 32);
            r += int32_t((int64_t(r1 - r) * frac) >> 32);
        }
        acc[2 * i] += (l * s.gain + 32768) >> 16;
        acc[2 * i + 1] += (r * s.gain + 32768) >> 16;
        s.position += s.step;
        if (s.position >= end)
            s.position -= end;
    }
}

void PlainMix(std::vector<PlainSource>& sources, int16_t* out, uint32_t frames, std::vector<int32_t>& acc)
{
    std::fill(acc.begin(), acc.end(), 0);
    for (PlainSource& s : sources) {
        if (s.gain == 0) {
            s.position = (s.position + uint64_t(frames) * s.step) % (uint64_t(s.frames) << 32);
            continue;
        }
        if (s.bits == 16)
            s.channels == 2 ? PlainMixSource<2, 16>(s, acc.data(), frames) : PlainMixSource<1, 16>(s, acc.data(), frames);
        else
            s.channels == 2 ? PlainMixSource<2, 8>(s, acc.data(), frames) : PlainMixSource<1, 8>(s, acc.data(), frames);
    }
    for (uint32_t i = 0; i < 2 * frames; ++i)
        out[i] = int16_t(std::clamp(acc[i], -32768, 32767));
}

struct Result {
    double mixSeconds;
    double plainSeconds;
    bool same;  // the two gave the same samples
};

int32_t VolumeOf(uint32_t i)
{
    return i == 0 ? 0 : -300 * static_cast<int32_t>(i % 8);
}

// The 16 buffers (format of each), volume lowered on all but the first; the
// mixer and the plain loop mix the same bytes into blocks alternately, and the
// best of seven rounds of each counts.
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
        s.frames = uint32_t(s.ring.size() / descs[i].format.blockAlign);
        s.step = uint64_t(std::llround(std::ldexp(double(descs[i].format.samplesPerSec) / kOutputRate, 32)));
        s.gain = int32_t(std::lround(float(std::pow(10.0, VolumeOf(i) / 2000.0)) * 65536.0f));
        plain.push_back(std::move(s));
    }
    const uint64_t totalFrames = static_cast<uint64_t>(seconds) * kOutputRate;
    std::vector<int16_t> out(kBlockFrames * 2);
    std::vector<int32_t> acc(kBlockFrames * 2);
    int64_t checksum = 0;

    // Both give the same samples: every block of the first ten seconds
    // (the rings wrap in three), compared before the timing starts.
    Result best{1e30, 1e30, true};
    std::vector<int16_t> plainOut(kBlockFrames * 2);
    for (uint64_t done = 0; done < 10 * kOutputRate; done += kBlockFrames) {
        mixer->Mix(out.data(), kBlockFrames);
        PlainMix(plain, plainOut.data(), kBlockFrames, acc);
        if (out != plainOut) {
            std::printf("  the plain loop's samples differ from the mixer's at frame %llu\n",
                        static_cast<unsigned long long>(done));
            best.same = false;
            break;
        }
    }

    // Rounds alternate which side goes first; the best round of each counts.
    auto timeMixer = [&] {
        const double start = bench::Now();
        for (uint64_t done = 0; done < totalFrames; done += kBlockFrames) {
            mixer->Mix(out.data(), kBlockFrames);
            checksum += out[done % (kBlockFrames * 2)];
        }
        best.mixSeconds = std::min(best.mixSeconds, bench::Now() - start);
    };
    auto timePlain = [&] {
        const double start = bench::Now();
        for (uint64_t done = 0; done < totalFrames; done += kBlockFrames) {
            PlainMix(plain, out.data(), kBlockFrames, acc);
            checksum += out[done % (kBlockFrames * 2)];
        }
        best.plainSeconds = std::min(best.plainSeconds, bench::Now() - start);
    };
    for (int round = 0; round < kRounds; ++round) {
        if (round % 2) {
            timePlain();
            timeMixer();
        } else {
            timeMixer();
            timePlain();
        }
    }
    std::printf("  (checksum %lld)\n", static_cast<long long>(checksum));
    return best;
}

bool Report(const char* name, const Result& r)
{
    return bench::ReportCost(name, r.mixSeconds, r.plainSeconds, 1.0) && r.same;
}

}

int main(int argc, char** argv)
{
    const uint32_t seconds = argc > 1 ? static_cast<uint32_t>(std::max(1, std::atoi(argv[1]))) : 60;
    std::printf("mixing %u buffers for %u s of 44100 Hz stereo output, blocks of %u frames\n", kBuffers, seconds,
                kBlockFrames);

    const std::vector<BufferDesc> pooled(kBuffers, Desc(2, 16, 44100));
    bool ok = Report("16 x 44100 Hz 16-bit stereo (pooled)", Run(pooled, seconds));

    std::vector<BufferDesc> mixed;
    for (uint32_t i = 0; i < kBuffers; ++i)
        mixed.push_back(i % 4 == 0 ? Desc(1, 16, 22050) : i % 4 == 1 ? Desc(1, 8, 11025) : Desc(2, 16, 44100));
    ok &= Report("8 pooled + 4 x 22050 mono + 4 x 11025 8-bit", Run(mixed, seconds));
    return ok ? 0 : 1;
}
