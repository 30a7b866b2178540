#pragma once
// Symbols, source lines and stack walks for crash reports, through GCC's
// libbacktrace (DWARF line tables and ELF symbol tables) and the compiler's
// unwinder. Nothing is read before a lookup needs it (so start-up pays
// nothing), and then against the modules loaded at that moment (so libraries
// loaded late, the GL driver among them, have names too). The reading only
// maps files and memory with system calls (libbacktrace's own allocator), so
// it may run in a signal handler.

#include <cstddef>
#include <cstdint>

namespace platform {

// Makes sure the symbol state covers the modules loaded now: a new state when
// there is none or modules have come or gone since it was made (its tables are
// read on its first lookup). The lookups call it themselves. False when no
// symbol state could be made.
bool PrepareCrashSymbols();
// Whether a symbol state exists (nothing is read before the first lookup).
bool CrashSymbolsPrepared();

// The function symbol that holds pc: its readable name (demangled, without the
// parameter list) and its start address.
bool FindSymbol(uint64_t pc, char* name, size_t size, uint64_t* start);

// The source file and line of pc.
bool FindSourceLine(uint64_t pc, char* file, size_t size, int* line);

// The readable name of a linker symbol: demangled without parameter list and
// return type; other names are copied unchanged.
void ReadableSymbolName(const char* symbol, char* out, size_t size);

// Cuts a demangled C++ signature down to its qualified name:
// "void ns::K::go<int>(int) const" -> "ns::K::go<int>". False when the text
// has no parameter list (it is then copied unchanged).
bool ShortFunctionName(const char* demangled, char* out, size_t size);

struct StackFrame {
    uint64_t address = 0; // the instruction address of the frame (a return address for callers)
    uint64_t lookup = 0;  // the address to look symbols up by (inside the call instruction for callers)
};

// Walks the calling thread's stack from here and keeps the frames from the
// first one whose instruction address equals `from` (all of them when none
// does). Returns the number of frames kept, at most capacity.
int CaptureStack(uint64_t from, StackFrame* frames, int capacity);

// Where a crash's trace begins: at the first frame a signal interrupted (the
// faulting context, past the handler's own frames and the kernel's signal
// frame), or at the first frame whose instruction address is `from`. The
// walk keeps every frame when neither is found.
struct StackStart {
    bool fromSignal = false;
    uint64_t from = 0;
};

// Walks the whole stack from the start and keeps the innermost `head` frames
// and the outermost `tail` (at most 1024) in frames (room for head + tail),
// innermost first; *leftOut gets the count of frames between the two groups.
// Returns the number of frames kept. Only the reporting thread may call it.
int CaptureCrashStack(const StackStart& start, StackFrame* frames, int head, int tail, uint64_t* leftOut);

} // namespace platform
