#pragma once
// What every benchmark prints: the cost ratio, our time over the baseline's
// time on the same work in the same run (lower is better), against the bound
// it should stay under. Which times a benchmark compares it says at its top
// and in what it prints: the best of several runs in most (the run least
// disturbed by the rest of the machine), the median of alternating runs in
// bench_startup (each start of a program is one sample). A line with a bound
// ends "(bound B: ok)" or "(bound B: OVER)", and a benchmark exits non-zero
// when any of those is over; a line printed for comparison ends
// "(no bound)" and never decides the exit.

#include <chrono>
#include <cstdio>

namespace bench {

// Seconds on the steady clock.
inline double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// One line: the figure's name, both times, the cost ratio and its bound.
// Returns whether the ratio stays under the bound.
inline bool ReportCost(const char* name, double ours, double baseline, double bound)
{
    const double ratio = baseline > 0 ? ours / baseline : 1e9;
    const bool within = ratio <= bound;
    std::printf("%-46s ours %9.3f ms  baseline %9.3f ms  cost ratio %6.3f  (bound %.2f: %s)\n", name, ours * 1e3,
                baseline * 1e3, ratio, bound, within ? "ok" : "OVER");
    return within;
}

// A line printed for comparison only: the same figures, no bound.
inline void ReportFigure(const char* name, double ours, double baseline)
{
    const double ratio = baseline > 0 ? ours / baseline : 1e9;
    std::printf("%-46s ours %9.3f ms  baseline %9.3f ms  cost ratio %6.3f  (no bound)\n", name, ours * 1e3,
                baseline * 1e3, ratio);
}

}
