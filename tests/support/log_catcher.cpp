/*
 * Puts a callback into the log that stores each piece under a mutex; the readers work on copies of
 * that list.
 */
#include "support/log_catcher.h"

#include "engine/core/cLog.h"

namespace kit {

LogCatcher::LogCatcher()
{
    cLog::GetInstance()->SetDebugOutput([this](const std::string& text) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_lines.push_back(text);
    });
}

// The callback holds this object's address, so it must be removed before the members go. A test
// may have deleted the log already, hence the HasInstance check.
LogCatcher::~LogCatcher()
{
    if (cLog::HasInstance())
        cLog::GetInstance()->SetDebugOutput(nullptr);
}

std::vector<std::string> LogCatcher::Lines() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_lines;
}

std::string LogCatcher::Text() const
{
    std::string text;
    for (const std::string& line : Lines())
        text += line;
    return text;
}

// Counts pieces, not occurrences: a piece holding the part twice adds 1.
int LogCatcher::Count(const std::string& part) const
{
    int n = 0;
    for (const std::string& line : Lines())
        n += line.find(part) != std::string::npos;
    return n;
}

void LogCatcher::Clear()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_lines.clear();
}

std::string CaptureLog(const std::function<void()>& action)
{
    LogCatcher catcher;
    action();
    return catcher.Text();
}

}
