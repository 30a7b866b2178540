/*
 * Turns the kernel's text listing of mapped ranges into entries and answers address and module
 * questions from them. A MapsReader fills its fixed buffer, cuts it into lines and hands each to
 * ParseMapsLine; an entry's path points into that buffer, so callers copy it before asking for the
 * next entry. ListModules and FindModuleOfAddress join neighbouring lines of one file into a run,
 * whose first line gives the base address. Each query opens its own reader and scans from the
 * start, so queries share no state. SafeReadMemory works apart from the listing and lets the
 * kernel do the copying.
 */
#include "platform/crash/ProcessMaps.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include "platform/crash/SafeText.h"

namespace platform {

namespace {

// Advances p past the digits and leaves it on the first other character: "7f10-" gives 0x7f10 with
// p at the "-".
bool ParseHex(const char*& p, const char* end, uint64_t* value)
{
    uint64_t v = 0;
    int digits = 0;
    for (; p < end; ++p, ++digits) {
        char c = *p;
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            break;
        // Sixteen digits fill 64 bits; a seventeenth would shift the top ones out.
        if (digits >= 16)
            return false;
        v = (v << 4) | static_cast<uint64_t>(d);
    }
    *value = v;
    return digits > 0;
}

bool Expect(const char*& p, const char* end, char c)
{
    if (p >= end || *p != c)
        return false;
    ++p;
    return true;
}

void SkipBlanks(const char*& p, const char* end)
{
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
}

bool SkipField(const char*& p, const char* end)
{
    const char* start = p;
    while (p < end && *p != ' ' && *p != '\t')
        ++p;
    return p > start;
}

} // namespace

// For "1000-3000 r-xp 200 08:01 42   /a/b" this gives start 0x1000, end 0x3000, offset 0x200,
// readable and executable, and the four characters "/a/b". The entry is written only on success.
bool ParseMapsLine(const char* line, size_t length, MapsEntry* entry)
{
    const char* p = line;
    const char* end = line + length;
    MapsEntry e;
    if (!ParseHex(p, end, &e.start) || !Expect(p, end, '-') || !ParseHex(p, end, &e.end) || !Expect(p, end, ' '))
        return false;
    if (end - p < 4)
        return false;
    e.readable = p[0] == 'r';
    e.writable = p[1] == 'w';
    e.executable = p[2] == 'x';
    p += 4;
    if (!Expect(p, end, ' ') || !ParseHex(p, end, &e.offset) || !Expect(p, end, ' '))
        return false;
    if (!SkipField(p, end)) // device
        return false;
    SkipBlanks(p, end);
    if (!SkipField(p, end)) // inode
        return false;
    // Anonymous memory has nothing after the inode, so p reaches end here and the path length
    // becomes 0.
    SkipBlanks(p, end);
    if (e.end < e.start)
        return false;
    e.path = p;
    e.pathLength = static_cast<size_t>(end - p);
    *entry = e;
    return true;
}

MapsReader::MapsReader() : MapsReader("/proc/self/maps") {}

MapsReader::MapsReader(const char* listingPath)
{
    do
        m_fd = ::open(listingPath, O_RDONLY | O_CLOEXEC);
    while (m_fd < 0 && errno == EINTR);
}

MapsReader::~MapsReader()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

// Hands out one line per call, pointing into m_buffer; unread bytes lie in [m_begin, m_end). It
// refills only when those hold no line feed, since a refill may move or overwrite them.
bool MapsReader::NextLine(const char** line, size_t* length)
{
    for (;;) {
        size_t newline = m_end;
        for (size_t i = m_begin; i < m_end; ++i)
            if (m_buffer[i] == '\n') {
                newline = i;
                break;
            }
        if (newline < m_end) {
            size_t start = m_begin;
            m_begin = newline + 1;
            if (m_skipping) { // the tail of a cut line
                m_skipping = false;
                continue;
            }
            *line = m_buffer + start;
            *length = newline - start;
            return true;
        }
        // The last line may lack a line feed: it is handed out once, then m_begin equals m_end and
        // later calls return false. A reader that failed to open ends here at once.
        if (m_eof || m_fd < 0) {
            bool rest = m_begin < m_end && !m_skipping;
            *line = m_buffer + m_begin;
            *length = m_end - m_begin;
            m_begin = m_end;
            return rest;
        }
        if (m_skipping) {
            m_begin = m_end = 0;
        } else if (m_begin == 0 && m_end == sizeof m_buffer) {
            // A line longer than the buffer: hand out its start, skip the rest.
            *line = m_buffer;
            *length = m_end;
            m_begin = m_end = 0;
            m_skipping = true;
            return true;
        } else if (m_begin > 0) {
            // Moves the unfinished line to the front to make room behind it. With the cases above,
            // the read below is therefore never asked for 0 bytes, whose result would look like
            // the end of the file.
            size_t n = m_end - m_begin;
            for (size_t i = 0; i < n; ++i)
                m_buffer[i] = m_buffer[m_begin + i];
            m_begin = 0;
            m_end = n;
        }
        ssize_t got;
        do
            got = ::read(m_fd, m_buffer + m_end, sizeof m_buffer - m_end);
        while (got < 0 && errno == EINTR);
        // A read error ends the listing just as the end of the file does.
        if (got <= 0)
            m_eof = true;
        else
            m_end += static_cast<size_t>(got);
    }
}

bool MapsReader::Next(MapsEntry* entry)
{
    const char* line;
    size_t length;
    // A malformed line is passed over, so it does not hide the ones after it.
    while (NextLine(&line, &length))
        if (ParseMapsLine(line, length, entry))
            return true;
    return false;
}

namespace {

// e.path has no terminator, so the length bounds the loop and path must end at the same place:
// "/a/b" does not match "/a/bc".
bool PathEquals(const MapsEntry& e, const char* path)
{
    size_t i = 0;
    for (; i < e.pathLength; ++i)
        if (path[i] != e.path[i])
            return false;
    return path[i] == 0;
}

// Accepts absolute paths and the vDSO; names such as "[heap]" and "[stack]" are not modules.
bool IsModulePath(const MapsEntry& e)
{
    if (e.pathLength == 0)
        return false;
    if (e.path[0] == '/')
        return true;
    static const char vdso[] = "[vdso]";
    if (e.pathLength != sizeof vdso - 1)
        return false;
    for (size_t i = 0; i < e.pathLength; ++i)
        if (e.path[i] != vdso[i])
            return false;
    return true;
}

} // namespace

bool ListModules(CrashModule* modules, int capacity, int* count, const char* listingPath)
{
    *count = 0;
    MapsReader reader(listingPath ? listingPath : "/proc/self/maps");
    if (!reader.IsOpen())
        return false;
    // A file's mappings are listed together; a run of lines with one path is one
    // mapping of it, and it is a module when some line of the run is executable.
    char runPath[kModulePathSize] = {};
    uint64_t runBase = 0;
    bool inRun = false;
    bool runExecutable = false;
    int total = 0;
    // Counts a module even when there is no room to store it, so the caller learns the capacity
    // needed.
    auto closeRun = [&]() {
        if (inRun && runExecutable) {
            if (total < capacity) {
                modules[total].base = runBase;
                SafeCopy(modules[total].path, sizeof modules[total].path, runPath);
            }
            ++total;
        }
        inRun = false;
        runExecutable = false;
    };
    MapsEntry e;
    while (reader.Next(&e)) {
        if (!IsModulePath(e)) {
            // Anonymous memory (a module's zero-filled data) does not end its run.
            if (e.pathLength != 0)
                closeRun();
            continue;
        }
        // Lines come in address order, so the first of a run has its lowest address. With /a at
        // 1000 (r--) and 2000 (r-x), the module's base is 1000 although its code starts at 2000.
        if (!inRun || !PathEquals(e, runPath)) {
            closeRun();
            SafeText t(runPath, sizeof runPath);
            t.Append(e.path, e.pathLength);
            runBase = e.start;
            inRun = true;
        }
        runExecutable = runExecutable || e.executable;
    }
    // No further line follows to close the last run.
    closeRun();
    *count = total;
    return total <= capacity;
}

bool FindModuleOfAddress(uint64_t address, char* path, size_t size, uint64_t* base)
{
    MapsReader reader;
    MapsEntry e;
    // The current run of lines of one file: its path and lowest address.
    char runPath[kModulePathSize] = {};
    uint64_t runBase = 0;
    while (reader.Next(&e)) {
        // Any named entry, "[heap]" included, replaces the run, while anonymous memory leaves it
        // as it is.
        if (e.pathLength && !PathEquals(e, runPath)) {
            SafeText t(runPath, sizeof runPath);
            t.Append(e.path, e.pathLength);
            runBase = e.start;
        }
        if (address < e.start || address >= e.end)
            continue;
        // Mappings do not overlap, so no later line could hold the address.
        if (!IsModulePath(e))
            return false;
        SafeCopy(path, size, runPath);
        if (base)
            *base = runBase;
        return true;
    }
    return false;
}

bool IsExecutableAddress(uint64_t address)
{
    MapsReader reader;
    MapsEntry e;
    while (reader.Next(&e))
        if (address >= e.start && address < e.end)
            return e.executable;
    return false;
}

bool SafeReadMemory(uint64_t address, void* out, size_t n)
{
    if (n == 0)
        return true;
    struct iovec local = {out, n};
    struct iovec remote = {reinterpret_cast<void*>(address), n};
    ssize_t got = ::process_vm_readv(::getpid(), &local, 1, &remote, 1, 0);
    if (got == static_cast<ssize_t>(n))
        return true;
    // Only a missing or forbidden call leads to the pipe below; a short count or another error
    // already means the range could not be read whole.
    if (got >= 0 || (errno != ENOSYS && errno != EPERM))
        return false;
    // Without process_vm_readv: the kernel checks a buffer handed to write and
    // reports EFAULT instead of faulting.
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return false;
    bool ok = true;
    char* dst = static_cast<char*>(out);
    size_t done = 0;
    while (ok && done < n) {
        // Each chunk is drained before the next is written, so the pipe holds at most 4096 bytes
        // and the write does not wait for a reader. 10000 bytes go as 4096, 4096 and 1808.
        size_t chunk = n - done < 4096 ? n - done : 4096;
        ssize_t w = ::write(fds[1], reinterpret_cast<const char*>(address + done), chunk);
        if (w != static_cast<ssize_t>(chunk)) {
            ok = false;
            break;
        }
        size_t r = 0;
        while (r < chunk) {
            ssize_t g = ::read(fds[0], dst + done + r, chunk - r);
            if (g <= 0) {
                ok = false;
                break;
            }
            r += static_cast<size_t>(g);
        }
        done += chunk;
    }
    ::close(fds[0]);
    ::close(fds[1]);
    return ok;
}

} // namespace platform
