#pragma once
// Ways to crash, one function each, compiled without sanitizers so that the
// fault itself (not a sanitizer's report) ends the process. Each faulting
// statement carries a "crash-line:" marker that the tests look up.

int CrashByNullWrite();
int CrashByDivision();
int CrashByIllegalInstruction();
int CrashByBreakpoint();
int CrashByBusError(const char* emptyFile);
int CrashByAbort();
int CrashByRecursion(int depth);
int CrashByFatalLog();
int CrashByNullCall();
