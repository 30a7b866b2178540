#pragma once
// The memory map of this process (the kernel's listing of mapped ranges and
// files) read without allocation, for crash reports: loaded modules, the module
// that holds an address, and memory reads that cannot fault.

#include <cstddef>
#include <cstdint>

namespace platform {

struct MapsEntry {
    uint64_t start = 0;
    uint64_t end = 0;
    uint64_t offset = 0;
    bool readable = false;
    bool writable = false;
    bool executable = false;
    const char* path = ""; // not terminated: pathLength characters; empty for anonymous memory
    size_t pathLength = 0;
};

// Parses one line of the listing (without its line feed).
bool ParseMapsLine(const char* line, size_t length, MapsEntry* entry);

// Reads the listing line by line from a fixed buffer.
class MapsReader {
public:
    MapsReader(); // this process
    explicit MapsReader(const char* listingPath);
    ~MapsReader();
    MapsReader(const MapsReader&) = delete;
    MapsReader& operator=(const MapsReader&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    // The next well-formed line; its path stays valid until the next call.
    bool Next(MapsEntry* entry);

private:
    bool NextLine(const char** line, size_t* length);

    int m_fd = -1;
    bool m_eof = false;
    bool m_skipping = false;
    size_t m_begin = 0;
    size_t m_end = 0;
    char m_buffer[8192];
};

constexpr size_t kModulePathSize = 512;

struct CrashModule {
    uint64_t base = 0;
    char path[kModulePathSize] = {};
};

// Executable files mapped into the process (the program, its shared libraries,
// the vDSO) in address order, each with the lowest address of its mapping.
// The count is always set; false when they do not fit the capacity or the
// listing cannot be read. listingPath is for tests (null: this process).
bool ListModules(CrashModule* modules, int capacity, int* count, const char* listingPath = nullptr);

// The file that holds the address and the start of its mapping; false for an
// address outside every mapped file.
bool FindModuleOfAddress(uint64_t address, char* path, size_t size, uint64_t* base = nullptr);

// True when the address lies in an executable mapping.
bool IsExecutableAddress(uint64_t address);

// Copies n bytes from this process's memory; false (and nothing guaranteed in
// out) when any of them cannot be read. Never faults.
bool SafeReadMemory(uint64_t address, void* out, size_t n);

} // namespace platform
