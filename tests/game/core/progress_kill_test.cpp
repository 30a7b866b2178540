// Repeated saves of the progress in a process of their own, killed with
// SIGKILL at random instants (from a fixed seed, 60 times): after each kill
// the profile file is there and reads whole, as one of the generations the
// saver wrote, never a cut or a missing file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>

#include "engine/core/Singletone.h"
#include "engine/core/cConfigManager.h"
#include "game/core/cGameProgress.h"
#include "support/temp_dir.h"

namespace {

constexpr int kTries = 60;

// A progress of some size: every generation rewrites the whole file.
void Fill(cGameProgress& p, int generation)
{
    p.currentLocation = "generation " + std::to_string(generation);
    for (int i = 0; i < 40; ++i) {
        cLocationRecord& record = p.locationRecords["location" + std::to_string(i)];
        record.stateName = "state" + std::to_string(generation);
        record.objects.children.assign(20, cObjectState{"object", {}, true, true, "open", ""});
    }
}

// The saver: saves generation after generation until it is killed.
[[noreturn]] void SaveForever(const std::string& folder)
{
    cConfigManager::GetInstance()->SetValue("engine_directory", folder);
    cGameProgress p;
    p.SetName(u"saver");
    for (int generation = 1;; ++generation) {
        Fill(p, generation);
        p.Save();
    }
}

TEST(ProgressKill, ASaveKilledAtAnyInstantLeavesTheOldOrTheNewProfile)
{
    kit::TempDir dir{"rqx-progress-kill"};
    cConfigManager::GetInstance()->SetValue("engine_directory", dir.Path());
    {
        cGameProgress first;
        first.SetName(u"saver");
        Fill(first, 0);
        ASSERT_TRUE(first.Save());
    }
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> instant(0, 30000);
    for (int i = 0; i < kTries; ++i) {
        const pid_t saver = fork();
        ASSERT_GE(saver, 0);
        if (saver == 0)
            SaveForever(dir.Path());
        usleep(useconds_t(instant(random)));
        ASSERT_EQ(kill(saver, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(saver, &status, 0), saver);
        ASSERT_TRUE(WIFSIGNALED(status));

        cGameProgress loaded;
        loaded.SetName(u"saver");
        ASSERT_TRUE(loaded.Load()) << "try " << i;
        ASSERT_EQ(loaded.currentLocation.rfind("generation ", 0), 0u) << "try " << i;
        ASSERT_EQ(loaded.locationRecords.size(), 40u) << "try " << i;
    }
    DeleteAllSingletons();
}

} // namespace
