/*
 * Checks a configured program path and launches that program as a separate process.
 * ResolveCrashReporter builds strings and so belongs before a crash; SetCrashReporterPath keeps a
 * path in a static buffer, from which StartCrashReporter works with system calls and no
 * allocation.
 */
#include "platform/crash/CrashReporter.h"

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/crash/SafeText.h"

extern char** environ;

namespace platform {

namespace {

char g_reporterPath[4096];

bool IsRegularExecutable(const char* path)
{
    struct stat st;
    if (::stat(path, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    return ::access(path, X_OK) == 0;
}

// Descriptors 0 to 2 stay open for the new program. The loop serves systems where the range call
// is absent or fails, and its cap bounds the work when the limit is huge or unlimited (-1).
void CloseInheritedDescriptors()
{
#ifdef SYS_close_range
    if (::syscall(SYS_close_range, 3u, ~0u, 0u) == 0)
        return;
#endif
    long limit = ::sysconf(_SC_OPEN_MAX);
    if (limit < 0 || limit > 65536)
        limit = 65536;
    for (int fd = 3; fd < limit; ++fd)
        ::close(fd);
}

} // namespace

const char* ReporterStatusText(ReporterStatus status)
{
    switch (status) {
    case ReporterStatus::Ok: return "ready";
    case ReporterStatus::Empty: return "not configured";
    case ReporterStatus::NotRelative: return "not a path relative to the program's folder";
    case ReporterStatus::ParentReference: return "leaves the program's folder";
    case ReporterStatus::Missing: return "not found";
    case ReporterStatus::NotRegularFile: return "not a regular file";
    case ReporterStatus::NotExecutable: return "not executable";
    }
    return "unknown";
}

// The text is checked before the disk is touched. Once those checks pass, *path holds the joined
// path even if a file check then fails; before that it is left empty.
ReporterStatus ResolveCrashReporter(const std::string& setting, const std::string& folder, std::string* path)
{
    path->clear();
    std::string relative = setting;
    for (char& c : relative)
        if (c == '\\')
            c = '/';
    if (relative.empty())
        return ReporterStatus::Empty;
    if (relative[0] == '/' || (relative.size() > 1 && relative[1] == ':'))
        return ReporterStatus::NotRelative;
    size_t start = 0;
    // Whole components are compared, so "bin/../x" is refused while "a..b/x" passes. After the
    // last component start becomes size + 1, which ends the loop.
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string::npos)
            end = relative.size();
        if (relative.compare(start, end - start, "..") == 0)
            return ReporterStatus::ParentReference;
        start = end + 1;
    }
    *path = folder;
    if (!path->empty() && path->back() != '/')
        *path += '/';
    *path += relative;
    struct stat st;
    if (::stat(path->c_str(), &st) != 0)
        return ReporterStatus::Missing;
    if (!S_ISREG(st.st_mode))
        return ReporterStatus::NotRegularFile;
    if (::access(path->c_str(), X_OK) != 0)
        return ReporterStatus::NotExecutable;
    return ReporterStatus::Ok;
}

void SetCrashReporterPath(const std::string& path) { SafeCopy(g_reporterPath, sizeof g_reporterPath, path.c_str()); }

const char* CrashReporterPath() { return g_reporterPath; }

bool StartCrashReporter()
{
    // The file is tested again because it may have changed since the path was stored.
    if (!g_reporterPath[0] || !IsRegularExecutable(g_reporterPath))
        return false;
    // A plain copy of the process (no fork handlers, which may take locks the
    // crashed thread holds) that turns into the reporter at once.
    long pid = ::syscall(SYS_clone, SIGCHLD, 0, 0, 0, 0);
    if (pid < 0)
        return false;
    // With no stack given, the child continues on its own copy of this one, as after fork.
    if (pid == 0) {
        // A signal mask survives execve, so signals blocked in the crashed thread would stay
        // blocked in the reporter.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        CloseInheritedDescriptors();
        char* argv[] = {g_reporterPath, nullptr};
        ::execve(g_reporterPath, argv, environ);
        ::_exit(127);
    }
    // True means the child was created; a failed execve shows up just as its exit status 127.
    return true;
}

} // namespace platform
