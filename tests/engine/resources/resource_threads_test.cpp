// Lookups and releases from several threads at once: every load is paired
// with one unload, and no resource is ever loaded twice or unloaded while
// unloaded.
#include <gtest/gtest.h>

#include <random>
#include <thread>
#include <vector>

#include "resource_support.h"
#include "engine/resources/cResourceHandle.h"
#include "support/bounded_wait.h"

using namespace rtest;

TEST(ResourceThreads, LookupsAndReleasesPairLoadsWithUnloads)
{
    RegisterFakeKinds();
    // The counters outlive a test, so loads left from earlier ones would upset the totals below.
    CountingResource::loads = CountingResource::unloads = CountingResource::misuse = 0;
    TempDir folder{"rqx-res"};
    constexpr int kResources = 6;
    for (int i = 0; i < kResources; ++i)
        folder.Write("data/r" + std::to_string(i) + ".fake", "payload " + std::to_string(i));
    cResourceManager* manager = cResourceManager::GetInstance();
    manager->Mount(folder / "data");

    constexpr int kThreads = 4;
    constexpr int kRounds = 4000;
    std::atomic<int> wrongBytes{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Fixed seeds 1 to 4 give each thread the same sequence of names on every run; only
            // the interleaving varies.
            std::mt19937 rng(t + 1);
            for (int i = 0; i < kRounds; ++i) {
                const int k = int(rng() % kResources);
                const std::string name = "r" + std::to_string(k);
                // Rounds 0, 3, 6 and so on, 1334 of 4000, go through handles: the name takes one
                // reference and the copy a second, and both are given back at the end of the
                // scope. The other rounds pair GetResource with ReleaseResource by hand.
                if (i % 3 == 0) {
                    cResourceHandle<CountingResource> h(name);
                    cResourceHandle<CountingResource> copy(h);
                    (void)copy;
                    continue;
                }
                CountingResource* r = manager->GetResource<CountingResource>(name);
                // A failed lookup holds no reference, so it is counted and the release is skipped.
                if (!r) {
                    ++wrongBytes;
                    continue;
                }
                // Loaded and intact while this thread holds it.
                if (!r->IsLoaded() || r->GetBytes() != ToBytes("payload " + std::to_string(k)))
                    ++wrongBytes;
                manager->ReleaseResource(r);
            }
        });
    }
    // A deadlock between the threads fails here, not by the test time-out.
    ASSERT_TRUE(kit::FinishesWithin(
        [&] {
            for (auto& thread : threads)
                thread.join();
        },
        "the lookup threads"));

    // Workers only count failures in an atomic, and the checks run here once all of them are
    // joined.
    EXPECT_EQ(wrongBytes, 0);
    EXPECT_EQ(CountingResource::misuse, 0);
    // Without this, a run that loaded nothing would pass the next check as 0 equal to 0.
    EXPECT_GT(CountingResource::loads, 0);
    EXPECT_EQ(CountingResource::loads, CountingResource::unloads);
    for (int i = 0; i < kResources; ++i) {
        // Find takes no reference, unlike GetResource, so the count read below is what the threads
        // left behind.
        auto* r = ResourceRegistry<CountingResource>::Find("r" + std::to_string(i));
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->GetRefCount(), 0);
        EXPECT_FALSE(r->IsLoaded());
    }
}
