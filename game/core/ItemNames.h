#pragma once
// Inventory item names in scenario items: a name may carry a count after a
// "#" ("key#2" is two keys). The commands that add and drop items split at
// the first "#", the inventory test splits at the last one ("a#b#2" is the
// item "a#b"); the text after the "#" is read as a decimal integer, and text
// that is no number reads as 0. Without a "#" the count is the caller's
// default.

#include <string>

struct cItemCount {
    std::string name;
    int count = 0;

    bool operator==(const cItemCount&) const = default;
};

enum class cItemSplit { FirstHash, LastHash };

cItemCount ParseItemCount(const std::string& text, cItemSplit split, int countWithoutHash);

// The leading decimal integer of text (after spaces, with an optional sign),
// as the scenario reads its numbers: 0 without one; a value beyond the int
// range stops at its end.
int ParseDecimalInt(const std::string& text);
