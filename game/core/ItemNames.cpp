/*
 * Splits an item's text at a '#' into name and count, holding the number within the int range.
 */
#include "game/core/ItemNames.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

int ParseDecimalInt(const std::string& text)
{
    errno = 0;
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

cItemCount ParseItemCount(const std::string& text, cItemSplit split, int countWithoutHash)
{
    // For "a#b#3", FirstHash gives "a" and 0, as "b#3" starts with no digit; otherwise "a#b" and
    // 3.
    const size_t hash = split == cItemSplit::FirstHash ? text.find('#') : text.rfind('#');
    if (hash == std::string::npos)
        return {text, countWithoutHash};
    return {text.substr(0, hash), ParseDecimalInt(text.substr(hash + 1))};
}
