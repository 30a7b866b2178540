#include "platform/system/File.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/system/Directory.h"

namespace platform {

std::unique_ptr<File> File::Open(const std::string& path, int mode, int access, int& error)
{
    error = 0;
    const bool canRead = (access & ReadAccess) != 0;
    const bool canWrite = (access & WriteAccess) != 0;
    // Non-blocking only for the open itself: a named pipe would otherwise
    // wait there for its other end.
    int flags = O_CLOEXEC | O_NONBLOCK;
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
    if (::fstat(fd, &st) != 0) {
        error = errno;
        ::close(fd);
        return nullptr;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        error = S_ISDIR(st.st_mode) ? EISDIR : kNotRegularFile;
        return nullptr;
    }
    const int status = ::fcntl(fd, F_GETFL);
    if (status == -1 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == -1) {
        error = errno;
        ::close(fd);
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
        return Failed(errno);
    return int64_t(st.st_size);
}

int64_t File::Seek(int64_t offset, int whence)
{
    const int w = whence == 0 ? SEEK_SET : whence == 1 ? SEEK_CUR : SEEK_END;
    const off_t result = ::lseek(m_fd, off_t(offset), w);
    return result < 0 ? Failed(errno) : int64_t(result);
}

int64_t File::Failed(int error) const
{
    m_error.store(error, std::memory_order_relaxed);
    return -1;
}

namespace {

// Repeats a read or write step until n bytes are moved, the end is met (a
// step moves nothing) or a step fails; a step cut short by a signal is
// tried again. step(done) moves up to n - done bytes after the first done.
// The bytes moved, or -1 when the first step failed; failure is the errno of
// a failed step, else 0.
template <class Step>
int64_t MoveAll(size_t n, int& failure, Step step)
{
    failure = 0;
    size_t done = 0;
    while (done < n) {
        const ssize_t moved = step(done);
        if (moved < 0) {
            if (errno == EINTR)
                continue;
            failure = errno;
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
        return Failed(EBADF);
    int failure = 0;
    const int64_t moved =
        MoveAll(n, failure, [&](size_t done) { return ::read(m_fd, static_cast<char*>(buffer) + done, n - done); });
    if (failure != 0)
        Failed(failure);
    return moved;
}

int64_t File::Write(const void* buffer, size_t n)
{
    if (!m_canWrite)
        return Failed(EBADF);
    int failure = 0;
    const int64_t moved = MoveAll(
        n, failure, [&](size_t done) { return ::write(m_fd, static_cast<const char*>(buffer) + done, n - done); });
    if (failure != 0)
        Failed(failure);
    return moved;
}

int64_t File::ReadAt(uint64_t offset, void* buffer, size_t n) const
{
    if (!m_canRead)
        return Failed(EBADF);
    int failure = 0;
    const int64_t moved = MoveAll(n, failure, [&](size_t done) {
        return ::pread(m_fd, static_cast<char*>(buffer) + done, n - done, off_t(offset + done));
    });
    if (failure != 0)
        Failed(failure);
    return moved;
}

bool File::Truncate(uint64_t n)
{
    if (!m_canWrite) {
        Failed(EBADF);
        return false;
    }
    if (::ftruncate(m_fd, off_t(n)) == 0)
        return true;
    Failed(errno);
    return false;
}

bool File::Sync()
{
    if (::fsync(m_fd) == 0)
        return true;
    Failed(errno);
    return false;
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

namespace {

// The longest file name the file systems we run on take.
constexpr size_t kMaxNameBytes = 255;
constexpr size_t kRandomChars = 6;
// How many fresh names are tried before a write gives up: each is taken only
// when something already has it.
constexpr int kNameAttempts = 64;

// Six letters or digits from the kernel's generator; when that is not
// available, from a counter, the process and the clock, which still differ
// from one call to the next.
std::string RandomChars()
{
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    constexpr size_t kLetters = sizeof kAlphabet - 1;
    uint64_t bytes[kRandomChars];
    if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != ssize_t(sizeof bytes)) {
        static std::atomic<uint64_t> counter{0};
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        uint64_t mixed = (counter.fetch_add(1) + 1) * 0x9E3779B97F4A7C15ull ^ uint64_t(::getpid()) << 32 ^
                         uint64_t(now.tv_nsec) ^ uint64_t(now.tv_sec) << 30;
        for (uint64_t& b : bytes) {
            mixed ^= mixed >> 31;
            mixed *= 0xBF58476D1CE4E5B9ull;
            b = mixed;
        }
    }
    std::string out(kRandomChars, 'A');
    for (size_t i = 0; i < kRandomChars; ++i)
        out[i] = kAlphabet[bytes[i] % kLetters];
    return out;
}

// The temporary files of a target start with its name, cut so that the
// whole name stays within the limit, and ".tmp".
std::string TemporaryStem(const std::string& name)
{
    const size_t room = kMaxNameBytes - 4 - kRandomChars;
    return name.substr(0, std::min(name.size(), room)) + ".tmp";
}

bool IsTemporaryFileOf(const std::string& fileName, const std::string& name)
{
    const std::string stem = TemporaryStem(name);
    if (fileName == stem)
        return true; // the one fixed name earlier builds used
    if (fileName.size() != stem.size() + kRandomChars || fileName.compare(0, stem.size(), stem) != 0)
        return false;
    for (size_t i = stem.size(); i < fileName.size(); ++i) {
        const char c = fileName[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

} // namespace

bool ReplaceFile(const std::string& path, const std::function<bool(File& temp)>& write, int& error)
{
    error = 0;
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string prefix = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    if (name.empty() || name == "." || name == "..") {
        error = EISDIR;
        return false;
    }
    const std::string stem = prefix + TemporaryStem(name);

    // A name nothing has yet: O_EXCL refuses an existing file, and a symbolic
    // link (even a dangling one) counts as existing, so nothing placed at the
    // name in advance can redirect the bytes.
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < kNameAttempts && fd < 0; ++attempt) {
        temp = stem + RandomChars();
        do {
            fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0 && errno != EEXIST) {
            error = errno;
            return false;
        }
    }
    if (fd < 0) {
        error = EEXIST;
        return false;
    }
    int ignored = 0;
    {
        File file(fd, true, true);
        if (!write(file)) {
            error = file.GetError();
            RemoveFile(temp, ignored);
            return false;
        }
        // Its bytes reach the disk before the name moves (a full disk may
        // only show here).
        if (!file.Sync()) {
            error = file.GetError();
            RemoveFile(temp, ignored);
            return false;
        }
    }
    if (RenamePath(temp, path, error) != 0) {
        RemoveFile(temp, ignored);
        return false;
    }
    const std::string folder = prefix.empty() ? "." : prefix.size() == 1 ? "/" : prefix.substr(0, prefix.size() - 1);
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);  // best effort: the file itself is complete either way
        ::close(dir);
    }
    // What a write cut short by a crash left behind (unlink never follows a link).
    std::vector<FolderEntry> entries;
    if (ReadFolder(folder, entries))
        for (const FolderEntry& entry : entries)
            if (!entry.isFolder && IsTemporaryFileOf(entry.name, name))
                ::unlink((prefix + entry.name).c_str());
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
