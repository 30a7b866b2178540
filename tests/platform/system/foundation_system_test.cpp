/*
 * Exercises process-level services against the real system: the clock, folder lookup, the
 * single-instance lock, processor affinity and heap preparation. Where a result depends on the
 * environment, the test sets the variables itself, as nothing puts them back afterwards. The heap
 * tests run in child processes, so a prepared heap does not carry over into other tests, and they
 * report through the exit code. They judge the allocator from outside, by the process's resident
 * size and by the kernel's description of the mapping an address lies in.
 */
#include <gtest/gtest.h>

#include <thread>

#include <sched.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/system/Clock.h"
#include "platform/system/File.h"
#include "platform/system/InstanceLock.h"
#include "platform/system/Process.h"
#include "platform/system/SystemFolders.h"
#include "support/resident_memory.h"
#include "platform/system/SanitizerAllocator.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A null value removes the variable, which is a different case from setting it to an empty one.
// The change lasts for the rest of the process.
void SetOrUnset(const char* name, const char* value)
{
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

TEST(Clock, CounterNeverGoesBackAndFrequencyIsNanoseconds)
{
    EXPECT_EQ(platform::GetCounterFrequency(), 1000000000);
    int64_t previous = platform::GetCounter();
    for (int i = 0; i < 1000; ++i) {
        int64_t now = platform::GetCounter();
        // Equal readings are allowed, since two calls may fall within one tick; only a step back
        // fails.
        ASSERT_GE(now, previous);
        previous = now;
    }
    EXPECT_EQ(platform::SystemClock().Frequency(), platform::GetCounterFrequency());
    // Comparing with the last reading of the free function shows that the clock object counts on
    // the same time line, not from a start of its own.
    EXPECT_GE(platform::SystemClock().Counter(), previous);
}

TEST(SystemFolders, UserDataFolderTable)
{
    // An absolute XDG_DATA_HOME wins over HOME, and a relative one is ignored. Trailing slashes
    // are dropped before anything is appended, so HOME "/home/u/" gives "/home/u/.local/share" and
    // HOME "/" gives "/.local/share" without a doubled slash.
    struct Case {
        const char* xdgData;
        const char* home;
        std::string expected; // empty: the password database decides
    } cases[] = {
        {"/data/x", "/home/u", "/data/x"},
        {"/data/x/", "/home/u", "/data/x"},
        {nullptr, "/home/u", "/home/u/.local/share"},
        {"", "/home/u", "/home/u/.local/share"},
        {"relative/dir", "/home/u", "/home/u/.local/share"},
        {nullptr, "/home/u/", "/home/u/.local/share"},
        {nullptr, "/", "/.local/share"},
    };
    for (auto& c : cases) {
        SetOrUnset("XDG_DATA_HOME", c.xdgData);
        SetOrUnset("HOME", c.home);
        EXPECT_EQ(platform::GetUserDataFolder(), c.expected)
            << (c.xdgData ? c.xdgData : "(unset)") << " / " << (c.home ? c.home : "(unset)");
    }
}

TEST(SystemFolders, WithoutHomeThePasswordDatabaseIsUsed)
{
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    std::string folder = platform::GetUserDataFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.front(), '/');
    // 13 is the length of "/.local/share". The part before it depends on the account running the
    // test, so just the ending and the leading slash are checked.
    EXPECT_EQ(folder.substr(folder.size() - 13), "/.local/share");
}

TEST(SystemFolders, ExecutableFolderHoldsThisTest)
{
    std::string folder = platform::GetExecutableFolder();
    ASSERT_FALSE(folder.empty());
    // RQX_TEST_PROGRAM is joined to the folder as a file name, so it has to match the name this
    // test is built under.
    EXPECT_TRUE(fs::exists(fs::path(folder) / RQX_TEST_PROGRAM));
}

TEST(SystemFolders, RuntimeFolderFallsBackToTheUserDataFolder)
{
    kit::TempDir scratch("rqx-sys");
    // The table below keeps a pointer into this string, so it must stay unchanged while the cases
    // run.
    const std::string temp = scratch.Path();
    setenv("XDG_DATA_HOME", (temp + "/data").c_str(), 1);
    // The runtime folder is used when it is absolute and exists. Unset, relative or absent, it
    // gives way to the user data folder, which XDG_DATA_HOME fixes at temp + "/data".
    struct Case {
        const char* runtime;
        std::string expected;
    } cases[] = {
        {temp.c_str(), temp},
        {nullptr, temp + "/data"},
        {"relative", temp + "/data"},
        {"/nonexistent/rqx-runtime", temp + "/data"},
    };
    for (auto& c : cases) {
        SetOrUnset("XDG_RUNTIME_DIR", c.runtime);
        EXPECT_EQ(platform::GetRuntimeFolder(), c.expected) << (c.runtime ? c.runtime : "(unset)");
    }
}

TEST(SystemFolders, MakeFoldersCreatesParentsAndToleratesExisting)
{
    kit::TempDir scratch("rqx-sys");
    const std::string temp = scratch.Path();
    std::string deep = temp + "/a/b/c";
    EXPECT_TRUE(platform::MakeFolders(deep));
    EXPECT_TRUE(fs::is_directory(deep));
    // Asking again for a folder that is already there counts as success, so callers need not check
    // first.
    EXPECT_TRUE(platform::MakeFolders(deep));
    std::string file = temp + "/file";
    FILE* f = fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fclose(f);
    // Something existing at the path is not enough: a regular file there, or in place of a parent,
    // is a failure.
    EXPECT_FALSE(platform::MakeFolders(file));
    EXPECT_FALSE(platform::MakeFolders(file + "/below"));
    EXPECT_FALSE(platform::MakeFolders(""));
}

TEST(InstanceLock, FileNamesStayInsideTheFolder)
{
    struct Case {
        const char* name;
        // Slashes and a leading dot become underscores, while later dots stay: "../../etc/passwd"
        // turns into "_._.._etc_passwd.lock". With no separator left, the name cannot lead out of
        // the folder.
        const char* file;
    } cases[] = {
        {"Sample_2my_project", "Sample_2my_project.lock"},
        {"../../etc/passwd", "_._.._etc_passwd.lock"},
        {"/abs", "_abs.lock"},
        {".hidden", "_hidden.lock"},
        {"", "_.lock"},
        {"a b", "a_b.lock"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(platform::InstanceLock::FileNameFor(c.name), c.file) << c.name;
    }
}

TEST(InstanceLock, SecondHolderIsRefusedUntilTheFirstReleases)
{
    kit::TempDir scratch("rqx-sys");
    const std::string temp = scratch.Path();
    platform::InstanceLock first, second;
    EXPECT_EQ(first.AcquireIn(temp, "Sample_2my_project"), platform::InstanceLock::Acquired);
    EXPECT_TRUE(first.IsHeld());
    EXPECT_EQ(first.GetPath(), temp + "/Sample_2my_project.lock");
    // The refusal must work between two objects of one process as well. POSIX fcntl record locks
    // alone would not do, as they never conflict within the process that owns them.
    EXPECT_EQ(second.AcquireIn(temp, "Sample_2my_project"), platform::InstanceLock::AlreadyRunning);
    EXPECT_FALSE(second.IsHeld());

    // Another process is refused too.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        platform::InstanceLock inChild;
        // _exit skips destructors and exit handlers, so the child does not run the clean-up of the
        // parent's scratch folder or of the test framework. Its verdict travels back as exit code
        // 0 or 1.
        _exit(inChild.AcquireIn(temp, "Sample_2my_project") == platform::InstanceLock::AlreadyRunning ? 0 : 1);
    }
    int status = 0;
    // Waiting here, before first is released, makes sure the child made its attempt while the lock
    // was still held.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // Another name means another file in the same folder, so it is free even though first still
    // holds its own.
    platform::InstanceLock other;
    EXPECT_EQ(other.AcquireIn(temp, "Other_class"), platform::InstanceLock::Acquired);

    first.Release();
    // The object refused earlier is used again, so a refusal must leave it able to acquire later.
    EXPECT_EQ(second.AcquireIn(temp, "Sample_2my_project"), platform::InstanceLock::Acquired);
}

TEST(InstanceLock, FailuresAreNotMistakenForAnotherInstance)
{
    kit::TempDir scratch("rqx-sys");
    const std::string temp = scratch.Path();
    // A lock path that is a folder cannot be opened: a failure, not "already running".
    fs::create_directories(temp + "/Busy.lock");
    // One object goes through all the failures below, so each attempt has to start afresh after
    // the one before.
    platform::InstanceLock lock;
    EXPECT_EQ(lock.AcquireIn(temp, "Busy"), platform::InstanceLock::Failed);
    EXPECT_NE(lock.GetError(), 0);
    // A symbolic link is not followed.
    fs::create_symlink(temp + "/target", temp + "/Link.lock");
    EXPECT_EQ(lock.AcquireIn(temp, "Link"), platform::InstanceLock::Failed);
    // The link dangles, so an open that followed it while creating the file would have made the
    // target. Its absence shows that nothing went through the link.
    EXPECT_FALSE(fs::exists(temp + "/target"));
    // A folder that cannot be made (a file stands in its way): the failure
    // still names the lock it was for.
    kit::WriteText(temp + "/file", "x");
    EXPECT_EQ(lock.AcquireIn(temp + "/file/sub", "Sample"), platform::InstanceLock::Failed);
    EXPECT_EQ(lock.GetPath(), temp + "/file/sub/Sample.lock");
    EXPECT_EQ(lock.GetError(), ENOTDIR);
}

TEST(InstanceLock, UsesTheRuntimeFolderAndCreatesTheFallback)
{
    kit::TempDir scratch("rqx-sys");
    const std::string temp = scratch.Path();
    unsetenv("XDG_RUNTIME_DIR");
    // Neither "share" nor "deeper" exists yet, so acquiring has to create both levels before it
    // can make the lock file.
    setenv("XDG_DATA_HOME", (temp + "/share/deeper").c_str(), 1);
    platform::InstanceLock lock;
    EXPECT_EQ(lock.Acquire("Sample_2my_project"), platform::InstanceLock::Acquired);
    EXPECT_EQ(lock.GetPath(), temp + "/share/deeper/Sample_2my_project.lock");
    struct stat st{};
    ASSERT_EQ(stat(lock.GetPath().c_str(), &st), 0);
    // The mask drops the file type bits from st_mode; what remains must be read and write for the
    // owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    lock.Release();
}

// Counts the processors the calling thread may run on, since pid 0 means the caller itself, or
// gives -1 when the mask cannot be read.
int CountAllowed()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return -1;
    return CPU_COUNT(&set);
}

TEST(Process, TheMainThreadKeepsEveryProcessorItMayRunOn)
{
    const int before = CountAllowed();
    // Rules out -1, which would otherwise compare equal to a second failure below and let the test
    // pass.
    ASSERT_GT(before, 0);
    platform::SetMainThreadAffinity();
    EXPECT_EQ(CountAllowed(), before) << "a pinned main thread waits behind every other job on its processor";
    int born = -1;
    // A new thread inherits the affinity of the thread that starts it, so a pinned main thread
    // would pass its narrow mask on to each worker.
    std::thread([&] { born = CountAllowed(); }).join();
    EXPECT_EQ(born, before);
    EXPECT_TRUE(platform::BeginTimerPeriod(1));
}

// The mapping of /proc/self/smaps that holds address: its name and flags.
struct Mapping {
    // Both stay empty when no mapping holds the address; name is also empty for an anonymous
    // mapping.
    std::string name, flags;
};

// In smaps a header line with the address range is followed by "Field: value" lines for that
// mapping. The loop remembers whether the latest header covered the address and takes the flags
// from the fields that follow it.
Mapping MappingOf(const void* address)
{
    std::ifstream smaps("/proc/self/smaps");
    const auto at = reinterpret_cast<unsigned long>(address);
    Mapping found;
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        unsigned long low = 0, high = 0;
        // A header has its first space before its first colon, as in "7f00-7f10 rw-p 0 08:01",
        // while a field such as "VmFlags: rd" has the colon first. This keeps a field whose text
        // happens to scan as hex from passing for a header.
        if (std::sscanf(line.c_str(), "%lx-%lx ", &low, &high) == 2 && line.find(':') > line.find(' ')) {
            // The end address is exclusive: with a range of 1000-2000, address 2000 belongs to the
            // next mapping.
            inside = low <= at && at < high;
            if (inside) {
                const size_t slash = line.find_first_of("/[");
                found.name = slash == std::string::npos ? std::string() : line.substr(slash);
            }
        } else if (inside && line.rfind("VmFlags:", 0) == 0) {
            // "VmFlags:" is eight characters long, so the space after it is kept, and another is
            // added at the end. A flag can then be found as a whole word, such as " hg ", even in
            // last place.
            found.flags = line.substr(8) + " ";
        }
    }
    return found;
}

// Why the prepared heap cannot be looked at here (null when it can).
const char* WhyNoPreparedHeap()
{
    if (RQX_SANITIZER_ALLOCATOR)
        return "a sanitizer's allocator keeps its own heap";
    // Without this folder the kernel has no transparent large pages, and the "hg" flag the tests
    // look for could not appear.
    if (!fs::exists("/sys/kernel/mm/transparent_hugepage"))
        return "this kernel has no large pages for ordinary memory";
    return nullptr;
}

// Whether a 4 MB block comes from the main heap, in a part marked for large pages.
bool BlockFromLargePages()
{
    // By default glibc serves a block this large from a mapping of its own, outside "[heap]", so
    // the name check fails unless the heap was prepared.
    auto* block = static_cast<char*>(std::malloc(4 << 20));
    std::memset(block, 1, 4 << 20);
    // Looks 2 MB into the block, away from its edges, where a neighbouring mapping with other
    // flags might begin. It has to happen before the free, while the block is still in place.
    const Mapping mapping = MappingOf(block + (2 << 20));
    std::fprintf(stderr, "mapping %s flags %s\n", mapping.name.c_str(), mapping.flags.c_str());
    std::free(block);
    return mapping.name == "[heap]" && mapping.flags.find(" hg ") != std::string::npos;
}

// In a child process (the settings are process-wide): a 4 MB block comes
// from the main heap, in the part marked for large pages.
TEST(Process, PreparedHeapGivesLargeBlocksFromLargePages)
{
    if (const char* why = WhyNoPreparedHeap())
        GTEST_SKIP() << why;
    EXPECT_EXIT(
        {
            platform::PrepareHeap();
            std::_Exit(BlockFromLargePages() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

using kit::ResidentBytes;

// In a child process: 64 MB of blocks taken and touched on another thread
// (its own heap) and on the main thread, then freed, stay resident in the
// prepared heap until it gives its free memory back; after that a 4 MB block
// still comes from the main heap's large pages.
TEST(Process, ReleasedFreeMemoryLeavesTheProcessAndTheHeapStaysPrepared)
{
    if (const char* why = WhyNoPreparedHeap())
        GTEST_SKIP() << why;
    // The 64 blocks come to about 67 million bytes. Freeing them may lower the resident size by
    // less than 8 million, and the release must then take off more than 48 million, which leaves
    // room for pages the heap still needs.
    EXPECT_EXIT(
        {
            platform::PrepareHeap();
            constexpr size_t kBlock = 1 << 20;
            std::vector<char*> blocks;
            auto take = [&blocks](int count) {
                for (int i = 0; i < count; ++i) {
                    auto* block = static_cast<char*>(std::malloc(kBlock));
                    // Untouched pages take no physical memory, so without this write the blocks
                    // would hardly show in the resident size.
                    std::memset(block, 1, kBlock);
                    // Both threads add to the one vector without a lock, which works because the
                    // first is joined before the second call.
                    blocks.push_back(block);
                }
            };
            std::thread([&] { take(32); }).join();
            take(32);
            const double taken = ResidentBytes();
            for (char* block : blocks)
                std::free(block);
            const double freed = ResidentBytes();
            platform::ReleaseFreeMemory();
            const double released = ResidentBytes();
            std::fprintf(stderr, "taken %.1f MB, freed %.1f MB, released %.1f MB\n", taken / 1e6, freed / 1e6,
                         released / 1e6);
            const bool kept = freed > taken - 8e6;
            const bool given = released < freed - 48e6;
            std::_Exit(kept && given && BlockFromLargePages() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// In a child process set up as the program is: large blocks taken and
// written on another thread (as a room's pictures are on the loader's) come
// zeroed, and leave the process as soon as they are freed on the main thread,
// rather than staying resident in that thread's heap; a block of whole large
// pages starts on one and is marked for them.
TEST(Process, LargeBlocksComeZeroedAndLeaveTheProcessWhenFreed)
{
    if (const char* why = WhyNoPreparedHeap())
        GTEST_SKIP() << why;
    EXPECT_EXIT(
        {
            platform::PrepareHeap();
            bool ok = true;
            constexpr int kBlocks = 8;
            // Whole large pages, with a part of one, with an odd tail.
            for (const size_t size : {size_t(2) << 20, size_t(3) << 20, (size_t(4) << 20) + 4096 + 7}) {
                std::vector<char*> blocks;
                std::thread([&] {
                    for (int i = 0; i < kBlocks; ++i) {
                        auto* block = static_cast<char*>(platform::AllocateLargeBlock(size));
                        // The zero check has to come before the memset below, and the && keeps a
                        // null block from being read.
                        ok &= block && std::all_of(block, block + size, [](char c) { return c == 0; });
                        if (block)
                            std::memset(block, 1, size);
                        blocks.push_back(block);
                    }
                }).join();
                const double taken = ResidentBytes();
                for (char* block : blocks)
                    platform::FreeLargeBlock(block, size);
                // ReleaseFreeMemory is not called in between, so the drop must come from
                // FreeLargeBlock itself.
                const double freed = ResidentBytes();
                std::fprintf(stderr, "%zu bytes x %d: taken %.1f MB, freed %.1f MB\n", size, kBlocks, taken / 1e6,
                             freed / 1e6);
                // For eight 2 MB blocks, 16,777,216 bytes, the resident size must fall by more
                // than about 15.1 million. The tenth left over absorbs other changes in the
                // process. A miss just clears ok, so the remaining sizes are still run and
                // printed.
                ok &= taken - freed > 0.9 * double(kBlocks * size);
            }
            constexpr size_t kLargePage = size_t(2) << 20;
            auto* block = static_cast<char*>(platform::AllocateLargeBlock(2 * kLargePage));
            std::memset(block, 1, 2 * kLargePage);
            const Mapping mapping = MappingOf(block + kLargePage);
            std::fprintf(stderr, "block at %p, flags %s\n", static_cast<void*>(block), mapping.flags.c_str());
            ok &= reinterpret_cast<uintptr_t>(block) % kLargePage == 0 && mapping.flags.find(" hg ") != std::string::npos;
            platform::FreeLargeBlock(block, 2 * kLargePage);
            std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}
