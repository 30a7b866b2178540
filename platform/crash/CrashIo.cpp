/*
 * Writes and copies files through raw descriptors and works out a local date by plain arithmetic.
 * Writes go through the descriptor that Open leaves in m_fd; a failed Open leaves it negative, so
 * later writes return false. RefreshCrashTimeZone has to run before a crash: it stores the offset
 * that CrashLocalTime adds to the clock, and until then that offset is 0 and the result is UTC.
 */
#include "platform/crash/CrashIo.h"

#include <atomic>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/crash/SafeText.h"

namespace platform {

bool CrashFile::Open(const char* path, int flags)
{
    Close();
    if (!path || !*path)
        return false;
    // The mode 0600 applies when the file is created; an existing file keeps its own permissions.
    do
        m_fd = ::open(path, flags | O_CLOEXEC | O_NOCTTY, 0600);
    while (m_fd < 0 && errno == EINTR);
    return m_fd >= 0;
}

bool CrashFile::Create(const char* path) { return Open(path, O_WRONLY | O_CREAT | O_TRUNC); }

bool CrashFile::OpenAppend(const char* path) { return Open(path, O_WRONLY | O_CREAT | O_APPEND); }

bool CrashFile::Write(const char* data, size_t size)
{
    if (m_fd < 0)
        return false;
    // A write may take fewer bytes than offered: if 4096 of 10000 go out, the next pass offers the
    // other 5904. A result of 0 counts as failure, so the loop cannot spin.
    while (size > 0) {
        ssize_t n = ::write(m_fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool CrashFile::Write(const char* text) { return Write(text, SafeLength(text)); }

bool CrashFile::CopyFrom(const char* path)
{
    int in;
    do
        in = ::open(path, O_RDONLY | O_CLOEXEC);
    while (in < 0 && errno == EINTR);
    if (in < 0)
        return false;
    char buffer[4096];
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        // An error falls through to the break below, so the descriptor is still closed.
        if (n < 0)
            ok = false;
        if (n <= 0)
            break;
        if (!Write(buffer, static_cast<size_t>(n))) {
            ok = false;
            break;
        }
    }
    ::close(in);
    return ok;
}

void CrashFile::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

CrashTime CalendarTime(int64_t seconds)
{
    // Days and seconds of the day, rounding toward minus infinity.
    int64_t days = seconds / 86400;
    int64_t rest = seconds % 86400;
    // C++ division truncates toward zero: -1 gives day 0 and rest -1, corrected here to day -1 and
    // rest 86399, which is 1969-12-31 23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    // Civil date from a day count (eras of 400 years starting on 1 March).
    int64_t z = days + 719468;
    // A negative z is shifted by 146096 so that the division rounds down and dayOfEra stays within
    // 0..146096.
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t dayOfEra = z - era * 146097;
    int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    int64_t monthIndex = (5 * dayOfYear + 2) / 153; // 0 = March
    CrashTime t;
    t.day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    t.month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    // January and February close a year that began in March: day 0 has yearOfEra 369 in era 4,
    // thus 1969, plus 1.
    t.year = static_cast<int>(yearOfEra + era * 400 + (t.month <= 2 ? 1 : 0));
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

namespace {

std::atomic<long> g_utcOffset{0};
std::atomic<int64_t (*)()> g_clock{nullptr};

int64_t SystemClock()
{
    struct timespec ts;
    ::clock_gettime(CLOCK_REALTIME, &ts);
    return ts.tv_sec;
}

} // namespace

void RefreshCrashTimeZone()
{
    ::tzset();
    time_t now = ::time(nullptr);
    struct tm local;
    if (::localtime_r(&now, &local))
        g_utcOffset.store(local.tm_gmtoff);
}

void SetCrashClock(int64_t (*now)()) { g_clock.store(now); }

CrashTime CrashLocalTime()
{
    int64_t (*clock)() = g_clock.load();
    int64_t now = clock ? clock() : SystemClock();
    return CalendarTime(now + g_utcOffset.load());
}

void MakeCrashFolders(const char* path)
{
    char buffer[4096];
    SafeCopy(buffer, sizeof buffer, path);
    // Starting at the second character keeps a leading slash from being cut to an empty name:
    // "/a/b" makes "/a" here and "/a/b" after the loop.
    for (char* p = buffer + 1; *p; ++p) {
        if (*p != '/')
            continue;
        *p = 0;
        ::mkdir(buffer, 0755);
        *p = '/';
    }
    if (buffer[0])
        ::mkdir(buffer, 0755);
}

} // namespace platform
