#pragma once
// The folders the program works in and the few file-system operations it
// needs beyond streams. Paths are joined with "/"; both "/" and "\" are read
// as separators. Folder paths carry no trailing separator.

#include <list>
#include <string>
#include <vector>

#include "engine/files/cFilePath.h"

// The user's data folder for the program (created when missing).
std::string GetUserDirectory();
// The folder of the running executable.
std::string GetExeDirectory();
// The process's working folder. The text is shared: the next call rewrites it.
const std::string& GetCurrentDirectory();

// Remembers the working folder on the directory stack, then makes path the
// working folder. The entry is pushed even when the change fails.
bool PushDirectory(const std::string& path);
// Returns to the folder the matching PushDirectory left. Without one, logs an
// error and does nothing.
void PopDirectory();

// Lists what a pattern finds: a folder path followed by a name that may hold
// "*" and "?" (matched without regard to ASCII case; "*.*" also matches names
// without a dot), or the path of one file or folder (a path naming anything
// else, such as a named pipe, finds nothing). Folders go to directories by
// name, everything else to files as a cFilePath of the bare name. "." and
// ".." are left out. Both lists come in name order (ASCII case ignored, then
// bytes), so the same tree gives the same result everywhere. Nothing is
// appended when nothing matches.
void ListDirectory(std::vector<std::string>& directories, std::vector<cFilePath>& files, const std::string& pattern);
void ListDirectory(std::list<std::string>& directories, std::list<cFilePath>& files, const std::string& pattern);

// One listing of a search pattern.
class cDirectoryListing {
public:
    explicit cDirectoryListing(const std::string& pattern);

    std::string pattern;
    std::list<std::string> directories;
    std::list<cFilePath> files;
};

// Creates a folder and its missing parents, outermost first. Failures are not
// reported (a path naming a file stays a file).
void CreateDirectoryRecursive(const std::string& path);
// Removes a file; false when it fails (the system's error number in *error
// when asked for).
bool DeleteFile(const std::string& path, int* error = nullptr);
// Renames a file, replacing an existing target; 0 on success (else the
// system's error number in *error when asked for).
int RenameFile(const std::string& from, const std::string& to, int* error = nullptr);

// Matches a name against a "*"/"?" pattern, ASCII case ignored.
bool MatchesWildcard(const std::string& name, const std::string& pattern);
