#pragma once
// The process's last line of defence: handlers for the fatal signals (SIGSEGV,
// SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT) on an alternate stack, so that a
// stack overflow is caught too, and a terminate handler for exceptions that
// nothing catches. Both hand one record of the crash to the unhandled-crash
// filter (our counterpart of an unhandled-exception filter), then let the
// process die by its signal's default action, so its exit status still tells
// what happened.
//
// The filter runs inside a signal handler: it may only call async-signal-safe
// functions (the platform/crash helpers are), write into buffers prepared at
// start-up, and never allocate or take a lock.

#include <cstdint>

namespace platform {

struct CrashRegisters {
    uint64_t rax = 0, rbx = 0, rcx = 0, rdx = 0, rsi = 0, rdi = 0, rbp = 0, rsp = 0;
    uint64_t r8 = 0, r9 = 0, r10 = 0, r11 = 0, r12 = 0, r13 = 0, r14 = 0, r15 = 0;
    uint64_t rip = 0, flags = 0;
    uint16_t cs = 0, ds = 0, ss = 0, es = 0, fs = 0, gs = 0;
};

// Names of the exception codes a crash maps to (the values of the Windows
// exception codes, which our crash report keeps using).
enum CrashCode : uint32_t {
    kCrashGuardPage = 0x80000001u,
    kCrashDatatypeMisalignment = 0x80000002u,
    kCrashBreakpoint = 0x80000003u,
    kCrashSingleStep = 0x80000004u,
    kCrashAccessViolation = 0xC0000005u,
    kCrashInPageError = 0xC0000006u,
    kCrashInvalidHandle = 0xC0000008u,
    kCrashIllegalInstruction = 0xC000001Du,
    kCrashNoncontinuableException = 0xC0000025u,
    kCrashInvalidDisposition = 0xC0000026u,
    kCrashArrayBoundsExceeded = 0xC000008Cu,
    kCrashFltDenormalOperand = 0xC000008Du,
    kCrashFltDivideByZero = 0xC000008Eu,
    kCrashFltInexactResult = 0xC000008Fu,
    kCrashFltInvalidOperation = 0xC0000090u,
    kCrashFltOverflow = 0xC0000091u,
    kCrashFltStackCheck = 0xC0000092u,
    kCrashFltUnderflow = 0xC0000093u,
    kCrashIntDivideByZero = 0xC0000094u,
    kCrashIntOverflow = 0xC0000095u,
    kCrashPrivInstruction = 0xC0000096u,
    kCrashStackOverflow = 0xC00000FDu,
};

// What the handler knows of a crash.
struct CrashInfo {
    int signal = 0;                 // the signal number (SIGABRT for an uncaught exception)
    int signalCode = 0;             // the kernel's si_code
    uint32_t exceptionCode = 0;     // a CrashCode, or 0 when the signal has none
    bool stackOverflow = false;
    bool uncaughtException = false;
    const char* exceptionText = ""; // uncaught exception: its type and message
    uint64_t instructionAddress = 0; // where it happened (for an uncaught exception: the throwing function)
    uint64_t walkAddress = 0;        // the frame address the stack walk starts from (the
                                     // instruction pointer; after a breakpoint it lies one past it)
    bool walkFromReturnAddress = false; // a call to an address that is not code (a null function
                                        // pointer): the walk starts at the return address the call pushed
    uint64_t dataAddress = 0;        // the address a memory fault touched
    CrashRegisters registers;
    bool hasRegisters = false;
    int processId = 0;
    int threadId = 0;
};

// The filter's result is kept for the report only: the process dies either way.
using UnhandledCrashFilter = long (*)(const CrashInfo* info);

// Sets the filter called for an unhandled crash and returns the previous one.
// The first non-null filter installs the handlers (signals, alternate stack of
// the calling thread, terminate handler); null puts the
// previous signal handlers and terminate handler back and frees the calling
// thread's alternate stack.
UnhandledCrashFilter SetUnhandledCrashFilter(UnhandledCrashFilter filter);
UnhandledCrashFilter GetUnhandledCrashFilter();
bool CrashHandlersInstalled();

// Gives the calling thread its own alternate signal stack, so that a stack
// overflow on it is reported too (freed when the thread ends). Every thread
// that runs our code calls it: cThread's threads as they start, SDL's audio
// thread in the mixer's callback (a thread we did not create). Threads that
// never call it still get reports of every other crash. Cheap once the
// thread has its stack. Returns false when no stack could be made.
bool PrepareThreadCrashStack();
// The number of threads holding such a stack now.
int ThreadCrashStackCount();

// Runs one step of a crash report. A fault inside the step ends the step
// (false) instead of the report. Only meaningful inside the filter.
bool RunCrashStep(void (*step)(void*), void* argument);

// True when address is inside executable code of this process.
bool IsCallableCode(const void* address);

// The exception code that a signal and its kernel code correspond to (0 when none).
uint32_t ExceptionCodeForSignal(int signal, int signalCode, bool stackOverflow);

// The system's description of the crash's signal ("Aborted", ...).
const char* CrashSignalDescription(const CrashInfo* info);
// The signal's short name ("SIGSEGV"), or "" when unknown.
const char* CrashSignalName(int signal);

// The executable's full path and the folder it is in, read at installation.
const char* CrashExecutablePath();
const char* CrashExecutableDirectory();

// This process's id.
int CrashProcessId();

// Writes text to the standard error (the debugger output of the crash report).
void CrashDebugOutput(const char* text);

} // namespace platform
