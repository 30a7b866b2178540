#pragma once
// Folders: the working folder, listing a folder's entries, making a folder,
// and what a path names.

#include <string>
#include <vector>

namespace platform {

// The process's working folder; empty when it cannot be read.
std::string GetWorkingFolder();
// Makes path the working folder; false when it fails (errno tells why).
bool SetWorkingFolder(const std::string& path);

// Makes one folder (mode 0755 before the umask); its parent must exist.
bool CreateFolder(const std::string& path);

// Other: something that is neither a regular file nor a folder (a named
// pipe, a socket, a device), which no reader of the program opens: opening
// a pipe for reading waits for a writer that never comes.
enum class PathKind { Missing, File, Folder, Other };
// What path names, following symbolic links.
PathKind GetPathKind(const std::string& path);

struct FolderEntry {
    std::string name;
    bool isFolder;
};
// The entries of a folder in the order the system returns them, without "."
// and "..". Symbolic links count as what they point to, except that links to
// folders are left out, so a walk over a tree can never loop. False when the
// folder cannot be opened.
bool ReadFolder(const std::string& path, std::vector<FolderEntry>& entries);

}
