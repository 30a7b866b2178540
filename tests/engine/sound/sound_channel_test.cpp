// Channels on a device whose mixer the test runs: the ring refill, silence
// padding, looping, fades, the buffer pool and focus pauses.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "sound_support.h"
#include "support/resident_memory.h"
#include "platform/system/SanitizerAllocator.h"
#include "engine/core/cStream.h"
#include "engine/sound/cSoundChannel.h"
#include "engine/sound/cSoundDevice.h"
#include "engine/sound/cWavDecoder.h"
#include "platform/audio/Mixer.h"

using namespace stest;

namespace {

std::unique_ptr<cSoundDecoder> WavDecoder(const Bytes& file)
{
    cStream* stream = new cMemoryStream(file.data(), static_cast<uint32_t>(file.size()));
    cSoundDecoder* decoder = cWavDecoder::Probe(stream);
    if (!decoder)
        delete stream;
    return std::unique_ptr<cSoundDecoder>(decoder);
}

// A WAV file whose played PCM is exactly samples (the four skipped bytes go first).
Bytes WavOf(const std::vector<int16_t>& samples, const WavFormat& format = WavFormat{})
{
    Bytes data(4, 0x11);
    const Bytes pcm = ToBytes(samples);
    data.insert(data.end(), pcm.begin(), pcm.end());
    return MakeWav(format, data);
}

// A device with a hand-run mixer and channels that no manager lists.
struct Bench {
    cSoundDevice device{SoundOutput::Manual};
    std::vector<int16_t> output;

    void Mix(uint32_t frames)
    {
        const size_t at = output.size();
        output.resize(at + size_t(frames) * 2);
        device.GetMixer()->Mix(output.data() + at, frames);
    }
    // 0.2 s of sound, then one streaming step of 0.1 s.
    void Step(cSoundChannel& channel)
    {
        Mix(8820);
        channel.Update(0.1f);
    }
};

struct ChannelDeleter {
    void operator()(cSoundChannel* channel) const
    {
        channel->Release();
        delete channel;
    }
};
using ChannelPtr = std::unique_ptr<cSoundChannel, ChannelDeleter>;

ChannelPtr NewChannel(cSoundDevice& device, cSoundDecoder* decoder)
{
    return ChannelPtr(cSoundChannel::CreateOnDevice(&device, nullptr, decoder));
}

}

TEST(SoundChannel, VolumeToAttenuation)
{
    const struct {
        float volume;
        int32_t attenuation;
    } table[] = {
        {1.0f, 0},       {0.5f, -2500},   {0.03f, -4850},  {0.02f, -10000},
        {0.0f, -10000},  {0.8f, -999}, // 1 - 0.8 is a hair below 0.2 in single precision
          {0.25f, -3750},  {1.5f, 0},
        {-1.0f, -10000}, {std::numeric_limits<float>::quiet_NaN(), -10000},
    };
    Bench bench;
    auto decoder = WavDecoder(WavOf(Tone(100, 2)));
    ChannelPtr channel = NewChannel(bench.device, decoder.get());
    ASSERT_TRUE(channel->GetBuffer());
    for (const auto& row : table) {
        SCOPED_TRACE(row.volume);
        EXPECT_EQ(cSoundChannel::VolumeToAttenuation(row.volume), row.attenuation);
        channel->SetVolume(row.volume);
        EXPECT_EQ(channel->GetBuffer()->GetVolume(), row.attenuation);
    }
}

TEST(SoundChannel, OneSecondEffectPlaysExactlyItsDataThenSilenceAndFinishes)
{
    Bench bench;
    const std::vector<int16_t> sound = Tone(44100, 2);
    auto decoder = WavDecoder(WavOf(sound));
    ASSERT_EQ(decoder->PcmBytes(), 176400u);
    ChannelPtr channel = NewChannel(bench.device, decoder.get());
    ASSERT_TRUE(channel->GetBuffer());
    EXPECT_EQ(channel->GetState(), cSoundChannel::StateNew);
    channel->Play(false);
    EXPECT_EQ(channel->GetState(), cSoundChannel::StatePlaying);
    EXPECT_TRUE(channel->IsPlaying());

    // Four steps bring the play cursor to 0.8 s: still playing.
    for (int i = 0; i < 4; ++i) {
        bench.Step(*channel);
        EXPECT_EQ(channel->GetState(), cSoundChannel::StatePlaying) << "step " << i;
    }
    // The fifth brings it to exactly the end of the data: finished, buffer stopped.
    bench.Step(*channel);
    EXPECT_TRUE(channel->IsFinished());
    EXPECT_FALSE(channel->IsBufferPlaying());
    EXPECT_EQ(channel->GetConsumedBytes(), 176400u);

    bench.Mix(44100); // a stopped buffer adds nothing
    ASSERT_EQ(bench.output.size(), 2u * (5 * 8820 + 44100));
    EXPECT_TRUE(std::equal(sound.begin(), sound.end(), bench.output.begin()));
    EXPECT_TRUE(std::all_of(bench.output.begin() + static_cast<std::ptrdiff_t>(sound.size()), bench.output.end(),
                            [](int16_t s) { return s == 0; }));
}

TEST(SoundChannel, ShortEffectIsPaddedWithSilenceBeforeItStops)
{
    // 0.3 s: the cursor passes the end during the second step, which finishes it.
    Bench bench;
    const std::vector<int16_t> sound = Tone(13230, 2);
    auto decoder = WavDecoder(WavOf(sound));
    ChannelPtr channel = NewChannel(bench.device, decoder.get());
    channel->Play(false);
    bench.Step(*channel);
    EXPECT_FALSE(channel->IsFinished());
    bench.Step(*channel);
    EXPECT_TRUE(channel->IsFinished());
    ASSERT_EQ(bench.output.size(), 2u * 17640);
    EXPECT_TRUE(std::equal(sound.begin(), sound.end(), bench.output.begin()));
    EXPECT_TRUE(std::all_of(bench.output.begin() + static_cast<std::ptrdiff_t>(sound.size()), bench.output.end(),
                            [](int16_t s) { return s == 0; }));
}

TEST(SoundChannel, EightBitSoundIsPaddedWithEightBitSilence)
{
    // Unsigned 8-bit silence is 0x80; zero bytes would be a full negative swing.
    Bench bench;
    WavFormat format;
    format.channels = 1;
    format.bits = 8;
    format.rate = 44100;
    Bytes data(4, 0x80);
    for (int i = 0; i < 4410; ++i)
        data.push_back(static_cast<uint8_t>(0x80 + 40 + i % 50));
    auto decoder = WavDecoder(MakeWav(format, data));
    ChannelPtr channel = NewChannel(bench.device, decoder.get());
    ASSERT_TRUE(channel->GetBuffer());
    channel->Play(false);
    bench.Step(*channel);
    EXPECT_TRUE(channel->IsFinished());
    for (size_t i = 0; i < 4410; ++i) {
        ASSERT_EQ(bench.output[2 * i], (40 + int(i % 50)) * 256) << i;
    }
    EXPECT_TRUE(std::all_of(bench.output.begin() + 2 * 4410, bench.output.end(), [](int16_t s) { return s == 0; }));
}

TEST(SoundChannel, LoopingSoundRepeatsWithoutAGapOverManyRingWraps)
{
    const struct {
        const char* name;
        size_t frames;
    } sizes[] = {{"shorter than a step", 3001}, {"shorter than the ring", 30870}, {"longer than the ring", 170000}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.name);
        Bench bench;
        const std::vector<int16_t> sound = Tone(size.frames, 2, 3);
        auto decoder = WavDecoder(WavOf(sound));
        ChannelPtr channel = NewChannel(bench.device, decoder.get());
        channel->SetLoop(true);
        channel->Play(false);
        // 12 s: four wraps of the three-second ring.
        for (int i = 0; i < 60; ++i) {
            bench.Step(*channel);
            ASSERT_EQ(channel->GetState(), cSoundChannel::StatePlaying) << "step " << i;
        }
        ASSERT_EQ(bench.output.size(), 2u * 60 * 8820);
        for (size_t i = 0; i < bench.output.size(); ++i) {
            ASSERT_EQ(bench.output[i], sound[i % sound.size()]) << "sample " << i;
        }
    }
}

TEST(SoundChannel, PlayWritesHalfASecondAndTheStepsWriteOnWithoutAGap)
{
    // Five seconds, longer than the ring: Play decodes only the first half
    // second, each step tops the ring up from where writing ended, and every
    // sample comes out once, in order.
    Bench bench;
    const std::vector<int16_t> sound = Tone(220500, 2, 5);
    auto decoder = WavDecoder(WavOf(sound));
    ChannelPtr channel = NewChannel(bench.device, decoder.get());
    channel->Play(false);
    EXPECT_EQ(channel->GetCursor().position, 4 + 44 + int64_t(0.5 * 176400)); // header, skipped bytes, 0.5 s
    int steps = 0;
    while (!channel->IsFinished() && steps < 100) {
        bench.Step(*channel);
        ++steps;
    }
    EXPECT_EQ(steps, 25);
    EXPECT_EQ(channel->GetConsumedBytes(), 5u * 176400);
    ASSERT_GE(bench.output.size(), sound.size());
    for (size_t i = 0; i < sound.size(); ++i) {
        ASSERT_EQ(bench.output[i], sound[i]) << "sample " << i;
    }
    EXPECT_TRUE(std::all_of(bench.output.begin() + static_cast<std::ptrdiff_t>(sound.size()), bench.output.end(),
                            [](int16_t s) { return s == 0; }));
}

TEST(SoundChannel, LateFirstStepPlaysSilenceThenGoesOnFromWhereWritingEnded)
{
    // The step comes after a whole second: past the first half second of
    // data the ring holds silence (nothing stale), and the sound then goes on
    // with its next sample. The ring is a fresh one, or the channel's own
    // holding its earlier play.
    for (const bool replay : {false, true}) {
        SCOPED_TRACE(replay ? "played again" : "fresh ring");
        Bench bench;
        const std::vector<int16_t> sound = Tone(132300, 2, 6); // 3 s
        auto decoder = WavDecoder(WavOf(sound));
        // Leave old data in the pooled buffer first.
        {
            auto noise = WavDecoder(WavOf(Tone(132300, 2, 9)));
            ChannelPtr first = NewChannel(bench.device, noise.get());
            first->Play(false);
        }
        ChannelPtr channel = NewChannel(bench.device, decoder.get());
        if (replay) {
            channel->Play(false);
            for (int i = 0; i < 3; ++i)
                bench.Step(*channel);
            bench.output.clear();
        }
        channel->Play(false);
        bench.Mix(44100);
        channel->Update(0.1f);
        for (int i = 0; i < 20; ++i)
            bench.Step(*channel);
        const size_t half = 2 * 22050, whole = 2 * 44100;
        ASSERT_GE(bench.output.size(), whole + sound.size() - half);
        for (size_t i = 0; i < half; ++i) {
            ASSERT_EQ(bench.output[i], sound[i]) << "sample " << i;
        }
        EXPECT_TRUE(std::all_of(bench.output.begin() + std::ptrdiff_t(half),
                                bench.output.begin() + std::ptrdiff_t(whole), [](int16_t s) { return s == 0; }));
        for (size_t i = half; i < sound.size(); ++i) {
            ASSERT_EQ(bench.output[whole + i - half], sound[i]) << "sample " << i;
        }
        EXPECT_TRUE(channel->IsFinished());
    }
}

TEST(SoundChannel, FadeOutStepsDownAndFinishes)
{
    Bench bench;
    auto decoder = WavDecoder(WavOf(Tone(1000, 2)));
    ChannelPtr channel = NewChannel(bench.device, decoder.get());
    channel->SetLoop(true);
    channel->Play(false);
    channel->FadeOut(0.5f);
    EXPECT_EQ(channel->GetState(), cSoundChannel::StateFadingOut);
    // 0.4/0.5, 0.3/0.5, 0.2/0.5, 0.1/0.5 of full volume, then silence.
    const int32_t expected[] = {
        cSoundChannel::VolumeToAttenuation(0.4f / 0.5f), cSoundChannel::VolumeToAttenuation(0.3f / 0.5f),
        cSoundChannel::VolumeToAttenuation(0.2f / 0.5f), cSoundChannel::VolumeToAttenuation(0.1f / 0.5f), -10000};
    EXPECT_EQ(expected[0], -999);
    for (int i = 0; i < 5; ++i) {
        bench.Step(*channel);
        EXPECT_NEAR(channel->GetBuffer()->GetVolume(), expected[i], 1) << "step " << i;
        EXPECT_EQ(channel->GetState(), cSoundChannel::StateFadingOut) << "step " << i;
        EXPECT_TRUE(channel->IsBufferPlaying());
    }
    bench.Step(*channel);
    EXPECT_TRUE(channel->IsFinished());
    EXPECT_FALSE(channel->IsBufferPlaying());
}

TEST(SoundChannel, MusicFadeInReachesFullVolumeAtTheSixthStepAndPlaysAtTheSeventh)
{
    Bench bench;
    auto decoder = WavDecoder(WavOf(Tone(1000, 2)));
    ChannelPtr channel = NewChannel(bench.device, decoder.get());
    channel->SetLoop(true);
    channel->Play(true);
    EXPECT_EQ(channel->GetState(), cSoundChannel::StateFadingIn);
    EXPECT_EQ(channel->GetBuffer()->GetVolume(), -10000);
    EXPECT_FALSE(channel->IsPlaying()); // fading in does not count as playing
    const int32_t expected[] = {-4166, -3333, -2500, -1666, -833, 0};
    for (int i = 0; i < 6; ++i) {
        bench.Step(*channel);
        EXPECT_NEAR(channel->GetBuffer()->GetVolume(), expected[i], 1) << "step " << i;
        EXPECT_EQ(channel->GetState(), cSoundChannel::StateFadingIn) << "step " << i;
    }
    bench.Step(*channel);
    EXPECT_EQ(channel->GetState(), cSoundChannel::StatePlaying);
    EXPECT_EQ(channel->GetBuffer()->GetVolume(), 0);
}

TEST(SoundChannel, FadeOutOfNoLengthGoesSilentAtOnce)
{
    Bench bench;
    auto decoder = WavDecoder(WavOf(Tone(1000, 2)));
    for (float seconds : {0.0f, -1.0f}) {
        ChannelPtr channel = NewChannel(bench.device, decoder.get());
        channel->SetLoop(true);
        channel->Play(false);
        channel->FadeOut(seconds);
        channel->Update(0.0f);
        EXPECT_EQ(channel->GetBuffer()->GetVolume(), -10000);
        EXPECT_TRUE(channel->IsFinished());
    }
}

TEST(SoundChannel, PoolOfFortyStereoBuffersThenOwnBuffersForOtherFormats)
{
    Bench bench;
    EXPECT_EQ(bench.device.GetPoolCount(), 40u);
    auto stereo = WavDecoder(WavOf(Tone(1000, 2)));
    WavFormat monoFormat;
    monoFormat.channels = 1;
    auto mono = WavDecoder(WavOf(Tone(1000, 1), monoFormat));
    WavFormat slowFormat;
    slowFormat.rate = 22050;
    auto slowStereo = WavDecoder(WavOf(Tone(1000, 2), slowFormat));

    std::vector<ChannelPtr> channels;
    for (int i = 0; i < 40; ++i) {
        channels.push_back(NewChannel(bench.device, stereo.get()));
        ASSERT_TRUE(channels.back()->GetBuffer()) << i;
        channels.back()->Play(false);
    }
    EXPECT_EQ(bench.device.GetFreeSlotCount(), 0u);
    ChannelPtr extra = NewChannel(bench.device, stereo.get());
    EXPECT_EQ(extra->GetBuffer(), nullptr); // the 41st stereo sound is not heard

    ChannelPtr monoChannel = NewChannel(bench.device, mono.get());
    ASSERT_TRUE(monoChannel->GetBuffer());
    EXPECT_EQ(monoChannel->GetBuffer()->GetBytes(), 3u * 88200);
    // A stereo sound of another rate cannot play from the pool (it would run at double speed).
    ChannelPtr slowChannel = NewChannel(bench.device, slowStereo.get());
    ASSERT_TRUE(slowChannel->GetBuffer());
    EXPECT_EQ(slowChannel->GetBuffer()->GetFormat().samplesPerSec, 22050u);
    EXPECT_EQ(bench.device.GetDedicatedCount(), 2u);

    monoChannel->Play(false);
    EXPECT_TRUE(monoChannel->IsBufferPlaying());
    bench.Step(*monoChannel);
    EXPECT_TRUE(monoChannel->IsFinished());

    monoChannel.reset();
    EXPECT_EQ(bench.device.GetDedicatedCount(), 1u);
    // A released pooled buffer is stopped and can be had again.
    platform::SoundBuffer* freed = channels.front()->GetBuffer();
    channels.erase(channels.begin());
    EXPECT_FALSE(freed->IsPlaying());
    EXPECT_EQ(bench.device.GetFreeSlotCount(), 1u);
    ChannelPtr again = NewChannel(bench.device, stereo.get());
    EXPECT_EQ(again->GetBuffer(), freed);
    bench.device.ReleaseBuffer(freed); // twice: ignored the second time, below
    bench.device.ReleaseBuffer(freed);
    EXPECT_EQ(bench.device.GetFreeSlotCount(), 1u);
}

// Sounds played one after another take the pool's buffers in turn, and each
// one's steps write its whole ring (its sound, then silence): back in the
// pool, a buffer holds no memory, so forty sounds leave the process about
// where it was rather than with every ring of the pool resident (three
// seconds of stereo each, 21 MB in all). A buffer taken again plays its new
// sound.
TEST(SoundChannel, BuffersBackInThePoolHoldNoMemory)
{
    if (RQX_SANITIZER_ALLOCATOR)
        GTEST_SKIP() << "a sanitizer's allocator holds freed memory back";
    Bench bench;
    const size_t pool = bench.device.GetPoolCount();
    const std::vector<int16_t> tone = Tone(1000, 2);
    auto stereo = WavDecoder(WavOf(tone));
    // The output of every step, in memory already.
    bench.output.resize((pool + 1) * 8820 * 2);
    bench.output.clear();
    const double before = kit::ResidentBytes();
    for (size_t i = 0; i < pool; ++i) {
        ChannelPtr channel = NewChannel(bench.device, stereo.get());
        ASSERT_TRUE(channel->GetBuffer());
        channel->Play(false);
        bench.Step(*channel);
    }
    const double after = kit::ResidentBytes();
    EXPECT_LT(after - before, 4e6) << "from " << before / 1e6 << " MB to " << after / 1e6 << " MB";

    ChannelPtr again = NewChannel(bench.device, stereo.get());
    again->Play(false);
    const size_t at = bench.output.size();
    bench.Step(*again);
    EXPECT_TRUE(std::equal(tone.begin(), tone.end(), bench.output.begin() + std::ptrdiff_t(at)));
    EXPECT_TRUE(std::all_of(bench.output.begin() + std::ptrdiff_t(at + tone.size()), bench.output.end(),
                            [](int16_t s) { return s == 0; }));
}

TEST(SoundChannel, NoOutputGivesNoBuffer)
{
    cSoundDevice device(SoundOutput::None);
    EXPECT_EQ(device.GetPoolCount(), 0u);
    auto decoder = WavDecoder(WavOf(Tone(1000, 2)));
    ChannelPtr channel = NewChannel(device, decoder.get());
    EXPECT_EQ(channel->GetBuffer(), nullptr);
    channel->Play(false);
    EXPECT_FALSE(channel->IsPlaying());
    EXPECT_TRUE(channel->IsFinished()); // nothing anyone could wait for
}

TEST(SoundChannel, PauseThenFinishThenResumeStaysStopped)
{
    Bench bench;
    auto decoder = WavDecoder(WavOf(Tone(1000, 2)));
    ChannelPtr channel = NewChannel(bench.device, decoder.get());
    channel->SetLoop(true);
    channel->Play(false);
    channel->FadeOut(0.3f);
    channel->Pause();
    EXPECT_TRUE(channel->IsHalted());
    EXPECT_FALSE(channel->IsBufferPlaying());
    // The streaming thread goes on while paused: the fade completes.
    for (int i = 0; i < 4; ++i)
        channel->Update(0.1f);
    EXPECT_TRUE(channel->IsFinished());
    channel->Resume();
    EXPECT_FALSE(channel->IsHalted());
    EXPECT_FALSE(channel->IsBufferPlaying());
    bench.Mix(8820);
    EXPECT_TRUE(std::all_of(bench.output.begin(), bench.output.end(), [](int16_t s) { return s == 0; }));
}

TEST(SoundChannel, PauseAndResumeOnlyActOnce)
{
    Bench bench;
    const std::vector<int16_t> sound = Tone(2000, 2);
    auto decoder = WavDecoder(WavOf(sound));
    ChannelPtr channel = NewChannel(bench.device, decoder.get());
    channel->SetLoop(true);
    channel->Play(false);
    channel->Resume(); // not halted: nothing
    EXPECT_TRUE(channel->IsBufferPlaying());
    EXPECT_FALSE(channel->IsHalted());
    bench.Mix(1000);
    channel->Pause();
    channel->Pause(); // halted already: nothing
    EXPECT_FALSE(channel->IsBufferPlaying());
    bench.Mix(500); // paused: silence, the cursor stays
    channel->Tick(0.016f); // a paused channel is not taken for a finished one
    EXPECT_EQ(channel->GetState(), cSoundChannel::StatePlaying);
    channel->Resume();
    EXPECT_TRUE(channel->IsBufferPlaying());
    bench.Mix(1000);
    ASSERT_EQ(bench.output.size(), 2u * 2500);
    for (size_t i = 0; i < 2000; ++i) {
        ASSERT_EQ(bench.output[i], sound[i]) << i;
    }
    EXPECT_TRUE(std::all_of(bench.output.begin() + 2000, bench.output.begin() + 3000, [](int16_t s) { return s == 0; }));
    for (size_t i = 0; i < 2000; ++i) {
        ASSERT_EQ(bench.output[3000 + i], sound[(2000 + i) % sound.size()]) << i;
    }
}

TEST(SoundChannel, TickFinishesAPlayingChannelWhoseBufferStopped)
{
    Bench bench;
    auto decoder = WavDecoder(WavOf(Tone(1000, 2)));
    ChannelPtr channel = NewChannel(bench.device, decoder.get());
    channel->Play(false);
    channel->Tick(0.016f);
    EXPECT_EQ(channel->GetState(), cSoundChannel::StatePlaying);
    channel->GetBuffer()->Stop();
    channel->Tick(0.016f);
    EXPECT_TRUE(channel->IsFinished());
}
