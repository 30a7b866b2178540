#pragma once
// The log: information, warnings, errors and fatal messages, to the log file
// and to the debugger output (standard error here).
//
// Call it through the macros: one call sets level, source file and line and
// writes the whole line under one lock, so threads never interleave. Content
// goes in only as an argument ("%s"), never as the format.

#include <mutex>
#include <string>

#include "engine/core/Singletone.h"

class cFileStream;

class cLog : public Singletone<cLog> {
public:
    enum Level { Information = 0, Warning = 1, Error = 2, Fatal = 3 };

    cLog();
    ~cLog() override;

    // Reads "short_name", "log", "hard_log", "log_directory" and starts the file.
    void Open();

    // Level, source file and line of the next Printf/Write.
    int level = 0;
    const char* sourceFile = "";
    int line = 0;

    // Formats into at most 999 characters, then Write.
    void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Writes one message at the current level; a fatal message is then thrown as std::string.
    void Write(const std::string& message);
    void AppendToFile(int level, const std::string& text);

    // Level, source, line and message in one locked step.
    void Print(int level, const char* file, int line, const char* format, ...) __attribute__((format(printf, 5, 6)));

    const std::string& GetFilePath() const { return m_filePath; }

private:
    void WriteLocked(const std::string& message);
    void AppendLocked(int level, const std::string& text);

    std::recursive_mutex m_lock;
    std::string m_shortName;
    bool m_logOn = false;
    bool m_hardLog = false;
    std::string m_filePath;
    cFileStream* m_stream = nullptr;
};

// The file name part of a source path, as the log lines show it.
constexpr const char* LogSourceName(const char* path)
{
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '/' || *p == '\\')
            name = p + 1;
    return name;
}

#define LOG_INFO(...) cLog::GetInstance()->Print(cLog::Information, LogSourceName(__FILE__), __LINE__, __VA_ARGS__)
#define LOG_WARNING(...) cLog::GetInstance()->Print(cLog::Warning, LogSourceName(__FILE__), __LINE__, __VA_ARGS__)
#define LOG_ERROR(...) cLog::GetInstance()->Print(cLog::Error, LogSourceName(__FILE__), __LINE__, __VA_ARGS__)
#define LOG_FATAL(...) cLog::GetInstance()->Print(cLog::Fatal, LogSourceName(__FILE__), __LINE__, __VA_ARGS__)
