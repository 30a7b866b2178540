// The software mixer driven by hand: every frame of output is computed by the
// test's own Mix calls, so nothing here depends on time.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "audio_support.h"
#include "platform/audio/Mixer.h"

using namespace platform;

namespace {

using audiotest::kEngineFlags;

// ... with the format's extra-size field of a full wave format header.
BufferDesc Desc(uint16_t channels, uint16_t bits, uint32_t rate, uint32_t bytes, uint32_t flags = kEngineFlags)
{
    BufferDesc d = audiotest::PcmDesc(channels, bits, rate, bytes, flags);
    // PcmDesc leaves this field alone, so it is the one thing that sets these descriptions apart
    // from those of the device tests.
    d.format.size = 18;
    return d;
}

// Copies the samples' memory as it stands, two bytes each in the host's byte order, so a stereo
// frame takes four bytes: 1000 frames become the 4000 bytes that the rings here are sized for.
std::vector<uint8_t> Pcm16(const std::vector<int16_t>& samples)
{
    std::vector<uint8_t> bytes(samples.size() * 2);
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    return bytes;
}

// Writes bytes at offset through Lock/Unlock, as a streaming client would.
void Write(SoundBuffer& buffer, uint32_t offset, const std::vector<uint8_t>& bytes)
{
    void* p1 = nullptr;
    void* p2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    // The ASSERT macros return from the function they stand in, so this helper has to be void. A
    // failure here ends the write but not the test that called it.
    ASSERT_TRUE(buffer.Lock(offset, static_cast<uint32_t>(bytes.size()), &p1, &n1, &p2, &n2));
    // A region that runs past the end of the ring comes back in two parts, the second starting at
    // the ring's first byte. Together they must cover the whole request, or the copies below would
    // drop data.
    ASSERT_EQ(n1 + n2, bytes.size());
    std::memcpy(p1, bytes.data(), n1);
    // For a region that does not wrap, n2 is 0 and p2 is null, so there is nothing to copy to.
    if (n2)
        std::memcpy(p2, bytes.data() + n1, n2);
    // The unlock takes the same two pointers back, with the number of bytes written to each; bytes
    // not counted here would not be kept.
    ASSERT_TRUE(buffer.Unlock(p1, n1, p2, n2));
}

// Output is stereo whatever the source format: frame f is out[2 * f] and out[2 * f + 1]. The mixer
// keeps its position between calls, so the next call goes on where this one stopped.
std::vector<int16_t> Mix(Mixer& mixer, uint32_t frames)
{
    std::vector<int16_t> out(frames * 2, 0x5555); // poisoned: every sample must be written
    mixer.Mix(out.data(), frames);
    return out;
}

// Mixes in the given chunk sizes and returns all output in order.
std::vector<int16_t> MixChunks(Mixer& mixer, const std::vector<uint32_t>& chunks)
{
    std::vector<int16_t> all;
    for (uint32_t n : chunks) {
        std::vector<int16_t> part = Mix(mixer, n);
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// The cursor is a byte offset into the ring, not a frame number: frame 150 of a 16-bit stereo ring
// reads as 600.
uint32_t PlayCursor(const SoundBuffer& buffer)
{
    // Starts at a value no ring here can reach, so a call that leaves it unset is noticed. EXPECT
    // is used below because ASSERT cannot return from a function that has a result.
    uint32_t play = 0xFFFFFFFF;
    EXPECT_TRUE(buffer.GetCurrentPosition(&play, nullptr));
    return play;
}

// A stereo 16-bit pattern with no silent frame in it.
std::vector<int16_t> Pattern(uint32_t frames)
{
    std::vector<int16_t> s(frames * 2);
    for (uint32_t i = 0; i < frames; ++i) {
        // The first channel stays within 1000 to 20999 and the second within -15999 to -1000.
        // Frames 0 and 1 are (1000, -1000) and (1037, -1053), so swapped channels or a shift by
        // one frame show up at once.
        s[2 * i] = static_cast<int16_t>(1000 + (i * 37) % 20000);
        s[2 * i + 1] = static_cast<int16_t>(-1000 - static_cast<int32_t>((i * 53) % 15000));
    }
    return s;
}

}

// At 44100 Hz and full volume the mixer neither resamples nor scales, so the output can be
// compared sample for sample.
TEST(Mixer, OneShotReproducesItsDataExactlyThenSilence)
{
    auto mixer = Mixer::Create();
    auto buffer = mixer->CreateBuffer(Desc(2, 16, 44100, 1000 * 4));
    ASSERT_TRUE(buffer);
    const std::vector<int16_t> data = Pattern(1000);
    Write(*buffer, 0, Pcm16(data));
    ASSERT_TRUE(buffer->Play(0));
    EXPECT_EQ(buffer->GetStatus(), kStatusPlaying);

    // Chunks that cross the mixer's internal block size and the ring's end.
    const std::vector<int16_t> out = MixChunks(*mixer, {1, 499, 1100, 100});
    ASSERT_EQ(out.size(), 1700u * 2);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), out.begin()));
    for (size_t i = data.size(); i < out.size(); ++i) {
        ASSERT_EQ(out[i], 0) << "sample " << i;
    }
    // A one-shot buffer stops by itself at its end and its cursor goes back to 0, so a status of 0
    // is how a client learns that the sound is over.
    EXPECT_EQ(buffer->GetStatus(), 0u);
    EXPECT_EQ(PlayCursor(*buffer), 0u);
}

TEST(Mixer, EachSourceFormatBecomesStereo16)
{
    struct Case {
        const char* name;
        uint16_t channels, bits;
        std::vector<uint8_t> bytes;
        std::vector<int16_t> expected; // stereo pairs
    };
    // 8-bit samples are unsigned around 128 and become (b - 128) * 256: 255 gives 32512, 1 gives
    // -32512. 16-bit samples are signed with the low byte first: 0xCC, 0xED is 0xEDCC, or -0x1234.
    // Mono samples are repeated on both sides.
    const std::vector<Case> cases = {
        {"8-bit mono", 1, 8, {0, 128, 255, 1}, {-32768, -32768, 0, 0, 32512, 32512, -32512, -32512}},
        {"8-bit stereo", 2, 8, {0, 255, 128, 64}, {-32768, 32512, 0, -16384}},
        {"16-bit mono", 1, 16, {0x00, 0x80, 0xFF, 0x7F, 0xFE, 0xFF}, {-32768, -32768, 32767, 32767, -2, -2}},
        {"16-bit stereo", 2, 16, {0x34, 0x12, 0xCC, 0xED}, {0x1234, -0x1234}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto mixer = Mixer::Create();
        auto buffer = mixer->CreateBuffer(Desc(c.channels, c.bits, 44100, static_cast<uint32_t>(c.bytes.size())));
        ASSERT_TRUE(buffer);
        Write(*buffer, 0, c.bytes);
        buffer->Play(0);
        // Two frames more than the ring holds, so that the check after the comparison can see the
        // silence that follows the sound.
        const std::vector<int16_t> out = Mix(*mixer, static_cast<uint32_t>(c.expected.size() / 2 + 2));
        EXPECT_EQ(std::vector<int16_t>(out.begin(), out.begin() + c.expected.size()), c.expected);
        EXPECT_EQ(out[c.expected.size()], 0);
        EXPECT_FALSE(buffer->IsPlaying());
    }
}

TEST(Mixer, EveryFrameOfARunIsScaledAlikeInEachFormat)
{
    // 37 frames: runs of four frames at a time and the frames left over.
    constexpr uint32_t kFrames = 37;
    for (uint16_t channels : {1, 2})
        for (uint16_t bits : {8, 16})
            for (int32_t volume : {0, -1, -600, -602, -603, -1200, -9000}) {
                SCOPED_TRACE(std::to_string(channels) + " channels, " + std::to_string(bits) + " bits, volume " +
                             std::to_string(volume));
                const uint32_t frameBytes = channels * bits / 8u;
                std::vector<uint8_t> bytes(kFrames * frameBytes);
                // The seed is fixed by the format, so a failure repeats with the same bytes on
                // every run.
                uint32_t seed = 7u * channels + bits;
                for (uint8_t& b : bytes) {
                    seed = seed * 1664525u + 1013904223u;
                    // The top byte is taken because the low bits of a generator of this kind
                    // repeat after short periods.
                    b = uint8_t(seed >> 24);
                }
                // The extremes of each format in the first frames.
                const uint8_t extremes[] = {0x00, 0x80, 0xFF, 0x7F, 0x01, 0x80, 0xFF, 0xFF};
                // Read as 16-bit samples these are -32768, 32767, -32767 and -1. The smallest
                // ring, 8-bit mono, has 37 bytes, so the eight always fit.
                std::memcpy(bytes.data(), extremes, sizeof extremes);
                auto mixer = Mixer::Create();
                auto buffer = mixer->CreateBuffer(Desc(channels, bits, 44100, uint32_t(bytes.size())));
                ASSERT_TRUE(buffer);
                Write(*buffer, 0, bytes);
                ASSERT_TRUE(buffer->SetVolume(volume));
                buffer->Play(0);
                const std::vector<int16_t> out = Mix(*mixer, kFrames);
                // The gain as a fixed-point number with 65536 for full volume; -600 gives 32846.
                // At no more than 65536, even -32768 times the gain plus the rounding term still
                // fits in 32 bits.
                const int32_t gain = int32_t(std::lround(VolumeToGain(volume) * 65536.0f));
                for (uint32_t f = 0; f < kFrames; ++f)
                    for (uint32_t side = 0; side < 2; ++side) {
                        // Mono reads the same sample for both sides; in stereo the second side
                        // starts bits / 8 bytes into the frame.
                        const uint8_t* p = bytes.data() + f * frameBytes + (channels == 2 ? side : 0) * bits / 8u;
                        const int32_t sample = bits == 8 ? (int32_t(p[0]) - 128) * 256 : int16_t(p[0] | p[1] << 8);
                        // Adding 32768, half of 65536, before the shift rounds to the nearest
                        // value. At full volume the result is the sample itself; a sample of 1000
                        // at -600 gives (1000 * 32846 + 32768) >> 16 = 501.
                        ASSERT_EQ(out[2 * f + side], int16_t((sample * gain + 32768) >> 16)) << "frame " << f;
                    }
            }
}

// New, and written over then cleared (a pooled buffer given back); either
// says it is silent, a written one not.
TEST(Mixer, NewAndClearedBuffersHoldSilenceIn8BitAnd16Bit)
{
    // Silence differs by format: in 8 bits it is the byte 128, while a ring of zero bytes would
    // play as a constant -32768. Both creation and Clear have to fill the ring according to its
    // sample size.
    for (bool cleared : {false, true})
        for (uint16_t bits : {8, 16}) {
            auto mixer = Mixer::Create();
            auto buffer = mixer->CreateBuffer(Desc(1, bits, 44100, 64));
            ASSERT_TRUE(buffer);
            EXPECT_TRUE(buffer->IsSilent());
            if (cleared) {
                Write(*buffer, 0, std::vector<uint8_t>(64, 0x31));
                EXPECT_FALSE(buffer->IsSilent());
                EXPECT_TRUE(buffer->Clear());
                EXPECT_TRUE(buffer->IsSilent());
            }
            buffer->Play(kPlayLooping);
            // 100 frames pass the end of the ring in both formats, which hold 64 and 32 frames, so
            // each byte of it is heard at least once.
            const std::vector<int16_t> out = Mix(*mixer, 100);
            EXPECT_EQ(std::count(out.begin(), out.end(), 0), 200) << bits << " bits" << (cleared ? ", cleared" : "");
        }
}

TEST(Mixer, LoopingRingRepeatsWithoutAGapOverSeveralWraps)
{
    auto mixer = Mixer::Create();
    const uint32_t frames = 441;
    auto buffer = mixer->CreateBuffer(Desc(2, 16, 44100, frames * 4));
    const std::vector<int16_t> data = Pattern(frames);
    Write(*buffer, 0, Pcm16(data));
    buffer->Play(kPlayLooping);

    // The 1029-frame chunk runs from frame 7 to 1036 and passes the end of the 441-frame ring
    // twice within one call; the single frame and the odd sizes start chunks at uneven places.
    const std::vector<uint32_t> chunks = {7, 1029, 300, 1, 440, 2000};
    const std::vector<int16_t> out = MixChunks(*mixer, chunks);
    const uint32_t total = std::accumulate(chunks.begin(), chunks.end(), 0u);
    for (uint32_t i = 0; i < total; ++i) {
        ASSERT_EQ(out[2 * i], data[2 * (i % frames)]) << "frame " << i;
        ASSERT_EQ(out[2 * i + 1], data[2 * (i % frames) + 1]) << "frame " << i;
    }
    EXPECT_EQ(buffer->GetStatus(), kStatusPlaying | kStatusLooping);
    // 3777 frames are eight full rounds and 249 frames more, so the cursor stands at byte 996.
    EXPECT_EQ(PlayCursor(*buffer), (total % frames) * 4);
}

TEST(Mixer, ResampledLoopInterpolatesAcrossTheLoopPoint)
{
    // 22050 Hz: every other output frame lies halfway between two source
    // frames, and the one after the last frame lies halfway to the first.
    auto mixer = Mixer::Create();
    const uint32_t frames = 100;
    auto buffer = mixer->CreateBuffer(Desc(1, 16, 22050, frames * 2));
    std::vector<int16_t> v(frames);
    for (uint32_t k = 0; k < frames; ++k)
        v[k] = static_cast<int16_t>(200 * k - 9000);
    Write(*buffer, 0, Pcm16(v));
    buffer->Play(kPlayLooping);

    // The first two chunks end halfway between two source frames, after 1.5 and 126.5 of them, so
    // the fraction of the position has to survive from one call to the next.
    const std::vector<int16_t> out = MixChunks(*mixer, {3, 250, 197});
    for (uint32_t j = 0; j < 450; ++j) {
        const uint32_t a = (j / 2) % frames;
        // At j = 199 the source frame is 99 and its neighbour is frame 0: (10800 - 9000) / 2 =
        // 900.
        const int32_t expected = j % 2 == 0 ? v[a] : (v[a] + v[(a + 1) % frames]) / 2;
        ASSERT_EQ(out[2 * j], expected) << "frame " << j;
        ASSERT_EQ(out[2 * j + 1], expected) << "frame " << j;
    }
}

TEST(Mixer, PlayCursorAdvancesByTheFramesMixed)
{
    struct Case {
        uint32_t rate;
        uint16_t channels, bits;
        uint32_t ringFrames;
        uint32_t ratioNum, ratioDen; // source frames per output frame
    };
    // The rates are simple fractions or multiples of 44100, so the expected position is exact and
    // no rounding error builds up over the chunks.
    const std::vector<Case> cases = {
        {44100, 2, 16, 500, 1, 1},
        {44100, 1, 8, 333, 1, 1},
        {22050, 1, 16, 500, 1, 2},
        {11025, 2, 8, 97, 1, 4},
        {88200, 2, 16, 1000, 2, 1},
    };
    const std::vector<uint32_t> chunks = {1, 2, 100, 1023, 1025, 4096, 7};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        auto mixer = Mixer::Create();
        const uint32_t align = c.channels * c.bits / 8;
        auto buffer = mixer->CreateBuffer(Desc(c.channels, c.bits, c.rate, c.ringFrames * align));
        // The ring is never written, and its cursor must move all the same: a client that follows
        // the cursor relies on it during silence too.
        buffer->Play(kPlayLooping);
        uint64_t total = 0;
        for (uint32_t n : chunks) {
            Mix(*mixer, n);
            total += n;
            // Worked from the running total, so that part frames are not lost at each chunk. At
            // 11025 Hz, 103 output frames are 25 whole source frames, and with 2 bytes a frame the
            // cursor is 50.
            const uint64_t source = total * c.ratioNum / c.ratioDen;
            ASSERT_EQ(PlayCursor(*buffer), (source % c.ringFrames) * align) << "after " << total;
        }
    }
}

TEST(Mixer, StopKeepsTheCursorAndSetCurrentPositionMovesIt)
{
    auto mixer = Mixer::Create();
    auto buffer = mixer->CreateBuffer(Desc(2, 16, 44100, 400 * 4));
    const std::vector<int16_t> data = Pattern(400);
    Write(*buffer, 0, Pcm16(data));
    buffer->Play(kPlayLooping);
    Mix(*mixer, 150);
    buffer->Stop();
    EXPECT_EQ(buffer->GetStatus(), 0u);
    // A stopped buffer adds nothing to the mix and does not move, so the next Play goes on from
    // frame 150, whose first sample is data[300].
    const std::vector<int16_t> silent = Mix(*mixer, 50);
    EXPECT_EQ(std::count(silent.begin(), silent.end(), 0), 100);
    EXPECT_EQ(PlayCursor(*buffer), 150u * 4);

    buffer->Play(kPlayLooping);
    std::vector<int16_t> out = Mix(*mixer, 1);
    EXPECT_EQ(out[0], data[300]);

    // Rounded down to a whole frame; the end of the ring is not a position.
    EXPECT_TRUE(buffer->SetCurrentPosition(10 * 4 + 3));
    // Byte 43 lies inside frame 10, so the cursor goes to that frame's start, byte 40.
    EXPECT_EQ(PlayCursor(*buffer), 40u);
    out = Mix(*mixer, 1);
    EXPECT_EQ(out[0], data[20]);
    EXPECT_FALSE(buffer->SetCurrentPosition(400 * 4));
    // The refused position leaves the cursor where the last mixed frame put it, one frame after
    // byte 40.
    EXPECT_EQ(PlayCursor(*buffer), 44u);
}

TEST(Mixer, LockSplitsRegionsAcrossTheEndOfTheRing)
{
    struct Case {
        uint32_t offset, bytes;
        bool ok;
        uint32_t n1, n2;
    };
    // Offsets and sizes are in bytes and need not fall on whole frames. In the 400-byte ring, 200
    // bytes from 300 give 100 up to the end and 100 from the start. Refused are an empty region,
    // an offset at the ring's end and a region larger than the ring.
    const std::vector<Case> cases = {
        {0, 400, true, 400, 0},   {300, 200, true, 100, 100}, {399, 2, true, 1, 1},
        {100, 300, true, 300, 0}, {100, 301, true, 300, 1},   {1, 400, true, 399, 1},
        {0, 0, false, 0, 0},      {400, 4, false, 0, 0},      {0, 401, false, 0, 0},
    };
    auto mixer = Mixer::Create();
    auto buffer = mixer->CreateBuffer(Desc(2, 16, 44100, 400));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.offset) + "+" + std::to_string(c.bytes));
        void* p1 = nullptr;
        // Preset to something other than null, so the check below proves that the lock itself
        // writes null when there is no second part.
        void* p2 = reinterpret_cast<void*>(1);
        uint32_t n1 = 12345, n2 = 12345;
        ASSERT_EQ(buffer->Lock(c.offset, c.bytes, &p1, &n1, &p2, &n2), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(n1, c.n1);
        EXPECT_EQ(n2, c.n2);
        EXPECT_NE(p1, nullptr);
        EXPECT_EQ(p2 == nullptr, c.n2 == 0);
        // Reports nothing as written but ends the lock; as a buffer holds one lock at a time, the
        // next case could not lock without it.
        ASSERT_TRUE(buffer->Unlock(p1, 0, p2, 0));
    }
}

TEST(Mixer, LockedBytesLandAtBothEndsOfTheRing)
{
    auto mixer = Mixer::Create();
    auto buffer = mixer->CreateBuffer(Desc(2, 16, 44100, 100 * 4));
    void* p1 = nullptr;
    void* p2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    // Frames 75 to 99 and then 0 to 24: the region is centred on the ring's end, and each part is
    // 100 bytes.
    ASSERT_TRUE(buffer->Lock(75 * 4, 50 * 4, &p1, &n1, &p2, &n2));
    ASSERT_EQ(n1, 25u * 4);
    ASSERT_EQ(n2, 25u * 4);
    std::vector<int16_t> a(50, 0x1111), b(50, 0x2222);
    std::memcpy(p1, a.data(), n1);
    std::memcpy(p2, b.data(), n2);

    // One lock at a time; the unlock must hand back the same parts.
    void* q1 = nullptr;
    uint32_t m1 = 0;
    EXPECT_FALSE(buffer->Lock(0, 4, &q1, &m1, nullptr, nullptr));
    // A moved pointer and a count larger than the part are both refused, and neither attempt ends
    // the lock: the correct unlock further down still succeeds.
    EXPECT_FALSE(buffer->Unlock(static_cast<uint8_t*>(p1) + 4, n1 - 4, p2, n2));
    EXPECT_FALSE(buffer->Unlock(p1, n1 + 4, p2, n2));
    // Only the bytes reported as written are kept: the last frame of part 2 is not.
    ASSERT_TRUE(buffer->Unlock(p1, n1, p2, n2 - 4));
    // The lock is over by now, so handing the same parts back again is refused.
    EXPECT_FALSE(buffer->Unlock(p1, n1, p2, n2));

    buffer->SetCurrentPosition(75 * 4);
    buffer->Play(kPlayLooping);
    const std::vector<int16_t> out = Mix(*mixer, 50);
    for (uint32_t i = 0; i < 25; ++i) {
        ASSERT_EQ(out[2 * i], 0x1111) << i;
    }
    for (uint32_t i = 25; i < 49; ++i) {
        ASSERT_EQ(out[2 * i], 0x2222) << i;
    }
    // The 50th frame played is ring frame 24, the one left out of the unlock, so it still holds
    // the silence of a new buffer.
    EXPECT_EQ(out[2 * 49], 0);

    // A lock shows what the ring holds now.
    ASSERT_TRUE(buffer->Lock(98 * 4, 12, &p1, &n1, &p2, &n2));
    int16_t shown[6];
    std::memcpy(shown, p1, 8);
    std::memcpy(shown + 4, p2, 4);
    EXPECT_EQ(std::vector<int16_t>(shown, shown + 6), (std::vector<int16_t>{0x1111, 0x1111, 0x1111, 0x1111, 0x2222, 0x2222}));
    EXPECT_TRUE(buffer->Unlock(p1, 0, p2, 0));
}

TEST(Mixer, VolumeCurveInHundredthsOfADecibel)
{
    struct Case {
        int32_t volume;
        double gain;
    };
    // The gain is 10 to the power volume / 2000, so -2000 gives 0.1. Values above 0 count as 0,
    // and from -10000 down the gain is exactly 0 instead of the 0.00001 the formula would give.
    const std::vector<Case> cases = {
        {0, 1.0}, {-600, 0.501187}, {-2000, 0.1}, {-2500, 0.0562341}, {-4850, 0.00375837},
        {-9999, 1.00115e-5}, {-10000, 0.0}, {-20000, 0.0}, {300, 1.0},
    };
    for (const Case& c : cases) {
        // The tolerance follows the size of the gain; the small constant gives the cases that
        // expect 0 a margin as well.
        EXPECT_NEAR(VolumeToGain(c.volume), c.gain, c.gain * 1e-4 + 1e-9) << c.volume;
    }
    // Exact, not merely close: the tests that expect a sound back unchanged at full volume depend
    // on it.
    EXPECT_EQ(VolumeToGain(0), 1.0f);
    EXPECT_EQ(VolumeToGain(-10000), 0.0f);
}

TEST(Mixer, VolumeScalesTheMixAndSilenceStillAdvances)
{
    const std::vector<int32_t> volumes = {0, -1, -600, -2000, -4850, -9000, -10000};
    for (int32_t volume : volumes) {
        SCOPED_TRACE(volume);
        auto mixer = Mixer::Create();
        auto buffer = mixer->CreateBuffer(Desc(2, 16, 44100, 64 * 4));
        std::vector<int16_t> data(128);
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = i % 2 ? -20000 : 20000;
        Write(*buffer, 0, Pcm16(data));
        ASSERT_TRUE(buffer->SetVolume(volume));
        EXPECT_EQ(buffer->GetVolume(), volume);
        buffer->Play(kPlayLooping);
        const std::vector<int16_t> out = Mix(*mixer, 100);
        const double expected = 20000.0 * std::pow(10.0, volume / 2000.0) * (volume <= -10000 ? 0 : 1);
        for (size_t i = 0; i < out.size(); i += 2) {
            if (volume == 0) {
                ASSERT_EQ(out[i], 20000);
                ASSERT_EQ(out[i + 1], -20000);
            } else {
                // Rounding the gain to a 65536th shifts a level of 20000 by less than 0.2 and
                // rounding the sample by up to 0.5, so 1 is enough.
                ASSERT_NEAR(out[i], expected, 1.0);
                ASSERT_NEAR(out[i + 1], -expected, 1.0);
            }
        }
        // 100 frames in a 64-frame ring end at frame 36, also at -10000, where nothing is heard.
        EXPECT_EQ(PlayCursor(*buffer), (100u % 64) * 4);
    }
}

TEST(Mixer, VolumeOutsideTheRangeOrWithoutControlIsRefused)
{
    auto mixer = Mixer::Create();
    auto buffer = mixer->CreateBuffer(Desc(2, 16, 44100, 64));
    ASSERT_TRUE(buffer->SetVolume(-1234));
    // The setter refuses what VolumeToGain would clamp, and a refused value leaves the earlier
    // volume in force.
    EXPECT_FALSE(buffer->SetVolume(1));
    EXPECT_FALSE(buffer->SetVolume(-10001));
    EXPECT_EQ(buffer->GetVolume(), -1234);

    // Without kBufferCtrlVolume in its flags a buffer stays at full volume, even for a value
    // inside the range.
    auto plain = mixer->CreateBuffer(Desc(2, 16, 44100, 64, kBufferGlobalFocus));
    EXPECT_FALSE(plain->SetVolume(-100));
    EXPECT_EQ(plain->GetVolume(), 0);
}

TEST(Mixer, RateConversionPlaysForTheConvertedLength)
{
    // About a tenth of a second at any rate lasts frames x 44100 / rate output
    // frames (give or take the last partial frame), and a constant signal
    // stays exactly constant.
    const std::vector<uint32_t> rates = {100, 8000, 11025, 22050, 32000, 44100, 48000, 96000, 200000};
    for (uint32_t rate : rates) {
        SCOPED_TRACE(rate);
        auto mixer = Mixer::Create();
        const uint32_t frames = rate / 10;
        auto buffer = mixer->CreateBuffer(Desc(1, 16, rate, frames * 2));
        Write(*buffer, 0, Pcm16(std::vector<int16_t>(frames, 1000)));
        buffer->Play(0);
        // 5500 frames in all, more than the 4410 or so that a tenth of a second takes, so each
        // rate reaches its end inside the output.
        const std::vector<int16_t> out = MixChunks(*mixer, {1000, 3000, 1500});
        EXPECT_FALSE(buffer->IsPlaying());
        uint32_t played = 0;
        // The signal is 1000 throughout, so the first zero marks its end. The last source frame is
        // held, not blended towards silence; otherwise the final samples would fall below 1000 and
        // fail here.
        while (played < out.size() / 2 && out[2 * played] != 0) {
            ASSERT_EQ(out[2 * played], 1000) << played;
            ASSERT_EQ(out[2 * played + 1], 1000) << played;
            ++played;
        }
        // At 11025 Hz the ring has 1102 frames, the division having dropped a half, which last
        // 4408 output frames.
        EXPECT_NEAR(played, std::ceil(frames * 44100.0 / rate), 1);
        for (uint32_t i = played; i < out.size() / 2; ++i) {
            ASSERT_EQ(out[2 * i], 0) << i;
        }
    }
}

TEST(Mixer, ResampledFramesAreInterpolatedExactlyInEachFormat)
{
    // A one-shot ring at a lower rate in each format and at full and lowered
    // volume: every output frame is the fixed-point interpolation between the
    // source frame at the cursor and the next (the last frame held), scaled
    // with rounding, until the ring ends; then silence.
    constexpr uint32_t kFrames = 41;
    for (uint32_t rate : {11025u, 22050u, 32000u})
        for (uint16_t channels : {1, 2})
            for (uint16_t bits : {8, 16})
                for (int32_t volume : {0, -300, -1200}) {
                    SCOPED_TRACE(std::to_string(rate) + " Hz, " + std::to_string(channels) + " channels, " +
                                 std::to_string(bits) + " bits, volume " + std::to_string(volume));
                    const uint32_t frameBytes = channels * bits / 8u;
                    std::vector<uint8_t> bytes(kFrames * frameBytes);
                    uint32_t seed = rate + 7u * channels + bits;
                    for (uint8_t& b : bytes) {
                        seed = seed * 1664525u + 1013904223u;
                        b = uint8_t(seed >> 24);
                    }
                    auto sample = [&](uint32_t frame, uint32_t side) {
                        const uint8_t* p = bytes.data() + frame * frameBytes + (channels == 2 ? side : 0) * bits / 8u;
                        return bits == 8 ? (int32_t(p[0]) - 128) * 256 : int32_t(int16_t(p[0] | p[1] << 8));
                    };
                    auto mixer = Mixer::Create();
                    auto buffer = mixer->CreateBuffer(Desc(channels, bits, rate, uint32_t(bytes.size())));
                    ASSERT_TRUE(buffer);
                    Write(*buffer, 0, bytes);
                    ASSERT_TRUE(buffer->SetVolume(volume));
                    buffer->Play(0);
                    // 169 frames: the longest case, 11025 Hz, plays 41 * 4 = 164, which leaves at
                    // least five silent frames to check.
                    const std::vector<int16_t> out = MixChunks(*mixer, {5, 64, 100});
                    const int32_t gain = int32_t(std::lround(VolumeToGain(volume) * 65536.0f));
                    // The step in source frames per output frame, with 32 bits after the point:
                    // 22050 Hz gives 2 to the power 31, or one half.
                    const uint64_t step = uint64_t(std::llround(std::ldexp(double(rate) / 44100, 32)));
                    uint64_t phase = 0;
                    uint32_t f = 0;
                    for (; phase < uint64_t(kFrames) << 32; ++f, phase += step) {
                        const uint32_t index = uint32_t(phase >> 32);
                        // The cast keeps the low 32 bits, the part between two source frames; the
                        // high half is the frame index.
                        const int64_t frac = uint32_t(phase);
                        const uint32_t next = index + 1 < kFrames ? index + 1 : index;
                        for (uint32_t side = 0; side < 2; ++side) {
                            const int32_t a = sample(index, side);
                            // The product of a difference and the fraction needs 64 bits. The
                            // shift rounds down, also below zero: a difference of -1 halfway
                            // between two frames gives -1, not 0, and the mixer must do the same.
                            const int32_t v = a + int32_t((int64_t(sample(next, side) - a) * frac) >> 32);
                            ASSERT_EQ(out[2 * f + side], int16_t((v * gain + 32768) >> 16)) << "frame " << f;
                        }
                    }
                    for (; f < out.size() / 2; ++f) {
                        ASSERT_EQ(out[2 * f], 0) << "frame " << f;
                        ASSERT_EQ(out[2 * f + 1], 0) << "frame " << f;
                    }
                    EXPECT_FALSE(buffer->IsPlaying());
                }
}

TEST(Mixer, OutputDoesNotDependOnHowTheMixIsChunked)
{
    auto make = [](Mixer& mixer) {
        // 32000 / 44100 has no exact fixed-point form, so a position worked out afresh for each
        // chunk instead of carried on could drift from that of a single run.
        auto buffer = mixer.CreateBuffer(Desc(2, 8, 32000, 777 * 2));
        std::vector<uint8_t> bytes(777 * 2);
        uint32_t x = 12345;
        for (auto& b : bytes) {
            x = x * 1103515245u + 12345u;
            b = static_cast<uint8_t>(x >> 24);
        }
        Write(*buffer, 0, bytes);
        buffer->SetVolume(-700);
        buffer->Play(kPlayLooping);
        return buffer;
    };
    auto m1 = Mixer::Create();
    auto m2 = Mixer::Create();
    // The buffers must be kept until the mixing is done, since a deleted buffer drops out of its
    // mixer.
    auto b1 = make(*m1);
    auto b2 = make(*m2);
    const std::vector<int16_t> whole = Mix(*m1, 5000);
    // The pieces also add up to 5000 frames, and their edges lie at and around multiples of 1000
    // and 1024.
    const std::vector<int16_t> pieces = MixChunks(*m2, {1, 999, 1024, 1025, 13, 1938});
    EXPECT_EQ(whole, pieces);
    EXPECT_EQ(PlayCursor(*b1), PlayCursor(*b2));
}

TEST(Mixer, SumsSaturateInsteadOfWrapping)
{
    struct Case {
        std::vector<int16_t> levels;
        int16_t expected;
    };
    // Clamping after each buffer would give 32767 - 30000 = 2767 in the case that expects 10000,
    // and -31233 instead of 0 in the last one.
    const std::vector<Case> cases = {
        {{30000, 30000}, 32767},
        {{-30000, -30000}, -32768},
        {{30000, -30000}, 0},
        {{32767, 1}, 32767},
        {{-32768, -1}, -32768},
        {{20000, 20000, -30000}, 10000}, // the sum saturates only at the end
        {{16000, 16000, 16000, 16000, -32000, -32000}, 0},
    };
    for (const Case& c : cases) {
        auto mixer = Mixer::Create();
        std::vector<std::unique_ptr<SoundBuffer>> buffers;
        for (int16_t level : c.levels) {
            buffers.push_back(mixer->CreateBuffer(Desc(2, 16, 44100, 16 * 4)));
            Write(*buffers.back(), 0, Pcm16(std::vector<int16_t>(32, level)));
            buffers.back()->Play(kPlayLooping);
        }
        const std::vector<int16_t> out = Mix(*mixer, 40);
        for (int16_t s : out) {
            ASSERT_EQ(s, c.expected) << ::testing::PrintToString(c.levels);
        }
    }
}

TEST(Mixer, OnlyGlobalFocusBuffersAreHeardWithoutFocus)
{
    auto mixer = Mixer::Create();
    auto global = mixer->CreateBuffer(Desc(1, 16, 44100, 8 * 2));
    // These flags leave out kBufferGlobalFocus, which makes this the buffer that falls silent when
    // focus is lost.
    auto local = mixer->CreateBuffer(Desc(1, 16, 44100, 8 * 2, kBufferCtrlVolume));
    Write(*global, 0, Pcm16(std::vector<int16_t>(8, 100)));
    Write(*local, 0, Pcm16(std::vector<int16_t>(8, 1000)));
    global->Play(kPlayLooping);
    local->Play(kPlayLooping);

    EXPECT_EQ(Mix(*mixer, 1)[0], 1100);
    mixer->SetFocus(false);
    EXPECT_EQ(Mix(*mixer, 3)[4], 100);
    // One frame with focus and three without: the unheard buffer keeps its place in time, so it
    // comes back where it would have been, not where it was cut off.
    EXPECT_EQ(PlayCursor(*local), 4u * 2);
    mixer->SetFocus(true);
    EXPECT_EQ(Mix(*mixer, 1)[0], 1100);
}

TEST(Mixer, UnplayableDescriptionsAreRefused)
{
    struct Case {
        const char* name;
        BufferDesc desc;
    };
    // Starts from a playable description, so that each case is refused for its own fault. Where
    // channels or bits change, the block align is changed to match, or the refusal could come from
    // that mismatch instead.
    auto with = [](auto change) {
        BufferDesc d = Desc(2, 16, 44100, 4000);
        change(d);
        return d;
    };
    const std::vector<Case> cases = {
        {"not PCM", with([](BufferDesc& d) { d.format.formatTag = 3; })},
        {"no channels", with([](BufferDesc& d) { d.format.channels = 0; d.format.blockAlign = 0; })},
        {"three channels", with([](BufferDesc& d) { d.format.channels = 3; d.format.blockAlign = 6; })},
        {"24 bits", with([](BufferDesc& d) { d.format.bitsPerSample = 24; d.format.blockAlign = 6; })},
        {"block align off", with([](BufferDesc& d) { d.format.blockAlign = 2; })},
        {"zero block align", with([](BufferDesc& d) { d.format.blockAlign = 0; })},
        {"rate too low", with([](BufferDesc& d) { d.format.samplesPerSec = 99; })},
        {"rate too high", with([](BufferDesc& d) { d.format.samplesPerSec = 200001; })},
        {"empty", with([](BufferDesc& d) { d.bytes = 0; })},
        {"less than a frame", Desc(2, 16, 44100, 3)},
        {"too large", with([](BufferDesc& d) { d.bytes = 0x10000000; })},
    };
    auto mixer = Mixer::Create();
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(mixer->CreateBuffer(c.desc, &why), nullptr) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
    }
    // A refused description must not leave a half-made buffer registered with the mixer.
    EXPECT_EQ(mixer->BufferCount(), 0u);

    // A size between whole frames is rounded down.
    auto buffer = mixer->CreateBuffer(Desc(2, 16, 44100, 4002));
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer->GetBytes(), 4000u);
}

TEST(Mixer, ADeletedBufferLeavesTheMix)
{
    auto mixer = Mixer::Create();
    auto a = mixer->CreateBuffer(Desc(1, 16, 44100, 8));
    auto b = mixer->CreateBuffer(Desc(1, 16, 44100, 8));
    Write(*a, 0, Pcm16({5, 5, 5, 5}));
    Write(*b, 0, Pcm16({7, 7, 7, 7}));
    a->Play(kPlayLooping);
    b->Play(kPlayLooping);
    EXPECT_EQ(mixer->BufferCount(), 2u);
    EXPECT_EQ(Mix(*mixer, 1)[0], 12);
    // Destroying the buffer is all it takes to remove it from the mixer; the other one plays on
    // undisturbed.
    a.reset();
    EXPECT_EQ(mixer->BufferCount(), 1u);
    EXPECT_EQ(Mix(*mixer, 1)[0], 7);
}

TEST(Mixer, ALoopShorterThanOneOutputStepStillWraps)
{
    // At 200000 Hz one output frame moves the cursor by more than four
    // frames, so a ring of two or three frames wraps several times per step.
    for (uint32_t frames : {2u, 3u}) {
        auto mixer = Mixer::Create();
        auto buffer = mixer->CreateBuffer(Desc(1, 16, 200000, frames * 2));
        ASSERT_TRUE(buffer);
        Write(*buffer, 0, Pcm16(std::vector<int16_t>(frames, 777)));
        buffer->Play(kPlayLooping);
        const std::vector<int16_t> out = Mix(*mixer, 100);
        // Taking the ring's length off once per step would not do: 4.5 frames in a ring of two
        // still leaves 2.5. A position left outside the ring would read something other than 777.
        EXPECT_EQ(std::count(out.begin(), out.end(), 777), 200) << frames;
        EXPECT_TRUE(buffer->IsPlaying());
        EXPECT_LT(PlayCursor(*buffer), frames * 2);
    }
}
