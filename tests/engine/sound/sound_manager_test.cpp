// The sound manager on a hand-run mixer and clock: music and its cross-fade,
// the volume keys of the configuration, focus, and teardown.

#include <gtest/gtest.h>

#include <algorithm>

#include "sound_support.h"
#include "engine/app/cWin32Application.h"
#include "engine/core/Singletone.h"
#include "engine/core/cConfigManager.h"
#include "engine/resources/cResourceManager.h"
#include "engine/sound/cSoundChannel.h"
#include "engine/sound/cSoundManager.h"
#include "engine/sound/cSoundPlayer.h"

using namespace stest;

namespace {

// Sounds in a folder root: "a" and "b" (looping music), "fx" (an effect of 0.5 s).
class SoundManagerTest : public ::testing::Test {
protected:
    // The tones differ in their last argument, so the files differ in content as well as in name.
    // The rig is built anew for each test, so volumes, channels and buffer slots start from the
    // same state.
    void SetUp() override
    {
        // Four zero bytes, one silent stereo frame of 16-bit samples, go in front of the tone in
        // each WAV. The decoder leaves them out of the sound, so lengths and volumes in the tests
        // refer to the tone alone.
        Bytes data(4, 0);
        const Bytes a = ToBytes(Tone(30000, 2, 1));
        const Bytes b = ToBytes(Tone(30000, 2, 2));
        const Bytes fx = ToBytes(Tone(22050, 2, 3));
        Bytes da = data, db = data, dfx = data;
        da.insert(da.end(), a.begin(), a.end());
        db.insert(db.end(), b.begin(), b.end());
        dfx.insert(dfx.end(), fx.begin(), fx.end());
        folder.Write("data/music/a.wav", MakeWav(WavFormat{}, da));
        folder.Write("data/music/b.wav", MakeWav(WavFormat{}, db));
        folder.Write("data/fx.wav", MakeWav(WavFormat{}, dfx));
        rig = std::make_unique<SoundRig>();
        cResourceManager::GetInstance()->Mount(folder / "data");
    }
    // The rig goes before the folder, which is destroyed with the fixture, so nothing still reads
    // a sound file when the directory is removed.
    void TearDown() override { rig.reset(); }

    cSoundManager* Manager() { return rig->Manager(); }
    // Returns a fresh copy of the list, oldest music first: during a cross-fade [0] is the
    // outgoing track and [1] the incoming one. The pointers belong to the manager; do not use one
    // after an Update() that drops its finished channel.
    std::vector<cSoundChannel*> Music() { return Manager()->GetMusicChannels(); }

    TempDir folder{"rqx-sound"};
    std::unique_ptr<SoundRig> rig;
};

}

TEST_F(SoundManagerTest, RegistersTheSoundKindAndBothVolumeKeys)
{
    // A sound is found by its file name alone: data/music/a.wav answers to "a", without folder or
    // extension.
    cSoundHandle a("a");
    ASSERT_TRUE(a);
    ASSERT_TRUE(a->GetDecoder());
    EXPECT_STREQ(a->GetTypeName(), "sound");
    const std::vector<std::string> saved = cConfigManager::GetInstance()->GetSavedKeys();
    EXPECT_NE(std::find(saved.begin(), saved.end(), "music_volume"), saved.end());
    EXPECT_NE(std::find(saved.begin(), saved.end(), "sound_volume"), saved.end());
    // The value comes back as the manager's own volume printed with six decimals, although no test
    // code has set the key yet.
    EXPECT_EQ(cConfigManager::GetInstance()->GetValue("music_volume"), "1.000000");
    EXPECT_EQ(Manager()->GetMusicVolume(), 1.0f);
    EXPECT_EQ(Manager()->GetSoundVolume(), 1.0f);
}

TEST_F(SoundManagerTest, PlayingTheSameMusicAgainChangesNothing)
{
    cSoundHandle a("a");
    Manager()->PlayMusic(a);
    // A fade moves by one sixth of full volume per step, so six steps reach full volume and the
    // seventh turns StateFadingIn into StatePlaying. The other tests use the same seven steps
    // before they look at settled music.
    rig->Steps(7); // the fade-in is over
    ASSERT_EQ(Music().size(), 1u);
    cSoundChannel* first = Music()[0];
    EXPECT_TRUE(first->IsPlaying());
    // Buffer volume is an attenuation: 0 is full volume and -10000 is silence.
    EXPECT_EQ(first->GetBuffer()->GetVolume(), 0);
    Manager()->PlayMusic(a);
    ASSERT_EQ(Music().size(), 1u);
    // The same pointer and an unchanged state show that the track was neither restarted nor faded
    // against itself.
    EXPECT_EQ(Music()[0], first);
    EXPECT_EQ(first->GetState(), cSoundChannel::StatePlaying);
}

TEST_F(SoundManagerTest, CrossFadeToAnotherTrack)
{
    cSoundHandle a("a"), b("b");
    Manager()->PlayMusic(a);
    rig->Steps(7);
    cSoundChannel* channelA = Music()[0];
    ASSERT_TRUE(channelA->IsPlaying());
    // Counted while A already holds one slot. During the cross-fade B takes a second one, so the
    // count falls by one and comes back to this number only once A's channel is dropped.
    const size_t freeBefore = Manager()->GetDevice().GetFreeSlotCount();

    Manager()->PlayMusic(b);
    ASSERT_EQ(Music().size(), 2u);
    cSoundChannel* channelB = Music()[1];
    EXPECT_EQ(channelA->GetState(), cSoundChannel::StateFadingOut);
    EXPECT_EQ(channelB->GetState(), cSoundChannel::StateFadingIn);
    // The new track starts silent and is raised by the streaming steps, not by PlayMusic itself.
    EXPECT_EQ(channelB->GetBuffer()->GetVolume(), -10000);

    // A: 5/6 .. 1/6 of full volume, silent at the sixth step, finished at the seventh.
    const int32_t aVolumes[] = {-833, -1666, -2500, -3333, -4166, -10000};
    // A volume v above the silent end gives -5000 * (1 - v). After the first step B is at 1/6, so
    // -5000 * 5/6 = -4166, and A at 5/6 gives -833. Volume 0 jumps to -10000 instead of following
    // the line to -5000.
    const int32_t bVolumes[] = {-4166, -3333, -2500, -1666, -833, 0};
    for (int i = 0; i < 6; ++i) {
        rig->Step();
        // One unit of tolerance covers the rounding of sixths to whole numbers.
        EXPECT_NEAR(channelA->GetBuffer()->GetVolume(), aVolumes[i], 1) << "step " << i;
        EXPECT_NEAR(channelB->GetBuffer()->GetVolume(), bVolumes[i], 1) << "step " << i;
        EXPECT_EQ(channelA->GetState(), cSoundChannel::StateFadingOut) << "step " << i;
        EXPECT_EQ(channelB->GetState(), cSoundChannel::StateFadingIn) << "step " << i;
    }
    // Reaching the end volume and ending the fade are separate steps: after the sixth both
    // channels still report a fade, and only the seventh finishes A and settles B.
    rig->Step();
    EXPECT_TRUE(channelA->IsFinished());
    EXPECT_FALSE(channelA->IsBufferPlaying());
    EXPECT_EQ(channelB->GetState(), cSoundChannel::StatePlaying);

    // A's buffer goes back to the pool at the next frame's update.
    EXPECT_EQ(Manager()->GetDevice().GetFreeSlotCount(), freeBefore - 1);
    // The streaming step only marks A as finished and stops its buffer. The manager's Update()
    // removes the channel and frees the slot, which is why channelA must not be used below this
    // line.
    Manager()->Update(0.016f);
    EXPECT_EQ(Music().size(), 1u);
    EXPECT_EQ(Music()[0], channelB);
    EXPECT_EQ(Manager()->GetDevice().GetFreeSlotCount(), freeBefore);
}

TEST_F(SoundManagerTest, MusicHoldsItsSoundUntilTheChannelIsGone)
{
    {
        cSoundHandle a("a");
        Manager()->PlayMusic(a);
    }
    // Find() gives a plain pointer and takes no reference, so the count of 1 below belongs to the
    // music channel alone, the local handle having gone with its block.
    cSoundResource* a = ResourceRegistry<cSoundResource>::Find("a");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->GetRefCount(), 1);
    EXPECT_TRUE(a->GetDecoder());
    rig->Steps(3);
    // The track is only half faded in here, after three steps of six, and its fade-out still has
    // to run to the end before the channel lets go.
    Manager()->FadeOutMusic();
    rig->Steps(7);
    Manager()->Update(0.016f);
    EXPECT_TRUE(Music().empty());
    // At zero references the decoder is dropped, but the resource object itself stays in the
    // registry, so the pointer can still be read.
    EXPECT_EQ(a->GetRefCount(), 0);
    EXPECT_EQ(a->GetDecoder(), nullptr); // unloaded
}

TEST_F(SoundManagerTest, FadeOutMusicFadesOnlyTheNewest)
{
    cSoundHandle a("a"), b("b");
    Manager()->PlayMusic(a);
    rig->Steps(7);
    Manager()->PlayMusic(b);
    // A is now two steps into its fade-out and B two steps into its fade-in, which lets the step
    // counts below tell the two fades apart.
    rig->Steps(2);
    cSoundChannel* channelA = Music()[0];
    cSoundChannel* channelB = Music()[1];
    const int32_t aVolume = channelA->GetBuffer()->GetVolume();
    Manager()->FadeOutMusic();
    EXPECT_EQ(channelB->GetState(), cSoundChannel::StateFadingOut);
    rig->Step();
    // A goes on with its own fade: quieter, not restarted.
    EXPECT_LT(channelA->GetBuffer()->GetVolume(), aVolume);
    // That makes seven steps for A (2 + 1 + 4) and five for B since FadeOutMusic. B's fade-out
    // takes its full length although B had only reached 2/6. No Update() runs in between, so both
    // pointers stay usable.
    rig->Steps(4);
    EXPECT_TRUE(channelA->IsFinished());
    EXPECT_FALSE(channelB->IsFinished());
    rig->Steps(2);
    EXPECT_TRUE(channelB->IsFinished());
}

TEST_F(SoundManagerTest, NewMusicWhileAnotherFadesOutDoesNotRestartThatFade)
{
    cSoundHandle a("a"), b("b");
    Manager()->PlayMusic(a);
    rig->Steps(7);
    Manager()->FadeOutMusic();
    // Four steps leave A at 2/6 of full volume, about -3333. The next step must bring 1/6, about
    // -4166, then silence, then the finished state.
    rig->Steps(4);
    cSoundChannel* channelA = Music()[0];
    const int32_t before = channelA->GetBuffer()->GetVolume();
    Manager()->PlayMusic(b);
    // Restarted, it would be back at 5/6 of full volume; going on, it is
    // silent at the next step and finished at the one after.
    rig->Step();
    EXPECT_LT(channelA->GetBuffer()->GetVolume(), before);
    rig->Step();
    EXPECT_EQ(channelA->GetBuffer()->GetVolume(), -10000);
    EXPECT_FALSE(channelA->IsFinished());
    rig->Step();
    EXPECT_TRUE(channelA->IsFinished());
}

TEST_F(SoundManagerTest, MusicVolumeKeyAsText)
{
    cSoundHandle a("a");
    Manager()->PlayMusic(a);
    rig->Steps(7);
    cConfigManager* config = cConfigManager::GetInstance();
    // Text is read as a number, kept as a whole percentage with the fraction cut off, and printed
    // back from that. So "0.57" becomes 56 %, reads back as 0.560000 and gives -5000 * 0.44 =
    // -2200. Text that is no number counts as 0, and one percent is already silent.
    const struct {
        const char* text;
        const char* readBack;
        int32_t attenuation;
    } table[] = {
        {"0.5", "0.500000", -2500},
        {"0.57", "0.560000", -2200}, // a value held just below 0.57 ends as 56 %
        {"1.0", "1.000000", 0},
        {"0.02", "0.010000", -10000}, // 1.99999.. % truncated
        {"abc", "0.000000", -10000},
        {"1e30", "10000.000000", 0}, // far out of range: clamped, never undefined
        {"0.25", "0.250000", -3750},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.text);
        // The new volume reaches the playing buffer inside SetValue; no streaming step or Update()
        // is needed before the checks.
        config->SetValue("music_volume", row.text);
        EXPECT_EQ(config->GetValue("music_volume"), row.readBack);
        EXPECT_EQ(Music()[0]->GetBuffer()->GetVolume(), row.attenuation);
    }
    // Depends on the last row of the table, "0.25"; a row added after it changes this value.
    EXPECT_EQ(Manager()->GetMusicVolume(), 0.25f);
    EXPECT_EQ(Manager()->GetSoundVolume(), 1.0f);
}

TEST_F(SoundManagerTest, SoundVolumeKeyReachesEffectsOnly)
{
    cSoundHandle a("a"), fx("fx");
    Manager()->PlayMusic(a);
    rig->Steps(7);
    // Looping keeps this channel in the list, so the effect started further down is at index 1.
    cSoundPlayer::GetInstance()->Play(fx, true);
    cConfigManager::GetInstance()->SetValue("sound_volume", "0.5");
    ASSERT_EQ(Manager()->GetEffectChannels().size(), 1u);
    EXPECT_EQ(Manager()->GetEffectChannels()[0]->GetBuffer()->GetVolume(), -2500);
    EXPECT_EQ(Music()[0]->GetBuffer()->GetVolume(), 0);
    // A new effect starts at the effect volume.
    cSoundPlayer::GetInstance()->Play(fx);
    EXPECT_EQ(Manager()->GetEffectChannels()[1]->GetBuffer()->GetVolume(), -2500);
    EXPECT_EQ(cConfigManager::GetInstance()->GetValue("sound_volume"), "0.500000");
}

TEST_F(SoundManagerTest, LosingFocusStopsEveryBufferAndRegainingItRestartsThoseThatPlayed)
{
    cSoundHandle a("a"), fx("fx");
    Manager()->PlayMusic(a);
    rig->Steps(7);
    cSoundPlayer* player = cSoundPlayer::GetInstance();
    player->Play(fx, true);   // a looping effect
    player->Play(fx);         // a one-shot effect that fades out while away
    // One step plays 0.2 s, less than the 0.5 s of the effect, so the one-shot is still running
    // when it is told to fade.
    rig->Step();
    std::vector<cSoundChannel*> effects = Manager()->GetEffectChannels();
    ASSERT_EQ(effects.size(), 2u);
    effects[1]->FadeOut(0.2f);

    Manager()->OnFocus(false);
    EXPECT_FALSE(Music()[0]->IsBufferPlaying());
    EXPECT_FALSE(effects[0]->IsBufferPlaying());
    EXPECT_FALSE(effects[1]->IsBufferPlaying());
    // Away: the streaming thread goes on (fades complete), the frames do not.
    for (int i = 0; i < 5; ++i)
        rig->StreamOnly();
    // Finished by its fade, not by reaching its end, since its buffer stood still the whole time.
    EXPECT_TRUE(effects[1]->IsFinished());

    Manager()->OnFocus(true);
    EXPECT_TRUE(Music()[0]->IsBufferPlaying());
    EXPECT_TRUE(effects[0]->IsBufferPlaying());
    EXPECT_FALSE(effects[1]->IsBufferPlaying()); // finished away: stays stopped
    Manager()->Update(0.016f);
    player->Update();
    // Only the looping effect is left: the manager drops the finished channel first, then the
    // player drops the instance that used it.
    EXPECT_EQ(player->GetInstanceCount(), 1u);
    EXPECT_TRUE(player->IsSoundPlaying(fx));
}

TEST(SoundManagerSetup, ListensToTheWindowsFocusWhileItLives)
{
    cWin32Application* app = cWin32Application::GetInstance();
    // Compared with a count taken beforehand, since the test does not assume that the list starts
    // empty.
    const size_t before = app->GetFocusListenerCount();
    ManualClock clock;
    app->SetClock(&clock);
    // Must come before the first GetInstance(), which creates the manager with these options.
    cSoundManager::SetStartOptions({SoundOutput::Manual, false});
    cSoundManager* manager = cSoundManager::GetInstance();
    EXPECT_EQ(app->GetFocusListenerCount(), before + 1);
    delete manager;
    EXPECT_EQ(app->GetFocusListenerCount(), before);
    // The configuration keys keep their last text and reach nothing.
    cConfigManager::GetInstance()->SetValue("music_volume", "0.3");
    // With a living manager this would read "0.300000"; the plain text shows that the key is no
    // longer tied to a volume.
    EXPECT_EQ(cConfigManager::GetInstance()->GetValue("music_volume"), "0.3");
    DeleteAllSingletons();
}

TEST_F(SoundManagerTest, StreamingStepsAreAtMostATenthOfASecond)
{
    cSoundHandle fx("fx");
    cSoundPlayer::GetInstance()->Play(fx, true);
    cSoundChannel* channel = Manager()->GetEffectChannels()[0];
    channel->FadeOut(1.0f);
    rig->StreamOnly(5.0); // a long stall counts as one step of 0.1 s
    // The fade lasts 1 s, so the capped step of 0.1 s leaves 0.9 of the volume, and the next 0.05
    // s, below the cap, leaves 0.85.
    EXPECT_NEAR(channel->GetBuffer()->GetVolume(), cSoundChannel::VolumeToAttenuation(0.9f), 1);
    rig->StreamOnly(0.05);
    EXPECT_NEAR(channel->GetBuffer()->GetVolume(), cSoundChannel::VolumeToAttenuation(0.85f), 1);
}

TEST_F(SoundManagerTest, UndecodableOrMissingMusicPlaysNothing)
{
    // A hundred equal bytes carry no WAV header. The file exists, so its handle is valid and only
    // decoding fails, unlike the missing name, whose handle is empty.
    folder.Write("data2/broken.wav", Bytes(100, 7));
    LogCatcher log;
    cResourceManager::GetInstance()->Mount(folder / "data2");
    cSoundHandle broken("broken"), missing("no_such_track");
    EXPECT_TRUE(broken);
    EXPECT_FALSE(missing);
    Manager()->PlayMusic(broken);
    Manager()->PlayMusic(missing);
    EXPECT_TRUE(Music().empty());
    EXPECT_TRUE(log.Contains("broken")) << log.Text();
}

TEST_F(SoundManagerTest, AnOggFileCutShortSaysSoAndPlaysWhatIsThere)
{
    const Bytes whole = EncodeOgg(2, 44100, Tone(44100, 2, 4));
    folder.Write("data3/whole.ogg", whole);
    // Keeps the first two thirds of the encoded bytes, so the headers survive and the stream ends
    // without its last pages.
    folder.Write("data3/cut.ogg", Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(whole.size() * 2 / 3)));
    LogCatcher log;
    cResourceManager::GetInstance()->Mount(folder / "data3");
    cSoundHandle whole_("whole"), cut("cut");
    ASSERT_TRUE(whole_);
    ASSERT_TRUE(cut);
    EXPECT_FALSE(log.Contains("whole")) << log.Text();
    EXPECT_TRUE(log.Contains("sound cut is damaged: the Ogg stream is cut short")) << log.Text();
    ASSERT_NE(cut->GetDecoder(), nullptr);
    // Only that something was decoded is checked, since how much survives depends on where the cut
    // falls among the Ogg pages.
    EXPECT_GT(cut->GetDecoder()->PcmBytes(), 0u);
}

TEST(SoundManagerSetup, ConfigurationValuesReadBeforeStart)
{
    // Set before the rig exists, so the keys are still plain text. The manager takes them over
    // when it is created and applies the same percentage rule: 0.57 is held as 0.56 and reads back
    // that way.
    cConfigManager::GetInstance()->SetValue("music_volume", "0.25");
    cConfigManager::GetInstance()->SetValue("sound_volume", "0.57");
    SoundRig rig;
    EXPECT_EQ(rig.Manager()->GetMusicVolume(), 0.25f);
    EXPECT_EQ(rig.Manager()->GetSoundVolume(), 0.56f);
    EXPECT_EQ(cConfigManager::GetInstance()->GetValue("sound_volume"), "0.560000");
}

TEST(SoundManagerSetup, StreamingThreadStartsAndStopsCleanly)
{
    ManualClock clock;
    cWin32Application::GetInstance()->SetClock(&clock);
    // Here the second option is true, unlike in the focus test above, so the streaming thread runs
    // and DeleteAllSingletons() has to end it before it can return.
    cSoundManager::SetStartOptions({SoundOutput::Manual, true});
    cSoundManager* manager = cSoundManager::GetInstance();
    EXPECT_TRUE(cSoundManager::IsAlive());
    EXPECT_FALSE(manager->GetDevice().IsSuspended());
    DeleteAllSingletons();
    EXPECT_FALSE(cSoundManager::IsAlive());
}

TEST(SoundManagerSetup, PlayerDeletedAfterTheManagerTouchesNothing)
{
    TempDir folder{"rqx-sound"};
    Bytes data(4, 0);
    const Bytes fx = ToBytes(Tone(4410, 2));
    data.insert(data.end(), fx.begin(), fx.end());
    folder.Write("data/fx.wav", MakeWav(WavFormat{}, data));
    auto rig = std::make_unique<SoundRig>();
    cResourceManager::GetInstance()->Mount(folder / "data");
    cSoundPlayer* player = cSoundPlayer::GetInstance();
    // The handle is a temporary, so from here on the player's instance and its channel keep the
    // sound in use.
    player->Play(cSoundHandle("fx"), true);
    ASSERT_EQ(player->GetInstanceCount(), 1u);
    // The manager goes first (the wrong order on purpose): its channels go
    // with it, and the player's later deletion must not reach them.
    delete rig->Manager();
    EXPECT_FALSE(cSoundManager::IsAlive());
    // The instance still refers to a channel that was deleted with the manager, so Clear() may
    // only forget it and must not stop it.
    player->Clear();
    EXPECT_EQ(player->GetInstanceCount(), 0u);
}
