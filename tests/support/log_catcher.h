#pragma once
// The log's lines caught while the catcher lives (the log's debugger output,
// which otherwise goes to standard error).

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace kit {

class LogCatcher {
public:
    LogCatcher();
    ~LogCatcher();
    LogCatcher(const LogCatcher&) = delete;
    LogCatcher& operator=(const LogCatcher&) = delete;

    // Each piece the log wrote, in order.
    std::vector<std::string> Lines() const;
    // Everything the log wrote, joined.
    std::string Text() const;
    // The lines that hold the part.
    int Count(const std::string& part) const;
    bool Contains(const std::string& part) const { return Text().find(part) != std::string::npos; }
    void Clear();

private:
    mutable std::mutex m_lock;
    std::vector<std::string> m_lines;
};

// What the log wrote while the action ran.
std::string CaptureLog(const std::function<void()>& action);

}
