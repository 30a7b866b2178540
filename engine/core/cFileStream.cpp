/*
 * Puts a stream face on a platform::File and adds a whole-file writer beside it. A cFileStream
 * keeps its file through a cFile handle and checks that handle before each operation, so a failed
 * open turns later calls into no-ops. Negative results from the platform layer become 0, which
 * means a caller of Read cannot tell an error from the end of the file. SaveFileAtomically does
 * not use the stream: it hands a writing callback to platform::ReplaceFile and logs how far that
 * got.
 */
#include "engine/core/cFileStream.h"

#include <algorithm>
#include <limits>

#include "engine/core/cLog.h"
#include "platform/system/File.h"
#include "platform/system/SystemError.h"

cFile::cFile(const std::string& path, int mode, int access, int /*share*/)
{
    int error = 0;
    std::unique_ptr<platform::File> file = platform::File::Open(path, mode, access, error);
    if (!file) {
        if (error == platform::File::kNotRegularFile)
            LOG_ERROR("Could not open file: %s is not a regular file (a pipe, socket or device); it is not used",
                      path.c_str());
        else
            LOG_ERROR("Could not open file: %s: %s", path.c_str(), platform::ErrorText(error).c_str());
        return;
    }
    m_file = std::move(file);
}

// The empty deleter makes the shared pointer a plain borrower: when the last copy goes, the file
// stays open for its owner.
cFile::cFile(platform::File& open) : m_file(&open, [](platform::File*) {}) {}

cFileStream::cFileStream(const std::string& path, int mode, int access, int share)
    : m_file(path, mode, access, share)
{
}

cFileStream::cFileStream(platform::File& open) : m_file(open) {}

uint32_t cFileStream::GetSize()
{
    if (!m_file.IsOpen())
        return 0;
    const int64_t size = m_file.Get()->Size();
    // The cast keeps the low 32 bits: a file of 4294967301 bytes reports 5.
    return size < 0 ? 0 : uint32_t(uint64_t(size));
}

void cFileStream::SetSize(uint32_t n)
{
    if (!m_file.IsOpen())
        return;
    // Truncate is tried only after the seek worked, and the next write then starts at n.
    if (m_file.Get()->Seek(n, 0) >= 0)
        m_file.Get()->Truncate(n);
}

uint32_t cFileStream::Read(void* buffer, uint32_t n)
{
    if (!m_file.IsOpen() || n == 0)
        return 0;
    const int64_t got = m_file.Get()->Read(buffer, n);
    return got < 0 ? 0 : uint32_t(got);
}

uint32_t cFileStream::Write(const void* buffer, uint32_t n)
{
    if (!m_file.IsOpen() || n == 0)
        return 0;
    const int64_t put = m_file.Get()->Write(buffer, n);
    return put < 0 ? 0 : uint32_t(put);
}

uint32_t cFileStream::Seek(int32_t offset, int origin)
{
    if (!m_file.IsOpen())
        return 0;
    platform::File* file = m_file.Get();
    const int whence = origin == 0 ? 0 : origin == 1 ? 1 : 2;
    int64_t position = file->Seek(offset, whence);
    if (position < 0)
        position = file->Seek(0, 1); // failed: report where the file still is
    return position < 0 ? 0 : uint32_t(uint64_t(position));
}

uint32_t cFileStream::ReadAt(uint64_t offset, void* buffer, uint32_t n)
{
    if (!m_file.IsOpen() || n == 0)
        return 0;
    const int64_t got = m_file.Get()->ReadAt(offset, buffer, n);
    return got < 0 ? 0 : uint32_t(got);
}

bool cFileStream::Flush()
{
    return m_file.IsOpen() && m_file.Get()->Sync();
}

bool SaveFileAtomically(const std::string& path, const void* data, uint32_t size)
{
    // How far it came: the temporary file made, its bytes written.
    bool made = false;
    // These two flags pick the message below: no temporary file, an incomplete write, or a failure
    // after the bytes were written.
    bool written = false;
    int error = 0;
    const bool ok = platform::ReplaceFile(
        path,
        [&](platform::File& file) {
            made = true;
            // Zero bytes skip the write and still count as complete, so an empty file can be saved
            // with null data.
            const int64_t put = size > 0 ? file.Write(data, size) : 0;
            written = put == int64_t(size);
            return written;
        },
        error);
    if (ok)
        return true;
    const std::string reason = error != 0 ? platform::ErrorText(error) : "the write stopped short";
    if (!made)
        LOG_ERROR("Could not open file: %s (its temporary file): %s", path.c_str(), reason.c_str());
    else if (!written)
        LOG_ERROR("Could not write file: %s: %s", path.c_str(), reason.c_str());
    else
        LOG_ERROR("Could not replace file: %s: %s", path.c_str(), reason.c_str());
    return false;
}
