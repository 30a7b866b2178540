#pragma once
// The log: information, warnings, errors and fatal messages, to the log file
// and to the debugger output (standard error here).
//
// Call it through the macros: one call sets level, source file and line and
// writes the whole line under one lock, so threads never interleave. Content
// goes in only as an argument ("%s"), never as the format.
//
// The file <"log_directory">/<"short_name">.txt is emptied by Open and framed
// by an opening and a closing banner with the local date and time. In hard-log
// mode (the default) it is opened and closed again for every line, so that it
// is complete even when the process dies. With "log" off, or when the file
// cannot be opened, messages reach the debugger output only.
//
// Messages written before Open (the configuration is read before the log
// knows its folder) reach the debugger output at once and are kept: Open
// writes them into the file after its banner (the first kMaxEarlyLines of
// them, and how many more there were).

#include <ctime>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Singletone.h"
#include "platform/system/InstanceLock.h"

class cFileStream;

class cLog : public Singletone<cLog> {
public:
    enum Level { Information = 0, Warning = 1, Error = 2, Fatal = 3 };

    // Receives the debugger text of each message, line feed included.
    using DebugOutput = std::function<void(const std::string&)>;
    // Gives the local time for the banners.
    using Clock = std::function<std::tm()>;

    cLog();
    // Writes the closing banner.
    ~cLog() override;

    // Reads "short_name", "log", "hard_log" and "log_directory" from the
    // configuration, creates the folder, empties the file and writes the
    // opening banner.
    void Open();

    // Level, source file and line of the next Printf/Write. Prefer the
    // macros, which set them and write in one locked call.
    int level = 0;
    const char* sourceFile = "";
    int line = 0;

    // Formats into at most 999 characters, then Write.
    void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Writes one message at the current level; a fatal message is then thrown as std::string.
    void Write(const std::string& message);
    // Writes text to the file when logging to a file is on.
    void AppendToFile(int level, const std::string& text);

    // Level, source, line and message in one locked step.
    void Print(int level, const char* file, int line, const char* format, ...) __attribute__((format(printf, 5, 6)));

    const std::string& GetFilePath() const { return m_filePath; }
    bool IsFileLogOn() const { return m_logOn; }
    bool IsHardLog() const { return m_hardLog; }
    // Whether the file is held open between messages.
    bool IsStreamOpen() const { return m_stream != nullptr; }

    // Replaces the debugger output (null restores standard error).
    void SetDebugOutput(DebugOutput output);
    // Replaces the clock of the banners (null restores the system's local time).
    void SetClock(Clock clock);

    // The C library's calendar text of a time, without a line feed:
    // "Sun Dec 13 21:33:00 2026" (day of the month padded to two places).
    static std::string FormatTime(const std::tm& time);

    // Longest formatted message; longer ones are cut.
    static constexpr int kMaxMessage = 999;
    // Messages kept from before Open.
    static constexpr size_t kMaxEarlyLines = 100;

private:
    void WriteLocked(const std::string& message);
    void AppendLocked(int level, const std::string& text);
    void OpenForAppend();
    void CloseStream();
    void DebugLocked(const std::string& text);
    void WriteEarlyLines(const std::vector<std::string>& lines, size_t dropped);
    std::string TimeText();

    std::recursive_mutex m_lock;
    std::string m_shortName;
    bool m_logOn = false;
    bool m_hardLog = false;
    std::string m_filePath;
    cFileStream* m_stream = nullptr;
    // Held on the log file from Open to the end: a second instance finds the
    // file taken and leaves it as the running one wrote it.
    platform::InstanceLock m_fileLock;
    // Set while a line goes to the file, so a message raised by the file
    // layer itself (a failed open) reaches the debugger output only.
    bool m_writingFile = false;
    // Open has run; before that, the file forms of the messages are kept.
    bool m_opened = false;
    std::vector<std::string> m_early;
    size_t m_earlyDropped = 0;
    DebugOutput m_debugOutput;
    Clock m_clock;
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
