// Crash reports of real crashes: each test runs the crash helper as a child
// process, lets it crash, and reads the dump, the log and the debugger output
// it leaves behind.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "support/temp_dir.h"

namespace {

// 2024-03-04 13:05:09 UTC: the helper's clock, with the child's zone set to UTC.
const char kCrashTime[] = "1709557509";
const char kDumpName[] = "crash_log_20240304-130509.dmp";
const char kDateLine[] = "Date: 03-04-24 13:05:09";

struct ChildResult {
    bool signaled = false;
    int signal = 0;
    int exitCode = -1;
    std::string debugOutput; // the child's standard error
};

// Runs the helper in `workDir`, waits for it and, with reapAll, for every
// process it left behind (this process adopts them), so that whatever they
// write is complete when this returns.
ChildResult RunHelper(const std::string& helper, const std::vector<std::string>& args, const std::string& workDir,
                      bool reapAll = false)
{
    ChildResult result;
    if (reapAll)
        prctl(PR_SET_CHILD_SUBREAPER, 1);
    std::string errPath = workDir + "/.stderr";
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(workDir.c_str()) != 0)
            _exit(126);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (err < 0)
            _exit(126);
        dup2(err, 2);
        close(err);
        setenv("TZ", "UTC0", 1);
        // The default log folder (the user's data folder) lies in the test's own.
        setenv("XDG_DATA_HOME", (workDir + "/share").c_str(), 1);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(helper.c_str()));
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(helper.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid) {
        result.signaled = WIFSIGNALED(status);
        result.signal = result.signaled ? WTERMSIG(status) : 0;
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    if (reapAll)
        while (waitpid(-1, &status, 0) > 0) {
        }
    result.debugOutput = kit::ReadText(errPath);
    unlink(errPath.c_str());
    return result;
}

// The line that carries a "crash-line:" marker in the helper's triggers.
int MarkerLine(const std::string& marker, const char* source = CRASH_TRIGGERS_SOURCE)
{
    std::ifstream in(source);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n)
        if (line.find("// crash-line: " + marker) != std::string::npos)
            return n;
    return -1;
}

std::string FourDigits(int n)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d", n);
    return buffer;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

struct Report {
    std::vector<std::string> log;
    std::string dump;
    int stackStart = -1; // index of the first stack line
};

Report ReadReport(const kit::TempDir& dir)
{
    Report r;
    r.log = kit::SplitLines(kit::ReadText(dir / "rqx.txt"));
    r.dump = kit::ReadText(dir / kDumpName);
    for (size_t i = 0; i < r.log.size(); ++i)
        if (r.log[i] == "Stack trace (DBGHELP.dll):")
            r.stackStart = static_cast<int>(i) + 1;
    return r;
}

std::string FaultLine(const Report& r)
{
    for (const std::string& line : r.log)
        if (line.rfind("crash_helper caused an ", 0) == 0)
            return line;
    return "";
}

// Index of the first stack line containing every part, or -1.
int StackLineWith(const Report& r, std::initializer_list<std::string> parts)
{
    if (r.stackStart < 0)
        return -1;
    for (size_t i = static_cast<size_t>(r.stackStart); i < r.log.size(); ++i) {
        bool all = true;
        for (const std::string& p : parts)
            all = all && Contains(r.log[i], p);
        if (all)
            return static_cast<int>(i);
    }
    return -1;
}

std::vector<std::string> Args(const std::string& mode, const kit::TempDir& dir)
{
    return {mode, "--log", dir / "rqx.txt", "--dir", dir.Path(), "--time", kCrashTime};
}

// The parts every crash section has, in order.
void ExpectSectionLayout(const Report& r)
{
    ASSERT_GT(r.log.size(), 10u);
    EXPECT_EQ(r.log[0], "==========CRASH==========");
    EXPECT_EQ(r.log[1], kDateLine);
    size_t i = 2;
    bool sawHelper = false;
    for (; i < r.log.size() && r.log[i].rfind("   0x", 0) == 0; ++i)
        sawHelper = sawHelper || Contains(r.log[i], " - " CRASH_HELPER);
    EXPECT_TRUE(sawHelper);
    ASSERT_LT(i + 3, r.log.size());
    EXPECT_EQ(r.log[i], "");
    EXPECT_EQ(r.log[i + 1].rfind("crash_helper caused an ", 0), 0u) << r.log[i + 1];
    EXPECT_EQ(r.log[i + 2].rfind("RAX=", 0), 0u) << r.log[i + 2];
    EXPECT_GT(r.stackStart, static_cast<int>(i + 2));
    EXPECT_LT(r.stackStart, static_cast<int>(r.log.size())); // at least one frame
}

TEST(CrashReports, NullWrite)
{
    kit::TempDir dir("rqx-crash");
    ChildResult child = RunHelper(CRASH_HELPER, Args("null-write", dir), dir.Path());
    EXPECT_TRUE(child.signaled);
    EXPECT_EQ(child.signal, SIGSEGV);

    // The dump file's name carries the local time of the crash.
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{kDumpName, "rqx.txt"}));

    Report r = ReadReport(dir);
    ExpectSectionLayout(r);
    std::string fault = FaultLine(r);
    int line = MarkerLine("null-write");
    ASSERT_GT(line, 0);
    EXPECT_TRUE(Contains(fault, "crash_helper caused an EXCEPTION_ACCESS_VIOLATION in module crash_helper at 0033:")) << fault;
    EXPECT_TRUE(Contains(fault, ", CrashByNullWrite()+")) << fault;
    EXPECT_TRUE(Contains(fault, "crash_triggers.cpp, line " + FourDigits(line))) << fault;

    // The first frame is the faulting function at its line, its caller follows.
    ASSERT_GT(r.stackStart, 0);
    EXPECT_TRUE(Contains(r.log[r.stackStart], "crash_helper, CrashByNullWrite()+")) << r.log[r.stackStart];
    EXPECT_TRUE(Contains(r.log[r.stackStart], "crash_triggers.cpp, line " + FourDigits(line))) << r.log[r.stackStart];
    int mainFrame = StackLineWith(r, {"crash_helper, main()+", "crash_helper.cpp, line "});
    EXPECT_GT(mainFrame, r.stackStart);

    // The instruction address is the same in the fault text, the registers and the dump.
    std::string at = fault.substr(fault.find(" at 0033:") + 9, 16);
    EXPECT_TRUE(Contains(kit::ReadText(dir / "rqx.txt"), "RIP=" + at));
    EXPECT_TRUE(Contains(r.dump, "\ninstruction address: 0x" + at + "\n"));
    EXPECT_EQ(r.dump.rfind("RQX CRASH DUMP 1\ntime: 2024-03-04 13:05:09\n", 0), 0u);
    EXPECT_TRUE(Contains(r.dump, "\nsignal: 11 SIGSEGV\nsignal code: 1\nexception code: 0xC0000005\nstack overflow: no\n"));
    EXPECT_TRUE(Contains(r.dump, "\nfault address: 0x0000000000000000\n"));
    EXPECT_TRUE(Contains(r.dump, "\nmodules:\n"));
    EXPECT_TRUE(Contains(r.dump, CRASH_HELPER "\n"));
    EXPECT_EQ(r.dump.substr(r.dump.size() - 4), "end\n");

    // The debugger output carries the same section.
    EXPECT_TRUE(Contains(child.debugOutput, "==========CRASH==========\n" + std::string(kDateLine) + "\n"));
}

TEST(CrashReports, CallThroughANullFunctionPointerStartsAtTheCaller)
{
    kit::TempDir dir("rqx-crash");
    ChildResult child = RunHelper(CRASH_HELPER, Args("null-call", dir), dir.Path());
    EXPECT_TRUE(child.signaled);
    EXPECT_EQ(child.signal, SIGSEGV);
    Report r = ReadReport(dir);
    ExpectSectionLayout(r);
    EXPECT_TRUE(Contains(FaultLine(r), " caused an EXCEPTION_ACCESS_VIOLATION in module <UNKNOWN> at 0033:0000000000000000"))
        << FaultLine(r);
    // The first frame is the caller, at the line of the call; none is the handler's.
    ASSERT_GT(r.stackStart, 0);
    std::string where = "crash_triggers.cpp, line " + FourDigits(MarkerLine("null-call"));
    EXPECT_TRUE(Contains(r.log[r.stackStart], "crash_helper, CrashByNullCall()+")) << r.log[r.stackStart];
    EXPECT_TRUE(Contains(r.log[r.stackStart], where)) << r.log[r.stackStart];
    EXPECT_GT(StackLineWith(r, {"crash_helper, main()+", "crash_helper.cpp, line "}), r.stackStart);
    for (size_t i = static_cast<size_t>(r.stackStart); i < r.log.size(); ++i) {
        EXPECT_FALSE(Contains(r.log[i], "OnCrashSignal")) << r.log[i];
        EXPECT_FALSE(Contains(r.log[i], "WriteCrashReport")) << r.log[i];
    }
}

struct CrashCase {
    const char* mode;
    int signal;
    const char* name;     // in the fault text
    const char* function; // a stack frame's function
    const char* marker;   // that frame's line, or null when it varies
};

const CrashCase kCrashCases[] = {
    {"divide", SIGFPE, "EXCEPTION_INT_DIVIDE_BY_ZERO", "CrashByDivision", "divide"},
    {"illegal", SIGILL, "EXCEPTION_ILLEGAL_INSTRUCTION", "CrashByIllegalInstruction", "illegal"},
    {"breakpoint", SIGTRAP, "EXCEPTION_BREAKPOINT", "CrashByBreakpoint", "breakpoint"},
    {"bus", SIGBUS, "EXCEPTION_IN_PAGE_ERROR", "CrashByBusError", "bus"},
    // abort() raises a signal of its own: the system's text names it.
    {"abort", SIGABRT, "Aborted", "CrashByAbort", "abort"},
    {"thread-null-write", SIGSEGV, "EXCEPTION_ACCESS_VIOLATION", "CrashByNullWrite", "null-write"},
};

TEST(CrashReports, EachKindOfFaultByItsName)
{
    for (const CrashCase& c : kCrashCases) {
        SCOPED_TRACE(c.mode);
        kit::TempDir dir("rqx-crash");
        ChildResult child = RunHelper(CRASH_HELPER, Args(c.mode, dir), dir.Path());
        EXPECT_TRUE(child.signaled);
        EXPECT_EQ(child.signal, c.signal);
        Report r = ReadReport(dir);
        ExpectSectionLayout(r);
        EXPECT_TRUE(Contains(FaultLine(r), std::string(" caused an ") + c.name + " in module ")) << FaultLine(r);
        std::string where = "crash_triggers.cpp, line " + FourDigits(MarkerLine(c.marker));
        EXPECT_GE(StackLineWith(r, {std::string(", ") + c.function, where}), 0) << c.function;
        EXPECT_TRUE(Contains(r.dump, "\nsignal: " + std::to_string(c.signal) + " ")) << c.mode;
    }
}

TEST(CrashReports, UnboundedRecursionIsAStackOverflow)
{
    for (const char* mode : {"recursion", "thread-recursion"}) {
        SCOPED_TRACE(mode);
        kit::TempDir dir("rqx-crash");
        ChildResult child = RunHelper(CRASH_HELPER, Args(mode, dir), dir.Path());
        EXPECT_TRUE(child.signaled);
        EXPECT_EQ(child.signal, SIGSEGV);
        std::string bang(33, '!');
        EXPECT_TRUE(Contains(child.debugOutput, bang + "\nEXCEPTION_STACK_OVERFLOW occurred\n" + bang + "\n"));
        Report r = ReadReport(dir);
        ExpectSectionLayout(r);
        EXPECT_TRUE(Contains(FaultLine(r), " caused an EXCEPTION_STACK_OVERFLOW in module crash_helper at ")) << FaultLine(r);
        EXPECT_TRUE(Contains(FaultLine(r), "CrashByRecursion")) << FaultLine(r);
        EXPECT_EQ(StackLineWith(r, {"CrashByRecursion"}), r.stackStart);
        // The innermost and the outermost frames, with the count of those
        // left out between them: the trace shows where the recursion began.
        int lines = static_cast<int>(r.log.size()) - r.stackStart;
        ASSERT_EQ(lines, 128 + 1 + 128);
        const std::string& gap = r.log[r.stackStart + 128];
        std::smatch m;
        ASSERT_TRUE(std::regex_match(gap, m, std::regex("\\.\\.\\. ([0-9]+) frames left out \\.\\.\\."))) << gap;
        EXPECT_GT(std::stoll(m[1]), 1000);
        EXPECT_TRUE(Contains(r.log[r.stackStart + 127], "CrashByRecursion")) << r.log[r.stackStart + 127];
        EXPECT_TRUE(Contains(r.log[r.stackStart + 129], "CrashByRecursion")) << r.log[r.stackStart + 129];
        int outer = StackLineWith(r, {std::string(mode) == "recursion" ? "crash_helper, main()+" : "pthread_create.c"});
        EXPECT_GT(outer, r.stackStart + 129);
        EXPECT_TRUE(Contains(r.dump, "\nstack overflow: yes\n"));
        EXPECT_TRUE(Contains(r.dump, "\nexception code: 0xC00000FD\n"));
    }
}

TEST(CrashReports, LibraryLoadedAfterStartUpHasNamesAndLines)
{
    kit::TempDir dir("rqx-crash");
    ChildResult child = RunHelper(CRASH_HELPER, Args("late-module", dir), dir.Path());
    EXPECT_TRUE(child.signaled);
    EXPECT_EQ(child.signal, SIGSEGV);
    Report r = ReadReport(dir);
    ExpectSectionLayout(r);
    std::string where = "crash_late_module.cpp, line " + FourDigits(MarkerLine("late-module", CRASH_LATE_MODULE_SOURCE));
    EXPECT_TRUE(Contains(FaultLine(r), " in module libcrash_late_module.so at ")) << FaultLine(r);
    EXPECT_TRUE(Contains(FaultLine(r), ", LateModuleNullWrite")) << FaultLine(r);
    EXPECT_TRUE(Contains(FaultLine(r), where)) << FaultLine(r);
    EXPECT_EQ(StackLineWith(r, {"libcrash_late_module.so, LateModuleNullWrite", where}), r.stackStart);
    EXPECT_GT(StackLineWith(r, {"crash_helper, main()+"}), r.stackStart);
}

TEST(CrashReports, UncaughtFatalLogMessage)
{
    kit::TempDir dir("rqx-crash");
    ChildResult child = RunHelper(CRASH_HELPER, Args("fatal-log", dir), dir.Path());
    EXPECT_TRUE(child.signaled);
    EXPECT_EQ(child.signal, SIGABRT);
    // The log's own line comes first, then the report.
    size_t aborting = child.debugOutput.find("PROGRAM ABORTING! Resource 'game_config' is missing");
    size_t section = child.debugOutput.find("==========CRASH==========");
    EXPECT_NE(aborting, std::string::npos);
    EXPECT_NE(section, std::string::npos);
    EXPECT_LT(aborting, section);
    Report r = ReadReport(dir);
    ExpectSectionLayout(r);
#ifdef RQX_SHARED_MODULES
    const char* thrower = "libengine_core.so"; // the log that threw is a library of its own
#else
    const char* thrower = "crash_helper";
#endif
    EXPECT_TRUE(Contains(FaultLine(r), std::string(" caused an unhandled C++ exception std::string \"Resource 'game_config' is missing\" in module ") +
                                           thrower + " at 0033:"))
        << FaultLine(r);
    // The trace starts at the function that threw and passes the one that logged.
    EXPECT_TRUE(Contains(r.log[r.stackStart], "cLog::")) << r.log[r.stackStart];
    std::string where = "crash_triggers.cpp, line " + FourDigits(MarkerLine("fatal-log"));
    EXPECT_GT(StackLineWith(r, {", CrashByFatalLog()+", where}), r.stackStart);
    EXPECT_TRUE(Contains(r.dump, "\nuncaught exception: unhandled C++ exception std::string \"Resource 'game_config' is missing\"\n"));
    // One report only: the abort that follows does not report again.
    std::string log = kit::ReadText(dir / "rqx.txt");
    EXPECT_EQ(log.find("==========CRASH=========="), log.rfind("==========CRASH=========="));
}

TEST(CrashReports, AFaultOrThrowInsideTheFilterStillEndsTheProcessBySignal)
{
    for (const char* mode : {"filter-faults", "filter-throws"}) {
        SCOPED_TRACE(mode);
        kit::TempDir dir("rqx-crash");
        ChildResult child = RunHelper(CRASH_HELPER, Args(mode, dir), dir.Path());
        EXPECT_TRUE(child.signaled);
        EXPECT_EQ(child.signal, SIGSEGV);
        EXPECT_TRUE(Contains(child.debugOutput, "filter entered\n"));
        EXPECT_FALSE(Contains(child.debugOutput, "filter survived"));
        EXPECT_FALSE(Contains(child.debugOutput, "terminate"));
    }
}

TEST(CrashReports, NormalExitLeavesNothing)
{
    kit::TempDir dir("rqx-crash");
    ChildResult child = RunHelper(CRASH_HELPER, Args("exit", dir), dir.Path());
    EXPECT_FALSE(child.signaled);
    EXPECT_EQ(child.exitCode, 0);
    EXPECT_FALSE(Contains(child.debugOutput, "CRASH"));
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

// A copy of the helper in a folder of its own, so that a reporter can sit beside it.
struct Installation {
    kit::TempDir root;
    std::string program = root / "app/crash_helper";
    std::string work = root / "work";

    Installation()
    {
        std::filesystem::create_directories(root / "app");
        std::filesystem::create_directories(work);
        std::filesystem::copy_file(CRASH_HELPER, program);
    }
    static void WriteStub(const std::string& path)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        kit::WriteText(path, "#!/bin/sh\necho \"reporter args=$#\" > reporter_marker.txt\n");
        chmod(path.c_str(), 0755);
    }
    std::vector<std::string> Args() const
    {
        return {"null-write", "--log", work + "/rqx.txt", "--dir", work, "--time", kCrashTime};
    }
};

TEST(CrashReports, ReporterBesideTheProgramIsStarted)
{
    Installation app;
    Installation::WriteStub(app.root / "app/bin/mb.dll");
    ChildResult child = RunHelper(app.program, app.Args(), app.work, true);
    EXPECT_EQ(child.signal, SIGSEGV);
    // Started in the program's current folder, without arguments.
    EXPECT_EQ(kit::ReadText(app.work + "/reporter_marker.txt"), "reporter args=0\n");
}

TEST(CrashReports, BeforeStartUpValuesTheDumpGoesToTheDefaultLogFolderAndTheReporterStarts)
{
    // A crash before game main has handed over the log folder and the
    // reporter setting (as in static initialisation or the configuration's load).
    Installation app;
    Installation::WriteStub(app.root / "app/bin/mb.dll");
    std::vector<std::string> args = app.Args();
    args.push_back("--no-paths");
    ChildResult child = RunHelper(app.program, args, app.work, true);
    EXPECT_TRUE(child.signaled);
    EXPECT_EQ(child.signal, SIGSEGV);
    // The section still goes to the debugger output; the dump to the user's data folder.
    EXPECT_TRUE(Contains(child.debugOutput, "==========CRASH==========\n"));
    EXPECT_TRUE(Contains(child.debugOutput, " caused an EXCEPTION_ACCESS_VIOLATION in module crash_helper"));
    std::string dump = kit::ReadText(app.work + "/share/" + kDumpName);
    EXPECT_EQ(dump.rfind("RQX CRASH DUMP 1\n", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(app.work + "/rqx.txt"));
    EXPECT_EQ(kit::ReadText(app.work + "/reporter_marker.txt"), "reporter args=0\n");
}

TEST(CrashReports, ReporterOnlyInTheCurrentFolderIsNotStarted)
{
    Installation app;
    Installation::WriteStub(app.work + "/bin/mb.dll");
    ChildResult child = RunHelper(app.program, app.Args(), app.work, true);
    EXPECT_EQ(child.signal, SIGSEGV);
    EXPECT_TRUE(Contains(kit::ReadText(app.work + "/rqx.txt"), "==========CRASH=========="));
    EXPECT_FALSE(std::filesystem::exists(app.work + "/reporter_marker.txt"));
}

} // namespace
