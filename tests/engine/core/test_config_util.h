/*
 * Gives a test a scratch folder and a recorder of log output, each tied to the lifetime of one
 * object that cannot be copied. The destructors delete the folder and detach the recorder, so both
 * should be locals that outlive the code under test.
 */
#pragma once
// Helpers of the configuration and log tests: a temporary folder of their
// own, whole files read and written, and the log's debugger output caught.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/cLog.h"

namespace configtest {

class TempFolder {
public:
    TempFolder()
    {
        // mkdtemp overwrites the six X characters in place, so it needs a writable copy that ends
        // in a zero.
        std::string pattern = (std::filesystem::temp_directory_path() / "rqx-config-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back(0);
        if (mkdtemp(buffer.data()))
            m_path = buffer.data();
    }
    ~TempFolder()
    {
        std::error_code ignored;
        // The path stays empty when mkdtemp fails, and then there is nothing to delete.
        if (!m_path.empty()) {
            // Tests take write permission away from some folders.
            for (auto& entry : std::filesystem::recursive_directory_iterator(m_path, ignored))
                std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ignored);
            std::filesystem::remove_all(m_path, ignored);
        }
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

inline bool Exists(const std::string& path)
{
    // With an error code, a path that cannot be examined counts as absent instead of throwing.
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

// A file that cannot be opened gives an empty string, so use Exists to tell it from an empty file.
inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteFile(const std::string& path, const std::string& content)
{
    // Opening a file for writing does not create its folders.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

// Collects what the log sends to the debugger output.
class DebugCapture {
public:
    DebugCapture()
    {
        // The callback holds this object's address, hence no copying and the reset in the
        // destructor.
        cLog::GetInstance()->SetDebugOutput([this](const std::string& text) {
            // Text can be logged on one thread while another calls Text or Clear.
            std::lock_guard<std::mutex> guard(m_lock);
            m_text += text;
        });
    }
    ~DebugCapture()
    {
        // The log may be gone before the capture is.
        if (cLog::HasInstance())
            cLog::GetInstance()->SetDebugOutput(nullptr);
    }
    DebugCapture(const DebugCapture&) = delete;
    DebugCapture& operator=(const DebugCapture&) = delete;

    std::string Text()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_text;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_text.clear();
    }

private:
    std::mutex m_lock;
    std::string m_text;
};

} // namespace configtest
