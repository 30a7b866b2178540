// Player profiles: the list file byte for byte, profile file names, the list
// operations, corrupt list files, writes that fail, and writes handed to the
// profile writer's thread (also run under ThreadSanitizer).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <thread>

#include "engine/core/cConfigManager.h"
#include "support/byte_writer.h"
#include "support/log_catcher.h"
#include "engine/core/cStream.h"
#include "engine/forms/cProfileManager.h"
#include "engine/forms/cProfileWriter.h"
#include "support/bounded_wait.h"
#include "support/failing_writes.h"
#include "support/unprivileged_files.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// What profiles write and read, in order ("write A", "read B").
std::vector<std::string> g_events;
// When set, the next WriteData writes half its record and fails.
bool g_failNextWrite = false;

// A saved game holding one text.
class TestProgress : public cProfile {
public:
    std::string record = "initial";

    void WriteData(cStream& stream) override
    {
        g_events.push_back("write " + EncodeName());
        if (g_failNextWrite) {
            g_failNextWrite = false;
            WriteUInt32(stream, uint32_t(record.size()));
            stream.SetFailed();
            return;
        }
        WriteString(stream, record);
    }
    void ReadData(cStream& stream) override
    {
        g_events.push_back("read " + EncodeName());
        std::string text;
        ReadString(stream, text);
        if (!stream.HasFailed())
            record = text;
    }

private:
    std::string EncodeName() const
    {
        std::string out;
        for (char16_t c : GetName())
            out += c < 0x80 ? char(c) : '?';
        return out;
    }
};

cProfile* CreateTestProgress()
{
    return new TestProgress;
}

// Holds every write of the profile writer back until released, and counts
// the writes it let through.
class WriteGate {
public:
    WriteGate()
    {
        cProfileWriter::GetInstance()->SetWriteGate([this] {
            std::unique_lock<std::mutex> hold(m_lock);
            ++m_entered;
            m_changed.notify_all();
            m_changed.wait(hold, [this] { return m_released; });
        });
    }
    ~WriteGate()
    {
        Release();
        cProfileWriter::FinishPending();
        if (cProfileWriter::HasInstance())
            cProfileWriter::GetInstance()->SetWriteGate(nullptr);
    }
    int Entered()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_entered;
    }
    void Release()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_released = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    int m_entered = 0;
    bool m_released = false;
};

using kit::ByteWriter;
using kit::CaptureLog;

class Profiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "rqx-profiles-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        cConfigManager::GetInstance()->SetValue("engine_directory", folder);
        g_events.clear();
        g_failNextWrite = false;
    }
    void TearDown() override
    {
        cProfileWriter::FinishPending();
        // The next test starts with no profiles (run whole, the manager
        // would otherwise carry this test's list over).
        if (cProfileManager::HasInstance())
            delete M();
        chmod(folder.c_str(), 0700);
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    cProfileManager* M() { return cProfileManager::GetInstance(); }
    std::string Path(const std::string& name) const { return folder + "/" + name; }
    bool Exists(const std::string& name) const { return fs::exists(Path(name)); }
    Bytes Read(const std::string& name) const
    {
        std::ifstream in(Path(name), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    void Write(const std::string& name, const Bytes& bytes) const
    {
        std::ofstream out(Path(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::vector<std::u16string> Names()
    {
        std::vector<std::u16string> names;
        M()->GetProfileNames(names);
        return names;
    }
    TestProgress* Profile(const std::u16string& name) { return static_cast<TestProgress*>(M()->GetProfile(name)); }
    // A manager with A (current, its file saved) and B, as a game leaves it.
    void MakeTwoProfiles()
    {
        M()->Init(&CreateTestProgress, 17);
        ASSERT_TRUE(M()->CreateProfile(u"A"));
        ASSERT_TRUE(M()->CreateProfile(u"B"));
        ASSERT_TRUE(M()->SelectProfile(u"A"));
        Profile(u"A")->record = "A's progress";
        ASSERT_TRUE(Profile(u"A")->Save());
        g_events.clear();
    }

    std::string folder;
};

} // namespace

TEST_F(Profiles, AnEmptyListIsSixteenBytes)
{
    M()->Init(&CreateTestProgress, 17);
    EXPECT_FALSE(Exists("profiles.data"));
    std::vector<std::u16string> names{u"stale"};
    EXPECT_FALSE(M()->GetProfileNames(names));
    EXPECT_TRUE(names.empty());
    EXPECT_TRUE(M()->Save());
    EXPECT_EQ(Read("profiles.data"), ByteWriter().Raw("PRFL").U32(17).U32(0).U32(0).bytes);
    EXPECT_EQ(Read("profiles.data").size(), 16u);
}

TEST_F(Profiles, TheListFileHoldsTheNamesInUnitOrderAndTheCurrentName)
{
    M()->Init(&CreateTestProgress, 17);
    ASSERT_TRUE(M()->CreateProfile(u"Яна"));
    ASSERT_TRUE(M()->CreateProfile(u"Bob"));
    EXPECT_FALSE(M()->CreateProfile(u"Bob"));
    ASSERT_TRUE(M()->SelectProfile(u"Яна"));
    EXPECT_EQ(M()->GetCurrentProfileName(), u"Яна");
    // Hand-assembled: "Я" is U+042F, "н" U+043D, "а" U+0430.
    ByteWriter w;
    w.Raw("PRFL").U32(17).U32(2);
    w.U32(3).Raw(std::string("B\0o\0b\0", 6));
    w.U32(3).Raw(std::string("\x2F\x04\x3D\x04\x30\x04", 6));
    w.U32(3).Raw(std::string("\x2F\x04\x3D\x04\x30\x04", 6));
    EXPECT_EQ(Read("profiles.data"), w.bytes);

    // Unit order, not code-point order: a surrogate pair (D83D DE00) sorts
    // before U+FF21; case matters.
    ASSERT_TRUE(M()->CreateProfile(u"\uFF21"));
    ASSERT_TRUE(M()->CreateProfile(u"\U0001F600"));
    ASSERT_TRUE(M()->CreateProfile(u"bob"));
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Bob", u"bob", u"Яна", u"\U0001F600", u"\uFF21"}));
}

TEST_F(Profiles, FileNamesAreTheNamesUtf8BytesAsSignedNumbers)
{
    struct Case {
        std::u16string name;
        const char* file;
    };
    const Case cases[] = {
        {u"A", "65.profile"},
        {u"a", "97.profile"},
        {u"Я", "-48-81.profile"},
        {u"Ab", "6598.profile"},
        {u"", ".profile"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetProfileFileName(c.name), c.file);
        cProfile profile;
        profile.SetName(c.name);
        std::string path;
        profile.GetFilePath(path);
        EXPECT_EQ(path, Path(c.file));
    }

    // "a" beside "A": two profiles, two files.
    M()->Init(&CreateTestProgress, 17);
    ASSERT_TRUE(M()->CreateProfile(u"A"));
    ASSERT_TRUE(M()->CreateProfile(u"a"));
    ASSERT_TRUE(M()->SelectProfile(u"A"));
    ASSERT_TRUE(M()->SelectProfile(u"a"));
    ASSERT_TRUE(M()->SelectProfile(u"A"));
    EXPECT_TRUE(Exists("65.profile"));
    EXPECT_TRUE(Exists("97.profile"));
}

TEST_F(Profiles, SelectingAnotherProfileWritesTheOldOneThenReadsTheNewOne)
{
    MakeTwoProfiles();
    Write("66.profile", ByteWriter().U32(12).Raw("B's progress").bytes);
    Profile(u"A")->record = "A moved on";
    ASSERT_TRUE(M()->SelectProfile(u"B"));
    EXPECT_EQ(g_events, (std::vector<std::string>{"write A", "read B"}));
    EXPECT_EQ(Profile(u"B")->record, "B's progress");
    EXPECT_EQ(Read("65.profile"), ByteWriter().U32(10).Raw("A moved on").bytes);
    g_events.clear();
    ASSERT_TRUE(M()->SelectProfile(u"A"));
    EXPECT_EQ(g_events, (std::vector<std::string>{"write B", "read A"}));
    EXPECT_EQ(Profile(u"A")->record, "A moved on");
    EXPECT_EQ(cProfile::GetCurrent(), M()->GetProfile(u"A"));

    // Selecting the current profile again reads and writes no profile, only the list.
    g_events.clear();
    fs::remove(Path("profiles.data"));
    ASSERT_TRUE(M()->SelectProfile(u"A"));
    EXPECT_TRUE(g_events.empty());
    EXPECT_TRUE(Exists("profiles.data"));
    EXPECT_FALSE(M()->SelectProfile(u"nobody"));
}

TEST_F(Profiles, LoadReadsTheListAndOnlyTheCurrentProfilesFile)
{
    MakeTwoProfiles();
    ASSERT_TRUE(M()->SelectProfile(u"B")); // writes A, current B
    ASSERT_TRUE(M()->SelectProfile(u"A")); // writes B, reads A
    g_events.clear();
    Profile(u"A")->record = "unsaved";
    // A second Load deletes the objects, the current one among them: it must
    // neither save nor keep pointing at it.
    M()->Load();
    EXPECT_EQ(g_events, (std::vector<std::string>{"read A"}));
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"A", u"B"}));
    EXPECT_EQ(M()->GetCurrentProfileName(), u"A");
    EXPECT_EQ(Profile(u"A")->record, "A's progress");
    EXPECT_EQ(Profile(u"B")->record, "initial");
}

TEST_F(Profiles, CorruptListFilesChangeNothingAndDeleteNothing)
{
    const Bytes good = ByteWriter().Raw("PRFL").U32(17).U32(1).WStr(u"Keep").WStr(u"Keep").bytes;
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const Case cases[] = {
        {"wrong magic", ByteWriter().Raw("LFRP").U32(16).U32(0).U32(0).bytes},
        {"empty file", {}},
        {"3 bytes", ByteWriter().Raw("PRF").bytes},
        {"4-byte file", ByteWriter().Raw("PRFL").bytes},
        {"version cut short", ByteWriter().Raw("PRFL").Raw("\x11\x00").bytes},
        {"count cut short", ByteWriter().Raw("PRFL").U32(17).Raw("\x02\x00").bytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Write("profiles.data", good);
        M()->Init(&CreateTestProgress, 17);
        ASSERT_EQ(M()->GetCurrentProfileName(), u"Keep");
        Write("profiles.data", c.bytes);
        Write("75101101112.profile", ByteWriter().U32(4).Raw("kept").bytes);
        Write("other.profile", {1, 2, 3});
        CaptureLog([&] { M()->Load(); });
        EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Keep"}));
        EXPECT_EQ(M()->GetCurrentProfileName(), u"Keep");
        EXPECT_EQ(Read("profiles.data"), c.bytes);
        EXPECT_TRUE(Exists("75101101112.profile"));
        EXPECT_TRUE(Exists("other.profile"));
        delete M();
    }
}

TEST_F(Profiles, AMissingListFileStartsEmptyAndTheNextChangeWritesOne)
{
    M()->Init(&CreateTestProgress, 17);
    EXPECT_TRUE(Names().empty());
    EXPECT_EQ(M()->GetCurrentProfileName(), u"");
    ASSERT_TRUE(M()->CreateProfile(u"New"));
    EXPECT_EQ(Read("profiles.data"), ByteWriter().Raw("PRFL").U32(17).U32(1).WStr(u"New").U32(0).bytes);
}

TEST_F(Profiles, ALoadBeforeInitDeletesNothing)
{
    const Bytes list = ByteWriter().Raw("PRFL").U32(17).U32(1).WStr(u"A").WStr(u"A").bytes;
    Write("profiles.data", list);
    CaptureLog([&] { M()->Load(); });
    EXPECT_EQ(Read("profiles.data"), list);
    EXPECT_TRUE(Names().empty());
}

TEST_F(Profiles, AnotherVersionDeletesTheListAndEveryProfileFileOnly)
{
    Write("profiles.data", ByteWriter().Raw("PRFL").U32(16).U32(1).WStr(u"Old").WStr(u"Old").bytes);
    Write("7910800.profile", {1});
    Write("65.profile", {2});
    Write("notes.txt", {3});
    Write("65.profile.bak", {4});
    std::string log = CaptureLog([&] { M()->Init(&CreateTestProgress, 17); });
    EXPECT_TRUE(Names().empty());
    EXPECT_EQ(cProfile::GetCurrent(), nullptr);
    EXPECT_FALSE(Exists("profiles.data"));
    EXPECT_FALSE(Exists("7910800.profile"));
    EXPECT_FALSE(Exists("65.profile"));
    EXPECT_TRUE(Exists("notes.txt"));
    EXPECT_TRUE(Exists("65.profile.bak"));
    EXPECT_NE(log.find("version 16"), std::string::npos);
}

TEST_F(Profiles, ListsCutShortInsideTheNamesKeepTheWholeNamesAndNoCurrent)
{
    const Bytes whole = ByteWriter().Raw("PRFL").U32(17).U32(3).WStr(u"Ann").WStr(u"Bo").WStr(u"Cy").WStr(u"Bo").bytes;
    // Cut inside "Bo"'s units, inside the current name, and a count far
    // larger than the file (no allocation from it, no endless loop).
    const Bytes insideName(whole.begin(), whole.begin() + 12 + 10 + 6);
    const Bytes hugeCount = ByteWriter().Raw("PRFL").U32(17).U32(0xFFFFFFFF).WStr(u"Ann").bytes;
    struct Case {
        Bytes bytes;
        std::vector<std::u16string> names;
    };
    const Case cases[] = {
        {insideName, {u"Ann"}},
        {Bytes(whole.begin(), whole.end() - 2), {u"Ann", u"Bo", u"Cy"}},
        {hugeCount, {u"Ann"}},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        Write("profiles.data", c.bytes);
        std::string log = CaptureLog([&] { M()->Init(&CreateTestProgress, 17); });
        EXPECT_EQ(Names(), c.names);
        EXPECT_EQ(cProfile::GetCurrent(), nullptr);
        EXPECT_TRUE(g_events.empty());
        EXPECT_NE(log.find("cut short"), std::string::npos);
        EXPECT_TRUE(Exists("profiles.data"));
        delete M();
    }
}

TEST_F(Profiles, AnUnknownCurrentNameStartsWithoutACurrentProfile)
{
    Write("profiles.data", ByteWriter().Raw("PRFL").U32(17).U32(2).WStr(u"A").WStr(u"B").WStr(u"C").bytes);
    CaptureLog([&] { M()->Init(&CreateTestProgress, 17); });
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"A", u"B"}));
    EXPECT_EQ(cProfile::GetCurrent(), nullptr);
    EXPECT_EQ(M()->GetCurrentProfileName(), u"");
}

TEST_F(Profiles, CreatingTakesUpAFileTheListDoesNotNameInsteadOfDeletingIt)
{
    M()->Init(&CreateTestProgress, 17);
    const Bytes saved = ByteWriter().U32(8).Raw("progress").bytes;
    Write("65.profile", saved);
    std::string log = CaptureLog([&] { ASSERT_TRUE(M()->CreateProfile(u"A")); });
    EXPECT_EQ(Read("65.profile"), saved);
    EXPECT_NE(log.find("65.profile"), std::string::npos) << log;
    ASSERT_TRUE(M()->SelectProfile(u"A"));
    EXPECT_EQ(Profile(u"A")->record, "progress");
}

TEST_F(Profiles, AfterADamagedListTypingAPlayersNameGivesTheGameBack)
{
    MakeTwoProfiles();
    ASSERT_TRUE(M()->SelectProfile(u"B"));
    Profile(u"B")->record = "B's progress";
    ASSERT_TRUE(M()->SelectProfile(u"A")); // writes B's file
    const Bytes bFile = Read("66.profile");
    delete M();
    // The list loses everything after A's name.
    const Bytes list = Read("profiles.data");
    Write("profiles.data", Bytes(list.begin(), list.begin() + 12 + 6));
    CaptureLog([&] { M()->Init(&CreateTestProgress, 17); });
    ASSERT_EQ(Names(), std::vector<std::u16string>{u"A"});

    // What the main menu's name prompt does with a name it is given.
    std::string log = CaptureLog([&] {
        M()->CreateProfile(u"B");
        M()->SelectProfile(u"B");
    });
    EXPECT_EQ(Read("66.profile"), bFile);
    EXPECT_EQ(Profile(u"B")->record, "B's progress");
    EXPECT_NE(log.find("66.profile"), std::string::npos) << log;
}

TEST_F(Profiles, AProfileFileThatCannotBeReadIsNeverWrittenOver)
{
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> make;
    };
    const Case cases[] = {
        {"a folder", [](const std::string& path) { fs::create_directory(path); }},
        {"a named pipe", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); }},
        {"no permission",
         [](const std::string& path) {
             std::ofstream(path) << "saved game";
             chmod(path.c_str(), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        MakeTwoProfiles();
        delete M();
        fs::remove(Path("65.profile"));
        ASSERT_NO_FATAL_FAILURE(c.make(Path("65.profile")));
        const auto before = fs::symlink_status(Path("65.profile")).type();
        // Permissions bind this thread whoever runs the tests (the superuser
        // included), as they bind a player.
        kit::UnprivilegedFiles player(folder);
        // A superuser who may not take another identity (a restricted
        // container) cannot test permissions at all.
        if (!player.Binds())
            GTEST_SKIP() << "the superuser cannot act as an ordinary user here";

        // A is current: its file is read at start, and found unreadable.
        std::string log = CaptureLog([&] { M()->Init(&CreateTestProgress, 17); });
        EXPECT_NE(log.find("65.profile"), std::string::npos) << log;
        EXPECT_NE(log.find("unavailable"), std::string::npos) << log;
        ASSERT_EQ(M()->GetCurrentProfileName(), u"A");
        EXPECT_TRUE(Profile(u"A")->IsUnavailable());
        EXPECT_EQ(Profile(u"A")->record, "initial");

        // The game plays on; none of its saves reach the file.
        Profile(u"A")->record = "a new game";
        log = CaptureLog([&] {
            EXPECT_FALSE(Profile(u"A")->Save());
            EXPECT_FALSE(Profile(u"A")->SaveLater());
            cProfileWriter::FinishPending();
            EXPECT_TRUE(M()->SelectProfile(u"B")); // saves the previous profile
        });
        EXPECT_NE(log.find("not written over"), std::string::npos) << log;
        EXPECT_EQ(fs::symlink_status(Path("65.profile")).type(), before);
        EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "write A"), 0);
        delete M();
        chmod(Path("65.profile").c_str(), 0644);
    }

    // Once the file is gone, the profile is a profile like any other again.
    TearDown();
    SetUp();
    MakeTwoProfiles();
    delete M();
    fs::remove(Path("65.profile"));
    fs::create_directory(Path("65.profile"));
    CaptureLog([&] { M()->Init(&CreateTestProgress, 17); });
    ASSERT_TRUE(Profile(u"A")->IsUnavailable());
    fs::remove(Path("65.profile"));
    EXPECT_FALSE(Profile(u"A")->Load());
    EXPECT_FALSE(Profile(u"A")->IsUnavailable());
    EXPECT_TRUE(Profile(u"A")->Save());
    EXPECT_TRUE(fs::is_regular_file(Path("65.profile")));
}

TEST_F(Profiles, AListThatCannotBeReadIsNeverWrittenOver)
{
    MakeTwoProfiles();
    delete M();
    fs::remove(Path("profiles.data"));
    ASSERT_EQ(mkfifo(Path("profiles.data").c_str(), 0644), 0);
    std::string log = CaptureLog([&] { M()->Init(&CreateTestProgress, 17); });
    EXPECT_NE(log.find("profiles.data"), std::string::npos) << log;
    EXPECT_TRUE(Names().empty());
    // The player types a name: the profile lives for this run, the list
    // on the disk is left as it is.
    log = CaptureLog([&] {
        EXPECT_TRUE(M()->CreateProfile(u"B"));
        EXPECT_TRUE(M()->SelectProfile(u"B"));
        EXPECT_FALSE(M()->Save());
    });
    EXPECT_NE(log.find("not written over"), std::string::npos) << log;
    EXPECT_EQ(fs::symlink_status(Path("profiles.data")).type(), fs::file_type::fifo);
    EXPECT_EQ(M()->GetCurrentProfileName(), u"B");
}

TEST_F(Profiles, RenamingTheCurrentProfileKeepsItCurrentAndMovesItsFile)
{
    MakeTwoProfiles();
    cProfile* a = M()->GetProfile(u"A");
    ASSERT_TRUE(M()->RenameProfile(u"A", u"Я"));
    EXPECT_EQ(cProfile::GetCurrent(), a);
    EXPECT_EQ(M()->GetCurrentProfileName(), u"Я");
    EXPECT_EQ(M()->GetProfile(u"A"), nullptr);
    EXPECT_FALSE(Exists("65.profile"));
    EXPECT_EQ(Read("-48-81.profile"), ByteWriter().U32(12).Raw("A's progress").bytes);
    EXPECT_EQ(Read("profiles.data"),
              ByteWriter().Raw("PRFL").U32(17).U32(2).WStr(u"B").WStr(u"Я").WStr(u"Я").bytes);

    // B has no file: only the list changes.
    ASSERT_TRUE(M()->RenameProfile(u"B", u"C"));
    EXPECT_FALSE(M()->RenameProfile(u"B", u"D"));
    EXPECT_FALSE(M()->RenameProfile(u"C", u"Я"));
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"C", u"Я"}));

    // A file under the new name that the list does not name is someone's
    // saved game: the rename is refused, the file kept, whether or not the
    // renamed profile has a file of its own.
    const Bytes other = ByteWriter().U32(5).Raw("other").bytes;
    Write("68.profile", other);
    std::string log = CaptureLog([&] {
        EXPECT_FALSE(M()->RenameProfile(u"C", u"D"));
        EXPECT_FALSE(M()->RenameProfile(u"Я", u"D"));
    });
    EXPECT_NE(log.find("68.profile"), std::string::npos) << log;
    EXPECT_EQ(Read("68.profile"), other);
    EXPECT_EQ(Read("-48-81.profile"), ByteWriter().U32(12).Raw("A's progress").bytes);
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"C", u"Я"}));
    EXPECT_EQ(M()->GetCurrentProfileName(), u"Я");
}

TEST_F(Profiles, DeletingTheCurrentProfileLeavesNoneAndRemovesItsFile)
{
    MakeTwoProfiles();
    ASSERT_TRUE(M()->DeleteProfile(u"A"));
    EXPECT_EQ(cProfile::GetCurrent(), nullptr);
    EXPECT_EQ(M()->GetCurrentProfileName(), u"");
    EXPECT_FALSE(Exists("65.profile"));
    EXPECT_EQ(Read("profiles.data"), ByteWriter().Raw("PRFL").U32(17).U32(1).WStr(u"B").U32(0).bytes);
    EXPECT_FALSE(M()->DeleteProfile(u"A"));
    EXPECT_TRUE(g_events.empty());
}

TEST_F(Profiles, NamesWhoseFileNameWouldBeTooLongAreRefused)
{
    M()->Init(&CreateTestProgress, 17);
    // Six digits per "Я": 40 of them give a 248-byte file name (252 with the
    // temporary file's ".tmp"), 41 pass the 255-byte limit.
    const std::u16string longest(40, u'Я');
    const std::u16string tooLong(41, u'Я');
    std::string log = CaptureLog([&] { EXPECT_FALSE(M()->CreateProfile(tooLong)); });
    EXPECT_NE(log.find("too long"), std::string::npos);
    ASSERT_TRUE(M()->CreateProfile(longest));
    ASSERT_TRUE(M()->CreateProfile(u"A"));
    log = CaptureLog([&] { EXPECT_FALSE(M()->RenameProfile(u"A", tooLong)); });
    EXPECT_NE(log.find("too long"), std::string::npos);
    ASSERT_TRUE(M()->SelectProfile(longest));
    ASSERT_TRUE(M()->SelectProfile(u"A")); // writes the longest one's file
    EXPECT_TRUE(Exists(GetProfileFileName(longest)));
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"A", longest}));
}

TEST_F(Profiles, AWriteThatFailsHalfWayLeavesTheOldFileWhole)
{
    MakeTwoProfiles();
    const Bytes before = Read("65.profile");
    Profile(u"A")->record = "newer progress";
    g_failNextWrite = true;
    std::string log = CaptureLog([&] { EXPECT_FALSE(Profile(u"A")->Save()); });
    EXPECT_NE(log.find("65.profile"), std::string::npos);
    EXPECT_EQ(Read("65.profile"), before);

    // A crash that left a half-written temporary file: the profile file is
    // still the last whole one, and the next save replaces both.
    Write("65.profile.tmp", {0x0E, 0, 0});
    M()->Load();
    EXPECT_EQ(Profile(u"A")->record, "A's progress");
    Profile(u"A")->record = "newer progress";
    ASSERT_TRUE(Profile(u"A")->Save());
    EXPECT_FALSE(Exists("65.profile.tmp"));
    EXPECT_EQ(Read("65.profile"), ByteWriter().U32(14).Raw("newer progress").bytes);
}

TEST_F(Profiles, AFailedFileWriteKeepsTheOldFileAndIsLogged)
{
    MakeTwoProfiles();
    const Bytes profile = Read("65.profile");
    const Bytes list = Read("profiles.data");
    // No byte reaches the disk, as when it is full.
    Profile(u"A")->record = "lost?";
    std::string log = CaptureLog([&] {
        kit::FailingWrites full;
        EXPECT_FALSE(Profile(u"A")->Save());
        EXPECT_TRUE(M()->CreateProfile(u"C")); // the list changes in memory
    });
    // Each file's line says why, in the system's words.
    EXPECT_NE(log.find("65.profile: No space left on device"), std::string::npos) << log;
    EXPECT_NE(log.find("profiles.data: No space left on device"), std::string::npos) << log;
    EXPECT_EQ(Read("65.profile"), profile);
    EXPECT_EQ(Read("profiles.data"), list);
}

TEST_F(Profiles, AReadOnlyFolderKeepsTheOldFile)
{
    MakeTwoProfiles();
    const Bytes profile = Read("65.profile");
    // Permissions bind this thread whoever runs the tests (the superuser
    // included), as they bind a player.
    kit::UnprivilegedFiles player(folder);
    // A superuser who may not take another identity (a restricted
    // container) cannot test permissions at all.
    if (!player.Binds())
        GTEST_SKIP() << "the superuser cannot act as an ordinary user here";
    ASSERT_EQ(chmod(folder.c_str(), 0500), 0);
    Profile(u"A")->record = "lost?";
    std::string log = CaptureLog([&] { EXPECT_FALSE(Profile(u"A")->Save()); });
    EXPECT_NE(log.find("65.profile (its temporary file): Permission denied"), std::string::npos) << log;
    EXPECT_EQ(Read("65.profile"), profile);
    EXPECT_FALSE(Exists("65.profile.tmp"));
}

TEST_F(Profiles, AWriteOnItsWayIsFinishedBeforeTheFileIsReadWrittenMovedOrDeleted)
{
    struct Case {
        const char* what;
        // Runs on a thread of its own while the write is held back.
        std::function<void()> act;
        std::function<void()> check;
    };
    const Bytes queued = ByteWriter().U32(6).Raw("queued").bytes;
    const Case cases[] = {
        {"load",
         [this] { Profile(u"A")->Load(); },
         [this] { EXPECT_EQ(Profile(u"A")->record, "queued"); }},
        {"save",
         [this] {
             Profile(u"A")->record = "newest";
             EXPECT_TRUE(Profile(u"A")->Save());
         },
         [this] { EXPECT_EQ(Read("65.profile"), ByteWriter().U32(6).Raw("newest").bytes); }},
        {"delete",
         [this] { EXPECT_TRUE(M()->DeleteProfile(u"A")); },
         [this] { EXPECT_FALSE(Exists("65.profile")); }},
        {"rename",
         [this] { EXPECT_TRUE(M()->RenameProfile(u"A", u"C")); },
         [&] {
             EXPECT_FALSE(Exists("65.profile"));
             EXPECT_EQ(Read("67.profile"), queued);
         }},
        {"another version",
         [this] { M()->Init(&CreateTestProgress, 18); },
         [this] {
             EXPECT_FALSE(Exists("65.profile"));
             EXPECT_FALSE(Exists("66.profile"));
         }},
        {"exit", [] { delete cProfileWriter::GetInstance(); },
         [&] { EXPECT_EQ(Read("65.profile"), queued); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeTwoProfiles();
        {
            WriteGate gate;
            Profile(u"A")->record = "queued";
            ASSERT_TRUE(Profile(u"A")->SaveLater());
            Profile(u"A")->record = "stale in memory";
            ASSERT_TRUE(kit::WaitUntil([&] { return gate.Entered() == 1; }));
            std::thread act([&] { c.act(); });
            // The act waits for the write before it touches the file.
            EXPECT_TRUE(kit::WaitUntil([&] {
                return !cProfileWriter::HasInstance() || cProfileWriter::GetInstance()->GetWaitingCount() == 1;
            }));
            gate.Release();
            act.join();
        }
        c.check();
        delete M();
        for (const char* name : {"65.profile", "66.profile", "67.profile", "profiles.data"})
            fs::remove(Path(name));
    }
}

TEST_F(Profiles, TheWriterWritesTheLatestBytesInOrderAndLogsWhatFails)
{
    MakeTwoProfiles();
    {
        WriteGate gate;
        Profile(u"A")->record = "first";
        ASSERT_TRUE(Profile(u"A")->SaveLater());
        ASSERT_TRUE(kit::WaitUntil([&] { return gate.Entered() == 1; }));
        // Handed over while the first is being written: only the last is written, after it.
        for (const char* record : {"second", "third", "last"}) {
            Profile(u"A")->record = record;
            ASSERT_TRUE(Profile(u"A")->SaveLater());
        }
        gate.Release();
        cProfileWriter::FinishPending();
        EXPECT_EQ(gate.Entered(), 2);
    }
    EXPECT_EQ(Read("65.profile"), ByteWriter().U32(4).Raw("last").bytes);

    // A record that cannot be built is never handed over.
    const Bytes before = Read("65.profile");
    g_failNextWrite = true;
    std::string log = CaptureLog([&] { EXPECT_FALSE(Profile(u"A")->SaveLater()); });
    EXPECT_NE(log.find("65.profile"), std::string::npos);
    // A file the thread cannot write keeps its old bytes and is logged.
    Profile(u"A")->record = "lost?";
    log = CaptureLog([&] {
        kit::FailingWrites full;
        EXPECT_TRUE(Profile(u"A")->SaveLater());
        cProfileWriter::FinishPending();
    });
    EXPECT_NE(log.find("65.profile: No space left on device"), std::string::npos) << log;
    EXPECT_EQ(Read("65.profile"), before);
}

TEST_F(Profiles, DestroyingTheManagerSavesNothingAndLeavesNoCurrentProfile)
{
    MakeTwoProfiles();
    Profile(u"A")->record = "unsaved";
    delete M();
    EXPECT_EQ(cProfile::GetCurrent(), nullptr);
    EXPECT_TRUE(g_events.empty());
    EXPECT_EQ(Read("65.profile"), ByteWriter().U32(12).Raw("A's progress").bytes);
}

TEST_F(Profiles, CheatModeIsOffAndNeverStored)
{
    M()->Init(&CreateTestProgress, 17);
    EXPECT_FALSE(M()->cheatMode);
    M()->cheatMode = true;
    ASSERT_TRUE(M()->Save());
    EXPECT_EQ(Read("profiles.data").size(), 16u);
    EXPECT_EQ(M()->GetVersion(), 17u);
}

TEST_F(Profiles, FilesFarTooLargeAreNeitherReadIntoMemoryNorActedOn)
{
    MakeTwoProfiles();
    // Sparse files: large on paper, nothing on the disk.
    const Bytes list = Read("profiles.data");
    fs::resize_file(Path("profiles.data"), uint64_t(cProfileManager::kMaxListFileBytes) + 1);
    fs::resize_file(Path("65.profile"), uint64_t(kMaxProfileFileBytes) + 1);
    Profile(u"A")->record = "in memory";
    std::string log = CaptureLog([&] {
        M()->Load();
        EXPECT_FALSE(Profile(u"A")->Load());
    });
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"A", u"B"}));
    EXPECT_EQ(Profile(u"A")->record, "in memory");
    EXPECT_NE(log.find("too large"), std::string::npos);
    EXPECT_TRUE(g_events.empty());
    // The file is kept aside, never written over.
    EXPECT_EQ(fs::file_size(Path("65.profile.damaged")), uint64_t(kMaxProfileFileBytes) + 1);
}
