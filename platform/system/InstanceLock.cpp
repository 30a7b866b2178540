/*
 * Takes an exclusive flock that never waits and keeps the descriptor open while the lock is held.
 * A name passes from Acquire to AcquireIn, which builds the path and makes the folder, then to
 * AcquireFile, which opens and locks. Both of the latter release first, so one object holds at
 * most one lock.
 */
#include "platform/system/InstanceLock.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/system/SystemFolders.h"

namespace platform {

InstanceLock::~InstanceLock()
{
    Release();
}

std::string InstanceLock::FileNameFor(const std::string& name)
{
    std::string file;
    file.reserve(name.size() + 6);
    for (char c : name) {
        // "../x" becomes "_._x.lock": the first dot is replaced because file is still empty, the
        // second is kept.
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
            || (c == '.' && !file.empty());
        file.push_back(ok ? c : '_');
    }
    if (file.empty())
        file.push_back('_');
    file.append(".lock");
    return file;
}

InstanceLock::Result InstanceLock::Acquire(const std::string& name)
{
    return AcquireIn(GetRuntimeFolder(), name);
}

InstanceLock::Result InstanceLock::AcquireIn(const std::string& folder, const std::string& name)
{
    Release();
    m_error = 0;
    // Named before the folder is made, so that a failure can say where.
    m_path = folder + "/" + FileNameFor(name);
    if (!MakeFolders(folder)) {
        m_error = errno ? errno : ENOENT;
        return Failed;
    }
    return AcquireFile(m_path, 0600);
}

InstanceLock::Result InstanceLock::AcquireFile(const std::string& path, int createMode)
{
    Release();
    m_error = 0;
    m_path = path;
    // Without O_CLOEXEC a program started from this one would inherit the descriptor and keep the
    // lock alive after Release.
    int fd = open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, static_cast<mode_t>(createMode));
    if (fd < 0) {
        m_error = errno;
        return Failed;
    }
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        // Saved before close, which may change errno.
        m_error = errno;
        close(fd);
        return m_error == EWOULDBLOCK ? AlreadyRunning : Failed;
    }
    m_fd = fd;
    return Acquired;
}

void InstanceLock::Release()
{
    if (m_fd >= 0) {
        // Closing the descriptor drops the lock; the file stays for the next run.
        close(m_fd);
        m_fd = -1;
    }
}

}
