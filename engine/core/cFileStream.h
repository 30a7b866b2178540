#pragma once
// A file on disk as a stream. Every operation reads and writes nothing (and
// returns 0) when the file could not be opened.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/cStream.h"

namespace platform {
class File;
}

// Open modes and access bits of cFileStream.
enum {
    FILE_CREATE_ALWAYS = 0, // create, or empty an existing file
    FILE_CREATE_NEW = 1,    // create; fail when the file exists
    FILE_OPEN_ALWAYS = 2,   // open, or create when missing
    FILE_OPEN_EXISTING = 3, // open; fail when missing (any other mode too)
};
enum { FILE_ACCESS_EXECUTE = 1, FILE_ACCESS_READ = 2, FILE_ACCESS_WRITE = 4 };
// Sharing bits; accepted for every call site's sake, nothing is locked here.
enum { FILE_SHARE_DELETE_BIT = 1, FILE_SHARE_READ_BIT = 2, FILE_SHARE_WRITE_BIT = 4 };

// A shared handle on one open file: copies share it, the file is closed when
// the last holder goes. A file that failed to open holds nothing.
class cFile {
public:
    cFile() = default;
    // Logs "Could not open file: <path>: <the system's reason>" on failure.
    cFile(const std::string& path, int mode, int access, int share);
    // A file opened elsewhere, not owned: its owner keeps it open while this
    // handle (and every copy) is in use.
    explicit cFile(platform::File& open);

    bool IsOpen() const { return m_file != nullptr; }
    platform::File* Get() const { return m_file.get(); }

private:
    std::shared_ptr<platform::File> m_file;
};

class cFileStream : public cStream {
public:
    // Callers use (3, 2, 2) to read an existing file, (2, 6, 2) to open or
    // create for reading and writing, (3, 6, 2) to read and write an existing file.
    cFileStream(const std::string& path, int mode, int access, int share);
    // A stream over a file opened elsewhere (see cFile), such as the
    // temporary file of a safe write.
    explicit cFileStream(platform::File& open);

    bool IsOpen() const { return m_file.IsOpen(); }

    // Low 32 bits of the file's size.
    uint32_t GetSize() override;
    // Moves the position to n and sets the end of the file there.
    void SetSize(uint32_t n) override;
    uint32_t Read(void* buffer, uint32_t n) override;
    uint32_t Write(const void* buffer, uint32_t n) override;
    // origin 0 from the start, 1 from the position, any other from the end.
    // A seek before the start fails and leaves the position; the position may
    // go past the end (a later write fills the gap with zeros).
    uint32_t Seek(int32_t offset, int origin) override;
    // Positional read: no shared file position, safe from several threads.
    uint32_t ReadAt(uint64_t offset, void* buffer, uint32_t n) override;
    // Pushes written bytes to the disk; false when not open or it fails.
    bool Flush();

private:
    cFile m_file;
};

// Writes a whole file so that a crash never leaves a half-written one: the
// bytes go to a new temporary file beside it (platform::ReplaceFile), are
// flushed, and the temporary file is renamed over path. Errors are logged
// with the system's reason; false leaves any old file as it was.
bool SaveFileAtomically(const std::string& path, const void* data, uint32_t size);
