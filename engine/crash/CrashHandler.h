#pragma once
// Crash reports. When a fault or an exception that nothing catches ends the
// process, the crash filter writes a dump file into the log folder, appends a
// crash section to the log (date, loaded modules, the fault in words, the
// registers, the stack trace) and starts the external reporter program; then
// the process dies by its signal.
//
// The handler is installed during static initialisation, before main, and
// removed by the last exit action. It never touches the log or configuration
// objects (they may be what crashed): game main hands it the paths once at
// start-up with SetCrashReportPaths, and everything is prepared ahead so that
// the report only makes async-signal-safe calls.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/crash/CrashHandler.h"
#include "platform/crash/CrashIo.h"
#include "platform/crash/ProcessMaps.h"

// A crash filter gets the crash record (our counterpart of the exception
// pointers) and returns 1 when it has handled the crash.
using CrashFilter = long (*)(const platform::CrashInfo* exceptionPointers);

// The reporter setting's default: a program in the "bin" folder beside the executable.
inline constexpr const char* kDefaultCrashReporter = "bin\\mb.dll";
// Room for the module list of a report.
inline constexpr int kCrashModuleCapacity = 250;
// Frames of a stack trace at most (an unbounded recursion has many more):
// the innermost and the outermost, with a line counting those left out
// between them.
inline constexpr int kStackHeadLines = 128;
inline constexpr int kStackTailLines = 128;
inline constexpr int kMaxStackLines = kStackHeadLines + kStackTailLines;

// Options of the stack lines.
enum StackLineOption : unsigned {
    kStackLineParameters = 1, // not available on x86-64, where arguments travel in registers
    kStackLineModule = 2,
    kStackLineSymbol = 4,
    kStackLineSource = 8,
};

// Sets WriteCrashReport as the crash filter. Returns true.
bool SetUpCrashReporting();
// A non-null filter that is not code is refused (false). Null puts the
// previous unhandled-crash filter back and forgets it. Otherwise the filter
// becomes the crash filter, and the top-level filter is installed if it is not yet.
bool SetCrashFilter(CrashFilter filter);
CrashFilter GetCrashFilter();

// Writes the dump, the log's crash section and starts the reporter; returns 1.
long WriteCrashReport(const platform::CrashInfo* exceptionPointers);

// The texts of the report, in a shared static buffer (each call overwrites
// it); null when the record is null.
const char* DescribeFault(const platform::CrashInfo* exceptionPointers);
const char* DescribeRegisters(const platform::CrashInfo* exceptionPointers);
// The stack trace from the crash's instruction outwards, one frame a call;
// null at its end or at a frame outside every module. A deeper stack shows
// its kStackHeadLines innermost and kStackTailLines outermost frames with
// "... N frames left out ..." between them.
const char* FirstStackLine(unsigned options, const platform::CrashInfo* exceptionPointers);
const char* NextStackLine(unsigned options, const platform::CrashInfo* exceptionPointers);
// Modules of this process (other processes are not supported: false). The
// count is always set; false when they do not fit the capacity.
bool ListProcessModules(int processId, int capacity, platform::CrashModule* modules, int* count);
// The symbolic name of an exception code ("EXCEPTION_ACCESS_VIOLATION"), null for others.
const char* ExceptionCodeName(uint32_t code);

// "crash_log_" + "%04d%02d%02d-%02d%02d%02d" + ".dmp"
void FormatCrashDumpName(const platform::CrashTime& time, char* out, size_t size);
// "Date: %02d-%02d-%02d %02d:%02d:%02d" with month, day, year modulo 100, hour, minute, second
void FormatCrashDate(const platform::CrashTime& time, char* out, size_t size);

// Start-up values of the report, read once while the program starts (not
// signal-safe): the log file (empty when logging is off), the log folder that
// receives the dump, and the reporter setting, resolved against the
// executable's folder. Returns true when the reporter is ready to start.
bool SetCrashReportPaths(const std::string& logFilePath, const std::string& logDirectory,
                         const std::string& reporter = kDefaultCrashReporter);
const char* CrashLogFilePath();
const char* CrashLogDirectory();

namespace platform {
class SafeText;
}

// Pieces of the texts. A symbol: "name()+0012 byte(s)", or the name alone at
// displacement 0 (followed by a blank in the fault text); a name that does not
// fit is cut and false is returned (nothing more may follow). A source line:
// "file, line 0042".
bool AppendCrashSymbol(platform::SafeText& text, const char* name, uint64_t displacement, bool faultText);
bool AppendCrashSourceLine(platform::SafeText& text, const char* file, int line);
