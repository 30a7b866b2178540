// The real output device on SDL's drivers that need no sound card: "disk"
// (writes the mixed stream to a file, as fast as it is consumed) and "dummy"
// (consumes it in real time and discards it). Waits below are only guards
// against a hang; no result depends on how fast the machine is.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/crash/CrashHandler.h"
#include "audio_support.h"
#include "support/bounded_wait.h"
#include "support/temp_dir.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

using audiotest::kEngineFlags;

BufferDesc Desc(uint16_t channels, uint16_t bits, uint32_t rate, uint32_t bytes)
{
    return audiotest::PcmDesc(channels, bits, rate, bytes);
}

void Write(SoundBuffer& buffer, const std::vector<uint8_t>& bytes)
{
    void* p1 = nullptr;
    void* p2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    ASSERT_TRUE(buffer.Lock(0, static_cast<uint32_t>(bytes.size()), &p1, &n1, &p2, &n2));
    ASSERT_EQ(n1, bytes.size());
    std::memcpy(p1, bytes.data(), n1);
    ASSERT_TRUE(buffer.Unlock(p1, n1, p2, 0));
}

// Plays the sound once on the disk driver and returns everything the device wrote.
std::vector<uint8_t> PlayToFile(const BufferDesc& desc, const std::vector<uint8_t>& pcm, int32_t volume)
{
    kit::TempDir folder("rqx-audio");
    const fs::path file = fs::path(folder.Path()) / "out.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    {
        std::string report;
        auto device = AudioDevice::Open(&report, "");
        EXPECT_TRUE(device) << report;
        if (!device)
            return {};
        EXPECT_EQ(device->GetDriverName(), "disk");
        auto buffer = device->CreateBuffer(desc);
        EXPECT_TRUE(buffer);
        if (!buffer)
            return {};
        Write(*buffer, pcm);
        buffer->SetVolume(volume);
        buffer->Play(0);
        EXPECT_TRUE(kit::WaitUntil([&] { return !buffer->IsPlaying(); }, std::chrono::seconds(60)));
        buffer.reset();
        device.reset(); // closes the file
    }
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The frames that follow the device's leading silence.
std::vector<int16_t> AfterLeadingSilence(const std::vector<uint8_t>& bytes)
{
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    size_t first = 0;
    while (first + 1 < samples.size() && samples[first] == 0 && samples[first + 1] == 0)
        first += 2;
    return std::vector<int16_t>(samples.begin() + static_cast<std::ptrdiff_t>(first), samples.end());
}

}

TEST(AudioDevice, DiskOutputHoldsExactlyTheSoundPlayed)
{
    const uint32_t frames = 11025; // a quarter of a second
    std::vector<int16_t> sound(frames * 2);
    for (uint32_t i = 0; i < frames; ++i) {
        sound[2 * i] = static_cast<int16_t>(1000 + (i * 37) % 20000);
        sound[2 * i + 1] = static_cast<int16_t>(-1000 - static_cast<int32_t>((i * 53) % 15000));
    }
    std::vector<uint8_t> pcm(sound.size() * 2);
    std::memcpy(pcm.data(), sound.data(), pcm.size());

    const std::vector<uint8_t> written = PlayToFile(Desc(2, 16, 44100, frames * 4), pcm, 0);
    ASSERT_EQ(written.size() % kOutputFrameBytes, 0u);
    const std::vector<int16_t> tail = AfterLeadingSilence(written);
    ASSERT_GE(tail.size(), sound.size());
    EXPECT_TRUE(std::equal(sound.begin(), sound.end(), tail.begin()));
    EXPECT_EQ(std::count(tail.begin() + static_cast<std::ptrdiff_t>(sound.size()), tail.end(), 0),
              static_cast<std::ptrdiff_t>(tail.size() - sound.size()));
}

TEST(AudioDevice, DiskOutputHoldsTheMixerResultForAConvertedSound)
{
    // 8-bit mono at 22050 Hz and -6 dB: the device must write what the mixer
    // computes for it, whatever blocks the device asks for.
    const uint32_t frames = 5000;
    std::vector<uint8_t> pcm(frames);
    for (uint32_t i = 0; i < frames; ++i)
        pcm[i] = static_cast<uint8_t>(140 + (i * 7) % 110);
    const BufferDesc desc = Desc(1, 8, 22050, frames);

    auto reference = Mixer::Create();
    auto buffer = reference->CreateBuffer(desc);
    ASSERT_TRUE(buffer);
    Write(*buffer, pcm);
    buffer->SetVolume(-600);
    buffer->Play(0);
    std::vector<int16_t> expected(2 * 2 * frames + 64);
    reference->Mix(expected.data(), static_cast<uint32_t>(expected.size() / 2));
    ASSERT_FALSE(buffer->IsPlaying());
    while (!expected.empty() && expected.back() == 0)
        expected.pop_back();
    ASSERT_EQ(expected.size(), 2u * 2 * frames);

    const std::vector<int16_t> tail = AfterLeadingSilence(PlayToFile(desc, pcm, -600));
    ASSERT_GE(tail.size(), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), tail.begin()));
    EXPECT_EQ(std::count(tail.begin() + static_cast<std::ptrdiff_t>(expected.size()), tail.end(), 0),
              static_cast<std::ptrdiff_t>(tail.size() - expected.size()));
}

TEST(AudioDevice, FallsBackToTheSilentDriverAndItsBuffersAdvance)
{
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::string report;
    auto device = AudioDevice::Open(&report);
    ASSERT_TRUE(device) << report;
    EXPECT_EQ(device->GetDriverName(), "dummy");
    EXPECT_NE(report.find("no-such-driver"), std::string::npos) << report;

    // A one-shot buffer must finish on its own, or anything waiting for it hangs.
    auto buffer = device->CreateBuffer(Desc(2, 16, 44100, 2 * 4410 * 4));
    ASSERT_TRUE(buffer);
    buffer->Play(0);
    EXPECT_TRUE(kit::WaitUntil([&] { return !buffer->IsPlaying(); }, std::chrono::seconds(60)));
}

TEST(AudioDevice, TheMixingThreadHasAnAlternateSignalStack)
{
    // SDL's audio thread runs the mixer: a stack overflow there must reach the
    // crash handler, which needs a stack of its own on that thread.
    const int before = ThreadCrashStackCount();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string report;
    auto device = AudioDevice::Open(&report);
    ASSERT_TRUE(device) << report;
    auto buffer = device->CreateBuffer(Desc(2, 16, 44100, 2 * 441 * 4));
    ASSERT_TRUE(buffer);
    buffer->Play(0);
    ASSERT_TRUE(kit::WaitUntil([&] { return !buffer->IsPlaying(); }, std::chrono::seconds(60))); // mixed on the audio thread
    EXPECT_EQ(ThreadCrashStackCount(), before + 1);
    buffer.reset();
    device.reset(); // the audio thread ends, and its stack goes with it
    EXPECT_EQ(ThreadCrashStackCount(), before);
}

TEST(AudioDevice, NoDeviceAtAllGivesNoDevice)
{
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::string report;
    EXPECT_EQ(AudioDevice::Open(&report, "no-such-fallback"), nullptr);
    EXPECT_NE(report.find("no audio output"), std::string::npos) << report;
    EXPECT_EQ(AudioDevice::Open(&report, ""), nullptr);
}

TEST(AudioDevice, ManualDeviceAdvancesOnlyWhenMixed)
{
    auto device = AudioDevice::OpenManual();
    ASSERT_TRUE(device);
    EXPECT_EQ(device->GetDriverName(), "manual");
    auto buffer = device->CreateBuffer(Desc(1, 16, 44100, 100 * 2));
    ASSERT_TRUE(buffer);
    buffer->Play(kPlayLooping);
    uint32_t play = 1;
    buffer->GetCurrentPosition(&play, nullptr);
    EXPECT_EQ(play, 0u);
    std::vector<int16_t> out(2 * 30);
    device->GetMixer().Mix(out.data(), 30);
    buffer->GetCurrentPosition(&play, nullptr);
    EXPECT_EQ(play, 60u);

    device->SetFocus(false); // global-focus buffers go on
    device->GetMixer().Mix(out.data(), 30);
    buffer->GetCurrentPosition(&play, nullptr);
    EXPECT_EQ(play, 120u);
}
