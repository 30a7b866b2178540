/*
 * Checks the parsing of Linux memory map lines and the lookups built on it: listing modules,
 * finding the module of an address, telling code from data, and reading memory that may not be
 * there. Listings written to a temporary file give ListModules and MapsReader fixed input, down to
 * a line longer than the reader's buffer. The later tests ask about the running process itself and
 * compare with /proc/self/exe, with a function, a variable and a stack object of this program, and
 * with pages mapped for the purpose.
 */
#include <gtest/gtest.h>

#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include "platform/crash/ProcessMaps.h"
#include "support/temp_dir.h"

using platform::CrashModule;
using platform::MapsEntry;

namespace {

// The path comes as a pointer and a length, so the string is built from both instead of up to a
// NUL.
std::string PathOf(const MapsEntry& e) { return std::string(e.path, e.pathLength); }

// For a row with ok false the later fields are placeholders, since the test stops after the parse
// result.
struct LineCase {
    const char* line;
    bool ok;
    uint64_t start, end, offset;
    const char* perms; // r, w, x as "rwx" with '-' for absent
    const char* path;
};

// The accepted rows include paths with spaces, a missing path with and without the blank before
// it, and addresses with the top bit set. Refused are an empty line, a missing dash, permissions
// that break off, an offset that is not hex, a reversed range and a number too long for 64 bits.
const LineCase kMapsLinesCases[] = {
    LineCase{"55f06afce000-55f06afcf000 r-xp 00001000 fd:01 1234                       /opt/game/rqx",
             true, 0x55f06afce000, 0x55f06afcf000, 0x1000, "r-x", "/opt/game/rqx"},
    LineCase{"7f2b6e000000-7f2b6e021000 rw-p 00000000 00:00 0 ", true, 0x7f2b6e000000, 0x7f2b6e021000, 0, "rw-", ""},
    LineCase{"7f2b6e000000-7f2b6e021000 rw-p 00000000 00:00 0", true, 0x7f2b6e000000, 0x7f2b6e021000, 0, "rw-", ""},
    LineCase{"7ffd1000-7ffd2000 r--p 00000000 08:02 77   /home/a b/My Game/lib x.so (deleted)",
             true, 0x7ffd1000, 0x7ffd2000, 0, "r--", "/home/a b/My Game/lib x.so (deleted)"},
    LineCase{"ffffffffff600000-ffffffffff601000 --xp 00000000 00:00 0                  [vsyscall]",
             true, 0xffffffffff600000, 0xffffffffff601000, 0, "--x", "[vsyscall]"},
    LineCase{"", false, 0, 0, 0, "", ""},
    LineCase{"55f06afce000 55f06afcf000 r-xp 00001000 fd:01 1234 /x", false, 0, 0, 0, "", ""},
    LineCase{"55f06afce000-55f06afcf000 r-", false, 0, 0, 0, "", ""},
    LineCase{"55f06afce000-55f06afcf000 r-xp zz fd:01 1 /x", false, 0, 0, 0, "", ""},
    LineCase{"2000-1000 r-xp 00000000 fd:01 1 /x", false, 0, 0, 0, "", ""}, // end before start
    LineCase{"11112222333344445-1 r-xp 00000000 fd:01 1 /x", false, 0, 0, 0, "", ""}}; // 17 hex digits

TEST(CrashMapsLines, Parse)
{
    for (const LineCase& c : kMapsLinesCases) {
        SCOPED_TRACE(&c - kMapsLinesCases);
        MapsEntry e;
        std::string line = c.line;
        bool parsed = platform::ParseMapsLine(line.data(), line.size(), &e);
        EXPECT_EQ(parsed, c.ok) << c.line;
        // A wrong verdict has been reported by now, and the fields mean something only for a line
        // that was accepted.
        if (!parsed || !c.ok)
            continue;
        EXPECT_EQ(e.start, c.start);
        EXPECT_EQ(e.end, c.end);
        EXPECT_EQ(e.offset, c.offset);
        std::string perms = {e.readable ? 'r' : '-', e.writable ? 'w' : '-', e.executable ? 'x' : '-'};
        EXPECT_EQ(perms, c.perms);
        EXPECT_EQ(PathOf(e), c.path);
    }
}


// A listing with a library in several pieces, its zero-filled data, a
// second (read-only) view of the program, the vDSO and the stack.
const char kListing[] =
    "1000-2000 r--p 00000000 fd:01 10 /opt/game/rqx\n"
    "2000-5000 r-xp 00001000 fd:01 10 /opt/game/rqx\n"
    "5000-6000 rw-p 00004000 fd:01 10 /opt/game/rqx\n"
    "6000-8000 rw-p 00000000 00:00 0 \n"
    "10000-11000 r--p 00000000 fd:01 20 /usr/lib/locale/locale-archive\n"
    "20000-21000 r--p 00000000 fd:01 30 /usr/lib/libc.so.6\n"
    "21000-29000 r-xp 00001000 fd:01 30 /usr/lib/libc.so.6\n"
    "29000-2a000 rw-p 00009000 fd:01 30 /usr/lib/libc.so.6\n"
    "30000-40000 r--p 00000000 fd:01 10 /opt/game/rqx\n"
    "50000-52000 r-xp 00000000 00:00 0                          [vdso]\n"
    "60000-61000 rw-p 00000000 00:00 0                          [stack]\n";

TEST(CrashProcessMaps, ModulesAreExecutableFilesWithTheirLowestAddress)
{
    kit::TempDir dir("rqx-crash");
    kit::WriteText(dir / "maps", kListing);
    CrashModule modules[8];
    // Neither a count nor an error result, so a value left untouched would fail the test.
    int count = -1;
    ASSERT_TRUE(platform::ListModules(modules, 8, &count, (dir / "maps").c_str()));
    // Eleven lines give three modules. The program is listed at 1000 although its executable piece
    // starts at 2000, and its second view at 30000 adds no entry. The locale archive, the unnamed
    // data and the stack have no executable piece and drop out.
    ASSERT_EQ(count, 3);
    EXPECT_EQ(modules[0].base, 0x1000u);
    EXPECT_STREQ(modules[0].path, "/opt/game/rqx");
    EXPECT_EQ(modules[1].base, 0x20000u);
    EXPECT_STREQ(modules[1].path, "/usr/lib/libc.so.6");
    EXPECT_EQ(modules[2].base, 0x50000u);
    EXPECT_STREQ(modules[2].path, "[vdso]");
}

TEST(CrashProcessMaps, TooManyModulesFailButCountThemAll)
{
    kit::TempDir dir("rqx-crash");
    kit::WriteText(dir / "maps", kListing);
    CrashModule modules[2];
    int count = -1;
    EXPECT_FALSE(platform::ListModules(modules, 2, &count, (dir / "maps").c_str()));
    // The count is what was found, not what was stored. After a failure a caller must not walk the
    // array up to it: here modules[2] would lie outside.
    EXPECT_EQ(count, 3);
    EXPECT_STREQ(modules[1].path, "/usr/lib/libc.so.6"); // the ones that fit are kept
}

TEST(CrashProcessMaps, UnreadableListingFailsWithCountZero)
{
    CrashModule modules[2];
    int count = -1;
    EXPECT_FALSE(platform::ListModules(modules, 2, &count, "/nonexistent/maps"));
    // With zero, a caller that loops up to the count does nothing.
    EXPECT_EQ(count, 0);
}

TEST(CrashProcessMaps, ReaderSurvivesLinesLongerThanItsBuffer)
{
    kit::TempDir dir("rqx-crash");
    std::string longPath = "/" + std::string(20000, 'a');
    std::string listing = "1000-2000 r-xp 00000000 fd:01 1 " + longPath + "\n" +
                          "3000-4000 r-xp 00000000 fd:01 2 /after/long\n"
                          "5000-6000 r-xp 00000000 fd:01 3 /last/without/line/feed";
    kit::WriteText(dir / "maps", listing);
    platform::MapsReader reader((dir / "maps").c_str());
    ASSERT_TRUE(reader.IsOpen());
    MapsEntry e;
    ASSERT_TRUE(reader.Next(&e));
    EXPECT_EQ(e.start, 0x1000u); // its start, with the path cut
    EXPECT_GT(e.pathLength, 0u);
    EXPECT_LT(e.pathLength, longPath.size());
    // The rest of the long line has to be skipped. Taken as a line of its own, it would come
    // between the two entries.
    ASSERT_TRUE(reader.Next(&e));
    EXPECT_EQ(PathOf(e), "/after/long");
    ASSERT_TRUE(reader.Next(&e));
    EXPECT_EQ(PathOf(e), "/last/without/line/feed");
    EXPECT_FALSE(reader.Next(&e));
}

TEST(CrashProcessMaps, ThisProcessListsItsOwnExecutable)
{
    CrashModule modules[250];
    int count = 0;
    ASSERT_TRUE(platform::ListModules(modules, 250, &count));
    char exe[4096] = {};
    // readlink adds no NUL. The zeroed buffer and the byte held back make exe a proper string.
    ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
    bool found = false;
    for (int i = 0; i < count; ++i)
        found = found || std::string(modules[i].path) == exe;
    EXPECT_TRUE(found);
}

// Gives the tests an address in this program's code, as the variable below gives one in its
// writable data.
__attribute__((noinline)) int CodeInThisProgram() { return 7; }
int g_dataInThisProgram = 3;

TEST(CrashProcessMaps, ModuleOfAddress)
{
    char exe[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
    char path[512];
    uint64_t base = 0;
    uint64_t code = reinterpret_cast<uintptr_t>(&CodeInThisProgram);
    ASSERT_TRUE(platform::FindModuleOfAddress(code, path, sizeof path, &base));
    EXPECT_STREQ(path, exe);
    EXPECT_LE(base, code);
    // The module's base is its lowest mapping, the same for code and data.
    uint64_t dataBase = 0;
    ASSERT_TRUE(platform::FindModuleOfAddress(reinterpret_cast<uintptr_t>(&g_dataInThisProgram), path, sizeof path, &dataBase));
    EXPECT_EQ(dataBase, base);

    int onStack = 0;
    // The stack is mapped memory but belongs to no module, so being mapped is not enough.
    EXPECT_FALSE(platform::FindModuleOfAddress(reinterpret_cast<uintptr_t>(&onStack), path, sizeof path));
    EXPECT_FALSE(platform::FindModuleOfAddress(0, path, sizeof path));
}

TEST(CrashProcessMaps, ExecutableAddresses)
{
    EXPECT_TRUE(platform::IsExecutableAddress(reinterpret_cast<uintptr_t>(&CodeInThisProgram)));
    EXPECT_FALSE(platform::IsExecutableAddress(reinterpret_cast<uintptr_t>(&g_dataInThisProgram)));
    EXPECT_FALSE(platform::IsExecutableAddress(0));
}

TEST(CrashProcessMaps, SafeReadNeverFaults)
{
    uint64_t value = 0x1122334455667788;
    uint64_t copy = 0;
    ASSERT_TRUE(platform::SafeReadMemory(reinterpret_cast<uintptr_t>(&value), &copy, sizeof copy));
    EXPECT_EQ(copy, value);
    // Address 16 lies in the lowest page, which is normally unmapped, so the read has to fail
    // without a fault. Asking for zero bytes at the same place succeeds.
    EXPECT_FALSE(platform::SafeReadMemory(16, &copy, sizeof copy));
    EXPECT_TRUE(platform::SafeReadMemory(16, &copy, 0));

    size_t page = static_cast<size_t>(getpagesize());
    // One mapping of two pages makes them adjacent; the second then loses all access. With
    // 4096-byte pages lastReadable is at offset 4088, so a read of 8 bytes ends exactly at the
    // border.
    void* pages = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(pages, MAP_FAILED);
    mprotect(static_cast<char*>(pages) + page, page, PROT_NONE);
    uint64_t lastReadable = reinterpret_cast<uintptr_t>(pages) + page - 8;
    EXPECT_TRUE(platform::SafeReadMemory(lastReadable, &copy, 8));
    EXPECT_FALSE(platform::SafeReadMemory(lastReadable, &copy, 16)); // runs into the inaccessible page
    munmap(pages, 2 * page);
}

} // namespace
