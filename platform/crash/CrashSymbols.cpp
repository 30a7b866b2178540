#include "platform/crash/CrashSymbols.h"

#include <atomic>
#include <backtrace.h>
#include <link.h>
#include <unwind.h>

#include "platform/crash/SafeText.h"

#ifdef RQX_CRASH_DEMANGLER
// GCC's allocation-free demangler (a private copy of the C++ runtime's);
// returns 0 when the name was demangled.
extern "C" int rqx_crash_demangle_callback(const char* mangled, void (*callback)(const char*, size_t, void*), void* opaque);
#endif

namespace platform {

namespace {

// The symbol state, and the count of module loads and unloads it was read
// after (the loader's counters).
std::atomic<backtrace_state*> g_state{nullptr};
std::atomic<unsigned long long> g_stateModules{0};

void IgnoreError(void*, const char*, int) {}

struct SymbolResult {
    const char* name = nullptr;
    uint64_t start = 0;
};

void OnSymbol(void* data, uintptr_t, const char* symname, uintptr_t symval, uintptr_t)
{
    auto* r = static_cast<SymbolResult*>(data);
    r->name = symname;
    r->start = symval;
}

struct LineResult {
    const char* file = nullptr;
    int line = 0;
    bool found = false;
};

int OnLine(void* data, uintptr_t, const char* file, int line, const char*)
{
    auto* r = static_cast<LineResult*>(data);
    if (!file)
        return 0; // no line here; an outer (inlining) frame may have one
    // The first call is the innermost (inlined) frame: keep it and stop.
    r->file = file;
    r->line = line;
    r->found = true;
    return 1;
}

// The loader's count of module loads plus unloads: it changes whenever a
// library comes or goes.
unsigned long long ModuleChanges()
{
    unsigned long long changes = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t size, void* data) -> int {
            if (size >= offsetof(dl_phdr_info, dlpi_subs) + sizeof info->dlpi_subs)
                *static_cast<unsigned long long*>(data) = info->dlpi_adds + info->dlpi_subs;
            return 1; // the counters are the same in every entry
        },
        &changes);
    return changes;
}

} // namespace

bool PrepareCrashSymbols()
{
    // The tables are read on the first lookup after the state is made, and a
    // state sees the modules loaded when it reads them: make a new one when
    // modules have come or gone since. (libbacktrace cannot free a state: a
    // replaced one is left as it is.)
    const unsigned long long modules = ModuleChanges();
    backtrace_state* current = g_state.load();
    if (current && g_stateModules.load() == modules)
        return true;
    backtrace_state* state = backtrace_create_state(nullptr, 1, IgnoreError, nullptr);
    if (!state)
        return current != nullptr;
    if (g_state.compare_exchange_strong(current, state))
        g_stateModules.store(modules);
    return true;
}

bool CrashSymbolsPrepared() { return g_state.load() != nullptr; }

void ReadableSymbolName(const char* symbol, char* out, size_t size)
{
    SafeCopy(out, size, symbol);
#ifdef RQX_CRASH_DEMANGLER
    if (!SafeStartsWith(symbol, "_Z"))
        return;
    char demangled[1024];
    SafeText text(demangled, sizeof demangled);
    auto append = [](const char* s, size_t n, void* opaque) { static_cast<SafeText*>(opaque)->Append(s, n); };
    if (rqx_crash_demangle_callback(symbol, append, &text) != 0) // 0: demangled
        return;
    if (!ShortFunctionName(text.c_str(), out, size))
        SafeCopy(out, size, text.c_str());
#endif
}

namespace {

bool IsIdentifierChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsOperatorChar(char c)
{
    switch (c) {
    case '<': case '>': case '=': case '!': case '+': case '-': case '*': case '/':
    case '%': case '^': case '&': case '|': case '~': case ',':
        return true;
    default:
        return false;
    }
}

constexpr char kOperator[] = "operator";
constexpr size_t kOperatorLength = sizeof kOperator - 1;

// Length of the keyword "operator" and its symbol when one starts at s[i], else 0.
size_t OperatorTokenLength(const char* s, size_t i, size_t n)
{
    if ((i > 0 && IsIdentifierChar(s[i - 1])) || !SafeStartsWith(s + i, kOperator))
        return 0;
    size_t j = i + kOperatorLength;
    if (j < n && IsIdentifierChar(s[j]))
        return 0; // a name that merely starts with "operator"
    if (SafeStartsWith(s + j, "()") || SafeStartsWith(s + j, "[]"))
        j += 2;
    else
        while (j < n && IsOperatorChar(s[j]))
            ++j;
    return j - i;
}

} // namespace

bool ShortFunctionName(const char* demangled, char* out, size_t size)
{
    // The parameter list is the last bracket group at depth 0; the name stands
    // before it, after the return type of a template function (which ends at
    // the last blank at depth 0 before any "operator").
    const char* s = demangled ? demangled : "";
    size_t n = SafeLength(s);
    int depth = 0;
    size_t lastParen = n;
    size_t nameStart = 0;
    bool sawOperator = false;
    for (size_t i = 0; i < n; ++i) {
        if (size_t op = OperatorTokenLength(s, i, n)) {
            if (depth == 0)
                sawOperator = true;
            i += op - 1;
            continue;
        }
        switch (s[i]) {
        case '(':
            if (depth == 0)
                lastParen = i;
            ++depth;
            break;
        case '<':
        case '[':
        case '{':
            ++depth;
            break;
        case ')':
        case '>':
        case ']':
        case '}':
            if (depth > 0)
                --depth;
            break;
        case ' ':
            if (depth == 0 && !sawOperator && lastParen == n)
                nameStart = i + 1;
            break;
        default:
            break;
        }
    }
    if (lastParen == n || lastParen <= nameStart) {
        SafeCopy(out, size, s);
        return false;
    }
    SafeText text(out, size);
    text.Append(s + nameStart, lastParen - nameStart);
    return true;
}

bool FindSymbol(uint64_t pc, char* name, size_t size, uint64_t* start)
{
    PrepareCrashSymbols();
    backtrace_state* state = g_state.load();
    if (!state)
        return false;
    SymbolResult r;
    backtrace_syminfo(state, pc, OnSymbol, IgnoreError, &r);
    if (!r.name)
        return false;
    ReadableSymbolName(r.name, name, size);
    if (start)
        *start = r.start;
    return true;
}

bool FindSourceLine(uint64_t pc, char* file, size_t size, int* line)
{
    PrepareCrashSymbols();
    backtrace_state* state = g_state.load();
    if (!state)
        return false;
    LineResult r;
    backtrace_pcinfo(state, pc, OnLine, IgnoreError, &r);
    if (!r.found)
        return false;
    SafeCopy(file, size, r.file);
    *line = r.line;
    return true;
}

namespace {

// A walk that keeps the first `head` frames from its start and the last
// `tail` ones (in a ring), counting those in between.
struct Walk {
    uint64_t from = 0;
    bool fromSignal = false;
    bool started = false;
    StackFrame* head = nullptr;
    int headCapacity = 0;
    int headCount = 0;
    StackFrame* tail = nullptr; // ring
    int tailCapacity = 0;
    uint64_t total = 0;          // frames since the start
};

// An unwinder going round a broken chain of frames stops here.
constexpr uint64_t kMaxWalkFrames = 4u * 1024 * 1024;

void Restart(Walk* walk)
{
    walk->headCount = 0;
    walk->total = 0;
}

_Unwind_Reason_Code OnFrame(struct _Unwind_Context* context, void* data)
{
    auto* walk = static_cast<Walk*>(data);
    int signalFrame = 0;
    uintptr_t ip = _Unwind_GetIPInfo(context, &signalFrame);
    if (ip == 0)
        return _URC_END_OF_STACK;
    StackFrame f;
    f.address = ip;
    // A caller's ip is the return address: look it up inside the call. The
    // frame a signal interrupted stands at the instruction itself.
    f.lookup = signalFrame ? ip : ip - 1;
    // The frames before the start are the walker's own (and, after a signal,
    // the handler's): the first frame that matches begins the trace anew.
    if (!walk->started && ((walk->fromSignal && signalFrame) || (walk->from && ip == walk->from))) {
        walk->started = true;
        Restart(walk);
    }
    if (walk->headCount < walk->headCapacity)
        walk->head[walk->headCount++] = f;
    else if (walk->tailCapacity > 0)
        walk->tail[(walk->total - static_cast<uint64_t>(walk->headCount)) % static_cast<uint64_t>(walk->tailCapacity)] = f;
    ++walk->total;
    if (walk->total >= kMaxWalkFrames)
        return _URC_NORMAL_STOP;
    if (walk->tailCapacity == 0 && walk->headCount == walk->headCapacity && walk->started)
        return _URC_NORMAL_STOP; // nothing more would be kept
    return _URC_NO_REASON;
}

// The outermost frames of a walk.
constexpr int kMaxTail = 1024;
StackFrame g_tail[kMaxTail]; // one walk at a time: only the reporting thread walks

int RunWalk(Walk& walk, StackFrame* frames, uint64_t* leftOut)
{
    _Unwind_Backtrace(OnFrame, &walk);
    int kept = walk.headCount;
    uint64_t inTail = walk.total - static_cast<uint64_t>(walk.headCount);
    uint64_t tailKept = inTail < static_cast<uint64_t>(walk.tailCapacity) ? inTail : static_cast<uint64_t>(walk.tailCapacity);
    // The ring's oldest kept frame first.
    for (uint64_t i = inTail - tailKept; i < inTail; ++i)
        frames[kept++] = walk.tail[i % static_cast<uint64_t>(walk.tailCapacity)];
    if (leftOut)
        *leftOut = inTail - tailKept;
    return kept;
}

} // namespace

int CaptureStack(uint64_t from, StackFrame* frames, int capacity)
{
    StackStart start;
    start.from = from;
    return CaptureCrashStack(start, frames, capacity, 0, nullptr);
}

int CaptureCrashStack(const StackStart& start, StackFrame* frames, int head, int tail, uint64_t* leftOut)
{
    Walk walk;
    walk.from = start.from;
    walk.fromSignal = start.fromSignal;
    walk.head = frames;
    walk.headCapacity = head > 0 ? head : 0;
    walk.tail = g_tail;
    walk.tailCapacity = tail < 0 ? 0 : tail > kMaxTail ? kMaxTail : tail;
    walk.started = !walk.from && !walk.fromSignal; // no start asked: from the first frame
    return RunWalk(walk, frames, leftOut);
}

} // namespace platform
