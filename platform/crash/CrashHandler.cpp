#include "platform/crash/CrashHandler.h"

#include <atomic>
#include <cerrno>
#include <csetjmp>
#include <csignal>
#include <cstring>
#include <cxxabi.h>
#include <exception>
#include <pthread.h>
#include <string>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include "platform/crash/CrashIo.h"
#include "platform/crash/CrashSymbols.h"
#include "platform/crash/ProcessMaps.h"
#include "platform/crash/SafeText.h"

namespace platform {

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];
// Room for the report: symbol lookups and the demangler run on this stack.
constexpr size_t kAltStackSize = 1024 * 1024;

std::atomic<UnhandledCrashFilter> g_filter{nullptr};
std::atomic<bool> g_installed{false};
struct sigaction g_previousActions[kSignalCount];
std::terminate_handler g_previousTerminate = nullptr;

char g_exePath[4096];
char g_exeDirectory[4096];

// The thread writing a report (0: none). Other threads that crash meanwhile
// wait for the process to end.
std::atomic<int> g_reportingThread{0};

// Recovery points of the steps running on this thread.
constexpr int kMaxStepDepth = 4;
thread_local sigjmp_buf t_stepJumps[kMaxStepDepth];
thread_local volatile sig_atomic_t t_stepDepth = 0;

CrashInfo g_info;
char g_exceptionText[768];
ucontext_t g_terminateContext;

// Per thread: the bounds of its stack (for telling an overflow) and its own
// alternate stack. Plain values, so reading them in a handler allocates nothing.
thread_local uint64_t t_stackLow = 0;
thread_local void* t_altStack = nullptr;
std::atomic<int> g_altStacks{0};

// Frees the thread's alternate stack when the thread ends.
struct AltStackOwner {
    ~AltStackOwner();
};
thread_local AltStackOwner t_altStackOwner;

int CurrentThreadId() { return static_cast<int>(::syscall(SYS_gettid)); }

void ReleaseAltStack()
{
    if (!t_altStack)
        return;
    stack_t current;
    if (::sigaltstack(nullptr, &current) == 0 && current.ss_sp == static_cast<char*>(t_altStack) + getpagesize()) {
        stack_t off = {};
        off.ss_flags = SS_DISABLE;
        ::sigaltstack(&off, nullptr);
    }
    ::munmap(t_altStack, kAltStackSize + getpagesize());
    t_altStack = nullptr;
    g_altStacks.fetch_sub(1);
}

AltStackOwner::~AltStackOwner() { ReleaseAltStack(); }

void ReadThreadStackBounds()
{
    pthread_attr_t attr;
    if (::pthread_getattr_np(::pthread_self(), &attr) != 0)
        return;
    void* address = nullptr;
    size_t size = 0;
    if (::pthread_attr_getstack(&attr, &address, &size) == 0) {
        t_stackLow = reinterpret_cast<uintptr_t>(address);
    }
    ::pthread_attr_destroy(&attr);
}

void ReadExecutablePath()
{
    ssize_t n = ::readlink("/proc/self/exe", g_exePath, sizeof g_exePath - 1);
    g_exePath[n > 0 ? n : 0] = 0;
    SafeCopy(g_exeDirectory, sizeof g_exeDirectory, g_exePath);
    char* slash = nullptr;
    for (char* p = g_exeDirectory; *p; ++p)
        if (*p == '/')
            slash = p;
    if (slash)
        *(slash == g_exeDirectory ? slash + 1 : slash) = 0;
}

// A stack overflow faults just below the thread's stack (in its guard) or, when
// the bounds are unknown, close to the stack pointer.
bool LooksLikeStackOverflow(int signal, uint64_t faultAddress, uint64_t sp)
{
    if (signal != SIGSEGV)
        return false;
    if (t_stackLow) {
        const uint64_t below = 1024 * 1024 + 64 * 1024; // the kernel's guard gap and a page table's worth
        const uint64_t above = 64 * 1024;
        return faultAddress + below >= t_stackLow && faultAddress < t_stackLow + above;
    }
    const uint64_t near = 64 * 1024;
    return faultAddress + near >= sp && faultAddress <= sp + near;
}

void ReadRegisters(const ucontext_t* uc, CrashRegisters* r)
{
#if defined(__x86_64__)
    const greg_t* g = uc->uc_mcontext.gregs;
    r->rax = static_cast<uint64_t>(g[REG_RAX]);
    r->rbx = static_cast<uint64_t>(g[REG_RBX]);
    r->rcx = static_cast<uint64_t>(g[REG_RCX]);
    r->rdx = static_cast<uint64_t>(g[REG_RDX]);
    r->rsi = static_cast<uint64_t>(g[REG_RSI]);
    r->rdi = static_cast<uint64_t>(g[REG_RDI]);
    r->rbp = static_cast<uint64_t>(g[REG_RBP]);
    r->rsp = static_cast<uint64_t>(g[REG_RSP]);
    r->r8 = static_cast<uint64_t>(g[REG_R8]);
    r->r9 = static_cast<uint64_t>(g[REG_R9]);
    r->r10 = static_cast<uint64_t>(g[REG_R10]);
    r->r11 = static_cast<uint64_t>(g[REG_R11]);
    r->r12 = static_cast<uint64_t>(g[REG_R12]);
    r->r13 = static_cast<uint64_t>(g[REG_R13]);
    r->r14 = static_cast<uint64_t>(g[REG_R14]);
    r->r15 = static_cast<uint64_t>(g[REG_R15]);
    r->rip = static_cast<uint64_t>(g[REG_RIP]);
    r->flags = static_cast<uint64_t>(g[REG_EFL]);
    // cs, gs, fs and (since Linux 4.8) ss share one slot, 16 bits each.
    uint64_t segments = static_cast<uint64_t>(g[REG_CSGSFS]);
    r->cs = static_cast<uint16_t>(segments);
    r->gs = static_cast<uint16_t>(segments >> 16);
    r->fs = static_cast<uint16_t>(segments >> 32);
    r->ss = static_cast<uint16_t>(segments >> 48);
    // The data selectors are not saved in the signal frame; a signal does not change them.
    uint16_t ds = 0, es = 0;
    asm volatile("mov %%ds, %0" : "=r"(ds));
    asm volatile("mov %%es, %0" : "=r"(es));
    r->ds = ds;
    r->es = es;
    if (r->ss == 0) {
        uint16_t ss = 0;
        asm volatile("mov %%ss, %0" : "=r"(ss));
        r->ss = ss;
    }
#else
    (void)uc;
    (void)r;
#endif
}

void ReadSegmentRegisters(CrashRegisters* r)
{
#if defined(__x86_64__)
    uint16_t cs = 0, ss = 0, fs = 0, gs = 0;
    asm volatile("mov %%cs, %0" : "=r"(cs));
    asm volatile("mov %%ss, %0" : "=r"(ss));
    asm volatile("mov %%fs, %0" : "=r"(fs));
    asm volatile("mov %%gs, %0" : "=r"(gs));
    r->cs = cs;
    r->ss = ss;
    r->fs = fs;
    r->gs = gs;
#else
    (void)r;
#endif
}

bool HasRegisters()
{
#if defined(__x86_64__)
    return true;
#else
    return false;
#endif
}

uint64_t InstructionPointer(const ucontext_t* uc)
{
#if defined(__x86_64__)
    return static_cast<uint64_t>(uc->uc_mcontext.gregs[REG_RIP]);
#else
    (void)uc;
    return 0;
#endif
}

uint64_t StackPointer(const ucontext_t* uc)
{
#if defined(__x86_64__)
    return static_cast<uint64_t>(uc->uc_mcontext.gregs[REG_RSP]);
#else
    (void)uc;
    return 0;
#endif
}

// The signal's default action: the process ends by this signal.
void DieBySignal(int signal)
{
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    ::syscall(SYS_tgkill, ::getpid(), CurrentThreadId(), signal);
    // A fault re-raised by returning to the faulting instruction also ends here.
}

[[noreturn]] void WaitForProcessEnd()
{
    for (;;)
        ::pause();
}

void CallFilter()
{
    UnhandledCrashFilter filter = g_filter.load();
    if (!filter)
        return;
    struct Call {
        UnhandledCrashFilter filter;
        long result;
    } call = {filter, 0};
    RunCrashStep([](void* p) {
        auto* c = static_cast<Call*>(p);
        try {
            c->result = c->filter(&g_info);
        } catch (...) {
            c->result = 0; // nothing may leave the handler
        }
    }, &call);
}

// Claims the report for this thread. A second crash on the reporting thread
// (outside a step) ends the process; a crash on another thread waits for it.
bool ClaimReport(int tid)
{
    int expected = 0;
    if (g_reportingThread.compare_exchange_strong(expected, tid))
        return true;
    if (expected != tid)
        WaitForProcessEnd();
    return false;
}

void OnCrashSignal(int signal, siginfo_t* si, void* context)
{
    int savedErrno = errno;
    // A fault inside a report step abandons that step only.
    int depth = t_stepDepth;
    if (depth > 0)
        siglongjmp(t_stepJumps[depth - 1], 1);
    int tid = CurrentThreadId();
    if (!ClaimReport(tid)) {
        DieBySignal(signal);
        errno = savedErrno;
        return;
    }
    const auto* uc = static_cast<const ucontext_t*>(context);
    CrashInfo& info = g_info;
    info = CrashInfo();
    info.signal = signal;
    info.signalCode = si ? si->si_code : 0;
    info.dataAddress = si ? reinterpret_cast<uintptr_t>(si->si_addr) : 0;
    info.processId = static_cast<int>(::getpid());
    info.threadId = tid;
    // Only faults the kernel raised have an instruction and an exception code;
    // a signal sent by a program (kill, raise, abort) has neither.
    bool fromKernel = si && si->si_code > 0;
    if (uc) {
        info.instructionAddress = InstructionPointer(uc);
        info.hasRegisters = HasRegisters();
        ReadRegisters(uc, &info.registers);
    }
    info.stackOverflow = fromKernel && uc && LooksLikeStackOverflow(signal, info.dataAddress, StackPointer(uc));
    info.exceptionCode = fromKernel ? ExceptionCodeForSignal(signal, info.signalCode, info.stackOverflow) : 0;
    info.walkAddress = info.instructionAddress;
#if defined(__x86_64__)
    // A breakpoint (int3, one byte) leaves the instruction pointer after
    // itself; the report names the breakpoint's own address.
    if (info.exceptionCode == kCrashBreakpoint && info.instructionAddress)
        info.instructionAddress -= 1;
#endif
#if defined(__x86_64__)
    // A call through a null or wild function pointer faults at an address
    // that is not code, before the callee has a frame: the caller's return
    // address is on top of the stack. The context is made to look as if that
    // call had returned, so the unwinder (which reads the interrupted context
    // through the kernel's signal frame) starts at the caller; it is put back
    // after the report.
    auto* mc = uc ? &const_cast<ucontext_t*>(uc)->uc_mcontext : nullptr;
    greg_t savedIp = 0, savedSp = 0;
    uint64_t returnAddress = 0;
    if (mc && fromKernel && (signal == SIGSEGV || signal == SIGBUS) && !IsExecutableAddress(info.instructionAddress) &&
        SafeReadMemory(StackPointer(uc), &returnAddress, sizeof returnAddress) && IsExecutableAddress(returnAddress)) {
        savedIp = mc->gregs[REG_RIP];
        savedSp = mc->gregs[REG_RSP];
        mc->gregs[REG_RIP] = static_cast<greg_t>(returnAddress);
        mc->gregs[REG_RSP] = savedSp + static_cast<greg_t>(sizeof returnAddress);
        info.walkAddress = returnAddress;
        info.walkFromReturnAddress = true;
    }
#endif
    CallFilter();
#if defined(__x86_64__)
    if (info.walkFromReturnAddress) {
        mc->gregs[REG_RIP] = savedIp;
        mc->gregs[REG_RSP] = savedSp;
    }
#endif
    DieBySignal(signal);
    errno = savedErrno;
}

// The function that threw: the frame after the runtime's throw, or after the
// terminate machinery when nothing was thrown.
uint64_t ThrowingFrame()
{
    static StackFrame frames[32];
    int n = CaptureStack(0, frames, 32);
    int afterThrow = -1;
    int afterTerminate = -1;
    for (int i = 0; i < n; ++i) {
        char name[256];
        uint64_t start = 0;
        if (!FindSymbol(frames[i].lookup, name, sizeof name, &start))
            continue;
        if (afterThrow < 0 && (SafeEqual(name, "__cxa_throw") || SafeEqual(name, "__cxa_rethrow") ||
                               SafeEqual(name, "std::rethrow_exception")))
            afterThrow = i + 1;
        if (SafeEqual(name, "std::terminate") || SafeEqual(name, "__cxxabiv1::__terminate") ||
            SafeEqual(name, "__cxa_call_terminate") || SafeEqual(name, "__clang_call_terminate"))
            afterTerminate = i + 1;
    }
    int pick = afterThrow >= 0 ? afterThrow : afterTerminate >= 0 ? afterTerminate : 1;
    return pick < n ? frames[pick].address : (n ? frames[0].address : 0);
}

void DescribeCurrentException(SafeText& text)
{
    text.Append("unhandled C++ exception");
    std::type_info* type = abi::__cxa_current_exception_type();
    if (!type) {
        text.Append(" (none: terminate called directly)");
        return;
    }
    text.AppendChar(' ');
    if (*type == typeid(std::string)) {
        text.Append("std::string");
    } else {
        char name[256];
        // Type names are mangled without the "_Z" prefix.
        char mangled[256];
        SafeText m(mangled, sizeof mangled);
        m.Append("_Z");
        m.Append(type->name());
        ReadableSymbolName(mangled, name, sizeof name);
        text.Append(SafeEqual(name, mangled) ? type->name() : name);
    }
    // Rethrowing the exception being handled reuses its object.
    try {
        throw;
    } catch (const std::string& s) {
        text.Append(" \"");
        text.Append(s.c_str());
        text.AppendChar('"');
    } catch (const char* s) {
        text.Append(" \"");
        text.Append(s);
        text.AppendChar('"');
    } catch (const std::exception& e) {
        text.Append(" \"");
        text.Append(e.what());
        text.AppendChar('"');
    } catch (...) {
    }
}

[[noreturn]] void OnTerminate()
{
    int tid = CurrentThreadId();
    if (ClaimReport(tid)) {
        CrashInfo& info = g_info;
        info = CrashInfo();
        info.signal = SIGABRT;
        info.signalCode = SI_TKILL;
        info.processId = static_cast<int>(::getpid());
        info.threadId = tid;
        info.uncaughtException = true;
        SafeText text(g_exceptionText, sizeof g_exceptionText);
        DescribeCurrentException(text);
        info.exceptionText = g_exceptionText;
        if (::getcontext(&g_terminateContext) == 0) {
            info.hasRegisters = HasRegisters();
            ReadRegisters(&g_terminateContext, &info.registers);
            ReadSegmentRegisters(&info.registers); // getcontext keeps no selectors
        }
        info.instructionAddress = ThrowingFrame();
        info.walkAddress = info.instructionAddress;
        CallFilter();
    }
    DieBySignal(SIGABRT);
    ::abort();
}

void Install()
{
    ReadExecutablePath();
    RefreshCrashTimeZone();
    // Symbols are read when a report needs them, against the modules loaded then.
    PrepareThreadCrashStack();
    for (int i = 0; i < kSignalCount; ++i) {
        struct sigaction action = {};
        action.sa_sigaction = OnCrashSignal;
        // SA_NODEFER: a fault inside a report step reaches the handler again,
        // which abandons that step.
        action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        ::sigaction(kSignals[i], &action, &g_previousActions[i]);
    }
    g_previousTerminate = std::set_terminate(OnTerminate);
    g_installed.store(true);
}

void Uninstall()
{
    for (int i = 0; i < kSignalCount; ++i)
        ::sigaction(kSignals[i], &g_previousActions[i], nullptr);
    std::set_terminate(g_previousTerminate);
    ReleaseAltStack();
    g_installed.store(false);
}

} // namespace

UnhandledCrashFilter SetUnhandledCrashFilter(UnhandledCrashFilter filter)
{
    UnhandledCrashFilter previous = g_filter.exchange(filter);
    if (filter && !g_installed.load())
        Install();
    else if (!filter && g_installed.load())
        Uninstall();
    return previous;
}

UnhandledCrashFilter GetUnhandledCrashFilter() { return g_filter.load(); }

bool CrashHandlersInstalled() { return g_installed.load(); }

bool PrepareThreadCrashStack()
{
    if (!t_stackLow)
        ReadThreadStackBounds();
    if (t_altStack)
        return true;
    size_t page = static_cast<size_t>(getpagesize());
    void* mapping = ::mmap(nullptr, kAltStackSize + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED)
        return false;
    // The lowest page stays inaccessible: an overflow of this stack faults
    // instead of writing over whatever lies below.
    ::mprotect(mapping, page, PROT_NONE);
    stack_t stack = {};
    stack.ss_sp = static_cast<char*>(mapping) + page;
    stack.ss_size = kAltStackSize;
    if (::sigaltstack(&stack, nullptr) != 0) {
        ::munmap(mapping, kAltStackSize + page);
        return false;
    }
    t_altStack = mapping;
    g_altStacks.fetch_add(1);
    // Other threads free theirs as they end; the main thread's lasts until the
    // handlers are removed, so crashes during exit are still reported.
    if (::getpid() != CurrentThreadId())
        (void)&t_altStackOwner;
    return true;
}

int ThreadCrashStackCount() { return g_altStacks.load(); }

bool RunCrashStep(void (*step)(void*), void* argument)
{
    int depth = t_stepDepth;
    if (depth >= kMaxStepDepth) {
        step(argument);
        return true;
    }
    if (sigsetjmp(t_stepJumps[depth], 1) != 0) {
        t_stepDepth = depth;
        return false;
    }
    t_stepDepth = depth + 1;
    step(argument);
    t_stepDepth = depth;
    return true;
}

bool IsCallableCode(const void* address) { return address && IsExecutableAddress(reinterpret_cast<uintptr_t>(address)); }

uint32_t ExceptionCodeForSignal(int signal, int code, bool stackOverflow)
{
    switch (signal) {
    case SIGSEGV:
        return stackOverflow ? kCrashStackOverflow : kCrashAccessViolation;
    case SIGBUS:
        return code == BUS_ADRALN ? kCrashDatatypeMisalignment : kCrashInPageError;
    case SIGFPE:
        switch (code) {
        case FPE_INTDIV: return kCrashIntDivideByZero;
        case FPE_INTOVF: return kCrashIntOverflow;
        case FPE_FLTDIV: return kCrashFltDivideByZero;
        case FPE_FLTOVF: return kCrashFltOverflow;
        case FPE_FLTUND: return kCrashFltUnderflow;
        case FPE_FLTRES: return kCrashFltInexactResult;
        case FPE_FLTINV: return kCrashFltInvalidOperation;
        case FPE_FLTSUB: return kCrashArrayBoundsExceeded;
        default: return 0;
        }
    case SIGILL:
        return code == ILL_PRVOPC || code == ILL_PRVREG ? kCrashPrivInstruction : kCrashIllegalInstruction;
    case SIGTRAP:
        // x86 reports int3 as a kernel signal rather than TRAP_BRKPT.
        return code == TRAP_TRACE ? kCrashSingleStep : kCrashBreakpoint;
    default:
        return 0;
    }
}

const char* CrashSignalDescription(const CrashInfo* info)
{
    const char* text = info ? ::sigdescr_np(info->signal) : nullptr;
    return text ? text : "";
}

const char* CrashSignalName(int signal)
{
    switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGTRAP: return "SIGTRAP";
    case SIGABRT: return "SIGABRT";
    default: break;
    }
    const char* name = ::sigabbrev_np(signal); // without the "SIG" prefix
    return name ? name : "";
}

const char* CrashExecutablePath()
{
    if (!g_exePath[0] && !g_installed.load())
        ReadExecutablePath();
    return g_exePath;
}

const char* CrashExecutableDirectory()
{
    CrashExecutablePath();
    return g_exeDirectory;
}

int CrashProcessId() { return static_cast<int>(::getpid()); }

void CrashDebugOutput(const char* text)
{
    size_t size = SafeLength(text);
    while (size > 0) {
        ssize_t n = ::write(STDERR_FILENO, text, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        text += n;
        size -= static_cast<size_t>(n);
    }
}

} // namespace platform
