#pragma once
// Shared by the fuzz targets: a quiet log, a check that aborts (which the
// fuzzer reports with the input), the input as a stream or an XML document,
// and scratch files in a folder of the process's own.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/cLog.h"
#include "engine/core/cStream.h"
#include "engine/core/cXmlDocument.h"

namespace fuzz {

inline void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// Warnings about bad input are expected by the thousand; they go nowhere.
inline void QuietLog()
{
    cLog::GetInstance()->SetDebugOutput([](const std::string&) {});
}

// QuietLog once per process, at the first input.
inline void Quiet()
{
    static const bool quiet = (QuietLog(), true);
    (void)quiet;
}

// The input as a memory stream (the fuzzers' longest inputs are far below
// a stream's 32-bit size).
inline cMemoryStream Input(const uint8_t* data, size_t size)
{
    Require(size <= UINT32_MAX);
    return cMemoryStream(data, static_cast<uint32_t>(size));
}

// The input read as an XML document; false when it is not one.
inline bool ParseXml(cXmlDocument& doc, const uint8_t* data, size_t size)
{
    return doc.ParseText(std::string(reinterpret_cast<const char*>(data), size));
}

// Two writes of the same thing hold the same bytes (compared as bytes, not
// as values: numbers read from damaged files may be NaN).
inline void RequireSameBytes(cMemoryStream& a, cMemoryStream& b)
{
    Require(a.GetSize() == b.GetSize() && (a.GetSize() == 0 || std::memcmp(a.GetBuffer(), b.GetBuffer(), a.GetSize()) == 0));
}

// Writes the input as the file at path. The file is made anew each time:
// rewriting one in place makes the file system write it out to the disk at
// every close, which would make the fuzzer a test of the disk.
inline void WriteFile(const std::string& path, const uint8_t* data, size_t size)
{
    std::remove(path.c_str());
    FILE* f = std::fopen(path.c_str(), "wb");
    Require(f != nullptr);
    Require(size == 0 || std::fwrite(data, 1, size, f) == size);
    std::fclose(f);
}

// The process's own scratch folder, made anew by mkdtemp and removed when the
// process ends. A name made of the process id alone could meet a folder an
// earlier process of the same id left behind (ids wrap in a long run).
inline const std::string& ScratchFolder()
{
    // Never destroyed: the exit handler reads it after the statics are gone.
    static const std::string* const folder = [] {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
        std::string pattern = ((ec ? std::filesystem::path("/tmp") : base) / "rqx-fuzz-XXXXXX").string();
        Require(mkdtemp(pattern.data()) != nullptr);
        auto* made = new std::string(pattern);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(ScratchFolder(), ignored);
        });
        return made;
    }();
    return *folder;
}

// A file in the scratch folder that holds the input, for readers that take
// a path.
inline std::string WriteScratch(const char* name, const uint8_t* data, size_t size)
{
    const std::string path = ScratchFolder() + "/" + name;
    WriteFile(path, data, size);
    return path;
}

// A new empty folder in the scratch folder.
inline std::string ScratchSubfolder(const char* name)
{
    const std::string path = ScratchFolder() + "/" + name;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    Require(!ec);
    return path;
}

} // namespace fuzz
