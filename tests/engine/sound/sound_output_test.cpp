// The whole path on a real output: SDL's "disk" driver writes what the mixer
// makes into a file, paced like a sound card, while the streaming thread
// refills the ring every 200 ms. Waits here only guard against a hang.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "sound_support.h"
#include "engine/core/Singletone.h"
#include "engine/resources/cResourceManager.h"
#include "engine/sound/cSoundManager.h"
#include "engine/sound/cSoundPlayer.h"

using namespace stest;

TEST(SoundOutput, TheDeviceWritesExactlyTheSoundPlayed)
{
    TempDir folder{"rqx-sound"};
    // A quarter of a second: the whole sound is in the first fill of the
    // three-second ring, so only a streaming thread stalled for over two
    // seconds could change what is heard.
    const std::vector<int16_t> sound = Tone(11025, 2, 5);
    Bytes data(4, 0);
    const Bytes pcm = ToBytes(sound);
    data.insert(data.end(), pcm.begin(), pcm.end());
    folder.Write("data/beep.wav", MakeWav(WavFormat{}, data));
    const std::string out = folder / "out.raw";

    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    unsetenv("SDL_DISKAUDIODELAY"); // paced at the rate of the sound
    {
        cSoundManager::SetStartOptions({SoundOutput::System, true});
        cSoundManager* manager = cSoundManager::GetInstance();
        ASSERT_EQ(manager->GetDevice().GetDriverName(), "disk");
        cResourceManager::GetInstance()->Mount(folder / "data");
        cSoundPlayer* player = cSoundPlayer::GetInstance();
        cSoundHandle beep("beep");
        ASSERT_TRUE(beep);
        player->Play(beep);
        ASSERT_TRUE(player->HasSound(beep));
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (player->HasSound(beep) && std::chrono::steady_clock::now() < limit) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            manager->Update(0.01f);
            player->Update();
        }
        EXPECT_FALSE(player->HasSound(beep));
        beep.Reset();
        DeleteAllSingletons(); // closes the output file
    }

    const std::vector<int16_t> written = ToSamples(kit::ReadBytes(out));
    size_t first = 0;
    while (first + 1 < written.size() && written[first] == 0 && written[first + 1] == 0)
        first += 2;
    ASSERT_GE(written.size() - first, sound.size());
    EXPECT_TRUE(std::equal(sound.begin(), sound.end(), written.begin() + static_cast<std::ptrdiff_t>(first)));
    EXPECT_TRUE(std::all_of(written.begin() + static_cast<std::ptrdiff_t>(first + sound.size()), written.end(),
                            [](int16_t s) { return s == 0; }));
}
