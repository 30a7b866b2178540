#pragma once
// Files and the local time for crash reports, usable inside a signal handler:
// plain system calls on caller-owned buffers, and a local time computed from
// the clock and the time-zone offset read ahead at start-up.

#include <cstddef>
#include <cstdint>

namespace platform {

// An open file written with plain write calls.
class CrashFile {
public:
    CrashFile() = default;
    ~CrashFile() { Close(); }
    CrashFile(const CrashFile&) = delete;
    CrashFile& operator=(const CrashFile&) = delete;

    // Creates the file anew (emptied when it exists), readable by the user only.
    bool Create(const char* path);
    // Opens the file for appending, creating it when missing.
    bool OpenAppend(const char* path);
    bool IsOpen() const { return m_fd >= 0; }
    bool Write(const char* data, size_t size);
    bool Write(const char* text);
    // Copies another file's whole content (for the kernel's listings).
    bool CopyFrom(const char* path);
    void Close();

private:
    bool Open(const char* path, int flags);
    int m_fd = -1;
};

// Makes the folder and the folders above it that are missing (errors ignored).
void MakeCrashFolders(const char* path);

struct CrashTime {
    int year = 1970;
    int month = 1; // 1..12
    int day = 1;   // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Calendar date and time of a count of seconds since 1970-01-01 00:00:00
// (proleptic Gregorian calendar, negative counts allowed).
CrashTime CalendarTime(int64_t seconds);

// The local time now: the clock plus the time-zone offset read by
// RefreshCrashTimeZone (so a change of daylight-saving time during the run is
// not seen until the next refresh).
CrashTime CrashLocalTime();
// Reads the current offset of local time from UTC (not signal-safe).
void RefreshCrashTimeZone();
// Replaces the clock (seconds since 1970 UTC); null restores the system clock.
void SetCrashClock(int64_t (*now)());

} // namespace platform
