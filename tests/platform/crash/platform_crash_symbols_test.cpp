/*
 * Checks how code addresses become readable names and source lines, and how the stack is walked.
 * The first tests feed text to the name shortening and demangling. The others call
 * PrepareCrashSymbols first and then look up real addresses: a function of this file, frames of a
 * live stack, and a library loaded in the middle of the test. Line numbers are compared with this
 * very source file, which LineOfMarker reads at run time, so the layout around KnownFunction is
 * part of the test.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fstream>
#include <string>

#include "platform/crash/CrashSymbols.h"

namespace {

struct NameCase {
    const char* demangled;
    const char* expected;
    // The expected return value: false where nothing had to be removed, and the output is then the
    // same text as the input.
    bool shortened;
};

// Return types, arguments and trailing qualifiers go, template arguments stay. The difficult rows
// hold characters that look like a boundary and are none: the parentheses of operator() and of an
// anonymous namespace, the angle brackets in operator<< and operator->, the blanks in "operator
// unsigned long". ns::operatorish merely begins like an operator.
const NameCase kShortNamesCases[] = {
    NameCase{"CrashByNullWrite()", "CrashByNullWrite", true},
    NameCase{"ns::K::go<int>(int)", "ns::K::go<int>", true},
    NameCase{"void ns::K::go<int>(int)", "ns::K::go<int>", true},
    NameCase{"std::pair<int, int> make<int>(int)", "make<int>", true},
    NameCase{"std::vector<int, std::allocator<int> >::size() const", "std::vector<int, std::allocator<int> >::size", true},
    NameCase{"(anonymous namespace)::Helper(char const*)", "(anonymous namespace)::Helper", true},
    NameCase{"void (anonymous namespace)::Run<int>(int)", "(anonymous namespace)::Run<int>", true},
    NameCase{"ns::K::operator()(int) const", "ns::K::operator()", true},
    NameCase{"ns::K::operator<<(int)", "ns::K::operator<<", true},
    NameCase{"ns::K::operator<(ns::K const&) const", "ns::K::operator<", true},
    NameCase{"ns::K::operator>>=(int)", "ns::K::operator>>=", true},
    NameCase{"ns::K::operator->() const", "ns::K::operator->", true},
    NameCase{"ns::K::operator[](unsigned long)", "ns::K::operator[]", true},
    NameCase{"ns::K::operator new(unsigned long)", "ns::K::operator new", true},
    NameCase{"ns::K::operator unsigned long() const", "ns::K::operator unsigned long", true},
    NameCase{"main::{lambda(int)#1}::operator()(int) const", "main::{lambda(int)#1}::operator()", true},
    NameCase{"foo(int) [clone .cold]", "foo", true},
    NameCase{"ns::operatorish(int)", "ns::operatorish", true},
    NameCase{"main", "main", false},
    NameCase{"", "", false}};

TEST(CrashShortNames, KeepTheQualifiedNameOnly)
{
    for (const NameCase& c : kShortNamesCases) {
        SCOPED_TRACE(&c - kShortNamesCases);
        char out[256];
        EXPECT_EQ(platform::ShortFunctionName(c.demangled, out, sizeof out), c.shortened) << c.demangled;
        EXPECT_STREQ(out, c.expected);
    }
}

TEST(CrashSymbols, ReadableNamesOfLinkerSymbols)
{
    char out[256];
    platform::ReadableSymbolName("main", out, sizeof out);
    EXPECT_STREQ(out, "main");
    platform::ReadableSymbolName("__cxa_throw", out, sizeof out);
    EXPECT_STREQ(out, "__cxa_throw");
#ifdef RQX_CRASH_DEMANGLER_EXPECTED
    // Stands for void ns::K::go<int>(int), so the name is demangled and then shortened as in the
    // table above.
    platform::ReadableSymbolName("_ZN2ns1K2goIiEEvT_", out, sizeof out);
    EXPECT_STREQ(out, "ns::K::go<int>");
    platform::ReadableSymbolName("_ZNKSt6vectorIiSaIiEE4sizeEv", out, sizeof out);
    EXPECT_STREQ(out, "std::vector<int, std::allocator<int> >::size");
#endif
    // Not a valid mangled name: kept as it is.
    platform::ReadableSymbolName("_Zgarbage!", out, sizeof out);
    EXPECT_STREQ(out, "_Zgarbage!");
    // Cut to the room given.
    char small[6];
    platform::ReadableSymbolName("verylongname", small, sizeof small);
    // Six bytes hold five characters and the NUL.
    EXPECT_STREQ(small, "veryl");
}

namespace lookup {
// The attributes keep this as a separate function with a symbol of its own. The comment on the
// opening brace is the text LineOfMarker looks for: it must stay on that line, and the same text
// must not appear on an earlier line of the file.
__attribute__((noinline, used)) int KnownFunction(int x)
{ // lookup-marker
    asm volatile("" : "+r"(x));
    return x * 3 + 1;
}
} // namespace lookup

int LineOfMarker(const char* marker)
{
    // The source by its full path (the compiler may be given a relative one).
    std::ifstream in(RQX_SOURCE_DIR "/tests/platform/crash/platform_crash_symbols_test.cpp");
    std::string line;
    // Counts lines from 1, as debug information does. Lines that mention this function are
    // skipped, so a call that passes the marker text is not taken for the marker.
    for (int n = 1; std::getline(in, line); ++n)
        if (line.find(marker) != std::string::npos && line.find("LineOfMarker") == std::string::npos)
            return n;
    return -1;
}

TEST(CrashSymbols, FunctionNameStartAndLine)
{
    ASSERT_TRUE(platform::PrepareCrashSymbols());
    uint64_t address = reinterpret_cast<uintptr_t>(&lookup::KnownFunction);
    char name[256];
    uint64_t start = 0;
    ASSERT_TRUE(platform::FindSymbol(address, name, sizeof name, &start));
#ifdef RQX_CRASH_DEMANGLER_EXPECTED
    EXPECT_STREQ(name, "(anonymous namespace)::lookup::KnownFunction");
#endif
    EXPECT_EQ(start, address);
    // Inside the function: the same symbol, the same start.
    ASSERT_TRUE(platform::FindSymbol(address + 2, name, sizeof name, &start));
    EXPECT_EQ(start, address);

    char file[512];
    int line = 0;
    ASSERT_TRUE(platform::FindSourceLine(address, file, sizeof file, &line));
    EXPECT_NE(std::string(file).find("platform_crash_symbols_test.cpp"), std::string::npos) << file;
    // The function's first instruction belongs to one of its own lines.
    int marker = LineOfMarker("lookup-marker");
    // The marker is on the brace, so the signature is one line above and the closing brace three
    // below. Lines added to KnownFunction widen that span and need a change here.
    EXPECT_GE(line, marker - 1);
    EXPECT_LE(line, marker + 3);
}

TEST(CrashSymbols, AddressOutsideEverySymbol)
{
    ASSERT_TRUE(platform::PrepareCrashSymbols());
    char name[64];
    uint64_t start = 0;
    EXPECT_FALSE(platform::FindSymbol(8, name, sizeof name, &start));
    int line = 0;
    EXPECT_FALSE(platform::FindSourceLine(8, name, sizeof name, &line));
}

// The walk tests need a real frame for this function and for its caller. noinline prevents
// merging, and the empty asm after the call keeps it from becoming a tail call, which would give
// up the frame.
__attribute__((noinline)) int WalkFromHere(platform::StackFrame* frames, int capacity, uint64_t from)
{
    int n = platform::CaptureStack(from, frames, capacity);
    asm volatile("");
    return n;
}

__attribute__((noinline)) int CallerOfWalk(platform::StackFrame* frames, int capacity, uint64_t from)
{
    int n = WalkFromHere(frames, capacity, from);
    asm volatile("");
    return n;
}

TEST(CrashSymbols, StackWalkStartsAtTheRequestedFrame)
{
    ASSERT_TRUE(platform::PrepareCrashSymbols());
    platform::StackFrame all[64];
    int n = CallerOfWalk(all, 64, 0); // no frame matches 0: all frames
    ASSERT_GE(n, 4);
    // Find the frame of WalkFromHere, then walk again from its caller's frame.
    int walkIndex = -1;
    // The position is searched for, because frames of the capturing code may come before it. The
    // entry after it is CallerOfWalk.
    for (int i = 0; i < n && walkIndex < 0; ++i) {
        char name[256];
        uint64_t start;
        if (platform::FindSymbol(all[i].lookup, name, sizeof name, &start) &&
            std::string(name).find("WalkFromHere") != std::string::npos)
            walkIndex = i;
    }
    ASSERT_GE(walkIndex, 0);
    ASSERT_LT(walkIndex + 1, n);
    uint64_t callerAddress = all[walkIndex + 1].address;
    // A caller's frame is looked up inside its call instruction.
    EXPECT_EQ(all[walkIndex + 1].lookup, callerAddress - 1);

    platform::StackFrame fromCaller[64];
    // callerAddress is a place in CallerOfWalk's code and not on the stack, so a second call
    // through the same function meets it again.
    int m = CallerOfWalk(fromCaller, 64, callerAddress);
    ASSERT_GE(m, 1);
    EXPECT_EQ(fromCaller[0].address, callerAddress);
    char name[256];
    uint64_t start;
    ASSERT_TRUE(platform::FindSymbol(fromCaller[0].lookup, name, sizeof name, &start));
    EXPECT_NE(std::string(name).find("CallerOfWalk"), std::string::npos) << name;

    platform::StackFrame two[2];
    EXPECT_EQ(CallerOfWalk(two, 2, 0), 2); // never more than the capacity
}

} // namespace

namespace {

TEST(CrashSymbols, LibraryLoadedAfterTheFirstLookupHasNamesAndLines)
{
    // A lookup before the library comes, as a report early in the run would.
    ASSERT_TRUE(platform::PrepareCrashSymbols());
    char name[256];
    uint64_t start = 0;
    // Anything the lookup remembers about loaded modules now dates from before the library.
    ASSERT_TRUE(platform::FindSymbol(reinterpret_cast<uintptr_t>(&lookup::KnownFunction), name, sizeof name, &start));

    void* library = dlopen(CRASH_LATE_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    void* function = dlsym(library, "LateModuleFunction");
    ASSERT_NE(function, nullptr);
    uint64_t address = reinterpret_cast<uintptr_t>(function);
    // One byte into the function, so start has to lead back to its beginning.
    ASSERT_TRUE(platform::FindSymbol(address + 1, name, sizeof name, &start));
    EXPECT_STREQ(name, "LateModuleFunction");
    EXPECT_EQ(start, address);
    char file[512];
    int line = 0;
    ASSERT_TRUE(platform::FindSourceLine(address, file, sizeof file, &line));
    EXPECT_NE(std::string(file).find("crash_late_module.cpp"), std::string::npos) << file;
    EXPECT_GT(line, 0);
    // And the program's own functions still resolve.
    EXPECT_TRUE(platform::FindSymbol(reinterpret_cast<uintptr_t>(&lookup::KnownFunction), name, sizeof name, &start));
    // Comes last, because address points into the library's code.
    dlclose(library);
}

} // namespace
