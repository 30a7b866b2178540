#include "engine/crash/CrashHandler.h"

#include <atomic>

#include "engine/core/cLog.h"
#include "platform/crash/CrashDump.h"
#include "platform/crash/CrashReporter.h"
#include "platform/crash/CrashSymbols.h"
#include "platform/crash/SafeText.h"
#include "platform/system/SystemFolders.h"

using platform::CrashInfo;
using platform::SafeText;

namespace {

std::atomic<CrashFilter> s_crashFilter{nullptr};
// The unhandled-crash filter that was in force before ours, and whether ours is.
platform::UnhandledCrashFilter s_previousFilter = nullptr;
std::atomic<bool> s_topLevelInstalled{false};

// Start-up values.
char s_logFilePath[4096];
char s_logDirectory[4096];

// The report's buffers: one text for the fault and the stack lines, one for
// the registers (each call overwrites its buffer).
char s_text[1024];
char s_registerText[512];
platform::CrashModule s_modules[kCrashModuleCapacity];
platform::StackFrame s_frames[kMaxStackLines];
int s_frameCount = 0;
int s_frameIndex = 0;
int s_headCount = 0;     // frames before the gap
uint64_t s_leftOut = 0;  // frames in the gap
bool s_gapShown = false;

// The log file, open for the duration of one report (it lives on the
// reporting stack, so nothing of it is destroyed at exit).
platform::CrashFile* s_logFile = nullptr;

void LogLine(const char* message)
{
    // An information line: the message and a line feed, in the file and on
    // the debugger output.
    if (s_logFile && s_logFile->IsOpen()) {
        s_logFile->Write(message);
        s_logFile->Write("\n", 1);
    }
    platform::CrashDebugOutput(message);
    platform::CrashDebugOutput("\n");
}

long CrashTopLevelFilter(const CrashInfo* info)
{
    if (info && info->stackOverflow) {
        platform::SafeTextBuffer<40> bang;
        bang.AppendRepeated('!', 33);
        bang.AppendChar('\n');
        platform::CrashDebugOutput(bang.c_str());
        platform::CrashDebugOutput("EXCEPTION_STACK_OVERFLOW occurred\n");
        platform::CrashDebugOutput(bang.c_str());
    }
    CrashFilter filter = s_crashFilter.load();
    if (!filter || !platform::IsCallableCode(reinterpret_cast<const void*>(filter)))
        return 0;
    struct Call {
        CrashFilter filter;
        const CrashInfo* info;
        long result;
    } call = {filter, info, 0};
    // A fault or an exception inside the filter makes the result 0.
    if (!platform::RunCrashStep([](void* p) {
            auto* c = static_cast<Call*>(p);
            try {
                c->result = c->filter(c->info);
            } catch (...) {
                c->result = 0;
            }
        }, &call))
        return 0;
    return call.result;
}

// The file name after the last "/".
const char* BaseName(const char* path) { return platform::SafeBaseName(path); }

// Where symbols of an instruction address are looked up: inside the call for
// a return address.
uint64_t LookupAddress(const CrashInfo* info)
{
    uint64_t a = info->instructionAddress;
    return info->uncaughtException && a ? a - 1 : a;
}

void AppendTwoDigits(SafeText& text, int value) { text.AppendDec(value, 2); }

// The report's steps, each run on its own so that a fault in one does not
// stop the others.
void WriteDumpStep(void* p)
{
    const auto* info = static_cast<const CrashInfo*>(p);
    if (!s_logDirectory[0])
        return;
    // A crash early in a first run may come before anything made the folder.
    platform::MakeCrashFolders(s_logDirectory);
    platform::CrashTime time = platform::CrashLocalTime();
    char name[64];
    FormatCrashDumpName(time, name, sizeof name);
    char path[sizeof s_logDirectory + sizeof name + 1];
    SafeText t(path, sizeof path);
    t.Append(s_logDirectory);
    if (t.size() && path[t.size() - 1] != '/')
        t.AppendChar('/');
    t.Append(name);
    platform::WriteCrashDump(path, info, time);
}

void HeaderStep(void*)
{
    platform::CrashTime time = platform::CrashLocalTime();
    LogLine("==========CRASH==========");
    char date[64];
    FormatCrashDate(time, date, sizeof date);
    LogLine(date);
}

void ModulesStep(void*)
{
    int count = 0;
    if (!ListProcessModules(platform::CrashProcessId(), kCrashModuleCapacity, s_modules, &count) || count == 0) {
        LogLine("Failed getting loaded modules for this process!");
    } else {
        platform::SafeTextBuffer<sizeof s_modules[0].path + 32> line;
        for (int i = 0; i < count; ++i) {
            line.Clear();
            line.Append("   0x");
            line.AppendHex(s_modules[i].base, 16);
            line.Append(" - ");
            line.Append(s_modules[i].path);
            LogLine(line.c_str());
        }
    }
    LogLine("");
}

void FaultStep(void* p)
{
    const char* text = DescribeFault(static_cast<const CrashInfo*>(p));
    if (text)
        LogLine(text);
}

void RegistersStep(void* p)
{
    const char* text = DescribeRegisters(static_cast<const CrashInfo*>(p));
    if (text)
        LogLine(text);
}

void StackStep(void* p)
{
    const auto* info = static_cast<const CrashInfo*>(p);
    const unsigned options = kStackLineParameters | kStackLineModule | kStackLineSymbol | kStackLineSource;
    LogLine("Stack trace (DBGHELP.dll):");
    for (const char* line = FirstStackLine(options, info); line; line = NextStackLine(options, info))
        LogLine(line);
}

void ReporterStep(void*) { platform::StartCrashReporter(); }

const char* StackLine(unsigned options, const CrashInfo* info)
{
    if (s_frameIndex >= s_frameCount)
        return nullptr;
    if (s_frameIndex == s_headCount && s_leftOut && !s_gapShown) {
        s_gapShown = true;
        SafeText gap(s_text, sizeof s_text);
        gap.Append("... ");
        gap.AppendDec(static_cast<int64_t>(s_leftOut), 1);
        gap.Append(" frames left out ...");
        return s_text;
    }
    const platform::StackFrame& frame = s_frames[s_frameIndex++];
    char module[platform::kModulePathSize];
    if (frame.address == 0 || !platform::FindModuleOfAddress(frame.address, module, sizeof module)) {
        s_frameIndex = s_frameCount; // the walk ends here
        return nullptr;
    }
    SafeText text(s_text, sizeof s_text);
    text.AppendHex(info->registers.cs, 4);
    text.AppendChar(':');
    text.AppendHex(frame.address, 16);
    // kStackLineParameters: arguments travel in registers on x86-64; a frame
    // keeps no copy of them that could be shown.
    if (options & kStackLineModule) {
        text.AppendChar(' ');
        text.Append(BaseName(module));
    }
    if (options & kStackLineSymbol) {
        char name[512];
        uint64_t start = 0;
        if (platform::FindSymbol(frame.lookup, name, sizeof name, &start)) {
            text.Append(", ");
            if (!AppendCrashSymbol(text, name, frame.address - start, false))
                return s_text;
        }
    }
    if (options & kStackLineSource) {
        char file[512];
        int line = 0;
        if (platform::FindSourceLine(frame.lookup, file, sizeof file, &line)) {
            text.Append(", ");
            AppendCrashSourceLine(text, file, line);
        }
    }
    return s_text;
}

// Installed before main (ahead of the program's other static objects, so
// that it is also the last to go at exit): the crash filter is in force for
// the whole run, and the previous filter is put back by the last exit action.
// Until game main hands over its own values, a crash writes its dump into the
// default log folder (the configuration's default "log_directory": the user's
// data folder) and starts the default reporter beside the executable.
void SetDefaultCrashReportPaths()
{
    platform::SafeCopy(s_logDirectory, sizeof s_logDirectory, platform::GetUserDataFolder().c_str());
    std::string path;
    platform::ResolveCrashReporter(kDefaultCrashReporter, platform::CrashExecutableDirectory(), &path);
    // Whether it is there is checked again when a crash starts it.
    platform::SetCrashReporterPath(path);
}

struct CrashReportingInstaller {
    CrashReportingInstaller()
    {
        SetDefaultCrashReportPaths();
        SetUpCrashReporting();
    }
    ~CrashReportingInstaller() { SetCrashFilter(nullptr); }
};
CrashReportingInstaller s_installer __attribute__((init_priority(200)));

} // namespace

bool SetUpCrashReporting() { return SetCrashFilter(WriteCrashReport); }

bool SetCrashFilter(CrashFilter filter)
{
    if (filter && !platform::IsCallableCode(reinterpret_cast<const void*>(filter)))
        return false;
    if (!filter) {
        s_crashFilter.store(nullptr);
        if (s_topLevelInstalled.exchange(false)) {
            platform::SetUnhandledCrashFilter(s_previousFilter);
            s_previousFilter = nullptr;
        }
        return true;
    }
    s_crashFilter.store(filter);
    if (!s_topLevelInstalled.exchange(true))
        s_previousFilter = platform::SetUnhandledCrashFilter(CrashTopLevelFilter);
    return true;
}

CrashFilter GetCrashFilter() { return s_crashFilter.load(); }

long WriteCrashReport(const CrashInfo* info)
{
    if (!info)
        return 1;
    void* arg = const_cast<CrashInfo*>(info);
    platform::RunCrashStep(WriteDumpStep, arg);
    platform::CrashFile logFile;
    if (s_logFilePath[0])
        logFile.OpenAppend(s_logFilePath);
    s_logFile = &logFile;
    platform::RunCrashStep(HeaderStep, arg);
    platform::RunCrashStep(ModulesStep, arg);
    platform::RunCrashStep(FaultStep, arg);
    platform::RunCrashStep(RegistersStep, arg);
    platform::RunCrashStep(StackStep, arg);
    s_logFile = nullptr;
    logFile.Close();
    platform::RunCrashStep(ReporterStep, arg);
    return 1;
}

bool AppendCrashSymbol(SafeText& text, const char* name, uint64_t displacement, bool faultText)
{
    if (!text.Append(name))
        return false;
    if (displacement) {
        text.Append("()+");
        text.AppendDec(static_cast<int64_t>(displacement), 4);
        text.Append(" byte(s)");
    } else if (faultText) {
        text.AppendChar(' ');
    }
    return true;
}

bool AppendCrashSourceLine(SafeText& text, const char* file, int line)
{
    if (!text.Append(file))
        return false;
    text.Append(", line ");
    text.AppendDec(line, 4);
    return true;
}

const char* DescribeFault(const CrashInfo* info)
{
    if (!info)
        return nullptr;
    SafeText text(s_text, sizeof s_text);
    text.Append(BaseName(platform::CrashExecutablePath()));
    text.Append(" caused an ");
    const char* name = info->uncaughtException ? info->exceptionText : ExceptionCodeName(info->exceptionCode);
    text.Append(name ? name : platform::CrashSignalDescription(info));
    text.Append(" in module ");
    char module[platform::kModulePathSize];
    if (info->instructionAddress && platform::FindModuleOfAddress(info->instructionAddress, module, sizeof module))
        text.Append(BaseName(module));
    else
        text.Append("<UNKNOWN>");
    text.Append(" at ");
    text.AppendHex(info->registers.cs, 4);
    text.AppendChar(':');
    text.AppendHex(info->instructionAddress, 16);
    char symbol[512];
    uint64_t start = 0;
    uint64_t lookup = LookupAddress(info);
    if (!info->instructionAddress || !platform::FindSymbol(lookup, symbol, sizeof symbol, &start))
        return s_text;
    text.Append(", ");
    if (!AppendCrashSymbol(text, symbol, info->instructionAddress - start, true))
        return s_text;
    char file[512];
    int line = 0;
    if (platform::FindSourceLine(lookup, file, sizeof file, &line)) {
        text.Append(", ");
        AppendCrashSourceLine(text, file, line);
    }
    return s_text;
}

const char* DescribeRegisters(const CrashInfo* info)
{
    if (!info)
        return nullptr;
    SafeText text(s_registerText, sizeof s_registerText);
    if (!info->hasRegisters) {
        text.Append("Registers unavailable");
        return s_registerText;
    }
    const platform::CrashRegisters& r = info->registers;
    struct Item {
        const char* label;
        uint64_t value;
    };
    const Item items[] = {
        {"RAX=", r.rax}, {"  RBX=", r.rbx}, {"  RCX=", r.rcx}, {"  RDX=", r.rdx}, {"  RSI=", r.rsi},
        {"\nRDI=", r.rdi}, {"  RBP=", r.rbp}, {"  RSP=", r.rsp}, {"  RIP=", r.rip}, {"  FLG=", r.flags},
    };
    for (const Item& item : items) {
        text.Append(item.label);
        text.AppendHex(item.value, 16);
    }
    const Item segments[] = {
        {"\nCS=", r.cs}, {"   DS=", r.ds}, {"  SS=", r.ss}, {"  ES=", r.es}, {"   FS=", r.fs}, {"  GS=", r.gs},
    };
    for (const Item& item : segments) {
        text.Append(item.label);
        text.AppendHex(item.value, 4);
    }
    const Item more[] = {
        {"\nR8 =", r.r8}, {"  R9 =", r.r9}, {"  R10=", r.r10}, {"  R11=", r.r11},
        {"\nR12=", r.r12}, {"  R13=", r.r13}, {"  R14=", r.r14}, {"  R15=", r.r15},
    };
    for (const Item& item : more) {
        text.Append(item.label);
        text.AppendHex(item.value, 16);
    }
    return s_registerText;
}

const char* FirstStackLine(unsigned options, const CrashInfo* info)
{
    if (!info)
        return nullptr;
    // A signal's trace starts at the context it interrupted, never inside the
    // handler; an uncaught exception's at the function that threw.
    platform::StackStart start;
    start.fromSignal = !info->uncaughtException;
    start.from = info->walkAddress ? info->walkAddress : info->instructionAddress;
    s_frameCount = platform::CaptureCrashStack(start, s_frames, kStackHeadLines, kStackTailLines, &s_leftOut);
    s_headCount = s_frameCount < kStackHeadLines ? s_frameCount : kStackHeadLines;
    s_gapShown = false;
    s_frameIndex = 0;
    if (s_frameCount > 0 && s_frames[0].address == start.from && !info->uncaughtException) {
        if (info->walkFromReturnAddress) {
            // A call to an address that is not code: the trace starts at the
            // caller, inside its call instruction.
            s_frames[0].lookup = s_frames[0].address - 1;
        } else if (info->instructionAddress) {
            // The faulting frame is shown at the crash's own instruction (a
            // breakpoint's address lies one before where the walk found it).
            s_frames[0].address = s_frames[0].lookup = info->instructionAddress;
        }
    }
    return StackLine(options, info);
}

const char* NextStackLine(unsigned options, const CrashInfo* info)
{
    if (!info)
        return nullptr;
    return StackLine(options, info);
}

bool ListProcessModules(int processId, int capacity, platform::CrashModule* modules, int* count)
{
    *count = 0;
    if (processId != platform::CrashProcessId())
        return false;
    return platform::ListModules(modules, capacity, count);
}

const char* ExceptionCodeName(uint32_t code)
{
    switch (code) {
    case platform::kCrashAccessViolation: return "EXCEPTION_ACCESS_VIOLATION";
    case platform::kCrashDatatypeMisalignment: return "EXCEPTION_DATATYPE_MISALIGNMENT";
    case platform::kCrashBreakpoint: return "EXCEPTION_BREAKPOINT";
    case platform::kCrashSingleStep: return "EXCEPTION_SINGLE_STEP";
    case platform::kCrashArrayBoundsExceeded: return "EXCEPTION_ARRAY_BOUNDS_EXCEEDED";
    case platform::kCrashFltDenormalOperand: return "EXCEPTION_FLT_DENORMAL_OPERAND";
    case platform::kCrashFltDivideByZero: return "EXCEPTION_FLT_DIVIDE_BY_ZERO";
    case platform::kCrashFltInexactResult: return "EXCEPTION_FLT_INEXACT_RESULT";
    case platform::kCrashFltInvalidOperation: return "EXCEPTION_FLT_INVALID_OPERATION";
    case platform::kCrashFltOverflow: return "EXCEPTION_FLT_OVERFLOW";
    case platform::kCrashFltStackCheck: return "EXCEPTION_FLT_STACK_CHECK";
    case platform::kCrashFltUnderflow: return "EXCEPTION_FLT_UNDERFLOW";
    case platform::kCrashIntDivideByZero: return "EXCEPTION_INT_DIVIDE_BY_ZERO";
    case platform::kCrashIntOverflow: return "EXCEPTION_INT_OVERFLOW";
    case platform::kCrashPrivInstruction: return "EXCEPTION_PRIV_INSTRUCTION";
    case platform::kCrashInPageError: return "EXCEPTION_IN_PAGE_ERROR";
    case platform::kCrashIllegalInstruction: return "EXCEPTION_ILLEGAL_INSTRUCTION";
    case platform::kCrashNoncontinuableException: return "EXCEPTION_NONCONTINUABLE_EXCEPTION";
    case platform::kCrashStackOverflow: return "EXCEPTION_STACK_OVERFLOW";
    case platform::kCrashInvalidDisposition: return "EXCEPTION_INVALID_DISPOSITION";
    case platform::kCrashGuardPage: return "EXCEPTION_GUARD_PAGE";
    case platform::kCrashInvalidHandle: return "EXCEPTION_INVALID_HANDLE";
    default: return nullptr;
    }
}

void FormatCrashDumpName(const platform::CrashTime& time, char* out, size_t size)
{
    SafeText text(out, size);
    text.Append("crash_log_");
    text.AppendDec(time.year, 4);
    AppendTwoDigits(text, time.month);
    AppendTwoDigits(text, time.day);
    text.AppendChar('-');
    AppendTwoDigits(text, time.hour);
    AppendTwoDigits(text, time.minute);
    AppendTwoDigits(text, time.second);
    text.Append(".dmp");
}

void FormatCrashDate(const platform::CrashTime& time, char* out, size_t size)
{
    SafeText text(out, size);
    text.Append("Date: ");
    AppendTwoDigits(text, time.month);
    text.AppendChar('-');
    AppendTwoDigits(text, time.day);
    text.AppendChar('-');
    AppendTwoDigits(text, time.year % 100);
    text.AppendChar(' ');
    AppendTwoDigits(text, time.hour);
    text.AppendChar(':');
    AppendTwoDigits(text, time.minute);
    text.AppendChar(':');
    AppendTwoDigits(text, time.second);
}

bool SetCrashReportPaths(const std::string& logFilePath, const std::string& logDirectory, const std::string& reporter)
{
    platform::SafeCopy(s_logFilePath, sizeof s_logFilePath, logFilePath.c_str());
    platform::SafeCopy(s_logDirectory, sizeof s_logDirectory, logDirectory.c_str());
    platform::RefreshCrashTimeZone();
    std::string path;
    platform::ReporterStatus status = platform::ResolveCrashReporter(reporter, platform::CrashExecutableDirectory(), &path);
    platform::SetCrashReporterPath(status == platform::ReporterStatus::Ok ? path : std::string());
    if (status == platform::ReporterStatus::NotRelative || status == platform::ReporterStatus::ParentReference)
        LOG_WARNING("Crash reporter '%s' ignored: %s", reporter.c_str(), platform::ReporterStatusText(status));
    else if (status != platform::ReporterStatus::Ok && status != platform::ReporterStatus::Empty &&
             status != platform::ReporterStatus::Missing) // no reporter installed is the usual case
        LOG_INFO("Crash reporter '%s' %s", path.c_str(), platform::ReporterStatusText(status));
    return status == platform::ReporterStatus::Ok;
}

const char* CrashLogFilePath() { return s_logFilePath; }

const char* CrashLogDirectory() { return s_logDirectory; }
