/*
 * Builds each message in two forms, one for the file and one for the debugger output, and sends
 * both out under one recursive lock. Until Open has run, file forms collect in m_early; Open then
 * settles whether a file is used, empties it and writes the banner and the kept lines. After that
 * AppendLocked writes either to the stream that stays open or, in hard-log mode, to one opened and
 * closed around each line. The methods ending in Locked, and the stream helpers, expect the caller
 * to hold m_lock.
 */
#include "engine/core/cLog.h"

#include <cstdarg>
#include <cstdio>

#include "engine/core/PropertyValue.h"
#include "engine/core/cConfigManager.h"
#include "engine/core/cFileStream.h"
#include "platform/system/SystemFolders.h"

namespace {

void WriteToStandardError(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

std::tm LocalTimeNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // On failure the time is all zeros, which FormatTime still prints, as "Sun Jan  0 00:00:00
    // 1900".
    if (!localtime_r(&now, &local))
        local = std::tm{};
    return local;
}

} // namespace

cLog::cLog() = default;

cLog::~cLog()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (m_logOn) {
        // Hard-log mode keeps no stream between lines, so the file has to be reopened for the
        // closing banner. The file lock is a member and outlives this body, so it is still held
        // while the banner is written.
        if (m_hardLog)
            OpenForAppend();
        if (m_stream) {
            const std::string banner = "\n======== " + m_shortName + " Log end: " + TimeText() + " ========\n";
            m_stream->Write(banner.data(), static_cast<uint32_t>(banner.size()));
        }
    }
    CloseStream();
}

void cLog::Open()
{
    // The settings are read before the log's own lock is taken: the
    // configuration store logs under its lock, so the two locks are always
    // taken in that order.
    cConfigManager* config = cConfigManager::GetInstance();
    const std::string shortName = config->GetValue("short_name");
    const bool logOn = PropertyTextToBool(config->GetValue("log"));
    const bool hardLog = PropertyTextToBool(config->GetValue("hard_log"));
    const std::string folder = GetLogDirectory();

    std::lock_guard<std::recursive_mutex> guard(m_lock);
    CloseStream();
    // Whatever happens below, kept lines go to the file now or never.
    m_opened = true;
    // The kept lines move to a local, so the early returns below discard them together with their
    // count.
    std::vector<std::string> early = std::move(m_early);
    m_early.clear();
    const size_t dropped = m_earlyDropped;
    m_earlyDropped = 0;
    m_shortName = shortName;
    m_logOn = logOn;
    m_hardLog = hardLog;
    if (!folder.empty())
        platform::MakeFolders(folder);
    m_filePath = m_shortName;
    if (!m_logOn)
        return;
    if (folder.empty()) {
        // No folder: the name alone would put the file in whatever the
        // working folder is.
        m_logOn = false;
        DebugLocked("Warning: no log folder: messages go to standard error only\n");
        return;
    }
    // The folder is known not to be empty here, which back() requires. Both "/logs" and "/logs/"
    // with the name "game" give "/logs/game.txt".
    m_filePath = folder + (folder.back() == '/' ? "" : "/") + m_shortName + ".txt";
    // Another running instance writes this file: leave it untouched and
    // speak on standard error only. (Any other lock failure does not stop
    // the log.)
    if (m_fileLock.AcquireFile(m_filePath) == platform::InstanceLock::AlreadyRunning) {
        m_logOn = false;
        DebugLocked("Warning: the log file " + m_filePath +
                    " belongs to a running instance: messages go to standard error only\n");
        return;
    }

    // The cFileStream constructor logs a failed open through this same object, and the recursive
    // lock lets that call in. The flag makes AppendLocked return before it touches the stream
    // being replaced.
    m_writingFile = true;
    m_stream = new cFileStream(m_filePath, FILE_OPEN_ALWAYS, FILE_ACCESS_READ | FILE_ACCESS_WRITE, FILE_SHARE_READ_BIT);
    m_writingFile = false;
    if (!m_stream->IsOpen()) {
        CloseStream();
        m_logOn = false;
        DebugLocked("Warning: could not open the log file " + m_filePath + ": messages go to standard error only\n");
        return;
    }
    // The open mode keeps existing content, so the file is emptied here, after the instance lock
    // has shown that no running instance is writing it.
    m_stream->SetSize(0);
    const std::string banner = "======== " + m_shortName + " Log: " + TimeText() + " ========\n\n";
    m_stream->Write(banner.data(), static_cast<uint32_t>(banner.size()));
    WriteEarlyLines(early, dropped);
    if (m_hardLog)
        CloseStream();
}

void cLog::WriteEarlyLines(const std::vector<std::string>& lines, size_t dropped)
{
    // Messages are counted as dropped only once the list is full, so an empty list means there is
    // no count to report either.
    if (lines.empty())
        return;
    // As they would have been written, had the file been open.
    std::string text;
    // With 130 early messages, the first 100 are joined here and the line after them says "30 more
    // messages".
    for (const std::string& line : lines)
        text += line;
    if (dropped > 0)
        text += std::to_string(dropped) + " more messages from before the log opened are not kept\n";
    m_stream->Write(text.data(), static_cast<uint32_t>(text.size()));
}

void cLog::Printf(const char* format, ...)
{
    char buffer[kMaxMessage + 1];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    Write(buffer);
}

void cLog::Print(int lvl, const char* file, int ln, const char* format, ...)
{
    char buffer[kMaxMessage + 1];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // Formatting is finished before the lock is taken, so it does not hold up other threads. The
    // three fields are set under the lock because WriteLocked reads them; they keep their values
    // for a later Printf or Write.
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    level = lvl;
    sourceFile = file ? file : "";
    line = ln;
    WriteLocked(buffer);
}

void cLog::Write(const std::string& message)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    WriteLocked(message);
}

void cLog::WriteLocked(const std::string& message)
{
    // sourceFile is public and may be set to null, which must not reach the std::string
    // constructor below.
    const char* source = sourceFile ? sourceFile : "";
    std::string debug;
    std::string file;
    switch (level) {
    case Information:
        debug = message;
        file = message + "\n";
        break;
    // For "disk low" the debugger gets "Warning: disk low", while the file gets "Warning: disk
    // low!" with a blank line around it. Errors follow the same pattern with a prefix such as
    // "a.cpp(12): Error: ".
    case Warning:
        debug = "Warning: " + message;
        file = "\n" + debug + "!\n\n";
        break;
    case Error:
        debug = std::string(source) + "(" + std::to_string(line) + "): Error: " + message;
        file = "\n" + debug + "!\n\n";
        break;
    case Fatal:
        debug = std::string(source) + "(" + std::to_string(line) + "): PROGRAM ABORTING! " + message;
        file = debug + "\n";
        break;
    // An unknown level leaves the file form empty, so the message reaches the debugger output
    // alone.
    default:
        debug = message;
        break;
    }
    AppendLocked(level, file);
    DebugLocked(debug + "\n");
    if (level == Fatal)
        throw std::string(message);
}

// Skips the debugger output and adds no line feed or prefix. Text given before Open is kept like
// any other early line.
void cLog::AppendToFile(int lvl, const std::string& text)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    AppendLocked(lvl, text);
}

void cLog::AppendLocked(int, const std::string& text)
{
    if (!m_opened) {
        // Empty text would use up one of the limited places without adding anything to the file.
        if (text.empty())
            return;
        if (m_early.size() < kMaxEarlyLines)
            m_early.push_back(text);
        else
            ++m_earlyDropped;
        return;
    }
    // A message raised while a line goes to the file (the file layer
    // reporting a failed open) must not try the file again.
    if (!m_logOn || m_writingFile)
        return;
    if (m_hardLog)
        OpenForAppend();
    if (m_stream && !text.empty())
        m_stream->Write(text.data(), static_cast<uint32_t>(text.size()));
    if (m_hardLog)
        CloseStream();
}

// Opening does not empty the file, and the seek to the end makes the new line follow the old ones.
// If the open fails the stream is dropped, so this line is skipped and the next one tries again.
void cLog::OpenForAppend()
{
    CloseStream();
    m_writingFile = true;
    m_stream = new cFileStream(m_filePath, FILE_OPEN_ALWAYS, FILE_ACCESS_READ | FILE_ACCESS_WRITE, FILE_SHARE_READ_BIT);
    m_writingFile = false;
    if (!m_stream->IsOpen())
        CloseStream();
    else
        m_stream->Seek(0, 2);
}

void cLog::DebugLocked(const std::string& text)
{
    // The callback runs with m_lock held, so a slow one delays every thread that logs.
    if (m_debugOutput)
        m_debugOutput(text);
    else
        WriteToStandardError(text);
}

void cLog::CloseStream()
{
    delete m_stream;
    // The null marks the stream as closed for AppendLocked and IsStreamOpen, and makes a second
    // CloseStream harmless.
    m_stream = nullptr;
}

void cLog::SetDebugOutput(DebugOutput output)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_debugOutput = std::move(output);
}

void cLog::SetClock(Clock clock)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_clock = std::move(clock);
}

std::string cLog::TimeText()
{
    // m_clock is read without locking here; the destructor and Open call this with m_lock already
    // held.
    return FormatTime(m_clock ? m_clock() : LocalTimeNow());
}

std::string cLog::FormatTime(const std::tm& time)
{
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // A custom clock can supply any numbers, so the indexes are checked before they reach the
    // tables.
    const char* day = time.tm_wday >= 0 && time.tm_wday < 7 ? kDays[time.tm_wday] : "???";
    const char* month = time.tm_mon >= 0 && time.tm_mon < 12 ? kMonths[time.tm_mon] : "???";
    char buffer[96];
    // tm_year counts from 1900, so 126 prints as 2026; widening it first keeps the addition from
    // overflowing an int. The %3d supplies the space before the day: 5 gives "Dec  5" and 13 gives
    // "Dec 13".
    std::snprintf(buffer, sizeof buffer, "%.3s %.3s%3d %.2d:%.2d:%.2d %lld", day, month, time.tm_mday, time.tm_hour,
                  time.tm_min, time.tm_sec, static_cast<long long>(time.tm_year) + 1900);
    return buffer;
}
