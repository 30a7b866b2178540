// Sound resources and the sound player: instances by handle, their lives
// from Play to the Update after they stopped, and sounds held in memory or
// streamed from pack files.

#include <gtest/gtest.h>

#include "sound_support.h"
#include "engine/core/cStream.h"
#include "engine/resources/cResourceManager.h"
#include "engine/sound/cSoundChannel.h"
#include "engine/sound/cSoundManager.h"
#include "engine/sound/cSoundPlayer.h"

using namespace stest;

namespace {

// Builds the data part of a WAV file: four zero bytes, then the samples. The decoder skips those
// four bytes, so a file of 300000 bytes decodes to 299952: 44 bytes of header and these 4 are not
// sound.
Bytes WavData(const std::vector<int16_t>& samples)
{
    Bytes data(4, 0);
    const Bytes pcm = ToBytes(samples);
    data.insert(data.end(), pcm.begin(), pcm.end());
    return data;
}

class SoundPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The length is chosen against the rig's step of 0.2 s: the click is still playing after
        // one step and over after two.
        folder.Write("data/click.wav", MakeWav(WavFormat{}, WavData(Tone(13230, 2)))); // 0.3 s
        folder.Write("data/hum.ogg", EncodeOgg(2, 44100, Tone(22050, 2, 4)));
        // Not a sound at all, so a handle to it is valid but has no decoder.
        folder.Write("data/noise.wav", Bytes(300, 9));
        rig = std::make_unique<SoundRig>();
        cResourceManager::GetInstance()->Mount(folder / "data");
        player = cSoundPlayer::GetInstance();
    }
    void TearDown() override { rig.reset(); }

    // One frame of the game: the manager's update, then the player's.
    void Frame()
    {
        // Moves neither the clock nor the streaming; rig->Step() does that. One frame is enough to
        // drop a finished channel and then the instance that used it.
        rig->Manager()->Update(0.016f);
        player->Update();
    }

    TempDir folder{"rqx-sound"};
    std::unique_ptr<SoundRig> rig;
    cSoundPlayer* player = nullptr;
};

}

TEST_F(SoundPlayerTest, PlayTwiceGivesTwoInstancesThatStopTogether)
{
    cSoundHandle click("click");
    ASSERT_TRUE(click);
    player->Play(click);
    player->Play(click);
    EXPECT_EQ(player->GetInstanceCount(), 2u);
    EXPECT_EQ(rig->Manager()->GetEffectChannels().size(), 2u);
    EXPECT_TRUE(player->HasSound(click));
    EXPECT_TRUE(player->IsSoundPlaying(click));
    // One reference for the local handle and one for each of the two plays.
    EXPECT_EQ(click->GetRefCount(), 3);

    player->StopSound(click);
    // StopSound removes the channels at once, while the player keeps its instances, and with them
    // their references, until its own update.
    EXPECT_TRUE(rig->Manager()->GetEffectChannels().empty());
    EXPECT_TRUE(player->HasSound(click)); // until the next update
    EXPECT_FALSE(player->IsSoundPlaying(click));
    Frame();
    EXPECT_FALSE(player->HasSound(click));
    EXPECT_EQ(player->GetInstanceCount(), 0u);
    EXPECT_EQ(click->GetRefCount(), 1);
}

TEST_F(SoundPlayerTest, AnEffectLivesUntilTheFrameAfterItFinished)
{
    cSoundHandle click("click");
    player->Play(click);
    rig->Step();
    Frame();
    EXPECT_TRUE(player->HasSound(click));
    // Two steps make 0.4 s, past the 0.3 s of the click. The channel is now finished, but the
    // instance still counts until Frame() runs.
    rig->Step(); // passes the end: the streaming step finishes it
    EXPECT_TRUE(player->HasSound(click));
    Frame();
    EXPECT_FALSE(player->HasSound(click));
    EXPECT_TRUE(rig->Manager()->GetEffectChannels().empty());
    // 40 is the size of the whole pool, so the effect has given its buffer back.
    EXPECT_EQ(rig->Manager()->GetDevice().GetFreeSlotCount(), 40u);
}

TEST_F(SoundPlayerTest, FadingOutCountsAsNotPlayingButStillThere)
{
    cSoundHandle hum("hum");
    ASSERT_TRUE(hum && hum->GetDecoder());
    // Looping matters: the hum is 0.5 s long and would otherwise end by itself during the steps
    // below, hiding what the fade does.
    player->Play(hum, true);
    rig->Step();
    EXPECT_TRUE(player->IsSoundPlaying(hum));
    player->FadeOutSound(hum, 0.3f);
    EXPECT_FALSE(player->IsSoundPlaying(hum));
    EXPECT_TRUE(player->HasSound(hum));
    // A fade of 0.3 s moves 0.1 s per step, so the third step reaches silence and only the fourth,
    // after the loop, finishes the channel.
    for (int i = 0; i < 3; ++i) {
        rig->Step();
        Frame();
        EXPECT_TRUE(player->HasSound(hum)) << i;
    }
    rig->Step();
    Frame();
    EXPECT_FALSE(player->HasSound(hum));
}

TEST_F(SoundPlayerTest, LoopingEffectPlaysOnUntilStopped)
{
    cSoundHandle click("click");
    player->Play(click, true);
    // Forty steps are 8 s, more than 26 rounds of the 0.3 s click, so the loop point is crossed
    // many times and at different places within a step.
    for (int i = 0; i < 40; ++i) {
        rig->Step();
        Frame();
        ASSERT_TRUE(player->IsSoundPlaying(click)) << i;
    }
    player->StopSound(click);
    Frame();
    EXPECT_FALSE(player->HasSound(click));
}

TEST_F(SoundPlayerTest, ClearForgetsEverything)
{
    cSoundHandle click("click"), hum("hum");
    player->Play(click, true);
    player->Play(hum, true);
    // Unlike StopSound, Clear() drops the instances at once, without waiting for an update.
    player->Clear();
    EXPECT_EQ(player->GetInstanceCount(), 0u);
    EXPECT_FALSE(player->HasSound(click));
    EXPECT_FALSE(player->HasSound(hum));
    EXPECT_TRUE(rig->Manager()->GetEffectChannels().empty());
    // Stopping or fading a sound that has no instance must do nothing, and must not create one.
    player->StopSound(click);
    player->FadeOutSound(hum, 1.0f);
    EXPECT_EQ(player->GetInstanceCount(), 0u);
}

TEST_F(SoundPlayerTest, InstancesOfOneSoundAreNotThoseOfAnother)
{
    cSoundHandle click("click"), hum("hum");
    player->Play(click, true);
    EXPECT_TRUE(player->HasSound(click));
    EXPECT_FALSE(player->HasSound(hum));
    player->StopSound(hum);
    EXPECT_TRUE(player->IsSoundPlaying(click));
}

TEST_F(SoundPlayerTest, EmptyHandlesAndUndecodableSounds)
{
    cSoundHandle none;
    // An empty handle makes no instance at all, whereas the undecodable sound below gets one that
    // lasts until the next update.
    player->Play(none);
    EXPECT_EQ(player->GetInstanceCount(), 0u);
    EXPECT_FALSE(player->HasSound(none));
    EXPECT_FALSE(player->IsSoundPlaying(none));

    LogCatcher log;
    cSoundHandle noise("noise");
    ASSERT_TRUE(noise);
    EXPECT_EQ(noise->GetDecoder(), nullptr);
    EXPECT_TRUE(log.Contains("noise")) << log.Text();
    player->Play(noise);
    EXPECT_EQ(player->GetInstanceCount(), 1u); // an instance without a channel...
    EXPECT_FALSE(player->IsSoundPlaying(noise));
    Frame();
    EXPECT_EQ(player->GetInstanceCount(), 0u); // ...dropped by the next update
}

TEST_F(SoundPlayerTest, NoFreeBufferMeansNoChannel)
{
    cSoundHandle click("click");
    // One play more than the 40 buffers of the pool. All of them loop, so none frees its buffer,
    // and the last play gets an instance without a channel, which Frame() then drops.
    for (int i = 0; i < 41; ++i)
        player->Play(click, true);
    EXPECT_EQ(rig->Manager()->GetEffectChannels().size(), 40u);
    Frame();
    EXPECT_EQ(player->GetInstanceCount(), 40u);
}

TEST_F(SoundPlayerTest, TheDecoderLengthIsReadable)
{
    cSoundHandle click("click"), hum("hum");
    // 13230 frames at 44100 Hz. Counting the four leading bytes as one more frame would give about
    // 0.30002 and fail.
    EXPECT_FLOAT_EQ(click->GetDecoder()->LengthSeconds(), 0.3f);
    // One frame lasts about 0.000023 s, more than the tolerance, so the Ogg length must be right
    // to the frame.
    EXPECT_NEAR(hum->GetDecoder()->LengthSeconds(), 0.5f, 1e-5f);
}

TEST(SoundResource, SmallSoundsArePackedCompressedAndHeldLargeOnesStreamed)
{
    TempDir folder{"rqx-sound"};
    // 300000 bytes: compressible, 600000 bytes: stored.
    folder.Write("data/small.wav", MakeWav(WavFormat{}, WavData(Tone((300000 - 48) / 4, 2))));
    // The 48 bytes taken off are the 44-byte header and the four leading bytes, so the file is
    // exactly 600000 bytes long.
    folder.Write("data/large.wav", MakeWav(WavFormat{}, WavData(Tone((600000 - 48) / 4, 2))));
    SoundRig rig;
    cResourceManager* resources = cResourceManager::GetInstance();
    resources->Mount(folder / "data");
    {
        // The block lets go of both handles, so the sounds opened from the folder are unloaded
        // before the pack is mounted.
        cSoundHandle small("small"), large("large");
        ASSERT_TRUE(small && large);
        EXPECT_EQ(small->GetSource().GetSize(), 300000u);
        EXPECT_TRUE(small->IsCompressible());
        EXPECT_FALSE(large->IsCompressible());
        // From a folder both are streamed from their files.
        EXPECT_EQ(dynamic_cast<cMemoryStream*>(small->GetDecoder()->GetSourceStream()), nullptr);
    }
    ASSERT_TRUE(resources->WritePackFile(folder / "data", folder / "sounds.pack", 0));
    // Mounted later, the pack now answers for the same two names, which the methods and streams
    // below confirm.
    resources->Mount(folder / "sounds.pack");

    cSoundHandle small("small"), large("large");
    ASSERT_TRUE(small && large);
    // An empty method name means the entry is stored as it is.
    EXPECT_FALSE(small->GetSource().GetMethod().empty());
    EXPECT_TRUE(large->GetSource().GetMethod().empty());
    ASSERT_TRUE(small->GetDecoder() && large->GetDecoder());
    // The compressed sound is unpacked into memory, while the stored one is read through a view of
    // its 600000 bytes, WAV header included.
    EXPECT_NE(dynamic_cast<cMemoryStream*>(small->GetDecoder()->GetSourceStream()), nullptr);
    auto* view = dynamic_cast<cMemoryViewStream*>(large->GetDecoder()->GetSourceStream());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetSize(), 600000u);
    EXPECT_EQ(small->GetDecoder()->PcmBytes(), 300000u - 48);
    EXPECT_EQ(large->GetDecoder()->PcmBytes(), 600000u - 48);

    // Both play the same sound as from the folder.
    cSoundPlayer::GetInstance()->Play(large);
    rig.Steps(2);
    const std::vector<int16_t> expected = Tone((600000 - 48) / 4, 2);
    // Two steps of 8820 frames, 0.2 s each, in two channels. The size is asserted first because
    // the comparison runs over the output's length and must not pass the end of the expected
    // samples.
    ASSERT_EQ(rig.Output().size(), 2u * 2 * 8820);
    EXPECT_TRUE(std::equal(rig.Output().begin(), rig.Output().end(), expected.begin()));
}
