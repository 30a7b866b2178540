/*
 * Wraps the POSIX folder calls and keeps no state of its own. Failures come back as an empty
 * string, false or PathKind::Missing. An empty path is a failure except in ReadFolder, which then
 * lists the working folder.
 */
#include "platform/system/Directory.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::string GetWorkingFolder()
{
    std::string buffer(256, '\0');
    for (;;) {
        if (::getcwd(buffer.data(), buffer.size())) {
            buffer.resize(std::char_traits<char>::length(buffer.c_str()));
            return buffer;
        }
        // Only ERANGE, a buffer too small, is worth another try. Sizes double from 256 bytes up to
        // 1 MiB, and failing there gives up.
        if (errno != ERANGE || buffer.size() >= (1u << 20))
            return std::string();
        buffer.resize(buffer.size() * 2);
    }
}

bool SetWorkingFolder(const std::string& path)
{
    if (path.empty()) {
        errno = ENOENT; // as the system says of an empty path
        return false;
    }
    return ::chdir(path.c_str()) == 0;
}

// Also false when something already exists at path.
bool CreateFolder(const std::string& path)
{
    return !path.empty() && ::mkdir(path.c_str(), 0755) == 0;
}

PathKind GetPathKind(const std::string& path)
{
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return PathKind::Missing;
    if (S_ISDIR(st.st_mode))
        return PathKind::Folder;
    return S_ISREG(st.st_mode) ? PathKind::File : PathKind::Other;
}

bool ReadFolder(const std::string& path, std::vector<FolderEntry>& entries)
{
    entries.clear();
    const int fd = ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // On success the stream owns fd, which stays usable for fstatat until closedir.
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        // Most file systems give the entry's kind with its name: no stat then.
        if (e->d_type == DT_DIR || e->d_type == DT_REG) {
            entries.push_back({name, e->d_type == DT_DIR});
            continue;
        }
        struct stat st;
        // The link itself is examined first, so that links to folders can be told from real
        // folders. An entry that vanished since readdir is skipped.
        if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISLNK(st.st_mode)) {
            if (::fstatat(fd, e->d_name, &st, 0) != 0 || S_ISDIR(st.st_mode))
                continue; // dangling link, or a link to a folder
        }
        entries.push_back({name, S_ISDIR(st.st_mode)});
    }
    ::closedir(dir); // closes fd too
    return true;
}

}
