#pragma once
// Where the program keeps its per-user files and where its executable lives.

#include <string>

namespace platform {

// The user data folder: $XDG_DATA_HOME when it is an absolute path, else
// $HOME/.local/share (the password database's home when HOME is unset or
// relative). Empty when none can be found. No trailing slash.
std::string GetUserDataFolder();

// The folder of the running executable (from /proc/self/exe); empty when unknown.
std::string GetExecutableFolder();

// The folder for run-time files such as locks: $XDG_RUNTIME_DIR when it is an
// absolute path to an existing folder, else the user data folder.
std::string GetRuntimeFolder();

// Creates a folder and its missing parents (mode 0700 for new ones); true when
// the folder exists afterwards (else errno tells why).
bool MakeFolders(const std::string& path);

}
