#pragma once
// The single-instance lock: an exclusive flock on a lock file in the runtime
// folder, held by an open descriptor for the life of the program.

#include <string>

namespace platform {

class InstanceLock {
public:
    enum Result { Acquired, AlreadyRunning, Failed };

    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock named `name` in GetRuntimeFolder(). AlreadyRunning when
    // another process (or another open of the same file) holds it; Failed when
    // the file cannot be made or locked for another reason (see GetError).
    Result Acquire(const std::string& name);
    // Same, in an explicit folder.
    Result AcquireIn(const std::string& folder, const std::string& name);
    // Locks the file at path itself (created when missing, never emptied):
    // the log holds its own file this way, so that a second process can tell
    // the file belongs to a running one before it touches it.
    Result AcquireFile(const std::string& path, int createMode = 0644);
    void Release();

    bool IsHeld() const { return m_fd >= 0; }
    const std::string& GetPath() const { return m_path; }
    // errno of the last failure.
    int GetError() const { return m_error; }

    // The file name used for a lock name: characters outside [A-Za-z0-9_.-]
    // become '_', and a leading '.' too, so that a name never leaves the folder.
    static std::string FileNameFor(const std::string& name);

private:
    int m_fd = -1;
    int m_error = 0;
    std::string m_path;
};

}
