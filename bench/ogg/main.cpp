// Decoding a long Ogg Vorbis track through cOggDecoder (stream callbacks, a
// cursor, the decoder's lock) against libvorbisfile called directly on the
// same bytes in memory, both in the reads the channels make (0.2 s of
// stereo, 35280 bytes). Each side is timed several times, alternating, and
// the best run counts; times are processor time. Prints the cost ratio
// (decoder time / direct time, bench_common.h; 1.0 means no overhead), and the
// same for two cursors reading alternately, which makes the decoder seek
// before every read, against decoding the track twice directly.
//
//   bench_ogg [seconds of music, default 120]

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <ctime>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/bench_common.h"
#include "tools/oggenc/OggEncoder.h"
#include "engine/core/cStream.h"
#include "engine/sound/cOggDecoder.h"

// Processor time of the process (the benchmark runs on one thread): other
// work on a busy machine does not count against either side.
double Now()
{
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

namespace {

constexpr uint32_t kRead = 35280;
constexpr int kRuns = 11;

std::vector<int16_t> Music(size_t frames)
{
    std::vector<int16_t> pcm(frames * 2);
    uint32_t noise = 1;
    for (size_t i = 0; i < frames; ++i) {
        const double t = double(i) / 44100.0;
        const double chord = std::sin(t * 2 * M_PI * 220.0) + 0.6 * std::sin(t * 2 * M_PI * 277.2) +
                             0.5 * std::sin(t * 2 * M_PI * 329.6 + std::sin(t * 3.0));
        noise = noise * 1664525u + 1013904223u;
        const double hiss = (double(noise >> 16) / 65536.0 - 0.5) * 0.05;
        pcm[2 * i] = static_cast<int16_t>(7000.0 * chord * (0.6 + 0.4 * std::sin(t * 0.7)) + 3000.0 * hiss);
        pcm[2 * i + 1] = static_cast<int16_t>(7000.0 * chord * (0.6 + 0.4 * std::cos(t * 0.5)) - 3000.0 * hiss);
    }
    return pcm;
}

struct Memory {
    const std::vector<uint8_t>* bytes;
    size_t position;
};

size_t MemRead(void* ptr, size_t size, size_t count, void* source)
{
    auto* m = static_cast<Memory*>(source);
    const size_t n = std::min(size * count, m->bytes->size() - m->position);
    std::memcpy(ptr, m->bytes->data() + m->position, n);
    m->position += n;
    return size ? n / size : 0;
}

int MemSeek(void* source, ogg_int64_t offset, int whence)
{
    auto* m = static_cast<Memory*>(source);
    const int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? int64_t(m->position) : int64_t(m->bytes->size());
    const int64_t target = base + offset;
    if (target < 0 || target > int64_t(m->bytes->size()))
        return -1;
    m->position = size_t(target);
    return 0;
}

long MemTell(void* source)
{
    return long(static_cast<Memory*>(source)->position);
}

// libvorbisfile alone: open, then fill reads of kRead bytes to the end.
double Direct(const std::vector<uint8_t>& ogg, uint64_t& checksum)
{
    const double start = Now();
    Memory memory{&ogg, 0};
    OggVorbis_File vf;
    const ov_callbacks callbacks = {MemRead, MemSeek, nullptr, MemTell};
    if (ov_open_callbacks(&memory, &vf, nullptr, 0, callbacks) < 0)
        return -1;
    std::vector<char> buffer(kRead);
    int section = 0;
    for (bool end = false; !end;) {
        uint32_t filled = 0;
        while (filled < kRead) {
            const long r = ov_read(&vf, buffer.data() + filled, int(kRead - filled), 0, 2, 1, &section);
            if (r <= 0) {
                end = true;
                break;
            }
            filled += uint32_t(r);
        }
        checksum += uint8_t(buffer[filled / 2]) + filled;
    }
    ov_clear(&vf);
    return Now() - start;
}

// The same through the engine: a memory stream, the probe, cursor reads.
// readers > 1: that many cursors take turns, each continuing its own sound.
double Engine(const std::vector<uint8_t>& ogg, int readers, uint64_t& checksum)
{
    const double start = Now();
    cStream* stream = new cMemoryStream(ogg.data(), uint32_t(ogg.size()));
    std::unique_ptr<cSoundDecoder> decoder(cOggDecoder::Probe(stream));
    if (!decoder) {
        delete stream;
        return -1;
    }
    std::vector<cSoundCursor> cursors(static_cast<size_t>(readers));
    for (cSoundCursor& cursor : cursors)
        decoder->Rewind(cursor);
    std::vector<char> buffer(kRead);
    for (int live = readers; live > 0;) {
        live = 0;
        for (cSoundCursor& cursor : cursors) {
            if (cursor.atEnd)
                continue;
            const uint32_t got = decoder->Read(cursor, buffer.data(), kRead);
            checksum += uint8_t(buffer[got / 2]) + got;
            if (got == kRead && !cursor.atEnd)
                ++live;
            else
                cursor.atEnd = true;
        }
    }
    return Now() - start;
}

}

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 120.0;
    std::printf("encoding %.0f s of stereo music...\n", seconds);
    const std::vector<uint8_t> ogg = oggenc::EncodeOgg(2, 44100, Music(size_t(seconds * 44100)), 0.4f);
    if (ogg.empty()) {
        std::fprintf(stderr, "encoding failed\n");
        return 1;
    }
    std::printf("%zu bytes of Ogg Vorbis\n", ogg.size());

    double direct = 1e30, engine = 1e30, directTwo = 1e30, engineTwo = 1e30;
    uint64_t a = 0, b = 0, c = 0, d = 0;
    for (int run = 0; run < kRuns; ++run) {
        direct = std::min(direct, Direct(ogg, a));
        engine = std::min(engine, Engine(ogg, 1, b));
        // Two listeners of one track: twice the decoding for the direct side.
        directTwo = std::min(directTwo, Direct(ogg, c) + Direct(ogg, c));
        engineTwo = std::min(engineTwo, Engine(ogg, 2, d));
    }
    if (direct <= 0 || engine <= 0 || a != b || 2 * a != c || c != d) {
        std::fprintf(stderr, "runs failed or decoded different bytes\n");
        return 1;
    }
    bool ok = bench::ReportCost("cOggDecoder vs libvorbisfile", engine, direct, 1.11);
    ok &= bench::ReportCost("two cursors alternating vs decoding twice", engineTwo, directTwo, 1.5);
    return ok ? 0 : 1;
}
