#include "engine/core/cLog.h"

#include <cstdarg>
#include <cstdio>

// The file half (Open, AppendToFile, banners) arrives with the configuration store.

cLog::cLog() = default;

cLog::~cLog() = default;

void cLog::Open() {}

void cLog::Printf(const char* format, ...)
{
    char buffer[1000];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    Write(buffer);
}

void cLog::Print(int lvl, const char* file, int ln, const char* format, ...)
{
    char buffer[1000];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    std::lock_guard<std::recursive_mutex> g(m_lock);
    level = lvl;
    sourceFile = file;
    line = ln;
    WriteLocked(buffer);
}

void cLog::Write(const std::string& message)
{
    std::lock_guard<std::recursive_mutex> g(m_lock);
    WriteLocked(message);
}

void cLog::WriteLocked(const std::string& message)
{
    std::string debug;
    switch (level) {
    case Information: debug = message; break;
    case Warning: debug = "Warning: " + message; break;
    case Error: debug = std::string(sourceFile) + "(" + std::to_string(line) + "): Error: " + message; break;
    case Fatal: debug = std::string(sourceFile) + "(" + std::to_string(line) + "): PROGRAM ABORTING! " + message; break;
    default: debug = message; break;
    }
    std::fprintf(stderr, "%s\n", debug.c_str());
    if (level == Fatal)
        throw std::string(message);
}

void cLog::AppendToFile(int, const std::string&) {}

void cLog::AppendLocked(int, const std::string&) {}
