/*
 * Supplies the text tests with scratch files, binary input and captured log text. TempFolder owns
 * a directory for its lifetime and builds paths inside it, ByteWriter's chained calls append to
 * one byte vector, and CaptureLog returns what an action wrote to stderr.
 */
#pragma once
// Small helpers of the text tests: a temporary folder, a little-endian byte
// builder and a stderr catcher for the log.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace texttest {

using Bytes = std::vector<uint8_t>;

class TempFolder {
public:
    TempFolder()
    {
        // mkdtemp replaces the six X characters in place, so pattern holds the real folder name
        // afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "rqx-text-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            ADD_FAILURE() << "no temporary folder";
        m_path = pattern;
    }
    ~TempFolder()
    {
        // The error_code overload reports failure without throwing, which matters in a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    std::string operator/(const std::string& relative) const { return m_path + "/" + relative; }
    void Write(const std::string& relative, const std::string& text) const
    {
        const std::filesystem::path path = m_path + "/" + relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

struct ByteWriter {
    Bytes bytes;
    ByteWriter& U32(uint32_t v)
    {
        // Shifting makes the order independent of the host: 0x01020304 is stored as 04 03 02 01.
        for (int i = 0; i < 4; ++i)
            bytes.push_back(uint8_t(v >> (8 * i)));
        return *this;
    }
    ByteWriter& U16(uint16_t v)
    {
        bytes.push_back(uint8_t(v));
        bytes.push_back(uint8_t(v >> 8));
        return *this;
    }
    ByteWriter& Raw(const std::string& s)
    {
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    // u32 byte count, then the bytes.
    ByteWriter& Str(const std::string& s) { return U32(uint32_t(s.size())).Raw(s); }
    // u32 unit count, then the units.
    ByteWriter& WStr(const std::u16string& s)
    {
        // The count is in UTF-16 units, so a character stored as a surrogate pair counts as 2.
        U32(uint32_t(s.size()));
        for (char16_t c : s)
            U16(uint16_t(c));
        return *this;
    }
};

// Calls can't be nested, because gtest allows one stderr capture at a time.
inline std::string CaptureLog(const std::function<void()>& action)
{
    ::testing::internal::CaptureStderr();
    action();
    return ::testing::internal::GetCapturedStderr();
}

} // namespace texttest
