#include "crash_triggers.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "engine/core/cLog.h"

namespace {
// Read through volatile, so the compiler cannot see the faults coming.
volatile int* volatile g_null = nullptr;
volatile int g_zero = 0;
volatile bool g_stop = false;
int (*volatile g_nullFunction)() = nullptr;
}

__attribute__((noinline)) int CrashByNullWrite()
{
    *g_null = 42; // crash-line: null-write
    return 1;
}

__attribute__((noinline)) int CrashByDivision()
{
    int numerator = 7;
    return numerator / g_zero; // crash-line: divide
}

__attribute__((noinline)) int CrashByIllegalInstruction()
{
    if (!g_stop)
        __builtin_trap(); // crash-line: illegal
    return 1;
}

__attribute__((noinline)) int CrashByBreakpoint()
{
    asm volatile("int3"); // crash-line: breakpoint
    return 1;
}

__attribute__((noinline)) int CrashByBusError(const char* emptyFile)
{
    // A mapping of a file beyond its end: touching it is a bus error.
    int fd = open(emptyFile, O_RDWR | O_CREAT | O_TRUNC, 0600);
    void* p = mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fd, 0);
    if (p == MAP_FAILED)
        return -1;
    return *static_cast<volatile char*>(p); // crash-line: bus
}

__attribute__((noinline)) int CrashByAbort()
{
    if (!g_stop)
        abort(); // crash-line: abort
    return 1;
}

__attribute__((noinline)) int CrashByRecursion(int depth)
{
    volatile char frame[256];
    frame[0] = static_cast<char>(depth);
    if (g_stop)
        return 0;
    int deeper = CrashByRecursion(depth + 1); // crash-line: recursion
    return deeper + frame[0];
}

__attribute__((noinline)) int CrashByFatalLog()
{
    LOG_FATAL("Resource '%s' is missing", "game_config"); // crash-line: fatal-log
    return 1;
}

__attribute__((noinline)) int CrashByNullCall()
{
    int result = g_nullFunction(); // crash-line: null-call
    return result + 1;             // not a tail call: the call pushes its return address
}
