/*
 * Gives a test files on disk and the bytes to put into them. A test chains the byte builder's
 * calls in the order of the file's fields, passes the collected vector to the folder's Write, and
 * opens the result by its full path. The folder exists as long as its object, so it must outlive
 * whatever still reads from it.
 */
#pragma once
// Helpers of the font and text tests: a temporary folder, a little-endian
// byte builder for hand-assembled font files, and the log's lines caught.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/log_capture.h"

namespace fonttest {

using Bytes = std::vector<uint8_t>;

// A folder of its own under the system's temporary folder, removed afterwards.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "rqx-font-XXXXXX").string();
        // mkdtemp fills in the X characters in place, so it needs this writable string.
        if (!mkdtemp(pattern.data()))
            ADD_FAILURE() << "no temporary folder";
        m_path = pattern;
    }
    ~TempFolder()
    {
        // The error_code form does not throw, which matters in a destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    // A copy would remove the same folder a second time, while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& relative) const { return m_path + "/" + relative; }

    void Write(const std::string& relative, const std::string& text) const
    {
        Write(relative, Bytes(text.begin(), text.end()));
    }
    void Write(const std::string& relative, const Bytes& bytes) const
    {
        const std::filesystem::path p = std::filesystem::path(m_path) / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

private:
    std::string m_path;
};

// Little-endian builder for hand-assembled fixtures.
struct ByteWriter {
    Bytes bytes;
    ByteWriter& U8(uint8_t v)
    {
        bytes.push_back(v);
        return *this;
    }
    ByteWriter& U32(uint32_t v)
    {
        // Shifting gives the same order on any host: 0x01020304 becomes 04 03 02 01.
        for (int i = 0; i < 4; ++i)
            bytes.push_back(uint8_t(v >> (8 * i)));
        return *this;
    }
    ByteWriter& I32(int32_t v) { return U32(uint32_t(v)); }
    ByteWriter& F32(float v)
    {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return U32(bits);
    }
    ByteWriter& Str(const std::string& s)
    {
        // A byte count comes first and no terminator follows: "ab" becomes 02 00 00 00 61 62.
        U32(uint32_t(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
};

using logtest::LogCapture;

}
