/*
 * Puts a callback into the log that stores each text under a mutex, and takes it out on
 * destruction. Lines hands out a copy, so callers search it without holding the lock.
 */
#pragma once
// The log's debugger output caught line by line while the catcher lives.

#include <mutex>
#include <string>
#include <vector>

#include "engine/core/cLog.h"

namespace logtest {

class LogCapture {
public:
    LogCapture()
    {
        // The callback keeps this object's address, so the object must not be copied.
        cLog::GetInstance()->SetDebugOutput([this](const std::string& text) {
            std::lock_guard<std::mutex> guard(m_lock);
            m_lines.push_back(text);
        });
    }
    ~LogCapture()
    {
        // Without this check, GetInstance could build a new log during teardown.
        if (cLog::HasInstance())
            cLog::GetInstance()->SetDebugOutput(nullptr);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_lines;
    }
    // The lines that hold the part.
    int Count(const std::string& part)
    {
        int n = 0;
        for (const std::string& line : Lines())
            n += line.find(part) != std::string::npos;
        return n;
    }

private:
    std::mutex m_lock;
    std::vector<std::string> m_lines;
};

}
