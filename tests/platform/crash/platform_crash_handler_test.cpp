/*
 * These tests drive the crash handling from the mapping of signals, through installing handlers
 * and recovering from faults, to writing a dump and starting a reporter program. Real faults are
 * raised only inside RunCrashStep; the dump tests fill a CrashInfo by hand instead, so that the
 * expected text is known. The filter, the signal handlers, the reporter path and the two counters
 * belong to the whole process, so tests that install a filter remove it again by setting null. The
 * first install test even starts itself in a new process when symbols were already read.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/crash/CrashDump.h"
#include "platform/crash/CrashHandler.h"
#include "platform/crash/CrashReporter.h"
#include "platform/crash/CrashSymbols.h"
#include "platform/crash/ProcessMaps.h"
#include "support/temp_dir.h"

using platform::CrashInfo;
using platform::ReporterStatus;

namespace {

// One row of the mapping table. An expected value of 0 means that the pair of signal and code has
// no exception code of its own.
struct CodeCase {
    int signal;
    int code;
    bool overflow;
    uint32_t expected;
};

// Code numbers are unique only within one signal: SEGV_MAPERR, BUS_ADRALN and FPE_INTDIV are all 1
// on Linux, and SI_KERNEL appears here under both SIGSEGV and SIGTRAP with different results. The
// signal must therefore be looked at before the code. For SIGSEGV the overflow flag outranks the
// code: SEGV_MAPERR gives an access violation without it and a stack overflow with it.
const CodeCase kSignalCodesCases[] = {
    CodeCase{SIGSEGV, SEGV_MAPERR, false, platform::kCrashAccessViolation},
    CodeCase{SIGSEGV, SEGV_ACCERR, false, platform::kCrashAccessViolation},
    CodeCase{SIGSEGV, SI_KERNEL, false, platform::kCrashAccessViolation}, // a non-canonical address
    CodeCase{SIGSEGV, SEGV_MAPERR, true, platform::kCrashStackOverflow},
    CodeCase{SIGSEGV, SEGV_ACCERR, true, platform::kCrashStackOverflow},
    CodeCase{SIGBUS, BUS_ADRALN, false, platform::kCrashDatatypeMisalignment},
    CodeCase{SIGBUS, BUS_ADRERR, false, platform::kCrashInPageError},
    CodeCase{SIGBUS, BUS_OBJERR, false, platform::kCrashInPageError},
    CodeCase{SIGFPE, FPE_INTDIV, false, platform::kCrashIntDivideByZero},
    CodeCase{SIGFPE, FPE_INTOVF, false, platform::kCrashIntOverflow},
    CodeCase{SIGFPE, FPE_FLTDIV, false, platform::kCrashFltDivideByZero},
    CodeCase{SIGFPE, FPE_FLTOVF, false, platform::kCrashFltOverflow},
    CodeCase{SIGFPE, FPE_FLTUND, false, platform::kCrashFltUnderflow},
    CodeCase{SIGFPE, FPE_FLTRES, false, platform::kCrashFltInexactResult},
    CodeCase{SIGFPE, FPE_FLTINV, false, platform::kCrashFltInvalidOperation},
    CodeCase{SIGFPE, FPE_FLTSUB, false, platform::kCrashArrayBoundsExceeded},
    CodeCase{SIGFPE, 0, false, 0u},
    CodeCase{SIGILL, ILL_PRVOPC, false, platform::kCrashPrivInstruction},
    CodeCase{SIGILL, ILL_PRVREG, false, platform::kCrashPrivInstruction},
    CodeCase{SIGILL, ILL_ILLOPN, false, platform::kCrashIllegalInstruction},
    CodeCase{SIGILL, ILL_ILLOPC, false, platform::kCrashIllegalInstruction},
    CodeCase{SIGTRAP, TRAP_BRKPT, false, platform::kCrashBreakpoint},
    CodeCase{SIGTRAP, SI_KERNEL, false, platform::kCrashBreakpoint}, // int3 on x86
    CodeCase{SIGTRAP, TRAP_TRACE, false, platform::kCrashSingleStep},
    CodeCase{SIGABRT, 0, false, 0u}};

TEST(CrashSignalCodes, MapToExceptionCodes)
{
    for (const CodeCase& c : kSignalCodesCases) {
        // The pointer difference is the row's index, which a failure message then shows.
        SCOPED_TRACE(&c - kSignalCodesCases);
        EXPECT_EQ(platform::ExceptionCodeForSignal(c.signal, c.code, c.overflow), c.expected)
            << "signal " << c.signal << " code " << c.code;
    }
}

// A signal of 0 and a null info must both give an empty string, not a null pointer: EXPECT_STREQ
// tells the two apart. SIGTERM is not among the six signals checked in the install test, and its
// expected name has no SIG prefix.
TEST(CrashHandler, SignalNamesAndDescriptions)
{
    EXPECT_STREQ(platform::CrashSignalName(SIGSEGV), "SIGSEGV");
    EXPECT_STREQ(platform::CrashSignalName(SIGABRT), "SIGABRT");
    EXPECT_STREQ(platform::CrashSignalName(SIGTERM), "TERM");
    CrashInfo info;
    info.signal = SIGABRT;
    EXPECT_STREQ(platform::CrashSignalDescription(&info), "Aborted");
    info.signal = 0;
    EXPECT_STREQ(platform::CrashSignalDescription(&info), "");
    EXPECT_STREQ(platform::CrashSignalDescription(nullptr), "");
}

// Raised by each call of CountingFilter. The step test reads it to show that a recovered fault
// never reached the filter, and the callable code test uses its address as an example of data.
long g_filterCalls = 0;
long CountingFilter(const CrashInfo*) { return ++g_filterCalls; }

// Does nothing; its address is what the install test looks for when it checks which SIGBUS handler
// is in place.
void DummyBusHandler(int) {}

// Runs one test of this program alone in a new process; its exit status
// (128 + the signal when it was killed, -1 when it could not be run).
int RunAloneInNewProcess(const char* test)
{
    // readlink writes no terminating zero, so the buffer starts zeroed and its last byte is kept
    // out of reach.
    char exe[4096] = {};
    if (readlink("/proc/self/exe", exe, sizeof exe - 1) <= 0)
        return -1;
    const std::string filter = std::string("--gtest_filter=") + test;
    const pid_t pid = fork();
    if (pid == 0) {
        // The child replaces itself at once, so none of the parent's test state is used in it. If
        // that fails, _exit leaves without running exit handlers or flushing output buffers copied
        // from the parent, and 127 tells the caller that the test did not pass.
        execl(exe, exe, filter.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return -1;
    // A normal exit with 0 gives 0; a child killed by SIGSEGV, signal 11, gives 128 + 11 = 139.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(CrashHandler, InstallsAndPutsPreviousHandlersBack)
{
    // The new process is filtered down to this one test, so nothing before it has read symbols
    // there and it goes on to the checks below instead of starting yet another process.
    if (platform::CrashSymbolsPrepared()) {
        // An earlier test of this process read symbols, and a symbol state is
        // kept for the process: showing that installing reads none takes a
        // process of its own.
        EXPECT_EQ(RunAloneInNewProcess("CrashHandler.InstallsAndPutsPreviousHandlersBack"), 0);
        return;
    }
    // A handler that is neither the default nor the crash handler goes in first, so that the
    // checks after removal can tell a restored handler from one merely reset to the default.
    struct sigaction dummy = {};
    dummy.sa_handler = DummyBusHandler;
    sigemptyset(&dummy.sa_mask);
    ASSERT_EQ(sigaction(SIGBUS, &dummy, nullptr), 0);
    ASSERT_FALSE(platform::CrashHandlersInstalled());
    struct sigaction segvBefore = {};
    sigaction(SIGSEGV, nullptr, &segvBefore); // the default, or a sanitizer's own

    EXPECT_EQ(platform::SetUnhandledCrashFilter(CountingFilter), nullptr);
    EXPECT_TRUE(platform::CrashHandlersInstalled());
    // Installing reads no symbols: that waits for a report (start-up pays nothing).
    EXPECT_FALSE(platform::CrashSymbolsPrepared());
    EXPECT_EQ(platform::GetUnhandledCrashFilter(), CountingFilter);
    // SA_SIGINFO gives the handler the fault's details, and SA_ONSTACK runs it on the alternate
    // stack, without which a stack overflow would leave it no room to run. On Linux sa_handler and
    // sa_sigaction share storage, so comparing sa_handler works for both kinds of handler.
    for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT}) {
        struct sigaction current = {};
        sigaction(s, nullptr, &current);
        EXPECT_TRUE(current.sa_flags & SA_SIGINFO) << s;
        EXPECT_TRUE(current.sa_flags & SA_ONSTACK) << s;
        EXPECT_NE(current.sa_handler, DummyBusHandler) << s;
    }
    // With a null first argument sigaltstack changes nothing and only reports the calling thread's
    // current alternate stack.
    stack_t alt = {};
    ASSERT_EQ(sigaltstack(nullptr, &alt), 0);
    EXPECT_FALSE(alt.ss_flags & SS_DISABLE);
    EXPECT_GE(alt.ss_size, 64u * 1024);

    // A second filter replaces the first without installing again.
    EXPECT_EQ(platform::SetUnhandledCrashFilter(CountingFilter), CountingFilter);

    // Setting null returns the last filter and uninstalls: the old handlers come back and this
    // thread's alternate stack is switched off.
    EXPECT_EQ(platform::SetUnhandledCrashFilter(nullptr), CountingFilter);
    EXPECT_FALSE(platform::CrashHandlersInstalled());
    struct sigaction bus = {};
    sigaction(SIGBUS, nullptr, &bus);
    EXPECT_EQ(bus.sa_handler, DummyBusHandler);
    struct sigaction segv = {};
    sigaction(SIGSEGV, nullptr, &segv);
    EXPECT_EQ(segv.sa_sigaction, segvBefore.sa_sigaction);
    // Only these flags are compared, because the C library may add bits of its own to the others.
    const int kFlags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    EXPECT_EQ(segv.sa_flags & kFlags, segvBefore.sa_flags & kFlags);
    ASSERT_EQ(sigaltstack(nullptr, &alt), 0);
    EXPECT_TRUE(alt.ss_flags & SS_DISABLE);
}

// The sanitizers are kept out so that the write reaches the processor and raises a real SIGSEGV
// instead of a sanitizer report. noinline keeps the fault in a function of its own.
__attribute__((no_sanitize("address", "undefined"), noinline)) void WriteThroughNull(void*)
{
    // The pointer itself is volatile, so the compiler must load it and cannot assume that it is
    // null; the volatile target keeps the store from being dropped.
    volatile int* volatile p = nullptr;
    *p = 1;
}

// Counts steps that got as far as their increment. In OuterStep it comes after the nested fault,
// so it also shows that control returned there.
int g_stepsRun = 0;
void CountingStep(void*) { ++g_stepsRun; }

void OuterStep(void* result)
{
    // A fault in the inner step ends only that step.
    *static_cast<bool*>(result) = platform::RunCrashStep(WriteThroughNull, nullptr);
    ++g_stepsRun;
}

// RunCrashStep gives false for a step that faulted and true for one that ran to its end.
// CountingStep brings the count to 1, and OuterStep brings it to 2 although its inner step faults.
// The variable inner starts as true, so a false can only have been written by OuterStep.
TEST(CrashHandler, AFaultEndsOnlyItsStep)
{
    platform::SetUnhandledCrashFilter(CountingFilter);
    EXPECT_FALSE(platform::RunCrashStep(WriteThroughNull, nullptr));
    EXPECT_TRUE(platform::RunCrashStep(CountingStep, nullptr));
    EXPECT_EQ(g_stepsRun, 1);
    bool inner = true;
    EXPECT_TRUE(platform::RunCrashStep(OuterStep, &inner));
    EXPECT_FALSE(inner);
    EXPECT_EQ(g_stepsRun, 2);
    // The same again: the recovery points are reusable.
    EXPECT_FALSE(platform::RunCrashStep(WriteThroughNull, nullptr));
    EXPECT_EQ(g_filterCalls, 0); // no crash was reported
    platform::SetUnhandledCrashFilter(nullptr);
}

// An alternate stack belongs to one thread, so it has to be queried inside the thread; the results
// are read only after the join. Preparing twice must succeed both times.
TEST(CrashHandler, ThreadsGetTheirOwnAlternateStack)
{
    bool prepared = false;
    bool enabled = false;
    void* threadStack = nullptr;
    std::thread t([&] {
        prepared = platform::PrepareThreadCrashStack() && platform::PrepareThreadCrashStack();
        stack_t alt = {};
        sigaltstack(nullptr, &alt);
        enabled = !(alt.ss_flags & SS_DISABLE);
        threadStack = alt.ss_sp;
    });
    t.join();
    EXPECT_TRUE(prepared);
    EXPECT_TRUE(enabled);
    stack_t mine = {};
    sigaltstack(nullptr, &mine);
    EXPECT_NE(mine.ss_sp, threadStack);
    // Freed when the thread ended.
    char path[64];
    // The old address is only probed, never dereferenced here: SafeReadMemory must report failure
    // for memory that is no longer mapped. The path array is just a place for the 64 bytes.
    EXPECT_FALSE(platform::SafeReadMemory(reinterpret_cast<uintptr_t>(threadStack), path, sizeof path));
}

TEST(CrashHandler, CallableCode)
{
    EXPECT_TRUE(platform::IsCallableCode(reinterpret_cast<const void*>(&CountingFilter)));
    EXPECT_FALSE(platform::IsCallableCode(&g_filterCalls));
    EXPECT_FALSE(platform::IsCallableCode(nullptr));
}

TEST(CrashHandler, ExecutablePathAndFolder)
{
    char exe[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
    EXPECT_STREQ(platform::CrashExecutablePath(), exe);
    std::string folder = exe;
    // Cuts at the last slash and drops it too, so "/a/b/test" becomes "/a/b".
    folder.resize(folder.rfind('/'));
    EXPECT_EQ(platform::CrashExecutableDirectory(), folder);
    EXPECT_EQ(platform::CrashProcessId(), getpid());
}

TEST(CrashDump, HoldsTheRecordStackWordsAndModuleMap)
{
    kit::TempDir dir("rqx-crash");
    // The stack pointer below is aimed at this array, not at the real stack, so the dump contains
    // words known in advance. Word 42 is 0xA5A500000000002A, the one searched for later.
    uint64_t stack[64];
    for (int i = 0; i < 64; ++i)
        stack[i] = 0xA5A5000000000000ull + static_cast<uint64_t>(i);
    CrashInfo info;
    info.signal = SIGSEGV;
    info.signalCode = SEGV_MAPERR;
    info.exceptionCode = platform::kCrashAccessViolation;
    info.instructionAddress = 0x1234;
    info.dataAddress = 0x10;
    info.hasRegisters = true;
    info.registers.rsp = reinterpret_cast<uintptr_t>(stack);
    info.registers.rip = 0x1234;
    info.registers.cs = 0x33;
    info.processId = 77;
    info.threadId = 78;
    platform::CrashTime time;
    time.year = 2026;
    time.month = 3;
    time.day = 4;
    time.hour = 13;
    time.minute = 5;
    time.second = 9;
    std::string path = dir / "crash.dmp";
    ASSERT_TRUE(platform::WriteCrashDump(path.c_str(), &info, time));
    auto lines = kit::SplitLines(kit::ReadText(path));
    // Stops the test before the fixed indexes below could run past the end of a short dump.
    ASSERT_GT(lines.size(), 20u);
    EXPECT_EQ(lines[0], "RQX CRASH DUMP 1");
    EXPECT_EQ(lines[1], "time: 2026-03-04 13:05:09");
    EXPECT_EQ(lines[2], "process: 77");
    EXPECT_EQ(lines[3], "thread: 78");
    EXPECT_EQ(lines[4], std::string("executable: ") + platform::CrashExecutablePath());
    EXPECT_EQ(lines[5], "signal: 11 SIGSEGV");
    EXPECT_EQ(lines[6], "signal code: 1");
    EXPECT_EQ(lines[7], "exception code: 0xC0000005");
    EXPECT_EQ(lines[8], "stack overflow: no");
    EXPECT_EQ(lines[9], "instruction address: 0x0000000000001234");
    EXPECT_EQ(lines[10], "fault address: 0x0000000000000010");
    EXPECT_EQ(lines[11], "registers:");
    EXPECT_EQ(lines[13].find("RBP=0000000000000000  RSP="), 0u);
    EXPECT_EQ(lines[15], "CS=0033  DS=0000  SS=0000  ES=0000  FS=0000  GS=0000");
    // The stack pointer is rounded down to 32 bytes; the words are ours.
    uint64_t sp = reinterpret_cast<uintptr_t>(stack) & ~uint64_t(31);
    ASSERT_EQ(lines[16].find("stack: 0x"), 0u);
    // "stack: 0x" is 9 characters long, and the 16 after it are the address in hexadecimal.
    EXPECT_EQ(std::stoull(lines[16].substr(9, 16), nullptr, 16), sp);
    bool sawOurWord = false;
    size_t i = 17;
    for (; i < lines.size() && lines[i] != "modules:"; ++i)
        sawOurWord = sawOurWord || lines[i].find(" 0xA5A500000000002A") != std::string::npos;
    EXPECT_TRUE(sawOurWord);
    ASSERT_LT(i, lines.size());
    // The search goes on from the "modules:" line, because the executable's path also stands near
    // the top of the dump and would be found there even with an empty module map.
    bool sawExe = false;
    for (; i < lines.size(); ++i)
        sawExe = sawExe || lines[i].find(platform::CrashExecutablePath()) != std::string::npos;
    EXPECT_TRUE(sawExe);
    EXPECT_EQ(lines.back(), "end");
}

// No registers are set here, so the stack section must still appear, with a zero address and 0
// words. The newlines around the searched texts make them match whole lines. A folder that does
// not exist and a null info both make the writer return false.
TEST(CrashDump, UncaughtExceptionLineAndMissingFolder)
{
    kit::TempDir dir("rqx-crash");
    CrashInfo info;
    info.signal = SIGABRT;
    info.uncaughtException = true;
    info.exceptionText = "unhandled C++ exception std::string \"boom\"";
    platform::CrashTime time;
    std::string path = dir / "e.dmp";
    ASSERT_TRUE(platform::WriteCrashDump(path.c_str(), &info, time));
    std::string text = kit::ReadText(path);
    EXPECT_NE(text.find("\nuncaught exception: unhandled C++ exception std::string \"boom\"\n"), std::string::npos);
    EXPECT_NE(text.find("\nstack: 0x0000000000000000 0 words\n"), std::string::npos);
    EXPECT_FALSE(platform::WriteCrashDump((dir / "missing/e.dmp").c_str(), &info, time));
    EXPECT_FALSE(platform::WriteCrashDump(path.c_str(), nullptr, time));
}

void MakeFile(const std::string& path, const std::string& content, mode_t mode)
{
    kit::WriteText(path, content);
    // The mode is set after writing because the umask may have removed bits when the file was
    // created.
    chmod(path.c_str(), mode);
}

TEST(CrashReporter, ResolvedAgainstTheProgramFolderOnly)
{
    kit::TempDir dir("rqx-crash");
    mkdir((dir / "bin").c_str(), 0755);
    MakeFile(dir / "bin/mb.dll", "#!/bin/sh\n", 0755);
    MakeFile(dir / "bin/plain.txt", "text", 0644);
    // A folder with execute permission: it must be refused for its type, since a check of the
    // permission bits alone would accept it.
    mkdir((dir / "bin/folder").c_str(), 0755);
    struct Case {
        const char* setting;
        ReporterStatus status;
        const char* path; // relative to dir; null: none
    } cases[] = {
        {"bin\\mb.dll", ReporterStatus::Ok, "bin/mb.dll"},
        {"bin/mb.dll", ReporterStatus::Ok, "bin/mb.dll"},
        {"./bin/./mb.dll", ReporterStatus::Ok, "./bin/./mb.dll"},
        {"bin\\missing.dll", ReporterStatus::Missing, "bin/missing.dll"},
        {"bin\\folder", ReporterStatus::NotRegularFile, "bin/folder"},
        {"bin\\plain.txt", ReporterStatus::NotExecutable, "bin/plain.txt"},
        {"", ReporterStatus::Empty, nullptr},
        {"/bin/sh", ReporterStatus::NotRelative, nullptr},
        {"\\bin\\sh", ReporterStatus::NotRelative, nullptr},
        {"C:\\tools\\mb.exe", ReporterStatus::NotRelative, nullptr},
        {"..\\mb.dll", ReporterStatus::ParentReference, nullptr},
        {"bin/../../mb.dll", ReporterStatus::ParentReference, nullptr},
        {"bin/..", ReporterStatus::ParentReference, nullptr},
    };
    // A setting that is refused by its form leaves the path empty, while one that fails on the
    // file itself, as with Missing or NotExecutable, still gives the path that was tried. Starting
    // from "unchanged" proves that the path is cleared and not just left alone. Backslashes become
    // slashes, "./" parts stay, and ".." is refused even in "bin/..", which would not leave the
    // folder.
    for (const Case& c : cases) {
        std::string path = "unchanged";
        EXPECT_EQ(platform::ResolveCrashReporter(c.setting, dir.Path(), &path), c.status) << c.setting;
        EXPECT_EQ(path, c.path ? dir / c.path : std::string()) << c.setting;
    }
    // A folder given with its final slash.
    std::string path;
    EXPECT_EQ(platform::ResolveCrashReporter("bin\\mb.dll", dir.Path() + "/", &path), ReporterStatus::Ok);
    EXPECT_EQ(path, dir / "bin/mb.dll");
}

// Reaps every child, so that whatever they wrote is complete.
void ReapChildren()
{
    int status;
    // Blocks until a child ends, and returns -1 once none is left, which ends the loop.
    while (waitpid(-1, &status, 0) > 0) {
    }
}

TEST(CrashReporter, StartedWithoutShellArgumentsOrOurDescriptors)
{
    kit::TempDir dir("rqx-crash");
    std::string marker = dir / "marker";
    // Descriptor 57 is left open (without close-on-exec) on purpose.
    int fd = open("/dev/null", O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(dup2(fd, 57), 57);
    close(fd);
    // The script reports on its own process: the first echo creates the marker with the argument
    // count, and the second appends whether descriptor 57 is open in that shell. The marker is
    // read only after the children are reaped, when both lines have been written.
    MakeFile(dir / "reporter",
             "#!/bin/sh\n"
             "echo \"args=$#\" > '" + marker + "'\n"
             "if [ -e /proc/$$/fd/57 ]; then echo inherited >> '" + marker + "'; else echo clean >> '" + marker + "'; fi\n",
             0755);
    platform::SetCrashReporterPath(dir / "reporter");
    EXPECT_STREQ(platform::CrashReporterPath(), (dir / "reporter").c_str());
    ASSERT_TRUE(platform::StartCrashReporter());
    ReapChildren();
    close(57);
    EXPECT_EQ(kit::ReadText(marker), "args=0\nclean\n");
}

// The path is set while the file is still a good program, and then the file changes under it, so a
// result remembered from that moment would be wrong. The folder has mode 0755 to pass a plain
// permission check and fail on its type. An empty path must start nothing either.
TEST(CrashReporter, CheckedAgainAtCrashTime)
{
    kit::TempDir dir("rqx-crash");
    MakeFile(dir / "reporter", "#!/bin/sh\ntouch '" + (dir / "ran") + "'\n", 0755);
    platform::SetCrashReporterPath(dir / "reporter");
    chmod((dir / "reporter").c_str(), 0644); // no longer executable
    EXPECT_FALSE(platform::StartCrashReporter());
    unlink((dir / "reporter").c_str());
    mkdir((dir / "reporter").c_str(), 0755); // now a folder
    EXPECT_FALSE(platform::StartCrashReporter());
    platform::SetCrashReporterPath("");
    EXPECT_FALSE(platform::StartCrashReporter());
    ReapChildren();
    // The script would have created this file, so its absence after reaping shows that no attempt
    // ran it.
    EXPECT_NE(access((dir / "ran").c_str(), F_OK), 0);
}

} // namespace
