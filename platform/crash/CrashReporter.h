#pragma once
// The external crash reporter: a program started after a crash report has
// been written. Its path is a setting relative to the executable's folder,
// resolved once at start-up; after a crash it is started directly (no shell,
// no arguments, no inherited descriptors beyond the standard three), and only
// when it is still a regular executable file.

#include <string>

namespace platform {

enum class ReporterStatus {
    Ok,
    Empty,           // no reporter configured
    NotRelative,     // an absolute path: the setting names a file beside the program
    ParentReference, // ".." would leave the program's folder
    Missing,
    NotRegularFile,
    NotExecutable,
};

const char* ReporterStatusText(ReporterStatus status);

// Resolves setting ("bin\mb.dll": "\" and "/" both separate folders) against
// folder. The path is set for every status but Empty, NotRelative and
// ParentReference.
ReporterStatus ResolveCrashReporter(const std::string& setting, const std::string& folder, std::string* path);

// The program started after a crash (empty: none). Not signal-safe; call at start-up.
void SetCrashReporterPath(const std::string& path);
const char* CrashReporterPath();

// Starts the reporter when it is a regular executable file; does not wait for
// it. Signal-safe. False when it was not started.
bool StartCrashReporter();

} // namespace platform
