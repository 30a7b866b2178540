#include "support/failing_writes.h"

#include <errno.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

namespace {

// How many FailingWrites live.
std::atomic<int> g_failing{0};

} // namespace

namespace kit {

FailingWrites::FailingWrites()
{
    g_failing.fetch_add(1);
}

FailingWrites::~FailingWrites()
{
    g_failing.fetch_sub(1);
}

}

// Stands in for the C library's write in a program that links this file (it
// is linked when the program uses FailingWrites): a write into a regular file
// fails as on a full disk while a FailingWrites lives; everything else goes
// straight to the system.
extern "C" ssize_t write(int fd, const void* buffer, size_t n)
{
    if (g_failing.load(std::memory_order_relaxed) > 0) {
        struct stat st;
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
            errno = ENOSPC;
            return -1;
        }
    }
    return syscall(SYS_write, fd, buffer, n);
}
