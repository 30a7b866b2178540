#pragma once
// GCC's per-function optimisation switches, as an attribute:
// [[RQX_GCC_OPTIMIZE("tree-vectorize")]]. Clang (the fuzzers' build) has
// none and vectorises such loops at -O2 anyway: there it is empty.
#if defined(__clang__)
#define RQX_GCC_OPTIMIZE(...)
#else
#define RQX_GCC_OPTIMIZE(...) gnu::optimize(__VA_ARGS__)
#endif
