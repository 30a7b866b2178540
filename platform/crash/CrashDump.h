#pragma once
// Our own crash dump: a text file that a developer (or the reporter) reads
// together with the program's binaries. Layout, one item per line:
//
//   RQX CRASH DUMP 1
//   time: YYYY-MM-DD hh:mm:ss            local time of the crash
//   process: <pid>
//   thread: <tid>
//   executable: <path>
//   signal: <number> <name>              e.g. "11 SIGSEGV"
//   signal code: <si_code>
//   exception code: 0x<8 hex digits>     0x00000000 when the signal has none
//   stack overflow: yes|no
//   uncaught exception: <type and message>   (only for an uncaught exception)
//   instruction address: 0x<16 hex digits>
//   fault address: 0x<16 hex digits>     the memory address a fault touched
//   registers:
//   RAX=<16 hex> ... (the general registers, flags and segment selectors)
//   stack: 0x<address of the first word> <count> words
//   0x<address>: 0x<word> 0x<word> 0x<word> 0x<word>   (or "unreadable")
//   modules:
//   <the kernel's memory map of the process, verbatim>
//   end

#include "platform/crash/CrashHandler.h"
#include "platform/crash/CrashIo.h"

namespace platform {

// Number of stack words the dump holds, from the stack pointer upwards.
constexpr int kDumpStackWords = 4096;

bool WriteCrashDump(const char* path, const CrashInfo* info, const CrashTime& time);

} // namespace platform
