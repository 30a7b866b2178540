// The log: file, banners, levels, hard-log mode, limits, threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/cConfigManager.h"
#include "engine/core/cLog.h"
#include "support/log_catcher.h"
#include "support/temp_dir.h"
#include "platform/system/InstanceLock.h"

namespace {

using kit::LogCatcher;
using kit::Exists;
using kit::ReadText;
using kit::TempDir;
using kit::WriteText;

// Takes the year and month as people write them, while tm counts years from 1900 and months from
// 0: 2026 and 12 become 126 and 11. The weekday, 0 for Sunday, is stored as given and not worked
// out from the date.
std::tm MakeTime(int year, int month, int day, int wday, int hour, int minute, int second)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_wday = wday;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

// Matches the first time of the fixture's clock; the end banner matches the later one.
const std::string kOpenBanner = "======== rqx Log: Sun Dec 13 21:33:00 2026 ========\n\n";
const std::string kEndBanner = "\n======== rqx Log end: Mon Dec 14 08:05:09 2026 ========\n";

class Log : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes the test body be skipped, so no test writes to a path
        // without a folder.
        ASSERT_FALSE(folder.Path().empty());
        StartLog();
    }

    // The log of the test's folder, its debugger output caught; the opening
    // banner takes the first time, every later banner the second.
    void StartLog()
    {
        // Open reads these settings, so a test may still change them between StartLog and Open.
        cConfigManager* config = cConfigManager::GetInstance();
        config->SetValue("short_name", "rqx");
        config->SetValue("log_directory", folder.Path() + "/logs");
        log = cLog::GetInstance();
        debug = std::make_unique<LogCatcher>();
        // The callback uses the fixture's clockCalls. A test that needs the first time again must
        // set the counter back to 0.
        log->SetClock([this] {
            return clockCalls++ == 0 ? MakeTime(2026, 12, 13, 0, 21, 33, 0) : MakeTime(2026, 12, 14, 1, 8, 5, 9);
        });
    }
    void TearDown() override
    {
        debug.reset();
        // The log is deleted here, while the fixture is whole: its end banner needs the clock
        // callback and the folder.
        DeleteAllSingletons();
    }

    void Open(const char* hardLog = "true")
    {
        // Set before Open, which reads it. The default closes the file after every line.
        cConfigManager::GetInstance()->SetValue("hard_log", hardLog);
        log->Open();
    }
    std::string FilePath() const { return folder.Path() + "/logs/rqx.txt"; }
    std::string FileText() const { return ReadText(FilePath()); }

    TempDir folder{"rqx-config"};
    cLog* log = nullptr;
    std::unique_ptr<LogCatcher> debug;
    int clockCalls = 0;
};

TEST(LogTime, CalendarTextLikeTheCLibrary)
{
    // Day 5 is padded with a space to two places. In the last row month 13 is stored as 12 and the
    // weekday is 9, both out of range, so question marks stand in for the names.
    const struct {
        std::tm time;
        const char* text;
    } cases[] = {
        {MakeTime(2026, 12, 13, 0, 21, 33, 0), "Sun Dec 13 21:33:00 2026"},
        {MakeTime(2026, 1, 5, 1, 1, 2, 3), "Mon Jan  5 01:02:03 2026"},
        {MakeTime(1999, 7, 31, 6, 23, 59, 59), "Sat Jul 31 23:59:59 1999"},
        {MakeTime(2030, 2, 28, 4, 0, 0, 0), "Thu Feb 28 00:00:00 2030"},
        {MakeTime(2030, 13, 28, 9, 0, 0, 0), "??? ??? 28 00:00:00 2030"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cLog::FormatTime(c.time), c.text);
    }
}

TEST_F(Log, OpenEmptiesTheFileAndWritesTheBanner)
{
    WriteText(FilePath(), "an old run's lines\n");
    Open();
    EXPECT_EQ(log->GetFilePath(), FilePath());
    EXPECT_EQ(FileText(), kOpenBanner);
    EXPECT_FALSE(log->IsStreamOpen()) << "hard-log mode closes the file after the banner";
    // The banner goes to the file alone.
    EXPECT_EQ(debug->Text(), "");
}

TEST_F(Log, OpenCreatesMissingFolders)
{
    cConfigManager::GetInstance()->SetValue("log_directory", folder.Path() + "/a/b/c");
    Open();
    EXPECT_EQ(ReadText(folder.Path() + "/a/b/c/rqx.txt"), kOpenBanner);
}

TEST_F(Log, EachLevelWritesItsOwnText)
{
    // In the file, warnings and errors get an exclamation mark and a blank line on both sides; the
    // debugger gets them plain. Levels outside the four known ones reach the debugger but not the
    // file, and an empty message still ends a line.
    const struct {
        int level;
        const char* message;
        const char* file;
        const char* debugger;
    } cases[] = {
        {cLog::Information, "loaded 3 files", "loaded 3 files\n", "loaded 3 files\n"},
        {cLog::Warning, "texture missing", "\nWarning: texture missing!\n\n", "Warning: texture missing\n"},
        {cLog::Error, "device lost", "\nmain.cpp(42): Error: device lost!\n\n", "main.cpp(42): Error: device lost\n"},
        {cLog::Fatal, "out of memory", "main.cpp(42): PROGRAM ABORTING! out of memory\n",
         "main.cpp(42): PROGRAM ABORTING! out of memory\n"},
        {7, "odd level", "", "odd level\n"},
        {-1, "negative level", "", "negative level\n"},
        {cLog::Information, "", "\n", "\n"},
    };
    for (const char* hardLog : {"true", "false"}) {
        Open(hardLog);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(hardLog) + " " + c.message);
            debug->Clear();
            // Taken anew for each row, so a row checks just what its own message added, whatever
            // banner the second Open wrote.
            const std::string before = FileText();
            try {
                log->Print(c.level, "main.cpp", 42, "%s", c.message);
                // Reached when Print returned normally, which the fatal row must not do.
                EXPECT_NE(c.level, cLog::Fatal) << "a fatal message throws";
            } catch (const std::string& thrown) {
                // The log throws a std::string, so a handler for std::exception would not catch
                // it.
                EXPECT_EQ(c.level, cLog::Fatal);
                EXPECT_EQ(thrown, c.message) << "the plain message, without file and line";
            }
            EXPECT_EQ(FileText(), before + c.file);
            EXPECT_EQ(debug->Text(), c.debugger);
        }
    }
}

TEST_F(Log, FieldsThenPrintfWriteLikeTheMacros)
{
    Open();
    // The three fields stay set after a call: Write below uses the same level, file and line as
    // Printf.
    log->level = cLog::Error;
    log->sourceFile = "loader.cpp";
    log->line = 7;
    log->Printf("%s has %d entries", "pack", 12);
    log->Write("plain");
    EXPECT_EQ(FileText(), kOpenBanner + "\nloader.cpp(7): Error: pack has 12 entries!\n\n" +
                              "\nloader.cpp(7): Error: plain!\n\n");
}

TEST_F(Log, FatalWritesTheLineThenThrowsAndKeepsTheFields)
{
    Open();
    // Must give the line of the LOG_FATAL below, two lines down. Adding or removing a line in
    // between breaks the test.
    const int expectedLine = __LINE__ + 2;
    try {
        LOG_FATAL("%s", "cannot go on");
        ADD_FAILURE() << "no throw";
    } catch (const std::string& thrown) {
        EXPECT_EQ(thrown, "cannot go on");
    }
    const std::string line = "log_test.cpp(" + std::to_string(expectedLine) + "): PROGRAM ABORTING! cannot go on\n";
    EXPECT_EQ(FileText(), kOpenBanner + line);
    EXPECT_EQ(log->level, cLog::Fatal);
    EXPECT_STREQ(log->sourceFile, "log_test.cpp");
    EXPECT_EQ(log->line, expectedLine);

    // The log still works afterwards.
    LOG_INFO("%s", "after");
    // The macro sets its own level, so the Fatal left in the fields does not carry over to this
    // message.
    EXPECT_EQ(FileText(), kOpenBanner + line + "after\n");
}

TEST_F(Log, TheEndBannerClosesTheFile)
{
    for (const char* hardLog : {"true", "0"}) {
        SCOPED_TRACE(hardLog);
        // Each round opens a new log and expects the first time in its banner, so the counter has
        // to go back before Open.
        clockCalls = 0;
        Open(hardLog);
        LOG_INFO("%s", "one line");
        debug.reset();
        // Deleting the log writes the end banner, so the file is complete only after this call.
        DeleteAllSingletons();
        EXPECT_EQ(FileText(), kOpenBanner + "one line\n" + kEndBanner);
        // Ready for the next round.
        StartLog();
    }
}

TEST_F(Log, LogOffWritesNoFileButStillReachesTheDebugger)
{
    for (const char* off : {"false", "0", "no", ""}) {
        SCOPED_TRACE(off);
        cConfigManager::GetInstance()->SetValue("log", off);
        // Open would leave an empty file if it cleared the file before looking at the setting.
        WriteText(FilePath(), "kept");
        Open();
        EXPECT_FALSE(log->IsFileLogOn());
        EXPECT_EQ(log->GetFilePath(), "rqx") << "the path stays the short name";
        debug->Clear();
        LOG_WARNING("%s", "disk full");
        EXPECT_EQ(FileText(), "kept") << "neither emptied nor written";
        EXPECT_EQ(debug->Text(), "Warning: disk full\n");
        // The last round leaves no file behind, so the check after the loop would notice one
        // created by an end banner.
        std::filesystem::remove(FilePath());
    }
    debug.reset();
    DeleteAllSingletons();
    EXPECT_FALSE(Exists(FilePath())) << "no end banner either";
}

TEST_F(Log, LogOnForms)
{
    // The match is exact and minds the case: "true" and "1" switch on, "TRUE" and "yes" do not.
    const struct {
        const char* text;
        bool on;
    } cases[] = {{"true", true}, {"1", true}, {"TRUE", false}, {"yes", false}};
    for (const auto& c : cases) {
        cConfigManager::GetInstance()->SetValue("log", c.text);
        cConfigManager::GetInstance()->SetValue("hard_log", c.text);
        // The same log is opened again in every round, so Open must also be able to switch off
        // what an earlier round switched on.
        log->Open();
        EXPECT_EQ(log->IsFileLogOn(), c.on) << c.text;
        EXPECT_EQ(log->IsHardLog(), c.on) << c.text;
    }
}

TEST_F(Log, MessagesBeforeOpenReachTheDebuggerAtOnceAndTheFileAfterItsBanner)
{
    // The configuration's warnings come before the log knows its folder.
    LOG_INFO("%s", "early");
    LOG_WARNING("%s", "bad setting");
    EXPECT_EQ(debug->Text(), "early\nWarning: bad setting\n");
    EXPECT_FALSE(Exists(FilePath()));
    Open();
    // The kept messages are written with the file's own layout, so the warning gains its
    // exclamation mark and blank lines though the debugger had it plain.
    EXPECT_EQ(FileText(), kOpenBanner + "early\n\nWarning: bad setting!\n\n");
    // Written once: a later Open starts an empty file.
    Open();
    EXPECT_EQ(FileText().find("early"), std::string::npos) << FileText();
}

TEST_F(Log, OnlyTheFirstMessagesBeforeOpenAreKept)
{
    // Sends three messages more than are kept. The numbers 0 to kMaxEarlyLines - 1 survive and the
    // last three are just counted, which gives the "3 more messages" line.
    for (size_t i = 0; i < cLog::kMaxEarlyLines + 3; ++i)
        LOG_INFO("line %zu", i);
    Open();
    const std::string text = FileText();
    // The newline belongs to the searched text; without it a short number would also match the
    // start of a longer one.
    EXPECT_NE(text.find("line 0\n"), std::string::npos);
    EXPECT_NE(text.find("line " + std::to_string(cLog::kMaxEarlyLines - 1) + "\n"), std::string::npos);
    EXPECT_EQ(text.find("line " + std::to_string(cLog::kMaxEarlyLines) + "\n"), std::string::npos);
    EXPECT_NE(text.find("3 more messages from before the log opened are not kept"), std::string::npos) << text;
}

TEST_F(Log, MessagesBeforeOpenStayOutOfAFileThatIsOff)
{
    LOG_INFO("%s", "early");
    cConfigManager::GetInstance()->SetValue("log", "false");
    Open();
    // The held message must not bring the file into being when Open finds the file log switched
    // off.
    EXPECT_FALSE(Exists(FilePath()));
    LOG_INFO("%s", "later");
    EXPECT_EQ(debug->Text(), "early\nlater\n");
}

TEST_F(Log, HardLogReopensTheFileForEveryLine)
{
    Open("true");
    LOG_INFO("%s", "first");
    EXPECT_FALSE(log->IsStreamOpen());
    // Removed between lines: the next line makes a new file.
    std::filesystem::remove(FilePath());
    LOG_INFO("%s", "second");
    // The new file has no banner, since Open writes that and not the reopening for a line.
    EXPECT_EQ(FileText(), "second\n");
}

TEST_F(Log, SoftLogKeepsOneFileOpenFromOpenToTheEnd)
{
    Open("0");
    EXPECT_TRUE(log->IsStreamOpen());
    LOG_INFO("%s", "first");
    EXPECT_TRUE(log->IsStreamOpen());
    EXPECT_EQ(FileText(), kOpenBanner + "first\n") << "each line reaches the file at once";
    // The open file is the one written, even after its name is gone.
    std::filesystem::remove(FilePath());
    // Had the log opened the file by name for this line, the file would exist again.
    LOG_INFO("%s", "second");
    EXPECT_FALSE(Exists(FilePath()));
}

TEST_F(Log, LongMessagesAreCutTo999Characters)
{
    Open();
    // 999 characters pass whole and 1000 lose one; the line end is added after the cut and does
    // not count.
    const struct {
        size_t length;
        size_t written;
    } cases[] = {{998, 998}, {999, 999}, {1000, 999}, {1500, 999}, {100000, 999}};
    for (const auto& c : cases) {
        const std::string before = FileText();
        const std::string message(c.length, 'x');
        LOG_INFO("%s", message.c_str());
        EXPECT_EQ(FileText(), before + std::string(c.written, 'x') + "\n") << c.length;
    }
    // The same limit through Printf, with text around the argument.
    log->level = cLog::Information;
    const std::string before = FileText();
    // The opening bracket takes one of the 999 places, so 998 of the 1500 letters fit and the
    // closing bracket is cut off.
    log->Printf("<%s>", std::string(1500, 'y').c_str());
    EXPECT_EQ(FileText(), before + "<" + std::string(998, 'y') + "\n");
}

TEST_F(Log, ContentIsNeverReadAsAFormat)
{
    Open();
    // If the finished message went through a format function once more, the percent signs would
    // ask for arguments that are not there, and %n would write through one.
    const std::string content = "100% done %s %n %d";
    LOG_INFO("%s", content.c_str());
    EXPECT_EQ(FileText(), kOpenBanner + content + "\n");
}

TEST_F(Log, AnUnwritableFolderFallsBackToStandardError)
{
    // A file where the folder should be.
    WriteText(folder.Path() + "/logs", "not a folder");
    Open();
    EXPECT_FALSE(log->IsFileLogOn());
    EXPECT_NE(debug->Text().find("could not open the log file"), std::string::npos) << debug->Text();
    debug->Clear();
    LOG_ERROR("%s", "still heard");
    // The search starts after the line number, so the test does not depend on where this call
    // stands.
    EXPECT_NE(debug->Text().find("): Error: still heard\n"), std::string::npos);
    EXPECT_EQ(ReadText(folder.Path() + "/logs"), "not a folder");
}

TEST_F(Log, ASecondInstanceLeavesTheRunningInstancesLogUntouched)
{
    // The running instance holds its log file; this one opens the log after it.
    const std::string running = "======== rqx Log: earlier ========\n\nMain loop started\n";
    std::filesystem::create_directories(folder.Path() + "/logs");
    WriteText(FilePath(), running);
    platform::InstanceLock other;
    // The lock is taken on the log file itself, so Open has to find out about it before it empties
    // the file.
    ASSERT_EQ(other.AcquireFile(FilePath()), platform::InstanceLock::Acquired);

    Open();
    EXPECT_FALSE(log->IsFileLogOn());
    LOG_INFO("%s", "the second instance speaks");
    // Neither the start nor the message may touch the file: no emptying, no banner, no added line.
    EXPECT_EQ(FileText(), running);
    EXPECT_NE(debug->Text().find("belongs to a running instance"), std::string::npos) << debug->Text();
    EXPECT_NE(debug->Text().find("the second instance speaks"), std::string::npos) << debug->Text();

    // Once the other instance has gone, the next start empties the file as usual.
    other.Release();
    Open();
    EXPECT_TRUE(log->IsFileLogOn());
    // Expecting the first time here means that the refused Open did not ask the clock for a
    // banner.
    EXPECT_EQ(FileText(), kOpenBanner);
}

TEST_F(Log, AnEmptyLogFolderWritesNoFile)
{
    cConfigManager::GetInstance()->SetValue("log_directory", "");
    Open();
    EXPECT_FALSE(log->IsFileLogOn());
    EXPECT_NE(debug->Text().find("no log folder"), std::string::npos);
    // The relative name looks in the working directory, where a log without a folder might
    // otherwise land.
    EXPECT_FALSE(Exists("rqx.txt"));
}

TEST_F(Log, AFileThatVanishesInHardLogModeDoesNotLoop)
{
    Open("true");
    // A folder in the file's place: every open fails, and the file layer's
    // own error message must not come back into the file.
    std::filesystem::remove(FilePath());
    std::filesystem::create_directories(FilePath());
    LOG_INFO("%s", "lost line");
    // Both texts must be there: the failed open is reported, and the message that could not be
    // stored still reaches the debugger.
    const std::string text = debug->Text();
    EXPECT_NE(text.find("Could not open file"), std::string::npos) << text;
    EXPECT_NE(text.find("lost line\n"), std::string::npos) << text;
    debug.reset();
    // Closing the log with the folder still in the way must come to an end too, and leave the
    // folder as it is.
    DeleteAllSingletons();
    EXPECT_TRUE(std::filesystem::is_directory(FilePath()));
}

// Lines of the file after the banner, blank lines left out.
std::vector<std::string> BodyLines(const std::string& text)
{
    std::vector<std::string> lines;
    // substr throws if the text is shorter than the banner, so the caller has to check the banner
    // first.
    std::istringstream in(text.substr(kOpenBanner.size()));
    std::string line;
    while (std::getline(in, line))
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

// Even threads write information and odd ones warnings, so one-line and multi-line entries
// compete. All threads are joined before the return, so the file can then be read in full.
void WriteFromThreads(int threads, int lines)
{
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([t, lines] {
            for (int i = 0; i < lines; ++i) {
                if (t % 2 == 0)
                    LOG_INFO("thread %d line %d of the information kind", t, i);
                else
                    LOG_WARNING("thread %d line %d of the warning kind", t, i);
            }
        });
    for (std::thread& w : workers)
        w.join();
}

void ExpectWholeLines(const std::string& text, int threads, int lines)
{
    // Guards BodyLines, which cuts off the banner's length unseen. A failure leaves this function
    // but not the test that called it.
    ASSERT_EQ(text.compare(0, kOpenBanner.size(), kOpenBanner), 0);
    std::vector<std::string> got = BodyLines(text);
    std::vector<std::string> expected;
    for (int t = 0; t < threads; ++t)
        for (int i = 0; i < lines; ++i)
            expected.push_back(t % 2 == 0 ? "thread " + std::to_string(t) + " line " + std::to_string(i) +
                                                " of the information kind"
                                          : "Warning: thread " + std::to_string(t) + " line " + std::to_string(i) +
                                                " of the warning kind!");
    // Each thread's lines come in its own order.
    std::map<int, int> next;
    for (const std::string& line : got) {
        int t = -1, i = -1;
        if (std::sscanf(line.c_str(), "%*[^0-9]%d line %d", &t, &i) == 2) {
            // A thread seen for the first time gets 0 from the map, so its first line must be
            // number 0.
            EXPECT_EQ(i, next[t]) << line;
            next[t] = i + 1;
        }
    }
    // The threads may interleave in any way, so both lists are sorted before comparing. A lost,
    // doubled or torn line still makes them differ.
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(got, expected);
    // Every warning keeps its blank line before and after.
    size_t warnings = 0;
    for (size_t p = text.find("Warning: "); p != std::string::npos; p = text.find("Warning: ", p + 1)) {
        ++warnings;
        // p - 1 stays inside the text, because the banner comes before every warning.
        EXPECT_EQ(text.substr(p - 1, 1), "\n");
        const size_t end = text.find('\n', p);
        ASSERT_NE(end, std::string::npos);
        EXPECT_EQ(text.substr(end - 1, 3), "!\n\n");
    }
    // Half the threads, rounded down, are odd: 4 threads with 2000 lines give 2 * 2000 = 4000
    // warnings.
    EXPECT_EQ(warnings, size_t(threads / 2 * lines));
}

TEST_F(Log, FourThreadsInHardLogModeWriteWholeLines)
{
    Open("true");
    constexpr int kLines = 2000;
    // In this mode each of the 8000 lines opens and closes the file, so the lock must cover the
    // whole of open, write and close.
    WriteFromThreads(4, kLines);
    ExpectWholeLines(FileText(), 4, kLines);
}

TEST_F(Log, FourThreadsWithOneOpenFileWriteWholeLines)
{
    Open("false");
    constexpr int kLines = 5000;
    WriteFromThreads(4, kLines);
    ExpectWholeLines(FileText(), 4, kLines);
    // The debugger output is kept whole too.
    std::istringstream in(debug->Text());
    std::string line;
    int count = 0;
    while (std::getline(in, line)) {
        ++count;
        // rfind with position 0 tests whether the line starts with the text, so a line broken in
        // the middle fails.
        EXPECT_TRUE(line.rfind("thread ", 0) == 0 || line.rfind("Warning: thread ", 0) == 0) << line;
    }
    // The debugger gets no blank lines around warnings, so 4 * 5000 messages make exactly 20000
    // lines.
    EXPECT_EQ(count, 4 * kLines);
}

} // namespace
