#pragma once
// The memory this process holds resident, as the system counts it (for tests
// that check memory is given back; a child process of a death test keeps
// other tests' memory out of the count). Header only.

#include <unistd.h>

#include <fstream>

namespace kit {

inline double ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE));
}

}
