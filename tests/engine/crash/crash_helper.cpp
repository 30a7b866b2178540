// A program that crashes on request, for the crash report tests.
//
//   crash_helper <mode> [--log FILE] [--dir FOLDER] [--reporter SETTING] [--time SECONDS] [--no-paths]
//
// The crash handler installs itself before main; unless --no-paths is given,
// main hands it the log file, the dump folder and the reporter setting as game
// main does. --time fixes the clock of the report (seconds since 1970 UTC).

#include <cstdint>
#include <dlfcn.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/crash/CrashHandler.h"
#include "platform/crash/CrashHandler.h"
#include "platform/crash/CrashIo.h"
#include "crash_triggers.h"

namespace {

int64_t g_fixedTime = 0;
int64_t FixedClock() { return g_fixedTime; }

long FaultingFilter(const platform::CrashInfo*)
{
    platform::CrashDebugOutput("filter entered\n");
    CrashByNullWrite();
    platform::CrashDebugOutput("filter survived its own fault\n");
    return 1;
}

long ThrowingFilter(const platform::CrashInfo*)
{
    platform::CrashDebugOutput("filter entered\n");
    throw std::runtime_error("thrown inside the crash filter");
}

int RunMode(const std::string& mode, const std::string& folder)
{
    if (mode == "null-write")
        return CrashByNullWrite();
    if (mode == "null-call")
        return CrashByNullCall();
    if (mode == "divide")
        return CrashByDivision();
    if (mode == "illegal")
        return CrashByIllegalInstruction();
    if (mode == "breakpoint")
        return CrashByBreakpoint();
    if (mode == "bus")
        return CrashByBusError((folder + "/empty.bin").c_str());
    if (mode == "abort")
        return CrashByAbort();
    if (mode == "recursion")
        return CrashByRecursion(0);
    if (mode == "fatal-log")
        return CrashByFatalLog();
    if (mode == "thread-null-write" || mode == "thread-recursion") {
        int result = 0;
        std::thread t([&] {
            platform::PrepareThreadCrashStack();
            result = mode == "thread-null-write" ? CrashByNullWrite() : CrashByRecursion(0);
        });
        t.join();
        return result;
    }
    if (mode == "filter-faults" || mode == "filter-throws") {
        SetCrashFilter(mode == "filter-faults" ? FaultingFilter : ThrowingFilter);
        return CrashByNullWrite();
    }
    if (mode == "late-module") {
        // A library loaded after the handler, crashing in its own code.
        void* library = dlopen(CRASH_LATE_MODULE, RTLD_NOW | RTLD_LOCAL);
        auto crash = library ? reinterpret_cast<int (*)(volatile int*)>(dlsym(library, "LateModuleNullWrite")) : nullptr;
        if (!crash) {
            std::fprintf(stderr, "no late module: %s\n", dlerror());
            return 3;
        }
        return crash(nullptr);
    }
    if (mode == "exit")
        return 0;
    std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <mode> [options]\n", argv[0]);
        return 2;
    }
    std::string mode = argv[1];
    std::string log, folder, reporter = kDefaultCrashReporter;
    bool setPaths = true;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        bool hasValue = i + 1 < argc;
        if (a == "--log" && hasValue)
            log = argv[++i];
        else if (a == "--dir" && hasValue)
            folder = argv[++i];
        else if (a == "--reporter" && hasValue)
            reporter = argv[++i];
        else if (a == "--time" && hasValue) {
            g_fixedTime = std::strtoll(argv[++i], nullptr, 10);
            platform::SetCrashClock(FixedClock);
        } else if (a == "--no-paths")
            setPaths = false;
    }
    if (setPaths)
        SetCrashReportPaths(log, folder, reporter);
    return RunMode(mode, folder);
}
