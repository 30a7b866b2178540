#pragma once
// An open file: a descriptor with read, write, positional read, seek, size and
// truncation. Closed when the object goes.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

class File;
bool ReplaceFile(const std::string& path, const std::function<bool(File& temp)>& write, int& error);

class File {
public:
    // How to open, by whether the file exists.
    enum Mode {
        CreateAlways = 0, // create, or empty an existing file
        CreateNew = 1,    // create; fail when it exists
        OpenAlways = 2,   // open, or create when missing
        OpenExisting = 3, // open; fail when missing (any other value too)
    };
    // Access bits.
    enum Access { Execute = 1, ReadAccess = 2, WriteAccess = 4 };

    // error of Open when path names neither a regular file nor a folder.
    static constexpr int kNotRegularFile = -2;

    // Opens path; null on failure, with errno in error. Only regular files
    // open: a folder gives EISDIR, anything else (a named pipe, a socket, a
    // device) kNotRegularFile. The open itself never waits, so a named pipe
    // without a writer cannot hold the caller. Sharing is not restricted on
    // this system. Descriptors are close-on-exec.
    static std::unique_ptr<File> Open(const std::string& path, int mode, int access, int& error);

    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Size in bytes; -1 on failure.
    int64_t Size() const;
    // whence 0 start, 1 current, 2 end. Returns the new position, or -1 (the
    // position unchanged) when it would be negative or the call fails.
    int64_t Seek(int64_t offset, int whence);
    // Count transferred; -1 on failure. Retries interrupted calls and
    // continues partial transfers.
    int64_t Read(void* buffer, size_t n);
    int64_t Write(const void* buffer, size_t n);
    // Reads at an absolute offset without using or moving the file position,
    // so several threads may read one file at once.
    int64_t ReadAt(uint64_t offset, void* buffer, size_t n) const;
    // Sets the end of the file at n.
    bool Truncate(uint64_t n);
    // Pushes written data to the disk.
    bool Sync();

    bool CanRead() const { return m_canRead; }
    bool CanWrite() const { return m_canWrite; }
    // The errno of the last call that failed (a write on a full disk gives
    // ENOSPC), 0 while none has; EBADF for a read or write the access
    // does not allow.
    int GetError() const { return m_error.load(std::memory_order_relaxed); }

private:
    File(int fd, bool canRead, bool canWrite);
    friend bool ReplaceFile(const std::string&, const std::function<bool(File&)>&, int&);
    // Keeps error as the last failure and gives back -1.
    int64_t Failed(int error) const;

    int m_fd;
    bool m_canRead;
    bool m_canWrite;
    // Positional reads run on several threads at once.
    mutable std::atomic<int> m_error{0};
};

// Removes a file (not a folder); false with errno in error when it fails.
bool RemoveFile(const std::string& path, int& error);
// Renames from to to, replacing an existing to in one step. 0 on success,
// else -1 with errno in error.
int RenamePath(const std::string& from, const std::string& to, int& error);

// Replaces the file at path in one step, so that a crash never leaves a
// half-written one, nor neither file: write fills a new temporary file in the
// same folder (open for reading and writing, empty; it writes it its own way and says
// whether it succeeded), which is then pushed to the disk, renamed over path,
// and the folder synced so the rename lasts. The temporary file is made
// exclusively under a fresh name (path's name, cut when it is long, then
// ".tmp" and six random letters or digits): never an existing file and never
// through a symbolic link, so nothing planted beside path is written. A
// symbolic link at path itself is replaced by the new file; what it pointed
// to is left alone. On any failure the temporary file is removed and an old
// file at path stays as it was; error is the errno of the step that failed
// (when write fails, the temporary file's last failure: 0 when no call on
// it failed). After a success, temporary files of path
// left by an earlier run that ended half-way are removed; so one path is
// never replaced from two threads at once. The one way this program writes
// the files it keeps (configuration, profiles, packs, screenshots).
bool ReplaceFile(const std::string& path, const std::function<bool(File& temp)>& write, int& error);

}
