#pragma once
// Makes every write into a regular file fail while it lives, as a full disk
// would: the process's file size limit drops to 0 (writes fail with EFBIG;
// the signal that would come with them is ignored). Files can still be made
// and renamed, and output to pipes and terminals goes on. Binds the
// superuser too, unlike file permissions. Header only.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

namespace kit {

class FailingWrites {
public:
    FailingWrites()
    {
        EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &m_limit), 0);
        m_signal = signal(SIGXFSZ, SIG_IGN);
        rlimit none = m_limit;
        none.rlim_cur = 0;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
    }
    ~FailingWrites()
    {
        setrlimit(RLIMIT_FSIZE, &m_limit);
        signal(SIGXFSZ, m_signal);
    }
    FailingWrites(const FailingWrites&) = delete;
    FailingWrites& operator=(const FailingWrites&) = delete;

private:
    rlimit m_limit{};
    sighandler_t m_signal = SIG_DFL;
};

}
