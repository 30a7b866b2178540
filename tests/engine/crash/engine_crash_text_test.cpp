// The crash report's texts and its filter, in this process (no crash here:
// the records are made up).

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/crash/CrashHandler.h"
#include "platform/crash/CrashReporter.h"
#include "platform/crash/SafeText.h"
#include "support/temp_dir.h"

using platform::CrashInfo;

namespace {

// Feeds made-up crash records to the report's functions and checks the text they return or write.
// FaultAt builds a record, often with an address inside FaultingFunction, so that DescribeFault
// has to find a function and source file known here; ExeName and Hex16 supply the parts that vary
// between builds and runs. Later tests walk the real stack, swap the crash filter, list modules
// and write a whole section. Filter, clock, report paths and time zone outlast a single test, so a
// test that depends on one sets it first, and the filter test ends with the filter it started
// with.
std::string ExeName()
{
    char exe[4096] = {};
    // readlink adds no closing zero; the zero-filled array and the byte held back provide it.
    if (readlink("/proc/self/exe", exe, sizeof exe - 1) <= 0)
        return "";
    std::string s = exe;
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, which keeps the whole string.
    return s.substr(s.rfind('/') + 1);
}

std::string Hex16(uint64_t v)
{
    // Sixteen digits and the closing zero.
    char buffer[17];
    platform::SafeText t(buffer, sizeof buffer);
    t.AppendHex(v, 16);
    return buffer;
}

TEST(CrashCodeNames, EveryCodeOfTheTable)
{
    const struct {
        uint32_t code;
        const char* name;
    } table[] = {
        {0xC0000005, "EXCEPTION_ACCESS_VIOLATION"}, {0x80000002, "EXCEPTION_DATATYPE_MISALIGNMENT"},
        {0x80000003, "EXCEPTION_BREAKPOINT"}, {0x80000004, "EXCEPTION_SINGLE_STEP"},
        {0xC000008C, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED"}, {0xC000008D, "EXCEPTION_FLT_DENORMAL_OPERAND"},
        {0xC000008E, "EXCEPTION_FLT_DIVIDE_BY_ZERO"}, {0xC000008F, "EXCEPTION_FLT_INEXACT_RESULT"},
        {0xC0000090, "EXCEPTION_FLT_INVALID_OPERATION"}, {0xC0000091, "EXCEPTION_FLT_OVERFLOW"},
        {0xC0000092, "EXCEPTION_FLT_STACK_CHECK"}, {0xC0000093, "EXCEPTION_FLT_UNDERFLOW"},
        {0xC0000094, "EXCEPTION_INT_DIVIDE_BY_ZERO"}, {0xC0000095, "EXCEPTION_INT_OVERFLOW"},
        {0xC0000096, "EXCEPTION_PRIV_INSTRUCTION"}, {0xC0000006, "EXCEPTION_IN_PAGE_ERROR"},
        {0xC000001D, "EXCEPTION_ILLEGAL_INSTRUCTION"}, {0xC0000025, "EXCEPTION_NONCONTINUABLE_EXCEPTION"},
        {0xC00000FD, "EXCEPTION_STACK_OVERFLOW"}, {0xC0000026, "EXCEPTION_INVALID_DISPOSITION"},
        {0x80000001, "EXCEPTION_GUARD_PAGE"}, {0xC0000008, "EXCEPTION_INVALID_HANDLE"},
    };
    for (const auto& row : table) {
        EXPECT_STREQ(ExceptionCodeName(row.code), row.name) << std::hex << row.code;
    }
    // A code without a name gives null, not an empty string, so a caller can tell that it needs
    // another text.
    EXPECT_EQ(ExceptionCodeName(0), nullptr);
    EXPECT_EQ(ExceptionCodeName(0xE06D7363), nullptr); // a program's own code
    // Both neighbours, 0xC0000006 and 0xC0000008, are in the table, so this gap shows that a code
    // must match exactly.
    EXPECT_EQ(ExceptionCodeName(0xC0000007), nullptr);
}

TEST(CrashFileNames, DumpNameAndDateLine)
{
    const struct {
        // Months count from 1, unlike those of struct tm. The file name puts the four-digit year
        // first, while the date line puts the month first and keeps two digits of the year: 2026,
        // 3, 4 gives 20260304 and 03-04-26.
        platform::CrashTime time;
        const char* dump;
        const char* date;
    } table[] = {
        // A crash at 13:05:09 on 4 March.
        {{2026, 3, 4, 13, 5, 9}, "crash_log_20260304-130509.dmp", "Date: 03-04-26 13:05:09"},
        {{2000, 1, 1, 0, 0, 0}, "crash_log_20000101-000000.dmp", "Date: 01-01-00 00:00:00"},
        {{1999, 12, 31, 23, 59, 59}, "crash_log_19991231-235959.dmp", "Date: 12-31-99 23:59:59"},
    };
    for (const auto& row : table) {
        char dump[64], date[64];
        FormatCrashDumpName(row.time, dump, sizeof dump);
        FormatCrashDate(row.time, date, sizeof date);
        EXPECT_STREQ(dump, row.dump);
        EXPECT_STREQ(date, row.date);
    }
}

// Displacements and line numbers are decimal and padded to at least four digits: 12 becomes 0012,
// while 123456 keeps its six digits. The fault text flag changes the result only at displacement
// 0.
TEST(CrashTextPieces, SymbolAndSourceLine)
{
    const struct {
        const char* name;
        uint64_t displacement;
        bool faultText;
        const char* expected;
    } table[] = {
        {"cLog::Print", 12, false, "cLog::Print()+0012 byte(s)"},
        {"cLog::Print", 12, true, "cLog::Print()+0012 byte(s)"},
        {"cLog::Print", 123456, false, "cLog::Print()+123456 byte(s)"},
        // At displacement 0: the name alone, without "()" (the fault text adds a blank).
        {"main", 0, false, "main"},
        {"main", 0, true, "main "},
    };
    for (const auto& row : table) {
        platform::SafeTextBuffer<128> t;
        EXPECT_TRUE(AppendCrashSymbol(t, row.name, row.displacement, row.faultText));
        EXPECT_STREQ(t.c_str(), row.expected);
    }
    platform::SafeTextBuffer<128> line;
    EXPECT_TRUE(AppendCrashSourceLine(line, "/src/game/cGame.cpp", 42));
    EXPECT_STREQ(line.c_str(), "/src/game/cGame.cpp, line 0042");
    platform::SafeTextBuffer<128> big;
    AppendCrashSourceLine(big, "a.cpp", 12345);
    EXPECT_STREQ(big.c_str(), "a.cpp, line 12345");

    // A name that does not fit is cut, and nothing may follow it.
    platform::SafeTextBuffer<8> small;
    EXPECT_FALSE(AppendCrashSymbol(small, "averylongname", 3, false));
    // Eight bytes hold seven characters and the closing zero. The false result tells the caller to
    // stop adding to this line.
    EXPECT_STREQ(small.c_str(), "averylo");
    platform::SafeTextBuffer<4> tiny;
    EXPECT_FALSE(AppendCrashSourceLine(tiny, "file.cpp", 1));
}

TEST(CrashTexts, Registers)
{
    CrashInfo info;
    info.hasRegisters = true;
    platform::CrashRegisters& r = info.registers;
    // The general registers all get different values, so two that are swapped in the text make the
    // comparison fail.
    r.rax = 0x1;
    r.rbx = 0x2;
    r.rcx = 0x3;
    r.rdx = 0x4;
    r.rsi = 0x5;
    r.rdi = 0x6;
    r.rbp = 0x7FFC46337AE0;
    r.rsp = 0x7FFC46337A88;
    r.rip = 0x561D0777EB37;
    r.flags = 0x10246;
    r.cs = 0x33;
    r.ds = 0;
    r.ss = 0x2B;
    r.es = 0;
    r.fs = 0;
    r.gs = 0;
    r.r8 = 8;
    r.r9 = 9;
    r.r10 = 10;
    r.r11 = 11;
    r.r12 = 12;
    r.r13 = 13;
    r.r14 = 14;
    // All bits set fills the sixteen digits; the small values above check the padding with zeros.
    r.r15 = 0xFFFFFFFFFFFFFFFF;
    EXPECT_STREQ(DescribeRegisters(&info),
                 "RAX=0000000000000001  RBX=0000000000000002  RCX=0000000000000003  RDX=0000000000000004  RSI=0000000000000005\n"
                 "RDI=0000000000000006  RBP=00007FFC46337AE0  RSP=00007FFC46337A88  RIP=0000561D0777EB37  FLG=0000000000010246\n"
                 "CS=0033   DS=0000  SS=002B  ES=0000   FS=0000  GS=0000\n"
                 "R8 =0000000000000008  R9 =0000000000000009  R10=000000000000000A  R11=000000000000000B\n"
                 "R12=000000000000000C  R13=000000000000000D  R14=000000000000000E  R15=FFFFFFFFFFFFFFFF");
    // A new record has hasRegisters off, and that flag, not the register values, selects the
    // replacement text.
    CrashInfo none;
    EXPECT_STREQ(DescribeRegisters(&none), "Registers unavailable");
}

TEST(CrashTexts, NullRecordGivesNothing)
{
    EXPECT_EQ(DescribeFault(nullptr), nullptr);
    EXPECT_EQ(DescribeRegisters(nullptr), nullptr);
    EXPECT_EQ(FirstStackLine(15, nullptr), nullptr);
    EXPECT_EQ(NextStackLine(15, nullptr), nullptr);
    // Even without a record the filter returns 1, the same value as after a full report.
    EXPECT_EQ(WriteCrashReport(nullptr), 1);
}

namespace faultsite {
// noinline and used keep a real body with an address of its own. The tests point up to 3 bytes
// into it, so the body must stay longer than that.
__attribute__((noinline, used)) int FaultingFunction(int x)
{ // fault-site-marker
    // The empty statement claims to change x, so the compiler can't work out the result ahead of
    // time.
    asm volatile("" : "+r"(x));
    return x * 5 + 2;
}
} // namespace faultsite

// The name as the symbol lookup prints it, without parentheses, since the report adds those
// itself. It has to change along with the function's name or namespace.
const char kFaultingName[] = "(anonymous namespace)::faultsite::FaultingFunction";

// Gives the instruction address and RIP the same value, as in a real fault, and a code segment of
// 0x33, which matches the "0033:" in the expected texts. The signal is SIGSEGV until a test sets
// another.
CrashInfo FaultAt(uint64_t address, uint32_t code)
{
    CrashInfo info;
    info.signal = SIGSEGV;
    info.exceptionCode = code;
    info.instructionAddress = address;
    info.hasRegisters = true;
    info.registers.cs = 0x33;
    info.registers.rip = address;
    return info;
}

TEST(CrashTexts, FaultAtTheStartOfAFunction)
{
    uint64_t address = reinterpret_cast<uintptr_t>(&faultsite::FaultingFunction);
    CrashInfo info = FaultAt(address, platform::kCrashAccessViolation);
    std::string text = DescribeFault(&info);
    std::string exe = ExeName();
    std::string expected = exe + " caused an EXCEPTION_ACCESS_VIOLATION in module " + exe + " at 0033:" + Hex16(address) + ", ";
    // Has to stop the test on a mismatch: substr below throws when the text is shorter than the
    // expected part.
    ASSERT_EQ(text.substr(0, expected.size()), expected) << text;
    std::string rest = text.substr(expected.size());
    // Displacement 0: the name and a blank, no "()" and no byte count.
    std::string symbol = std::string(kFaultingName) + " , ";
    EXPECT_EQ(rest.substr(0, symbol.size()), symbol) << rest;
    EXPECT_NE(rest.find("engine_crash_text_test.cpp, line 0"), std::string::npos) << rest;
}

TEST(CrashTexts, FaultInsideAFunction)
{
    uint64_t address = reinterpret_cast<uintptr_t>(&faultsite::FaultingFunction) + 3;
    CrashInfo info = FaultAt(address, platform::kCrashIntDivideByZero);
    std::string text = DescribeFault(&info);
    EXPECT_NE(text.find(" caused an EXCEPTION_INT_DIVIDE_BY_ZERO in module "), std::string::npos) << text;
    EXPECT_NE(text.find(std::string(", ") + kFaultingName + "()+0003 byte(s), "), std::string::npos) << text;
}

TEST(CrashTexts, UncaughtExceptionNamesItselfAndLooksInsideTheCall)
{
    // The address of an uncaught exception is a return address: symbols are
    // looked up one byte before it, the displacement is counted from it.
    uint64_t start = reinterpret_cast<uintptr_t>(&faultsite::FaultingFunction);
    // One byte before start + 1 is start itself, so the function is found, and the text still
    // counts +0001. A displacement taken from the lookup address would be 0 and print the bare
    // name.
    CrashInfo info = FaultAt(start + 1, 0);
    info.signal = SIGABRT;
    info.uncaughtException = true;
    // This text takes the place where the name of an exception code would stand.
    info.exceptionText = "unhandled C++ exception std::string \"Resource 'x' is missing\"";
    std::string text = DescribeFault(&info);
    EXPECT_NE(text.find(" caused an unhandled C++ exception std::string \"Resource 'x' is missing\" in module "), std::string::npos) << text;
    EXPECT_NE(text.find(std::string(kFaultingName) + "()+0001 byte(s)"), std::string::npos) << text;
}

TEST(CrashTexts, CodesWithoutANameUseTheSystemText)
{
    uint64_t address = reinterpret_cast<uintptr_t>(&faultsite::FaultingFunction);
    // With code 0 there is no exception name, so the words come from the signal: SIGABRT reads
    // "Aborted".
    CrashInfo aborted = FaultAt(address, 0);
    aborted.signal = SIGABRT;
    EXPECT_NE(std::string(DescribeFault(&aborted)).find(" caused an Aborted in module "), std::string::npos);
    // A code outside the table and a signal the system has no text for.
    CrashInfo unknown = FaultAt(address, 0xE06D7363);
    unknown.signal = 0;
    // Neither source has a name, so nothing stands between the two blanks after "an".
    EXPECT_NE(std::string(DescribeFault(&unknown)).find(" caused an  in module "), std::string::npos);
}

TEST(CrashTexts, AddressOutsideEveryModule)
{
    CrashInfo info = FaultAt(0, platform::kCrashAccessViolation);
    // Compares the whole text, because it has to end right after the address: without a module
    // there is no symbol or source part. The program's name still comes first.
    EXPECT_EQ(std::string(DescribeFault(&info)),
              ExeName() + " caused an EXCEPTION_ACCESS_VIOLATION in module <UNKNOWN> at 0033:0000000000000000");
}

TEST(CrashStackLines, WalkFromHereWithEachOption)
{
    CrashInfo info = FaultAt(0, platform::kCrashAccessViolation); // no frame matches 0: the whole walk
    const unsigned all = kStackLineParameters | kStackLineModule | kStackLineSymbol | kStackLineSource;
    int lines = 0;
    bool sawThisTest = false;
    // FirstStackLine begins the walk and NextStackLine moves it on by one frame, until null marks
    // the end.
    for (const char* line = FirstStackLine(all, &info); line; line = NextStackLine(all, &info)) {
        ++lines;
        std::string s = line;
        EXPECT_EQ(s.substr(0, 5), "0033:") << s;
        // googletest builds this class name from the suite and test names, so renaming the test
        // means changing this string too.
        if (s.find("CrashStackLines_WalkFromHereWithEachOption_Test::TestBody") != std::string::npos) {
            sawThisTest = true;
            EXPECT_NE(s.find(" " + ExeName() + ", "), std::string::npos) << s;
            EXPECT_NE(s.find("engine_crash_text_test.cpp, line "), std::string::npos) << s;
        }
    }
    EXPECT_TRUE(sawThisTest);
    EXPECT_GT(lines, 3);
    // The walk goes through the live stack of the test program, whose depth varies, so only its
    // bounds are checked.
    EXPECT_LE(lines, kMaxStackLines);
    EXPECT_EQ(NextStackLine(all, &info), nullptr); // stays at its end

    // Without options a line is the address alone; with the module bit, the module.
    std::string bare = FirstStackLine(0, &info);
    // Four digits of segment, a colon and sixteen digits of address make 21 characters.
    EXPECT_EQ(bare.size(), 4 + 1 + 16u) << bare;
    std::string withModule = FirstStackLine(kStackLineModule, &info);
    // The address fills positions 0 to 20, so the blank before the module stands at 21. A comma
    // would mean that a symbol or source part was added without being asked for.
    EXPECT_EQ(withModule.find(' '), 21u) << withModule;
    EXPECT_EQ(withModule.find(", "), std::string::npos) << withModule;
}

// Never called here; it only has to be real code at an address other than WriteCrashReport's.
long CustomFilter(const CrashInfo*) { return 1; }
// A variable, so its address lies in data and not in executable memory.
int g_notCode = 0;

TEST(CrashFilters, InstalledBeforeMainAndReplaceable)
{
    // Static initialisation installed the report as the crash filter.
    EXPECT_EQ(GetCrashFilter(), &WriteCrashReport);
    EXPECT_TRUE(platform::CrashHandlersInstalled());
    EXPECT_NE(platform::GetUnhandledCrashFilter(), nullptr);

    // Something that is not code is refused and changes nothing.
    EXPECT_FALSE(SetCrashFilter(reinterpret_cast<CrashFilter>(reinterpret_cast<uintptr_t>(&g_notCode))));
    EXPECT_EQ(GetCrashFilter(), &WriteCrashReport);

    EXPECT_TRUE(SetCrashFilter(CustomFilter));
    EXPECT_EQ(GetCrashFilter(), &CustomFilter);
    // Kept to compare after the filter has been removed and set up again: the platform must get
    // the same function back, although CustomFilter was in place when it was read and
    // WriteCrashReport is by then.
    platform::UnhandledCrashFilter topLevel = platform::GetUnhandledCrashFilter();

    // Null puts the previous (none) back: the handlers go.
    EXPECT_TRUE(SetCrashFilter(nullptr));
    EXPECT_EQ(GetCrashFilter(), nullptr);
    EXPECT_EQ(platform::GetUnhandledCrashFilter(), nullptr);
    EXPECT_FALSE(platform::CrashHandlersInstalled());
    EXPECT_TRUE(SetCrashFilter(nullptr)); // twice is harmless

    // And back again.
    EXPECT_TRUE(SetUpCrashReporting());
    // Leaves the process as the test found it, with the report as the filter.
    EXPECT_EQ(GetCrashFilter(), &WriteCrashReport);
    EXPECT_EQ(platform::GetUnhandledCrashFilter(), topLevel);
    EXPECT_TRUE(platform::CrashHandlersInstalled());
}

TEST(CrashModules, OnlyThisProcessAndWithinCapacity)
{
    platform::CrashModule modules[kCrashModuleCapacity];
    // Starts at -1, so the 0 expected after the refused call proves that the count was written.
    int count = -1;
    EXPECT_FALSE(ListProcessModules(getpid() + 1, kCrashModuleCapacity, modules, &count));
    EXPECT_EQ(count, 0);
    ASSERT_TRUE(ListProcessModules(getpid(), kCrashModuleCapacity, modules, &count));
    ASSERT_GT(count, 1);
    // The program itself comes first in the list, before its libraries.
    EXPECT_EQ(platform::SafeBaseName(modules[0].path), ExeName());
    int all = count;
    EXPECT_FALSE(ListProcessModules(getpid(), 1, modules, &count));
    // With room for one module the call returns false but still counts them all, so a caller can
    // tell how much room it needs.
    EXPECT_EQ(count, all);
}

int64_t FixedClock() { return 1709557509; } // 2024-03-04 13:05:09 UTC

TEST(CrashReportSection, LayoutOfTheLogAndTheDump)
{
    kit::TempDir dir("rqx-crash");
    // The report uses local time; in another zone both the date line and the dump's file name
    // would differ from those expected below.
    setenv("TZ", "UTC0", 1);
    platform::SetCrashClock(FixedClock);
    std::string log = dir / "rqx.txt";
    // Text already in the log must survive: the section is added after this banner and its blank
    // line.
    kit::WriteText(log, "======== rqx Log: banner ========\n\n");
    // The result speaks of the reporter only. It is false here, yet both paths have been taken
    // over, as the next two checks show.
    EXPECT_FALSE(SetCrashReportPaths(log, dir.Path(), "")); // no reporter
    EXPECT_STREQ(CrashLogFilePath(), log.c_str());
    EXPECT_STREQ(CrashLogDirectory(), dir.Path().c_str());

    CrashInfo info = FaultAt(reinterpret_cast<uintptr_t>(&faultsite::FaultingFunction) + 2, platform::kCrashAccessViolation);
    // Points the stack pointer at a live object on this stack, as in a real crash.
    info.registers.rsp = reinterpret_cast<uintptr_t>(&info);
    testing::internal::CaptureStderr();
    EXPECT_EQ(WriteCrashReport(&info), 1);
    testing::internal::GetCapturedStderr();

    auto lines = kit::SplitLines(kit::ReadText(log));
    size_t i = 0;
    ASSERT_GT(lines.size(), 16u);
    EXPECT_EQ(lines[i++], "======== rqx Log: banner ========");
    EXPECT_EQ(lines[i++], "");
    EXPECT_EQ(lines[i++], "==========CRASH==========");
    EXPECT_EQ(lines[i++], "Date: 03-04-24 13:05:09");
    int modules = 0;
    for (; i < lines.size() && lines[i].rfind("   0x", 0) == 0; ++i, ++modules) {
        // Three blanks, "0x" and sixteen digits take up 21 characters, so the separator starts at
        // position 21.
        EXPECT_EQ(lines[i].substr(21, 3), " - ") << lines[i];
    }
    EXPECT_GT(modules, 1);
    // Eight lines are read below without further checks, the last of them at i + 7.
    ASSERT_LT(i + 7, lines.size());
    EXPECT_EQ(lines[i++], ""); // the empty message after the modules
    EXPECT_EQ(lines[i++].find(ExeName() + " caused an EXCEPTION_ACCESS_VIOLATION in module "), 0u);
    EXPECT_EQ(lines[i++].find("RAX="), 0u);
    EXPECT_EQ(lines[i++].find("RDI="), 0u);
    EXPECT_EQ(lines[i++].find("CS=0033"), 0u);
    EXPECT_EQ(lines[i++].find("R8 ="), 0u);
    EXPECT_EQ(lines[i++].find("R12="), 0u);
    EXPECT_EQ(lines[i++], "Stack trace (DBGHELP.dll):");
    EXPECT_LT(i, lines.size());
    // Stack lines run to the end of the log, so anything written after the trace would fail here.
    for (; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].find("0033:"), 0u) << lines[i];
    }

    std::string dump = kit::ReadText(dir / "crash_log_20240304-130509.dmp");
    EXPECT_EQ(dump.rfind("RQX CRASH DUMP 1\ntime: 2024-03-04 13:05:09\n", 0), 0u) << dump.substr(0, 80);
    // Takes the fixed clock away again, so that it doesn't reach the tests that follow.
    platform::SetCrashClock(nullptr);
}

TEST(CrashReportSection, WithoutLogFileOrFolderNothingIsWritten)
{
    kit::TempDir dir("rqx-crash");
    // Paths set by an earlier test would still be in force, so they are emptied first.
    SetCrashReportPaths("", "", "");
    CrashInfo info = FaultAt(reinterpret_cast<uintptr_t>(&faultsite::FaultingFunction), platform::kCrashAccessViolation);
    testing::internal::CaptureStderr();
    EXPECT_EQ(WriteCrashReport(&info), 1);
    std::string debug = testing::internal::GetCapturedStderr();
    EXPECT_NE(debug.find("==========CRASH==========\n"), std::string::npos); // the debugger output still has it
    EXPECT_NE(debug.find("Stack trace (DBGHELP.dll):\n"), std::string::npos);
}

TEST(CrashReportSection, ReporterSettingIsResolvedBesideTheProgram)
{
    // Nothing of that name beside the test program; unsafe forms are refused.
    EXPECT_FALSE(SetCrashReportPaths("", "", kDefaultCrashReporter));
    // This form climbs out of the program's folder with backslashes, the next one is an absolute
    // path. /bin/sh normally exists, so there the refusal comes from the form of the setting and
    // not from a missing file.
    EXPECT_FALSE(SetCrashReportPaths("", "", "..\\..\\bin\\sh"));
    EXPECT_FALSE(SetCrashReportPaths("", "", "/bin/sh"));
    // After a refused setting the stored path is empty, so no earlier reporter stays in place.
    EXPECT_STREQ(platform::CrashReporterPath(), "");
}

} // namespace
