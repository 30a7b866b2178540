/*
 * Checks cFileStream against real files in a temporary folder: open modes, access rights, seeking,
 * resizing, copying and whole-file replacement. The fixture writes and reads files without going
 * through the stream under test, so results can be compared with what is on disk. ExpectDead holds
 * the common rule for a stream that failed to open: it stays usable, but its calls do nothing.
 * Views on one file are also read from two threads to show that they leave the file's own position
 * alone.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/cFileStream.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// A fresh folder per test, removed afterwards.
class FileStreamTest : public ::testing::Test {
protected:
    std::string Path(const char* name) const { return temp / name; }
    void Put(const char* name, const std::string& bytes) const { temp.Write(name, bytes); }
    std::string Get(const char* name) const { return kit::ReadText(temp / name); }
    bool Exists(const char* name) const { return kit::Exists(temp / name); }

    // Must stay above dir, which is initialised from it; members are built in the order of their
    // declaration.
    kit::TempDir temp{"rqx-stream"};
    const fs::path dir = temp.Path();
};

// Expects a stream whose opening failed. Transfers, seeks and sizes give 0, and SetSize has no
// effect.
void ExpectDead(cFileStream& f)
{
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(0u, f.GetSize());
    char b[4] = {1, 2, 3, 4};
    EXPECT_EQ(0u, f.Read(b, 4));
    EXPECT_EQ(0u, f.Write(b, 4));
    EXPECT_EQ(0u, f.Seek(2, 0));
    EXPECT_EQ(0u, f.ReadAt(0, b, 4));
    EXPECT_FALSE(f.IsEof());
    f.SetSize(10);
    EXPECT_EQ(0u, f.GetSize());
    std::unique_ptr<uint8_t[]> all(f.ReadAll());
    // Even a dead stream returns an array from ReadAll, so callers can release the result with
    // delete[] without a special case.
    EXPECT_NE(nullptr, all.get());
    EXPECT_FALSE(f.Flush());
}

} // namespace

// One row opens f.bin in a mode, with the file present or absent beforehand. When opens is true,
// contentAfter must not be null, because the test builds a string from it to get the expected
// size.
struct ModeCase {
    const char* name;
    int mode;
    bool exists;
    bool opens;
    const char* contentAfter; // null: no file afterwards
    const char* reason = "";  // the system's words for why it did not open
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ModeCase.
void PrintTo(const ModeCase& c, std::ostream* os)
{
    *os << c.name;
}

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class FileModes : public FileStreamTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(FileModes, OnExistingAndMissingFiles)
{
    const ModeCase c = GetParam();
    if (c.exists)
        Put("f.bin", "old!");
    {
        ::testing::internal::CaptureStderr();
        cFileStream f(Path("f.bin"), c.mode, FILE_ACCESS_READ | FILE_ACCESS_WRITE, FILE_SHARE_READ_BIT);
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(c.opens, f.IsOpen());
        if (c.opens) {
            EXPECT_EQ(std::string(c.contentAfter).size(), f.GetSize());
            // Moving by 0 from the current position changes nothing and returns that position, so
            // this checks that a file opens at its start.
            EXPECT_EQ(0u, f.Seek(0, 1));
            EXPECT_TRUE(log.empty()) << log;
        } else {
            ExpectDead(f);
            EXPECT_NE(std::string::npos, log.find("Could not open file: " + Path("f.bin") + ": " + c.reason)) << log;
        }
    }
    // The inner block has closed the stream by now, so this is the state left on disk.
    if (c.contentAfter)
        EXPECT_EQ(c.contentAfter, Get("f.bin"));
    else
        EXPECT_FALSE(Exists("f.bin"));
}

// Mode 0 creates or empties, 1 refuses an existing file and leaves its content, 2 opens or
// creates, and 3 needs the file to exist. An unlisted number such as 7 also fails on a missing
// file and does not create it. The names become part of the test names, so they must be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Table, FileModes,
    ::testing::Values(ModeCase{"CreateAlwaysExisting", 0, true, true, ""},
        ModeCase{"CreateAlwaysMissing", 0, false, true, ""},
        ModeCase{"CreateNewExisting", 1, true, false, "old!", "File exists"},
        ModeCase{"CreateNewMissing", 1, false, true, ""},
        ModeCase{"OpenAlwaysExisting", 2, true, true, "old!"},
        ModeCase{"OpenAlwaysMissing", 2, false, true, ""},
        ModeCase{"OpenExistingExisting", 3, true, true, "old!"},
        ModeCase{"OpenExistingMissing", 3, false, false, nullptr, "No such file or directory"},
        ModeCase{"OtherModeIsOpenExisting", 7, false, false, nullptr, "No such file or directory"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileStreamTest, ReadOnlyAccessWritesNothing)
{
    Put("r.bin", "abcdef");
    cFileStream f(Path("r.bin"), FILE_OPEN_EXISTING, FILE_ACCESS_READ, FILE_SHARE_READ_BIT);
    ASSERT_TRUE(f.IsOpen());
    EXPECT_EQ(0u, f.Write("zz", 2));
    f.SetSize(2);
    EXPECT_EQ(6u, f.GetSize());
    f.Seek(0, 0);
    // Ten zeroed bytes for six of data leave a terminator for the string comparison.
    char b[10] = {};
    EXPECT_EQ(6u, f.Read(b, 10));
    EXPECT_STREQ("abcdef", b);
    EXPECT_EQ("abcdef", Get("r.bin"));
}

// On POSIX systems a directory can be opened for reading, so the stream has to turn it down
// itself.
TEST_F(FileStreamTest, DirectoryIsNotAFile)
{
    fs::create_directory(dir / "sub");
    ::testing::internal::CaptureStderr();
    cFileStream f(Path("sub"), FILE_OPEN_EXISTING, FILE_ACCESS_READ, FILE_SHARE_READ_BIT);
    ::testing::internal::GetCapturedStderr();
    ExpectDead(f);
}

TEST_F(FileStreamTest, SeekReadWriteAndSetSize)
{
    cFileStream f(Path("s.bin"), FILE_OPEN_ALWAYS, FILE_ACCESS_READ | FILE_ACCESS_WRITE, FILE_SHARE_READ_BIT);
    ASSERT_TRUE(f.IsOpen());
    EXPECT_EQ(10u, f.Write("0123456789", 10));
    // The second argument is the origin: 0 for the start, 1 for the current position, 2 for the
    // end. From 4, Seek(2, 1) gives 6.
    EXPECT_EQ(10u, f.Seek(0, 2));
    EXPECT_EQ(9u, f.Seek(-1, 2));
    EXPECT_EQ(4u, f.Seek(4, 0));
    EXPECT_EQ(6u, f.Seek(2, 1));
    EXPECT_EQ(6u, f.Seek(-5, 0)); // before the start: refused, position kept
    EXPECT_EQ(6u, f.Seek(-100, 1));
    char b[20] = {};
    EXPECT_EQ(4u, f.Read(b, 20));
    EXPECT_STREQ("6789", b);
    EXPECT_EQ(0u, f.Read(b, 20));
    EXPECT_FALSE(f.IsEof()); // file streams never say so

    f.Seek(4, 0);
    // Eight bytes from position 4 overwrite six and append two, so the size becomes 4 + 8 = 12.
    EXPECT_EQ(8u, f.Write("abcdefgh", 8));
    EXPECT_EQ(12u, f.GetSize());
    f.SetSize(3);
    EXPECT_EQ(3u, f.GetSize());
    // The position was 12 and is pulled back to the new end.
    EXPECT_EQ(3u, f.Seek(0, 1));
    // The file is read separately while the stream is open and without a Flush, so writes must not
    // linger in the stream.
    EXPECT_EQ("012", Get("s.bin"));

    // Past the end: a write leaves zeros in the gap.
    EXPECT_EQ(5u, f.Seek(5, 0));
    EXPECT_EQ(1u, f.Write("x", 1));
    // The length is given because the literal contains zero bytes, which would otherwise end the
    // string early.
    EXPECT_EQ(std::string("012\0\0x", 6), Get("s.bin"));
}

TEST_F(FileStreamTest, ReadAllTwiceAndIntoMemory)
{
    Put("a.bin", "hello file");
    cFileStream f(Path("a.bin"), FILE_OPEN_EXISTING, FILE_ACCESS_READ, FILE_SHARE_READ_BIT);
    // Neither ReadAll nor the memory stream's constructor may start from this position; both take
    // the whole file.
    f.Seek(3, 0);
    for (int i = 0; i < 2; ++i) {
        std::unique_ptr<uint8_t[]> all(f.ReadAll());
        EXPECT_EQ("hello file", std::string(reinterpret_cast<char*>(all.get()), 10));
    }
    cMemoryStream m(f);
    ASSERT_EQ(10u, m.GetSize());
    EXPECT_EQ(0, std::memcmp(m.GetBuffer(), "hello file", 10));
}

TEST_F(FileStreamTest, CopyBetweenFileAndMemory)
{
    std::string big(3 * 1048576 + 5, '\0');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = char(i * 13 + 1);
    cMemoryStream m(big.data(), uint32_t(big.size()));
    {
        cFileStream out(Path("c.bin"), FILE_CREATE_ALWAYS, FILE_ACCESS_READ | FILE_ACCESS_WRITE, 0);
        // 0xFFFFFFFF as the count asks for the whole source.
        out.CopyFrom(m, 0xFFFFFFFF);
        EXPECT_EQ(uint32_t(big.size()), out.GetSize());
        EXPECT_TRUE(out.Flush());
    }
    EXPECT_EQ(big, Get("c.bin"));

    cFileStream in(Path("c.bin"), FILE_OPEN_EXISTING, FILE_ACCESS_READ, 0);
    // Only seven bytes follow this position, so asking for 100 copies 7.
    in.Seek(int32_t(big.size() - 7), 0);
    cMemoryStream tail;
    tail.CopyFrom(in, 100);
    ASSERT_EQ(7u, tail.GetSize());
    EXPECT_EQ(0, std::memcmp(tail.GetBuffer(), big.data() + big.size() - 7, 7));
}

TEST_F(FileStreamTest, CopiesShareOneOpenFile)
{
    Put("h.bin", "xyz");
    cFileStream a(Path("h.bin"), FILE_OPEN_EXISTING, FILE_ACCESS_READ, 0);
    {
        cFileStream b(a);
        // On POSIX systems removed data stays readable while a handle is open. With the name gone,
        // the last read can only work if destroying b left the shared handle open.
        fs::remove(dir / "h.bin");
    }
    char c[3] = {};
    EXPECT_EQ(3u, a.Read(c, 3)); // still open after the copy went
    EXPECT_EQ(0, std::memcmp(c, "xyz", 3));
}

TEST_F(FileStreamTest, ViewsOnOneFileReadFromTwoThreads)
{
    std::string content(64 * 1024, '\0');
    // Mixing in i >> 8 makes each 256-byte block different, so a read from the wrong block is
    // noticed.
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = char((i * 7) ^ (i >> 8));
    Put("p.bin", content);
    cFileStream file(Path("p.bin"), FILE_OPEN_EXISTING, FILE_ACCESS_READ, FILE_SHARE_READ_BIT);
    // A marker position, checked again at the end.
    file.Seek(5, 0);
    const uint32_t half = uint32_t(content.size() / 2);
    cMemoryViewStream first(&file, 0, half);
    cMemoryViewStream second(&file, half, half);

    // Alternating turns first, then both at once: every byte must be right
    // whatever the interleaving, since views never share a file position.
    std::atomic<int> turn{0};
    std::atomic<bool> done[2] = {false, false};
    std::atomic<int> failures{0};
    auto reader = [&](cMemoryViewStream& view, uint32_t base, int me, bool alternate) {
        view.Seek(0, 0);
        // 37 does not divide 32768, so the last chunk is short: 885 full chunks and 23 bytes.
        std::vector<char> chunk(37);
        uint32_t at = 0;
        for (;;) {
            // A reader waits for its parity of turn. The done check lets it go on when the other
            // has finished, as nobody would advance the turn any more.
            if (alternate)
                while (turn.load() % 2 != me && !done[1 - me].load())
                    std::this_thread::yield();
            const uint32_t got = view.Read(chunk.data(), uint32_t(chunk.size()));
            turn.fetch_add(1);
            if (got == 0)
                break;
            if (std::memcmp(chunk.data(), content.data() + base + at, got) != 0)
                failures.fetch_add(1);
            at += got;
        }
        done[me] = true;
        if (at != half)
            failures.fetch_add(1);
    };
    for (bool alternate : {true, false}) {
        // Reset before the threads start; a done flag left from the first round would end the
        // waiting early.
        turn = 0;
        done[0] = false;
        done[1] = false;
        // std::thread copies its arguments, so std::ref is needed to pass the view itself.
        std::thread a(reader, std::ref(first), 0u, 0, alternate);
        std::thread b(reader, std::ref(second), half, 1, alternate);
        a.join();
        b.join();
        EXPECT_EQ(0, failures.load()) << (alternate ? "alternating" : "together");
    }
    EXPECT_EQ(5u, file.Seek(0, 1)); // the file's own position was never used
}

TEST_F(FileStreamTest, SaveFileAtomicallyReplacesWholeFile)
{
    Put("cfg.txt", "old contents that are longer");
    // The new text is shorter than the old, so any leftover tail would show. The temporary file
    // must be gone after success.
    EXPECT_TRUE(SaveFileAtomically(Path("cfg.txt"), "new", 3));
    EXPECT_EQ("new", Get("cfg.txt"));
    EXPECT_FALSE(Exists("cfg.txt.tmp"));
    // Null data is allowed with size 0 and still creates the file.
    EXPECT_TRUE(SaveFileAtomically(Path("empty.txt"), nullptr, 0));
    EXPECT_EQ("", Get("empty.txt"));

    ::testing::internal::CaptureStderr();
    // The missing folder is not created; the call reports failure and logs it.
    EXPECT_FALSE(SaveFileAtomically(Path("missing/x.txt"), "a", 1));
    EXPECT_NE(std::string::npos, ::testing::internal::GetCapturedStderr().find("Could not open file"));
}
