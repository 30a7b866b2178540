#pragma once
// Shared by the fuzz targets: a quiet log, a check that aborts (which the
// fuzzer reports with the input), and a scratch file of the process's own.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/cLog.h"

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

// A file in the temporary folder that holds the input, for readers that
// take a path.
inline std::string WriteScratch(const char* name, const uint8_t* data, size_t size)
{
    const char* tmp = std::getenv("TMPDIR");
    const std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/rqx-fuzz-" + std::to_string(getpid()) + "-" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    Require(f != nullptr);
    Require(size == 0 || std::fwrite(data, 1, size, f) == size);
    std::fclose(f);
    return path;
}

} // namespace fuzz
