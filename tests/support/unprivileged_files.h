#pragma once
// Makes file permissions bind the calling thread while it lives, as they bind
// an ordinary player: run as the superuser, the thread's file-system identity
// becomes an ordinary user's (which drops, for this thread only, the
// capabilities that override permissions) and the folder given, with
// everything in it, becomes that user's, as a player's own folder is. Run as
// anyone else, nothing changes. A thread started meanwhile would keep that
// identity: start none. Header only.

#include <sys/fsuid.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace kit {

class UnprivilegedFiles {
public:
    // The ordinary user the superuser's thread acts as ("nobody").
    static constexpr uid_t kUser = 65534;
    static constexpr gid_t kGroup = 65534;

    explicit UnprivilegedFiles(const std::string& folder)
    {
        if (geteuid() != 0)
            return;
        std::error_code error;
        bool given = lchown(folder.c_str(), kUser, kGroup) == 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
            given = lchown(entry.path().c_str(), kUser, kGroup) == 0 && given;
        if (!given || error)
            return;
        setfsgid(kGroup);
        setfsuid(kUser);
        // An id the call refuses changes nothing and gives the current one.
        m_dropped = setfsuid(uid_t(-1)) == int(kUser);
    }
    ~UnprivilegedFiles()
    {
        if (geteuid() != 0)
            return;
        setfsuid(0);
        setfsgid(0);
    }
    UnprivilegedFiles(const UnprivilegedFiles&) = delete;
    UnprivilegedFiles& operator=(const UnprivilegedFiles&) = delete;

    // File permissions bind the thread: false only for a superuser who could
    // not take the ordinary user's identity (no right to change it here).
    bool Binds() const { return geteuid() != 0 || m_dropped; }

private:
    bool m_dropped = false;
};

}
