/*
 * Exercises three helpers of the crash code: turning a second count into a calendar date, reading
 * a clock in the local zone, and writing files. The date test walks a table and keeps no state.
 * The local time test replaces the clock with FixedClock and changes the TZ variable of the whole
 * process, so its fixture puts both back afterwards. The file tests write through CrashFile in a
 * temporary folder and read the result back once the writing object has left its scope.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/crash/CrashIo.h"
#include "support/temp_dir.h"

using platform::CrashTime;

namespace {

struct CalendarCase {
    int64_t seconds;
    CrashTime expected;
};

// Second counts taken from an independent calendar (Python's calendar.timegm).
const CalendarCase kCalendarCases[] = {
    CalendarCase{0, {1970, 1, 1, 0, 0, 0}},
    CalendarCase{1709557509, {2024, 3, 4, 13, 5, 9}},
    CalendarCase{951782400, {2000, 2, 29, 0, 0, 0}},     // leap day of a year divisible by 400
    CalendarCase{1709251199, {2024, 2, 29, 23, 59, 59}}, // last second of a leap day
    CalendarCase{4107542400, {2100, 3, 1, 0, 0, 0}},     // 2100 has no 29 February
    CalendarCase{253402300799, {9999, 12, 31, 23, 59, 59}},
    CalendarCase{-1, {1969, 12, 31, 23, 59, 59}},
    CalendarCase{-2208988800, {1900, 1, 1, 0, 0, 0}}};

TEST(CrashCalendar, DateOfSecondCount)
{
    for (const CalendarCase& c : kCalendarCases) {
        // The pointer difference is the row's index, so a failure names the row.
        SCOPED_TRACE(&c - kCalendarCases);
        CrashTime t = platform::CalendarTime(c.seconds);
        EXPECT_EQ(t.year, c.expected.year) << c.seconds;
        EXPECT_EQ(t.month, c.expected.month) << c.seconds;
        EXPECT_EQ(t.day, c.expected.day) << c.seconds;
        EXPECT_EQ(t.hour, c.expected.hour) << c.seconds;
        EXPECT_EQ(t.minute, c.expected.minute) << c.seconds;
        EXPECT_EQ(t.second, c.expected.second) << c.seconds;
    }
}


int64_t g_fixed = 0;
int64_t FixedClock() { return g_fixed; }

class CrashLocalTime : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* tz = getenv("TZ");
        // An unset TZ and an empty one need different restoring, hence a flag beside the saved
        // text. The text is copied, because setenv may invalidate the pointer from getenv.
        m_hadTz = tz != nullptr;
        if (tz)
            m_oldTz = tz;
        platform::SetCrashClock(FixedClock);
    }
    void TearDown() override
    {
        if (m_hadTz)
            setenv("TZ", m_oldTz.c_str(), 1);
        else
            unsetenv("TZ");
        platform::SetCrashClock(nullptr);
        // Has to follow the restored TZ, or the zone of the last test would be picked up again.
        platform::RefreshCrashTimeZone();
    }
    static CrashTime At(const char* tz, int64_t seconds)
    {
        setenv("TZ", tz, 1);
        // The refresh comes after TZ is set, and g_fixed is set before CrashLocalTime reads the
        // clock.
        platform::RefreshCrashTimeZone();
        g_fixed = seconds;
        return platform::CrashLocalTime();
    }

private:
    bool m_hadTz = false;
    std::string m_oldTz;
};

TEST_F(CrashLocalTime, UsesTheZoneOffsetReadAhead)
{
    // 2024-03-04 13:05:09 UTC.
    CrashTime utc = At("UTC0", 1709557509);
    EXPECT_EQ(utc.hour, 13);
    EXPECT_EQ(utc.minute, 5);
    // POSIX zones: "XYZ-1:30" is 90 minutes ahead of UTC.
    CrashTime ahead = At("XYZ-1:30", 1709557509);
    EXPECT_EQ(ahead.day, 4);
    // 13:05:09 plus 1:30 is 14:35:09, still on the 4th.
    EXPECT_EQ(ahead.hour, 14);
    EXPECT_EQ(ahead.minute, 35);
    EXPECT_EQ(ahead.second, 9);
    // Five hours behind, across midnight into a leap day.
    CrashTime behind = At("XYZ+5", 1709258400); // 2024-03-01 02:00:00 UTC
    EXPECT_EQ(behind.year, 2024);
    EXPECT_EQ(behind.month, 2);
    EXPECT_EQ(behind.day, 29);
    EXPECT_EQ(behind.hour, 21);
}

TEST(CrashFile, CreateEmptiesAndAppendKeeps)
{
    kit::TempDir dir("rqx-crash");
    std::string path = dir / "f.txt";
    kit::WriteText(path, "old content\n");
    {
        platform::CrashFile f;
        ASSERT_TRUE(f.Create(path.c_str()));
        EXPECT_TRUE(f.Write("new\n"));
    }
    EXPECT_EQ(kit::ReadText(path), "new\n");
    {
        platform::CrashFile f;
        ASSERT_TRUE(f.OpenAppend(path.c_str()));
        // The count limits the text: two characters of "more" are written.
        EXPECT_TRUE(f.Write("more", 2));
    }
    EXPECT_EQ(kit::ReadText(path), "new\nmo");
    {
        platform::CrashFile f;
        ASSERT_TRUE(f.OpenAppend((dir / "created.txt").c_str()));
        f.Write("x");
    }
    EXPECT_EQ(kit::ReadText(dir / "created.txt"), "x");
}

TEST(CrashFile, FailuresAreReportedNotFatal)
{
    platform::CrashFile f;
    EXPECT_FALSE(f.Create("/nonexistent-folder/file"));
    EXPECT_FALSE(f.Create(""));
    EXPECT_FALSE(f.Create(nullptr));
    EXPECT_FALSE(f.IsOpen());
    EXPECT_FALSE(f.Write("lost"));
}

TEST(CrashFile, CopyFromCopiesEveryByte)
{
    kit::TempDir dir("rqx-crash");
    std::string source(10000, '\0');
    // The pattern includes zero bytes and bytes above 127, so a copy that treated the source as
    // text would be noticed.
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<char>(i * 7);
    kit::WriteText(dir / "source", source);
    {
        platform::CrashFile f;
        ASSERT_TRUE(f.Create((dir / "copy").c_str()));
        f.Write("head:");
        EXPECT_TRUE(f.CopyFrom((dir / "source").c_str()));
        // The comparison below also shows that this failed copy added nothing.
        EXPECT_FALSE(f.CopyFrom((dir / "missing").c_str()));
    }
    EXPECT_EQ(kit::ReadText(dir / "copy"), "head:" + source);
}

} // namespace
