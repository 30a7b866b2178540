#include "platform/system/File.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::unique_ptr<File> File::Open(const std::string& path, int mode, int access, int& error)
{
    error = 0;
    const bool canRead = (access & ReadAccess) != 0;
    const bool canWrite = (access & WriteAccess) != 0;
    int flags = O_CLOEXEC;
    if (canWrite)
        flags |= canRead ? O_RDWR : O_WRONLY;
    else
        flags |= O_RDONLY; // also for execute-only or no access: size and seek still work
    switch (mode) {
    case CreateAlways: flags |= O_CREAT | O_TRUNC; break;
    case CreateNew: flags |= O_CREAT | O_EXCL; break;
    case OpenAlways: flags |= O_CREAT; break;
    default: break;
    }
    int fd;
    do {
        fd = ::open(path.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        error = EISDIR;
        return nullptr;
    }
    return std::unique_ptr<File>(new File(fd, canRead, canWrite));
}

File::File(int fd, bool canRead, bool canWrite)
    : m_fd(fd)
    , m_canRead(canRead)
    , m_canWrite(canWrite)
{
}

File::~File()
{
    ::close(m_fd);
}

int64_t File::Size() const
{
    struct stat st;
    if (::fstat(m_fd, &st) != 0)
        return -1;
    return int64_t(st.st_size);
}

int64_t File::Seek(int64_t offset, int whence)
{
    const int w = whence == 0 ? SEEK_SET : whence == 1 ? SEEK_CUR : SEEK_END;
    const off_t result = ::lseek(m_fd, off_t(offset), w);
    return result < 0 ? -1 : int64_t(result);
}

namespace {

// Repeats a read or write step until n bytes are moved, the end is met (a
// step moves nothing) or a step fails; a step cut short by a signal is
// tried again. step(done) moves up to n - done bytes after the first done.
// The bytes moved, or -1 when the first step failed.
template <class Step>
int64_t MoveAll(size_t n, Step step)
{
    size_t done = 0;
    while (done < n) {
        const ssize_t moved = step(done);
        if (moved < 0) {
            if (errno == EINTR)
                continue;
            return done > 0 ? int64_t(done) : -1;
        }
        if (moved == 0)
            break;
        done += size_t(moved);
    }
    return int64_t(done);
}

} // namespace

int64_t File::Read(void* buffer, size_t n)
{
    if (!m_canRead)
        return -1;
    return MoveAll(n, [&](size_t done) { return ::read(m_fd, static_cast<char*>(buffer) + done, n - done); });
}

int64_t File::Write(const void* buffer, size_t n)
{
    if (!m_canWrite)
        return -1;
    return MoveAll(n, [&](size_t done) { return ::write(m_fd, static_cast<const char*>(buffer) + done, n - done); });
}

int64_t File::ReadAt(uint64_t offset, void* buffer, size_t n) const
{
    if (!m_canRead)
        return -1;
    return MoveAll(n, [&](size_t done) {
        return ::pread(m_fd, static_cast<char*>(buffer) + done, n - done, off_t(offset + done));
    });
}

bool File::Truncate(uint64_t n)
{
    return m_canWrite && ::ftruncate(m_fd, off_t(n)) == 0;
}

bool File::Sync()
{
    return ::fsync(m_fd) == 0;
}

bool RemoveFile(const std::string& path, int& error)
{
    if (::unlink(path.c_str()) == 0) {
        error = 0;
        return true;
    }
    error = errno;
    return false;
}

bool ReplaceFile(const std::string& path, const std::function<bool(const std::string& temp)>& write, int& error)
{
    error = 0;
    const std::string temp = path + ".tmp";
    int ignored = 0;
    if (!write(temp)) {
        RemoveFile(temp, ignored);
        return false;
    }
    // Whatever wrote it, its bytes reach the disk before the name moves.
    const int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        error = errno;
        if (fd >= 0)
            ::close(fd);
        RemoveFile(temp, ignored);
        return false;
    }
    ::close(fd);
    if (RenamePath(temp, path, error) != 0) {
        RemoveFile(temp, ignored);
        return false;
    }
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);  // best effort: the file itself is complete either way
        ::close(dir);
    }
    return true;
}

int RenamePath(const std::string& from, const std::string& to, int& error)
{
    if (std::rename(from.c_str(), to.c_str()) == 0) {
        error = 0;
        return 0;
    }
    error = errno;
    return -1;
}

}
