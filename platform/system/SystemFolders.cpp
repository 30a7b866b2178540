/*
 * Finds per-user folders from the environment, with fallbacks, and creates folders on request.
 * Environment paths that are not absolute count as unset. GetRuntimeFolder falls back to
 * GetUserDataFolder, which falls back to HomeFolder; when nothing is found an empty string comes
 * back up that chain, and MakeFolders refuses it.
 */
#include "platform/system/SystemFolders.h"

#include <errno.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace platform {

namespace {
bool IsAbsolute(const char* p)
{
    return p && p[0] == '/';
}

bool IsFolder(const std::string& path)
{
    struct stat st{};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string StripTrailingSlashes(std::string s)
{
    // Stops at one character so that "/" stays the root; "/a//" becomes "/a".
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (IsAbsolute(home))
        return StripTrailingSlashes(home);
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it has no fixed limit to report, hence the fallback size.
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd pw{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found && IsAbsolute(found->pw_dir))
        return StripTrailingSlashes(found->pw_dir);
    return {};
}
}

std::string GetUserDataFolder()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    if (IsAbsolute(data))
        return StripTrailingSlashes(data);
    std::string home = HomeFolder();
    if (home.empty())
        return {};
    // A home of "/" is dropped here, or the result would start with two slashes.
    return (home == "/" ? std::string() : home) + "/.local/share";
}

std::string GetExecutableFolder()
{
    std::vector<char> buffer(4096);
    for (;;) {
        ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0)
            return {};
        // readlink cuts a long path without an error, so a completely filled buffer may hold only
        // part of it; the buffer is doubled and the link read again.
        if (static_cast<size_t>(n) < buffer.size()) {
            std::string path(buffer.data(), static_cast<size_t>(n));
            size_t slash = path.rfind('/');
            if (slash == std::string::npos)
                return {};
            return slash == 0 ? std::string("/") : path.substr(0, slash);
        }
        if (buffer.size() >= (1u << 20))
            return {};
        buffer.resize(buffer.size() * 2);
    }
}

std::string GetRuntimeFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (IsAbsolute(runtime) && IsFolder(runtime))
        return StripTrailingSlashes(runtime);
    return GetUserDataFolder();
}

bool MakeFolders(const std::string& path)
{
    if (path.empty())
        return false;
    if (IsFolder(path))
        return true;
    // For "/a/b" this makes "/a" at pos 2 and "/a/b" at pos 4; starting at 1 skips the empty part
    // before the leading slash.
    for (size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos != path.size() && path[pos] != '/')
            continue;
        std::string part = path.substr(0, pos);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    // EEXIST is also what mkdir gives for a plain file, so the end result is checked.
    return IsFolder(path);
}

}
