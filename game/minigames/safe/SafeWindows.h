#pragma once
// The dial positions (0 to 1, a full turn) that read as each of the safe's
// eight symbols, both ends included; the first window that holds a
// position gives its symbol. Symbol 0 sits on the wrap point, so it is read
// on both sides of it. Shared with the content generator, which draws the
// symbols where the dial reads them.

#include <array>

struct SafeWindow {
    float min;
    float max;
    int symbol;
};

inline constexpr std::array<SafeWindow, 9> kSafeWindows{{
    {0.96844536f, 1.0f, 0},
    {0.0f, 0.026828464f, 0},
    {0.089345105f, 0.13944317f, 1},
    {0.20806266f, 0.26357138f, 2},
    {0.32633254f, 0.36976045f, 3},
    {0.46713898f, 0.5241042f, 4},
    {0.61988884f, 0.6757309f, 5},
    {0.73392385f, 0.7912069f, 6},
    {0.8613229f, 0.9055443f, 7},
}};

// The symbol that a dial position reads as, or -1 between the windows.
inline int SafeSymbolAt(float position)
{
    for (const SafeWindow& w : kSafeWindows)
        if (w.min <= position && position <= w.max)
            return w.symbol;
    return -1;
}

// The safe's combination: four symbols in order, as the clue in its content shows.
inline constexpr std::array<int, 4> kSafeAnswer{3, 6, 1, 4};
