/*
 * Turns a filled-in CrashInfo into the text dump. One SafeText buffer is shared by the whole run:
 * the code appends the pieces of a line to it, then Line sends them to the file and empties it for
 * the next one. Facts from CrashInfo come first, then stack words read from live memory, and last
 * the kernel's memory map, copied straight into the file.
 */
#include "platform/crash/CrashDump.h"

#include "platform/crash/ProcessMaps.h"
#include "platform/crash/SafeText.h"

namespace platform {

namespace {

// Ends the pending text with a newline, writes it and clears the buffer. Each line must pass
// through here before the next is begun, or the two run together.
void Line(CrashFile& file, SafeText& text)
{
    text.AppendChar('\n');
    file.Write(text.c_str(), text.size());
    text.Clear();
}

void Register(SafeText& text, const char* name, uint64_t value, bool last)
{
    text.Append(name);
    text.AppendChar('=');
    text.AppendHex(value, 16);
    if (!last)
        text.Append("  ");
}

} // namespace

// Returns false, with nothing written, when info is null or the file cannot be created. Write
// results do not affect the return value, so true does not vouch for each line.
bool WriteCrashDump(const char* path, const CrashInfo* info, const CrashTime& time)
{
    if (!info)
        return false;
    CrashFile file;
    if (!file.Create(path))
        return false;
    SafeTextBuffer<1024> text;
    text.Append("RQX CRASH DUMP 1");
    Line(file, text);
    text.Append("time: ");
    text.AppendDec(time.year, 4);
    text.AppendChar('-');
    text.AppendDec(time.month, 2);
    text.AppendChar('-');
    text.AppendDec(time.day, 2);
    text.AppendChar(' ');
    text.AppendDec(time.hour, 2);
    text.AppendChar(':');
    text.AppendDec(time.minute, 2);
    text.AppendChar(':');
    text.AppendDec(time.second, 2);
    Line(file, text);
    text.Append("process: ");
    text.AppendDec(info->processId, 1);
    Line(file, text);
    text.Append("thread: ");
    text.AppendDec(info->threadId, 1);
    Line(file, text);
    text.Append("executable: ");
    text.Append(CrashExecutablePath());
    Line(file, text);
    text.Append("signal: ");
    text.AppendDec(info->signal, 1);
    text.AppendChar(' ');
    text.Append(CrashSignalName(info->signal));
    Line(file, text);
    text.Append("signal code: ");
    text.AppendDec(info->signalCode, 1);
    Line(file, text);
    text.Append("exception code: 0x");
    text.AppendHex(info->exceptionCode, 8);
    Line(file, text);
    text.Append("stack overflow: ");
    text.Append(info->stackOverflow ? "yes" : "no");
    Line(file, text);
    if (info->uncaughtException) {
        text.Append("uncaught exception: ");
        text.Append(info->exceptionText);
        Line(file, text);
    }
    text.Append("instruction address: 0x");
    text.AppendHex(info->instructionAddress, 16);
    Line(file, text);
    text.Append("fault address: 0x");
    text.AppendHex(info->dataAddress, 16);
    Line(file, text);

    const CrashRegisters& r = info->registers;
    text.Append("registers:");
    Line(file, text);
    // The heading above is written either way; without registers no values follow it, and the
    // stack part below comes out with 0 words.
    if (info->hasRegisters) {
        Register(text, "RAX", r.rax, false);
        Register(text, "RBX", r.rbx, false);
        Register(text, "RCX", r.rcx, false);
        Register(text, "RDX", r.rdx, false);
        Register(text, "RSI", r.rsi, false);
        Register(text, "RDI", r.rdi, true);
        Line(file, text);
        Register(text, "RBP", r.rbp, false);
        Register(text, "RSP", r.rsp, false);
        Register(text, "RIP", r.rip, false);
        Register(text, "FLG", r.flags, false);
        Register(text, "R8 ", r.r8, false);
        Register(text, "R9 ", r.r9, true);
        Line(file, text);
        Register(text, "R10", r.r10, false);
        Register(text, "R11", r.r11, false);
        Register(text, "R12", r.r12, false);
        Register(text, "R13", r.r13, false);
        Register(text, "R14", r.r14, false);
        Register(text, "R15", r.r15, true);
        Line(file, text);
        text.Append("CS=");
        text.AppendHex(r.cs, 4);
        text.Append("  DS=");
        text.AppendHex(r.ds, 4);
        text.Append("  SS=");
        text.AppendHex(r.ss, 4);
        text.Append("  ES=");
        text.AppendHex(r.es, 4);
        text.Append("  FS=");
        text.AppendHex(r.fs, 4);
        text.Append("  GS=");
        text.AppendHex(r.gs, 4);
        Line(file, text);
    }

    // Raw stack words from the stack pointer upwards, four to a line, up to the
    // end of the readable stack. An overflowed stack pointer lies in the guard
    // below the stack: those lines say "unreadable".
    uint64_t sp = info->hasRegisters ? r.rsp & ~uint64_t(31) : 0;
    // sp is rsp rounded down to 32 bytes, the size of one line of four 8-byte words: an rsp ending
    // in 0x1238 starts the dump at 0x1220, so the first line may hold words from below the stack
    // pointer. At most 4096 / 4 = 1024 lines follow.
    const int lines = sp ? kDumpStackWords / 4 : 0;
    int shown = 0;
    bool sawReadable = false;
    // This first pass only counts lines, because the heading with the word count precedes the
    // words.
    for (; shown < lines; ++shown) {
        uint64_t values[4];
        bool readable = SafeReadMemory(sp + static_cast<uint64_t>(shown) * 32, values, sizeof values);
        if (!readable && sawReadable)
            break;
        sawReadable = sawReadable || readable;
    }
    text.Append("stack: 0x");
    text.AppendHex(sp, 16);
    text.AppendChar(' ');
    text.AppendDec(shown * 4, 1);
    text.Append(" words");
    Line(file, text);
    for (int i = 0; i < shown; ++i) {
        uint64_t address = sp + static_cast<uint64_t>(i) * 32;
        uint64_t values[4];
        text.Append("0x");
        text.AppendHex(address, 16);
        text.AppendChar(':');
        // Read afresh, as the counting pass kept no values.
        if (SafeReadMemory(address, values, sizeof values)) {
            for (uint64_t v : values) {
                text.Append(" 0x");
                text.AppendHex(v, 16);
            }
        } else {
            text.Append(" unreadable");
        }
        Line(file, text);
    }

    text.Append("modules:");
    Line(file, text);
    // The copy bypasses the text buffer, so the heading must already have been flushed by Line to
    // land ahead of it.
    file.CopyFrom("/proc/self/maps");
    text.Append("end");
    Line(file, text);
    return true;
}

} // namespace platform
